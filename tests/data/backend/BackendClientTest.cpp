/*
 * Checks how the backend client retries, backs off and moves between origins, using real loopback
 * servers and a manual clock. A test adds origins, hands them to setHosts, scripts failures and
 * then counts the requests that arrived. The fixture replaces the random source, so the time slept
 * and the bounds asked for can be compared exactly. Scripted failures run out after a set number
 * of requests, after which the origin answers normally again.
 */
#include "data/backend/BackendClient.h"

#include "BackendTestSupport.h"

#include "support/TestSupport.h"

#include <QTcpServer>

using namespace std::chrono_literals;
using TestSupport::run;

namespace {
// Builds a rule that answers with the given status for the given number of requests. An empty
// retryAfter stands for no wait requested by the server.
FakeBackendRule failing(int status, int times, std::string retryAfter = {})
{
    FakeBackendRule rule;
    rule.status = status;
    rule.times = times;
    rule.retryAfter = std::move(retryAfter);
    return rule;
}

// An origin nothing listens on: every connection is refused.
QString closedOrigin()
{
    // With no port given, the system picks a free one. The server is destroyed on return, which
    // closes the port but leaves its number in the address.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
}
} // namespace

class BackendClientTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The lowest draw, so back-off sums are exact; the bounds show which back-off was asked.
        m_client.setRandomSource([this](qint64 bound) {
            m_bounds.push_back(bound);
            return qint64(0);
        });
    }

    BackendClient m_client;
    std::vector<qint64> m_bounds;
};

// Four attempts are made on one origin, with three waits between them. Each wait is the bound plus
// the draw, here 0, so 400 + 800 + 1600 = 2800 ms. There is no wait between the fourth failure and
// the move to the next origin.
TEST_F(BackendClientTest, FailsOverAfterFourServerErrorsAndSticksToTheNextOrigin)
{
    FakeBackend& a = addOrigin();
    FakeBackend& b = addOrigin();
    FakeBackend& c = addOrigin();
    m_client.setHosts(originOf(a), {originOf(b), originOf(c)});
    a.script("GET /settings", failing(503, 4));
    b.setAnswer("GET /settings", R"({"data":{"from":"b"}})");

    const BackendResponse response = run(m_client.get("/settings"));

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.data()["from"].toString(), "b");
    EXPECT_EQ(a.requestCount("GET /settings"), 4u);
    EXPECT_EQ(m_bounds, (std::vector<qint64>{400, 800, 1600}));
    EXPECT_EQ(m_clock.slept(), 2800ms);
    EXPECT_EQ(m_client.currentHost(), 1);

    // The second path shows that the client stays on b and does not try a again first.
    run(m_client.get("/home-panel"));
    EXPECT_EQ(a.requestCount("GET /home-panel"), 0u);
    EXPECT_EQ(b.requestCount("GET /home-panel"), 1u);
    EXPECT_EQ(c.requestCount(), 0u);
}

// A 429 is retried like a server error, four attempts in all, but then it is thrown with its
// status and the current host does not move.
TEST_F(BackendClientTest, TooManyRequestsNeverFailsOver)
{
    FakeBackend& a = addOrigin();
    FakeBackend& b = addOrigin();
    m_client.setHosts(originOf(a), {originOf(b)});
    a.script("GET /settings", failing(429, 4));

    try {
        run(m_client.get("/settings"));
        FAIL() << "expected an error";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpErrorKind::status);
        EXPECT_EQ(error.status(), 429);
    }
    EXPECT_EQ(a.requestCount(), 4u);
    EXPECT_EQ(b.requestCount(), 0u);
    EXPECT_EQ(m_client.currentHost(), 0);
}

TEST_F(BackendClientTest, TheLastOriginGivesUpWithoutWrappingAround)
{
    FakeBackend& a = addOrigin();
    m_client.setHosts(originOf(a), {closedOrigin()});
    // Starts on the refusing origin, which is the last in the list. Three draws mean four attempts
    // were made there, and the working first origin is never asked.
    m_client.selectHost(1);

    try {
        run(m_client.get("/settings"));
        FAIL() << "expected an error";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpErrorKind::connection);
    }
    EXPECT_EQ(a.requestCount(), 0u);
    EXPECT_EQ(m_bounds.size(), 3u);
    EXPECT_EQ(m_client.currentHost(), 1);
}

