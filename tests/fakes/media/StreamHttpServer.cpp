/*
 * Accepts connections on one thread and serves each on its own, where a loop collects bytes up to
 * a blank line, parses them and hands the handler an exchange. The connection list is shared under
 * a mutex between the accept thread and the thread that calls stop. A serving thread only shuts
 * its socket down and raises its done flag; joining the thread and closing the descriptor are left
 * to the accept loop's reaping or to stop. That order keeps a descriptor number from being reused
 * while the list still refers to it.
 */
#include "StreamHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <stdexcept>

namespace {
// Limits how much a client can make the server buffer without ever sending the blank line.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// The unsigned char parameter matters: tolower is undefined for negative values, which a plain
// char above 127 can be.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

// "%2F" becomes "/", while an incomplete or non-hex escape such as "%2" or "%zz" is copied as it
// stands. A plus sign is not turned into a space.
std::string percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
            std::isxdigit((unsigned char)text[i + 2])) {
            out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The request line and headers, up to (not including) the blank line.
std::optional<StreamRequest> parseHead(std::string_view head)
{
    // The method ends at the first space and the version starts after the last one, so a target
    // with a raw space in it still parses: "GET /a b HTTP/1.1" asks for "/a b".
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    const std::size_t space1 = line.find(' ');
    const std::size_t space2 = line.rfind(' ');
    if (space1 == std::string_view::npos || space2 == space1)
        return std::nullopt;
    StreamRequest request;
    request.method = std::string(line.substr(0, space1));
    const std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
    const std::string_view version = line.substr(space2 + 1);
    if (target.empty() || target.front() != '/' || !version.starts_with("HTTP/1."))
        return std::nullopt;
    // The query is split off before decoding, so an escaped "%3F" stays part of the path.
    const std::size_t question = target.find('?');
    request.path = percentDecoded(target.substr(0, question));
    if (question != std::string_view::npos)
        request.query = std::string(target.substr(question + 1));
    std::size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    // A line without a colon is skipped, and a repeated header keeps its last value. The last line
    // has no line break after it, so its end is the end of the head.
    while (at < head.size()) {
        std::size_t end = head.find("\r\n", at);
        if (end == std::string_view::npos)
            end = head.size();
        const std::string_view field = head.substr(at, end - at);
        const std::size_t colon = field.find(':');
        if (colon != std::string_view::npos)
            request.headers[lowerCase(std::string(field.substr(0, colon)))] = trimmed(field.substr(colon + 1));
        at = end + 2;
    }
    const std::string connection = lowerCase(request.header("connection"));
    // HTTP/1.1 keeps the connection unless told to close it; the older version closes it unless
    // asked to keep it.
    request.keepAlive = version == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";
    return request;
}

// Answers without the handler. Turning keep-alive off makes the head say "Connection: close",
// which matches the callers, as they all leave the serving loop next.
void sendBare(int socket, int status)
{
    StreamRequest request;
    request.keepAlive = false;
    StreamExchange answer(socket, request);
    answer.sendHead(status, {{"Content-Length", "0"}});
}
} // namespace

StreamHttpServer::~StreamHttpServer()
{
    stop();
}

