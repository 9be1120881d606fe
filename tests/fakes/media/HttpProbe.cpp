/*
 * A small blocking HTTP client for tests, with one TCP connection per object. Received bytes
 * collect in m_buffer; readHead() and readBody() take theirs from its front, so they must be
 * called in the order the answer arrives. Bytes read beyond a head stay there for the body or the
 * next answer. The static get() does a whole exchange on a connection of its own.
 */
#include "HttpProbe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {
constexpr int kReadTimeoutSeconds = 10;

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
} // namespace

std::string HttpProbe::Answer::header(const std::string& lowerCaseName) const
{
    auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
}

std::size_t HttpProbe::Answer::contentLength() const
{
    // The leading "0" makes a missing header parse as 0 instead of throwing; "0123" is still read
    // as decimal 123.
    return std::stoull("0" + header("content-length"));
}

HttpProbe::HttpProbe(int port)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Limits each single recv, not a whole read, so a silent server ends a read instead of hanging
    // the test.
    timeval timeout{kReadTimeoutSeconds, 0};
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("probe: cannot connect");
}

HttpProbe::~HttpProbe()
{
    ::close(m_socket);
}

void HttpProbe::send(const std::string& path, const std::vector<std::string>& headers, const std::string& method)
{
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const std::string& header : headers)
        request += header + "\r\n";
    request += "\r\n";
    ::send(m_socket, request.data(), request.size(), MSG_NOSIGNAL);
}

bool HttpProbe::fill()
{
    char chunk[16 * 1024];
    const ssize_t received = ::recv(m_socket, chunk, sizeof chunk, 0);
    if (received <= 0)
        return false;
    m_buffer.append(chunk, size_t(received));
    return true;
}

// If the connection ends or times out before the blank line, the answer comes back unfilled.
HttpProbe::Answer HttpProbe::readHead()
{
    Answer answer;
    std::size_t end;
    while ((end = m_buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!fill())
            return answer;
    }
    const std::string head = m_buffer.substr(0, end);
    m_buffer.erase(0, end + 4);
    answer.status = std::stoi(head.substr(head.find(' ') + 1, 3));
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos) {
        at += 2;
        const std::size_t next = head.find("\r\n", at);
        const std::string field = head.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const std::size_t colon = field.find(':');
        // The + 2 skips the colon and the one space expected after it.
        if (colon != std::string::npos)
            answer.headers[lowerCase(field.substr(0, colon))] = field.substr(colon + 2);
        at = next;
    }
    return answer;
}

// Returns fewer bytes than asked when the connection closes or a read times out.
std::string HttpProbe::readBody(std::size_t count)
{
    while (m_buffer.size() < count && fill()) {
    }
    const std::string body = m_buffer.substr(0, count);
    m_buffer.erase(0, body.size());
    return body;
}

// Adds what the kernel holds unread to the buffer, without blocking.
std::size_t HttpProbe::pendingBytes() const
{
    int waiting = 0;
    ::ioctl(m_socket, FIONREAD, &waiting);
    return m_buffer.size() + std::size_t(waiting);
}

bool HttpProbe::endsWithoutMoreData()
{
    if (!m_buffer.empty())
        return false;
    char byte;
    // Zero means the peer closed in order; a timeout gives -1 and so counts as still open.
    return ::recv(m_socket, &byte, 1, 0) == 0;
}

HttpProbe::Answer HttpProbe::get(int port, const std::string& path, const std::vector<std::string>& headers)
{
    HttpProbe probe(port);
    probe.send(path, headers);
    Answer answer = probe.readHead();
    answer.body = probe.readBody(answer.contentLength());
    return answer;
}