TEST_F(BackendClientTest, RetryAfterIsHonouredUpToThirtySeconds)
{
    struct Case {
        std::string retryAfter;
        std::chrono::milliseconds slept;
        size_t drawnBackOffs;
    };
    // A number of seconds replaces the drawn back-off and is cut to 30 s. Zero and the date form
    // are not used as waits, so the ordinary first back-off of 400 ms applies, with one draw.
    const Case cases[] = {
        {"5", 5s, 0},
        {"3600", 30s, 0},
        {"0", 400ms, 1},
        {"Wed, 21 Oct 2026 07:28:00 GMT", 400ms, 1},
    };
    FakeBackend& a = addOrigin();
    m_client.setHosts(originOf(a), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retryAfter);
        m_bounds.clear();
        const auto before = m_clock.slept();
        a.script("GET /settings", failing(503, 1, c.retryAfter));
        EXPECT_EQ(run(m_client.get("/settings")).status, 200);
        EXPECT_EQ(m_clock.slept() - before, c.slept);
        EXPECT_EQ(m_bounds.size(), c.drawnBackOffs);
    }
}

// The highest draw is one below the bound: 400 + 399 = 799, 800 + 799 = 1599 and 1600 + 1599 =
// 3199 ms.
TEST_F(BackendClientTest, BackOffAddsTheRandomPart)
{
    FakeBackend& a = addOrigin();
    m_client.setHosts(originOf(a), {});
    m_client.setRandomSource([](qint64 bound) { return bound - 1; });
    a.script("GET /settings", failing(500, 3));

    EXPECT_EQ(run(m_client.get("/settings")).status, 200);
    EXPECT_EQ(m_clock.slept(), 799ms + 1599ms + 3199ms);
}

// A 404 is not thrown. The caller gets the status and the parsed body after a single request with
// no wait, so callers have to check the status themselves.
TEST_F(BackendClientTest, ClientErrorsComeBackAtOnceAsResponses)
{
    FakeBackend& a = addOrigin();
    m_client.setHosts(originOf(a), {});
    a.setAnswer("GET /server-pool/x", R"({"error":"unknown"})", 404);

    const BackendResponse response = run(m_client.get("/server-pool/x"));

    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body["error"].toString(), "unknown");
    EXPECT_EQ(a.requestCount(), 1u);
    EXPECT_EQ(m_clock.slept(), 0ms);
}

TEST_F(BackendClientTest, TokenGoesWithEveryRetryOnceSet)
{
    FakeBackend& a = addOrigin();
    m_client.setHosts(originOf(a), {});
    run(m_client.get("/settings"));
    m_client.setToken(QStringLiteral("tok-1"));
    a.script("POST /feedback", failing(502, 2));
    run(m_client.post("/feedback", JsonObject{{"message", "hi"}}));

    const auto requests = a.requests();
    // One GET before the token was set, then two refused POSTs and the one that succeeded. The
    // retries must repeat the body and headers in full.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_FALSE(requests[0].hasHeader("authorization"));
    for (size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].header("authorization"), "Bearer tok-1");
        EXPECT_EQ(requests[i].body, R"({"message":"hi"})");
        EXPECT_EQ(requests[i].header("content-type"), "application/json");
    }
    EXPECT_EQ(requests[0].header("accept"), "application/json");
}

TEST_F(BackendClientTest, SetHostsNormalisesAndSkipsBlanksRepeatsAndOtherSchemes)
{
    const QString builtin = m_client.baseUrl();
    // With no usable entry left, the built-in host stays, so the list does not become empty.
    m_client.setHosts("  ", {"", "ftp://files.example", "javascript:alert(1)"});
    EXPECT_EQ(m_client.hosts(), QStringList{builtin});

    m_client.setHosts("  https://a.example/ ", {"https://a.example", "https://b.example//"});
    EXPECT_EQ(m_client.hosts(), (QStringList{"https://a.example/api/v1", "https://b.example//api/v1"}));
    EXPECT_EQ(m_client.currentHost(), 0);
}

TEST_F(BackendClientTest, ReceiveTimeoutIsRetriedThenReported)
{
    // A separate client with a 200 ms receive timeout keeps the test short, as the stall is waited
    // out in real time. The manual clock sees only the 400 ms back-off.
    BackendClient client(BackendClient::Timeouts{15s, 200ms});
    // The fixture set its random source on m_client only, so this client needs its own.
    client.setRandomSource([](qint64) { return qint64(0); });
    FakeBackend& a = addOrigin();
    client.setHosts(originOf(a), {});
    FakeBackendRule stall;
    stall.stall = true;
    stall.times = 1;
    a.script("GET /settings", stall);

    EXPECT_EQ(run(client.get("/settings")).status, 200);
    EXPECT_EQ(a.requestCount(), 2u);
    EXPECT_EQ(m_clock.slept(), 400ms);
}
