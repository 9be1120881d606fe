#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

// An HTTP server on a loopback address with its own accept thread: what every fake server of the
// tests runs on. Handlers are installed on server() before start().
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    httplib::Server& server() { return *m_server; }

    // Port 0 picks a free one. Throws when it cannot listen.
    void start(const std::string& host = "127.0.0.1", int port = 0);
    // Ends every pending wait, then the accept loop.
    void stop();
    int port() const { return m_port; }

    // For handlers: waits the delay, or until stop() when it is negative; false once stopped.
    bool wait(int delayMs);

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stopped = false;
};
