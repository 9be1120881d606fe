#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// A bare HTTP client for the stream server's tests: one connection, requests written by hand and
// answers read as they arrive, so a test sees a stall, a short body or a closed connection as it is.
// Every read gives up after a few seconds rather than hang a broken test.
class HttpProbe {
public:
    struct Answer {
        int status = 0;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;

        std::string header(const std::string& lowerCaseName) const;
        std::size_t contentLength() const;
    };

    explicit HttpProbe(int port);
    ~HttpProbe();
    HttpProbe(const HttpProbe&) = delete;
    HttpProbe& operator=(const HttpProbe&) = delete;

    void send(const std::string& path, const std::vector<std::string>& headers = {},
              const std::string& method = "GET");
    // The status line and headers of the next answer; status 0 when the connection ended first.
    Answer readHead();
    // Up to count body bytes: fewer only when the connection ends.
    std::string readBody(std::size_t count);
    // Bytes that have arrived and not been read, without waiting for more.
    std::size_t pendingBytes() const;
    // True when the server closed the connection (waits for the next byte or the end).
    bool endsWithoutMoreData();

    // A whole request on a fresh connection.
    static Answer get(int port, const std::string& path, const std::vector<std::string>& headers = {});

private:
    bool fill();

    int m_socket = -1;
    std::string m_buffer;
};
