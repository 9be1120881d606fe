#pragma once

#include "StreamExchange.h"

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A small HTTP/1.1 server on plain sockets with a thread per connection, so that a handler owns
// every byte of its answer: it can stall, trickle or cut a body at any point, which a general
// server library does not let it do. Keep-alive and pipelined requests are served in order.
class StreamHttpServer {
public:
    using Handler = std::function<void(StreamExchange&)>;

    explicit StreamHttpServer(Handler handler) : m_handler(std::move(handler)) {}
    ~StreamHttpServer();
    StreamHttpServer(const StreamHttpServer&) = delete;
    StreamHttpServer& operator=(const StreamHttpServer&) = delete;

    // Port 0 picks a free one. Throws when it cannot listen.
    void start(const std::string& host, int port);
    // Cuts every connection and waits for the handlers, which must not wait on anything else.
    void stop();
    int port() const { return m_port; }
    // Connections accepted since start.
    int connectionCount() const { return m_connectionCount; }

private:
    struct Connection {
        int socket = -1;
        std::thread thread;
        std::atomic<bool> done = false;
    };

    void acceptLoop();
    void serve(Connection& connection);
    void reapFinished();

    Handler m_handler;
    int m_listenSocket = -1;
    int m_port = 0;
    std::thread m_acceptThread;
    std::atomic<int> m_connectionCount = 0;
    std::atomic<bool> m_stopping = false;

    std::mutex m_mutex;
    std::list<std::unique_ptr<Connection>> m_connections;
};
