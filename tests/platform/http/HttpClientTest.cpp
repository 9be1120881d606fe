#include "support/ProviderTestSupport.h"

#include <QTcpServer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
enum class Reading { onTheEventLoop, onTheNetworkThread };

const char* nameOf(Reading reading)
{
    return reading == Reading::onTheEventLoop ? "OnTheEventLoop" : "OnTheNetworkThread";
}

void PrintTo(Reading reading, std::ostream* out)
{
    *out << nameOf(reading);
}

// Every exchange behaves the same whichever thread takes its answer in.
class HttpClientTest : public FakeProviderTest, public testing::WithParamInterface<Reading> {
protected:
    HttpRequest request(QUrl address, std::optional<HttpCancelToken> cancel = std::nullopt) const
    {
        HttpRequest request;
        request.url = std::move(address);
        request.cancel = std::move(cancel);
        request.bulk = GetParam() == Reading::onTheNetworkThread;
        return request;
    }
    QCoro::Task<HttpResponse> get(const HttpClient& client, QUrl address,
                                  std::optional<HttpCancelToken> cancel = std::nullopt) const
    {
        return client.send(request(std::move(address), std::move(cancel)));
    }
};

TEST_P(HttpClientTest, ReturnsBodyAndHeadersOfAGoodAnswer)
{
    m_provider.addFile("/hello.txt", "hello", "text/plain; charset=utf-8");
    const HttpResponse response = TestSupport::run(get(HttpClient(), url("hello.txt")));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hello");
    EXPECT_EQ(response.contentType(), "text/plain");
    EXPECT_FALSE(response.isJson());
}

TEST_P(HttpClientTest, StatusPolicyDecidesWhatFails)
{
    QString message;
    HttpClient strict;
    try {
        TestSupport::run(get(strict, url("missing")));
        ADD_FAILURE() << "a 404 must fail";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpErrorKind::status);
        ASSERT_TRUE(error.response());
        EXPECT_EQ(error.status(), 404);
        EXPECT_EQ(error.response()->body, "not found");
    }
    HttpClientOptions lenient;
    lenient.acceptStatus = [](int status) { return status < 500; };
    EXPECT_EQ(TestSupport::run(get(HttpClient(lenient), url("missing"))).status, 404);
}

TEST_P(HttpClientTest, ErrorTextsCarryNoQuery)
{
    m_provider.script("get_vod_streams", {.status = 503, .retryAfter = "7"});
    QString message;
    HttpClient client;
    try {
        TestSupport::run(get(client, url("player_api.php?username=u&password=s3cr3t&action=get_vod_streams")));
    } catch (const HttpError& error) {
        message = error.message();
        EXPECT_EQ(error.response()->header("retry-after"), "7");
    }
    EXPECT_TRUE(message.contains("503")) << message.toStdString();
    EXPECT_FALSE(message.contains("s3cr3t")) << message.toStdString();
}

TEST_P(HttpClientTest, ReceiveTimeOutEndsAStalledAnswer)
{
    m_provider.script("/slow", {.stall = true});
    HttpClientOptions options;
    options.receiveTimeout = 150ms;
    EXPECT_EQ(httpFailure(get(HttpClient(options), url("slow"))), HttpErrorKind::receiveTimeout);
}

TEST_P(HttpClientTest, CancelAbandonsARunningRequest)
{
    m_provider.script("/slow", {.stall = true});
    HttpCancelToken token;
    const HttpClient client;
    auto task = get(client, url("slow"), token);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_provider.lastRequest().has_value(); }));
    token.cancel();
    EXPECT_EQ(httpFailure(std::move(task)), HttpErrorKind::cancelled);
    // A token that is already cancelled sends nothing.
    const size_t sent = m_provider.requests().size();
    EXPECT_EQ(httpFailure(get(HttpClient(), url("hello"), token)), HttpErrorKind::cancelled);
    EXPECT_EQ(m_provider.requests().size(), sent);
}

