#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct StreamRequest {
    std::string method;
    std::string path; // percent-decoded, without the query
    std::string query;
    std::map<std::string, std::string> headers; // names in lower case
    bool keepAlive = true;

    std::string header(const std::string& lowerCaseName) const;
};

// One request on a connection of the stream server and the writing of its answer, byte by byte
// as the handler decides: a handler may stop half-way, wait, or end the connection.
class StreamExchange {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    StreamExchange(int socket, StreamRequest request) : m_socket(socket), m_request(std::move(request)) {}

    const StreamRequest& request() const { return m_request; }

    // The status line and the headers (the handler gives Content-Length); false once the peer is gone.
    bool sendHead(int status, const Headers& headers);
    bool send(std::string_view bytes);
    // The client closed its side or the connection broke.
    bool peerClosed() const;
    // Ends the connection after this answer, whatever was sent of its body.
    void closeAfter() { m_close = true; }

    bool headSent() const { return m_headSent; }
    bool keepsConnection() const { return !m_close && !m_failed && m_request.keepAlive; }

private:
    int m_socket;
    StreamRequest m_request;
    bool m_headSent = false;
    bool m_close = false;
    bool m_failed = false;
};
