/*
 * Writes one answer to a connected socket and tracks whether the connection can serve another
 * request. The first failed write is remembered: later sends do nothing, and the connection no
 * longer counts as kept.
 */
#include "StreamExchange.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace {
const char* reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

std::string StreamRequest::header(const std::string& lowerCaseName) const
{
    auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
}

// The Connection header is fixed here, so closeAfter must come first if the client is to be told;
// called later, it still ends the connection after the answer.
bool StreamExchange::sendHead(int status, const Headers& headers)
{
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    head += keepsConnection() ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    m_headSent = true;
    return send(head);
}

// Loops because the kernel may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
// peer into an error instead of a SIGPIPE that would end the process.
bool StreamExchange::send(std::string_view bytes)
{
    while (!bytes.empty() && !m_failed) {
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            m_failed = true;
        else
            bytes.remove_prefix(size_t(sent));
    }
    return !m_failed;
}

// Polls with a zero timeout and reads nothing, so a pipelined request stays in the socket for the
// server loop.
bool StreamExchange::peerClosed() const
{
    pollfd watched{m_socket, POLLRDHUP, 0};
    if (m_failed)
        return true;
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}