TEST_P(HttpClientTest, ARequestEndsWithItsClientOnceTheOwnerIsGone)
{
    m_provider.script("/slow", {.stall = true});
    std::optional<HttpClient> client(std::in_place);
    auto task = get(*client, url("slow"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_provider.lastRequest().has_value(); }));
    client.reset();
    EXPECT_EQ(httpFailure(std::move(task)), HttpErrorKind::cancelled);

    // A copy's requests are its own: destroying the original leaves them running.
    m_provider.addFile("/hello.txt", "hello", "text/plain");
    std::optional<HttpClient> original(std::in_place);
    const HttpClient copy = *original;
    auto copied = get(copy, url("hello.txt"));
    original.reset();
    EXPECT_EQ(TestSupport::run(std::move(copied)).body, "hello");
}

TEST_P(HttpClientTest, RefusedConnectionIsAConnectionError)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    EXPECT_EQ(httpFailure(get(HttpClient(), QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)))),
              HttpErrorKind::connection);
}

TEST_P(HttpClientTest, ConnectTimeOutWhenTheServerNeverAccepts)
{
    // A listening socket whose backlog is full: the kernel drops further handshakes.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    HttpClientOptions options;
    options.connectTimeout = 200ms;
    const QUrl target(QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port)));
    EXPECT_EQ(httpFailure(get(HttpClient(options), target)), HttpErrorKind::connectTimeout);
    for (int filler : fillers)
        ::close(filler);
    ::close(listener);
}

TEST_P(HttpClientTest, OnlyHttpAndHttpsAreFetched)
{
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not an address"})
        EXPECT_EQ(httpFailure(get(HttpClient(), QUrl(address))), HttpErrorKind::unsupportedUrl) << address;
}

TEST_P(HttpClientTest, BodyLimitAndDeclinedBodies)
{
    m_provider.addFile("/big", std::string(4096, 'x'), "text/plain");
    HttpClientOptions options;
    options.maxBodyBytes = 1000;
    EXPECT_EQ(httpFailure(get(HttpClient(options), url("big"))), HttpErrorKind::tooLarge);

    m_provider.addFile("/live.ts", std::string(4096, 'G'), "video/mp2t");
    HttpRequest declining = request(url("live.ts"));
    declining.acceptBody = [](const HttpResponse& head) { return !head.contentType().startsWith("video/"); };
    const HttpResponse response = TestSupport::run(HttpClient().send(declining));
    EXPECT_TRUE(response.bodySkipped);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_EQ(response.status, 200);
}

TEST_P(HttpClientTest, DecodesBodiesAsAsked)
{
    m_provider.addFile("/list.json", "[1,2]", "application/vnd.x+json");
    m_provider.addFile("/list.html", "[1,2]", "text/html");
    m_provider.addFile("/broken.json", "[1,", "application/json");
    m_provider.addFile("/empty.json", "", "application/json");
    HttpClient client;
    const auto fetch = [&](const char* path, HttpBodyType type) {
        return TestSupport::run(client.fetch(request(url(path)), type));
    };
    EXPECT_EQ(fetch("list.json", HttpBodyType::automatic).array().size(), 2);
    EXPECT_EQ(fetch("list.html", HttpBodyType::automatic).toString(), "[1,2]");
    EXPECT_EQ(fetch("list.html", HttpBodyType::json).array().size(), 2);
    EXPECT_TRUE(fetch("empty.json", HttpBodyType::automatic).isNull());
    EXPECT_EQ(httpFailure(client.fetch(request(url("broken.json")), HttpBodyType::automatic)),
              HttpErrorKind::badBody);
}

INSTANTIATE_TEST_SUITE_P(Readings, HttpClientTest,
                         testing::Values(Reading::onTheEventLoop, Reading::onTheNetworkThread),
                         [](const testing::TestParamInfo<Reading>& info) { return nameOf(info.param); });
} // namespace
