/*
 * Covers three users of the backend client or its address: sending feedback, opening web pages in
 * the browser, and looking up trailers. The fixture installs an in-process messenger whose handler
 * plays the browser launcher, recording each address and then opening, declining or throwing as
 * the two flags say. Feedback and trailer lookups go to the fake backend, where the tests inspect
 * bodies and count requests.
 */
#include "data/backend/BackendClient.h"
#include "data/backend/pages/BackendPages.h"
#include "data/backend/pages/FeedbackClient.h"
#include "data/backend/trailer/TrailerLookupService.h"

#include "SingleOriginBackendTest.h"

#include "platform/channels/BinaryMessenger.h"
#include "platform/channels/MethodChannel.h"
#include "support/TestSupport.h"

#include <qcoro/qcorofuture.h>

using TestSupport::run;

namespace {
// Wraps the future in a task, the form run() is given elsewhere here. The future is taken by value
// so that the coroutine keeps its own handle while suspended.
QCoro::Task<TrailerLookupService::Result> await(QFuture<TrailerLookupService::Result> future)
{
    co_return co_await future;
}
} // namespace

class BackendPagesTest : public SingleOriginBackendTest {
protected:
    void SetUp() override
    {
        SingleOriginBackendTest::SetUp();
        MethodChannel::setMethodHandler(m_messenger, "brelt/url_launcher",
                                        [this](const QString&, const QVariant& args) {
                                            // Recorded before the failure is thrown, so a launch
                                            // that fails still counts as having reached the
                                            // launcher.
                                            m_launched.append(args.toMap().value("url").toString());
                                            if (m_launcherFails)
                                                throw MethodChannelError("unavailable", "no browser");
                                            return QVariant(m_launcherOpens);
                                        });
        BinaryMessenger::setCurrent(&m_messenger);
    }
    void TearDown() override
    {
        // The messenger is a member of the fixture, so the global pointer must be cleared before
        // the fixture is destroyed.
        BinaryMessenger::setCurrent(nullptr);
        SingleOriginBackendTest::TearDown();
    }

    InProcessMessenger m_messenger;
    QStringList m_launched;
    bool m_launcherOpens = true;
    bool m_launcherFails = false;
};

TEST_F(BackendPagesTest, FeedbackSendsTrimmedFieldsAndReadsTheResult)
{
    FeedbackClient feedback(m_client);
    // Fields that are blank after trimming are left out of the body altogether, not sent as empty
    // strings.
    EXPECT_EQ(run(feedback.send("  hello ", " ", "", "\t")), std::nullopt);
    EXPECT_EQ(m_backend->requests().back().body, R"({"message":"hello"})");
    run(feedback.send("m", " Ann ", " 123 ", " Bug "));
    EXPECT_EQ(m_backend->requests().back().body, R"({"name":"Ann","phone":"123","subject":"Bug","message":"m"})");

    // Only the result text tells the outcome: nothing for success, "error" for an answer that
    // refuses. A 301 counts as refused too.
    const std::pair<int, std::optional<QString>> cases[] = {
        {400, QString("error")}, {204, std::nullopt}, {301, QString("error")}};
    for (const auto& [status, result] : cases) {
        SCOPED_TRACE(status);
        m_backend->setAnswer("POST /feedback", "", status);
        EXPECT_EQ(run(feedback.send("m", "", "", "")), result);
    }
    // A server that keeps failing is reported as "network", unlike the plain refusals above.
    m_backend->script("POST /feedback", {503, std::nullopt, {}, 0, false, -1});
    EXPECT_EQ(run(feedback.send("m", "", "", "")), QString("network"));
}

TEST_F(BackendPagesTest, PagesOpenOnTheConfiguredOriginOrNotifyOtherwise)
{
    int notices = 0;
    const auto notify = [&] { ++notices; };
    RemoteConfig config = defaultRemoteConfig();
    // Both trailing slashes must go, or the page address would hold a double slash. Without a
    // configuration, the built-in origin is used.
    config.backendUrl = "https://pages.example//";
    run(openBackendPage("/terms", config, notify));
    run(openBackendPage("/privacy", std::nullopt, notify));
    EXPECT_EQ(m_launched, (QStringList{"https://pages.example/terms", builtinBackendOrigin() + "/privacy"}));
    EXPECT_EQ(notices, 0);

    // A launcher that answers false and one that throws are treated alike, with one notice each.
    m_launcherOpens = false;
    run(openBackendPage("/terms", config, notify));
    m_launcherFails = true;
    run(openBackendPage("/terms", config, notify));
    EXPECT_EQ(notices, 2);

    // Other schemes never reach the launcher.
    m_launcherFails = false;
    m_launcherOpens = true;
    const int launched = m_launched.size();
    config.backendUrl = "file:///etc";
    run(openBackendPage("/terms", config, notify));
    // Called directly there is no notify callback, so the refusal shows only in the result and the
    // notice count stays at 3.
    EXPECT_FALSE(run(launchExternalUrl(QUrl("javascript:alert(1)"))));
    EXPECT_EQ(m_launched.size(), launched);
    EXPECT_EQ(notices, 3);
}

TEST_F(BackendPagesTest, TrailerLookupsShareOneRequestAndCacheOnlySuccess)
{
    TrailerLookupService trailers(m_client);
    m_backend->setAnswer("GET /metadata/videos", R"({"data":{"trailer":{"key":" abc ","type":""}}})");
    // The second lookup is made before the first has been waited for, so both must join the one
    // request. The key is trimmed, and an empty type becomes "Trailer".
    auto first = trailers.trailerFor(42);
    auto second = trailers.trailerFor(42);
    EXPECT_EQ(run(await(first)), (Trailer{"abc", "Trailer"}));
    EXPECT_EQ(run(await(second)), (Trailer{"abc", "Trailer"}));
    EXPECT_EQ(run(await(trailers.trailerFor(42))), (Trailer{"abc", "Trailer"}));
    EXPECT_EQ(m_backend->requestCount("GET /metadata/videos"), 1u);
    EXPECT_EQ(m_backend->requests().back().param("tmdb_id"), "42");

    // Id 0 is answered with nothing, without asking the backend.
    EXPECT_EQ(run(await(trailers.trailerFor(0))), std::nullopt);
    EXPECT_EQ(m_backend->requestCount("GET /metadata/videos"), 1u);

    // A refused lookup is asked again; an answer without a trailer is kept.
    m_backend->setAnswer("GET /metadata/videos", "{}", 404);
    EXPECT_EQ(run(await(trailers.trailerFor(7))), std::nullopt);
    m_backend->setAnswer("GET /metadata/videos", R"({"data":{"trailer":null}})");
    EXPECT_EQ(run(await(trailers.trailerFor(7))), std::nullopt);
    EXPECT_EQ(run(await(trailers.trailerFor(7))), std::nullopt);
    // One request for 42, one for the refused lookup of 7, and one for its repeat. The last lookup
    // of 7 comes from the cache, although it holds no trailer.
    EXPECT_EQ(m_backend->requestCount("GET /metadata/videos"), 3u);
}