void StreamHttpServer::start(const std::string& host, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    const std::string numeric = host == "localhost" ? "127.0.0.1" : host;
    if (::inet_pton(AF_INET, numeric.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error("stream server: not an IPv4 address: " + host);
    m_listenSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(m_listenSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // getsockname overwrites the address with the one really bound, which is how the number picked
    // for port 0 reaches port().
    socklen_t length = sizeof address;
    if (::bind(m_listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenSocket, 64) != 0 ||
        ::getsockname(m_listenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listenSocket);
        m_listenSocket = -1;
        throw std::runtime_error("stream server: cannot listen on " + host + ":" + std::to_string(port));
    }
    m_port = ntohs(address.sin_port);
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

// Without a running accept thread this does nothing, so it may be called twice, before start, or
// again by the destructor.
void StreamHttpServer::stop()
{
    if (!m_acceptThread.joinable())
        return;
    // The flag goes up first, then the shutdown wakes the blocked accept. Once the accept thread
    // is joined, no connection can be added behind the swap below.
    m_stopping = true;
    ::shutdown(m_listenSocket, SHUT_RDWR);
    m_acceptThread.join();
    ::close(m_listenSocket);
    m_listenSocket = -1;
    std::list<std::unique_ptr<Connection>> connections;
    {
        // The lock covers only the swap; the joins below can take as long as the handlers do.
        std::lock_guard lock(m_mutex);
        connections.swap(m_connections);
    }
    // All sockets are shut down before the first join, so every handler blocked on its socket
    // wakes at once rather than one after another.
    for (auto& connection : connections)
        ::shutdown(connection->socket, SHUT_RDWR);
    for (auto& connection : connections) {
        connection->thread.join();
        ::close(connection->socket);
    }
}

void StreamHttpServer::acceptLoop()
{
    while (!m_stopping) {
        const int socket = ::accept4(m_listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            // An interrupted call or a client that left before being accepted is no reason to stop
            // listening; any other error ends the loop, including the one caused by stop.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        ++m_connectionCount;
        // Reaping takes the same non-recursive mutex, so it must run before the lock below.
        // Finished connections are therefore cleaned up when the next one arrives, or by stop.
        reapFinished();
        std::lock_guard lock(m_mutex);
        auto& connection = m_connections.emplace_back(std::make_unique<Connection>());
        connection->socket = socket;
        // The thread keeps a raw pointer, which stays valid because the list holds the connection
        // by unique_ptr and frees it only after the join.
        connection->thread = std::thread([this, raw = connection.get()] { serve(*raw); });
    }
}

void StreamHttpServer::reapFinished()
{
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            // The next position is taken before the splice, since the splice moves the current
            // node into the other list and its iterator along with it.
            auto next = std::next(it);
            if ((*it)->done)
                finished.splice(finished.end(), m_connections, it);
            it = next;
        }
    }
    for (auto& connection : finished) {
        connection->thread.join();
        ::close(connection->socket);
    }
}

void StreamHttpServer::serve(Connection& connection)
{
    // Outlives a single request: bytes received beyond one head stay here and are parsed as the
    // next, pipelined request before anything more is read.
    std::string buffer;
    char chunk[16 * 1024];
    bool open = true;
    while (open && !m_stopping) {
        const std::size_t headEnd = buffer.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            if (buffer.size() > kMaxHeadBytes) {
                sendBare(connection.socket, 431);
                break;
            }
            const ssize_t received = ::recv(connection.socket, chunk, sizeof chunk, 0);
            if (received < 0 && errno == EINTR)
                continue;
            if (received <= 0)
                break;
            buffer.append(chunk, size_t(received));
            continue;
        }
        std::optional<StreamRequest> request = parseHead(std::string_view(buffer).substr(0, headEnd));
        // The 4 is the length of the blank-line mark itself.
        buffer.erase(0, headEnd + 4);
        if (!request) {
            sendBare(connection.socket, 400);
            break;
        }
        // No client of this server sends a body; one would be read as the next request.
        const std::size_t bodyLength = std::strtoull(request->header("content-length").c_str(), nullptr, 10);
        if (bodyLength > 0) {
            sendBare(connection.socket, 400);
            break;
        }
        StreamExchange exchange(connection.socket, std::move(*request));
        m_handler(exchange);
        // A handler that returns without sending a head ends the connection, as the client would
        // otherwise wait for an answer that never comes.
        open = exchange.headSent() && exchange.keepsConnection();
    }
    ::shutdown(connection.socket, SHUT_RDWR);
    // Set last, so that whoever sees it can join this thread almost at once.
    connection.done = true;
}
