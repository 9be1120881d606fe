/*
 * Runs the feedback form and the speed test link against a fake backend reached over HTTP. The
 * form checks and submits the fields, the settings controller carries the request, and the outcome
 * shows in three places: the form's error, the route stack and the notice in OverlayHost. Sending
 * is asynchronous, so the tests wait for one of these to change before they count requests or read
 * a body.
 */
#include "SettingsPageTestStack.h"

#include "data/backend/pages/BackendPages.h"
#include "platform/i18n/Translator.h"
#include "support/TestSupport.h"
#include "ui/settings/FeedbackScreenState.h"
#include "ui/settings/SpeedTestScreenState.h"

#include <gtest/gtest.h>

using TestSupport::waitUntil;
using namespace RouteNames;

// The feedback form's rules over real HTTP to the fake backend, with the form open on the
// settings page as the user opens it.
class FeedbackScreenStateTest : public ::testing::Test {
protected:
    FeedbackScreenStateTest()
    {
        // Puts the form's route on top of home and settings. A successful send takes the stack
        // from three routes to two.
        s.navigator.push(kFeedback);
        form.setController(&s.controller());
    }
    // The notice lives in a singleton that outlasts the fixture, so one left showing would carry
    // over into the next test.
    ~FeedbackScreenStateTest() override { OverlayHost::instance().dismissNotice(); }

    size_t sent() const { return s.backend.requestCount("POST /feedback"); }
    // Also true before anything was sent, so a wait should pair it with a second sign such as the
    // request count or the stack.
    bool settled() { return !s.controller().sendingFeedback(); }

    // Declared before the form, so it is destroyed after it: the controller the form points to
    // outlives the form.
    SettingsPageTestStack s;
    FeedbackScreenState form;
};

TEST_F(FeedbackScreenStateTest, ABlankMessageIsRequiredAndNothingIsSent)
{
    for (const char* message : {"", "   ", "\n\t "}) {
        SCOPED_TRACE(message);
        // The other fields are filled in, so only the blank message can be the reason for the
        // refusal.
        form.submit(message, "Ann", "123", "Hi");
        // Lets queued work run first, so that a request started by mistake has a chance to show in
        // the count.
        QCoreApplication::processEvents();
        EXPECT_EQ(form.error(), "settings.feedback_message_required");
        EXPECT_EQ(sent(), 0u);
    }
    EXPECT_EQ(s.stack(), (QStringList{kHome, kSettings, kFeedback}));
}

TEST_F(FeedbackScreenStateTest, ASentMessageClosesTheFormWithTheNoticeAndLeavesBlankFieldsOut)
{
    s.backend.setAnswer("POST /feedback", "{}", 201);
    // The message is trimmed before sending. The other three fields hold a space, nothing and a
    // tab; all count as blank and get no key in the JSON body.
    form.submit("  It works  ", " ", "", "\t");
    EXPECT_TRUE(form.error().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return s.stack() == QStringList{kHome, kSettings}; }));
    ASSERT_EQ(sent(), 1u);
    EXPECT_EQ(s.backend.requests().back().body, R"({"message":"It works"})");
    EXPECT_EQ(OverlayHost::instance().notice().value("message").toString(), translate("settings.feedback_sent"));
    EXPECT_EQ(OverlayHost::instance().notice().value("title").toString(), translate("settings.feedback"));
    EXPECT_FALSE(s.controller().sendingFeedback());
}

TEST_F(FeedbackScreenStateTest, OnePressSendsOneRequest)
{
    // The delay of 300 ms keeps the first request under way while the two further presses arrive.
    s.backend.script("POST /feedback", FakeBackendRule{.status = 200, .body = "{}", .delayMs = 300});
    form.submit("hello", "Ann", "", "");
    // The flag is already up when submit returns, with no event loop turn in between, so the very
    // next press can be turned away.
    EXPECT_TRUE(s.controller().sendingFeedback());
    form.submit("hello", "Ann", "", "");
    form.submit("hello", "Ann", "", "");
    ASSERT_TRUE(waitUntil([&] { return settled() && s.stack().size() == 2; }));
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(s.backend.requests().back().body, R"({"name":"Ann","message":"hello"})");
}

TEST_F(FeedbackScreenStateTest, ARefusedOrUnreachableSendKeepsTheFormWithItsMessage)
{
    s.backend.setAnswer("POST /feedback", "{}", 400);
    form.submit("hello", "", "", "");
    ASSERT_TRUE(waitUntil([&] { return form.error() == "settings.feedback_failed"; }));
    EXPECT_TRUE(settled());
    EXPECT_EQ(s.stack(), (QStringList{kHome, kSettings, kFeedback}));

    // The button works again: an unreachable backend says the same.
    s.backendClient->setHosts(SessionTestStack::closedAddress(), {});
    form.submit("again", "", "", "");
    // A new submit clears the old error at once. Without that, the wait below could be met by the
    // failure of the first send.
    EXPECT_TRUE(form.error().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return form.error() == "settings.feedback_failed" && settled(); }));
    EXPECT_EQ(s.stack().size(), 3);
}

TEST_F(FeedbackScreenStateTest, ASendThatEndsAfterTheFormWasLeftKeepsTheSettingsPage)
{
    s.backend.script("POST /feedback", FakeBackendRule{.status = 200, .body = "{}", .delayMs = 300});
    auto leaving = std::make_unique<FeedbackScreenState>();
    leaving->setController(&s.controller());
    leaving->submit("hello", "", "", "");
    s.navigator.back();
    // The form is destroyed while the answer is still held back; the controller finishes the send
    // without it.
    leaving.reset();
    ASSERT_TRUE(waitUntil([&] { return settled() && sent() == 1; }));
    QCoreApplication::processEvents();
    // If the late success closed a page as usual, settings would be the one on top and only home
    // would remain.
    EXPECT_EQ(s.stack(), (QStringList{kHome, kSettings}));
}

TEST_F(FeedbackScreenStateTest, TheSpeedTestOpensTheBackendPageWithOneSlash)
{
    const SpeedTestScreenState speedTest;
    const QUrl expected = backendPageUrl(std::nullopt, "/speedtest");
    EXPECT_EQ(speedTest.url(), expected);
    EXPECT_TRUE(speedTest.urlText().endsWith("/speedtest"));
    EXPECT_FALSE(speedTest.urlText().contains("//speedtest"));

    RemoteConfig config = defaultRemoteConfig();
    config.backendUrl = "https://brelt.example//";
    // The two slashes ending the base address and the one starting the path come out as a single
    // slash.
    EXPECT_EQ(backendPageUrl(config, "/speedtest"), QUrl("https://brelt.example/speedtest"));
    config.backendUrl = "ftp://brelt.example/";
    // A base address that is not a web one gives an invalid URL instead of a link.
    EXPECT_FALSE(backendPageUrl(config, "/speedtest").isValid());

    SpeedTestScreenState opening;
    opening.openInBrowser();
    ASSERT_TRUE(waitUntil([&] { return s.launched.size() == 1; }));
    // Compared in fully encoded form, since the launcher receives text and not a QUrl.
    EXPECT_EQ(s.launched.at(0), expected.toString(QUrl::FullyEncoded));
}
