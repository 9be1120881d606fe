/*
 * Runs an httplib server on its own thread. start() binds on the calling thread, so the port is
 * known and a failure is thrown before any thread exists. stop() releases handlers blocked in
 * wait() before it joins the server thread, which could otherwise wait for them indefinitely.
 */
#include "LoopbackServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

LoopbackServer::LoopbackServer() : m_server(std::make_unique<httplib::Server>()) {}

LoopbackServer::~LoopbackServer()
{
    stop();
}

void LoopbackServer::start(const std::string& host, int port)
{
    if (port == 0)
        m_port = m_server->bind_to_any_port(host);
    else
        m_port = m_server->bind_to_port(host, port) ? port : -1;
    if (m_port <= 0)
        throw std::runtime_error("fake server: cannot listen on " + host);
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop before the accept loop runs would be lost, and the loop would then never end.
    while (!m_server->is_running())
        std::this_thread::yield();
}

void LoopbackServer::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so a handler between its check and its sleep cannot miss the
        // notification. It is not reset, so later waits return false at once.
        m_stopped = true;
    }
    m_stopping.notify_all();
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

bool LoopbackServer::wait(int delayMs)
{
    std::unique_lock lock(m_mutex);
    if (delayMs < 0)
        m_stopping.wait(lock, [this] { return m_stopped; });
    else
        m_stopping.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return m_stopped; });
    return !m_stopped;
}
