/*
 * Sends messages to plugin handlers as the application module would and checks when, how often and
 * with what they are answered. A message goes through the host's sendMessage to the handler
 * registered for its channel, and the answer comes back through Replies::record into the fixture's
 * list. Delivery waits until the test lets events run in waitUntil(), so an empty list right after
 * send() is part of what is checked.
 */
#include "TestApp.h"
#include "support/TestSupport.h"

#include "brelt_plugin_registrar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Replies the test received, in order.
struct Replies {
    std::vector<std::string> received;

    // Static to fit the C callback, with the list passed as user data. The bytes are copied by
    // length, so a reply needs no terminator and one of size 0 is recorded as "".
    static void record(const uint8_t* reply, size_t size, void* userData)
    {
        static_cast<Replies*>(userData)->received.emplace_back(reinterpret_cast<const char*>(reply), size);
    }
};

void sendReply(BreltMessageResponseRef response, const std::string& reply)
{
    brelt_message_response_send(response, reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
}

// Answers "ping:<text>" with "pong:<text>" at once.
void echoHandler(const uint8_t* message, size_t size, BreltMessageResponseRef response, void*)
{
    // For "ping:one" the colon is at 4 and the answer takes the text from 5 on. Without a colon,
    // npos + 1 wraps to 0 and the whole text is sent back.
    std::string text(reinterpret_cast<const char*>(message), size);
    sendReply(response, "pong:" + text.substr(text.find(':') + 1));
}

// Keeps the response for the test to send later.
void keepingHandler(const uint8_t*, size_t, BreltMessageResponseRef response, void* userData)
{
    // The vector passed as user data must live as long as the handler can still be called.
    static_cast<std::vector<BreltMessageResponseRef>*>(userData)->push_back(response);
}

// Gives each test its own view, registrar and empty reply list. The engine is reached through the
// controller, so engine() and send() are usable only while that exists.
class EngineMessaging : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_controller = TestApp::createView();
        ASSERT_NE(m_controller, nullptr);
        m_registrar = brelt_engine_get_plugin_registrar(engine(), "test_plugin");
        ASSERT_NE(m_registrar, nullptr);
    }

    BreltEngineRef engine() const { return brelt_view_controller_get_engine(m_controller.get()); }

    // Sends the way the application module does, through the function it was handed.
    void send(const char* channel, const std::string& message)
    {
        const BreltAppHost& host = TestApp::host();
        host.sendMessage(host.engine, channel, reinterpret_cast<const uint8_t*>(message.data()), message.size(),
                         Replies::record, &m_replies);
    }

    TestApp::ViewControllerPtr m_controller;
    BreltPluginRegistrarRef m_registrar = nullptr;
    Replies m_replies;
};

TEST_F(EngineMessaging, RoundTripRepliesLaterNeverInsideTheCall)
{
    brelt_registrar_set_message_handler(m_registrar, "test/echo", echoHandler, nullptr);
    send("test/echo", "ping:one");
    send("test/echo", "ping:two");
    // The handler answers at once, yet nothing has arrived although both sends have returned: a
    // sender need not expect its reply callback to run inside its own call.
    EXPECT_TRUE(m_replies.received.empty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_replies.received.size() == 2; }));
    EXPECT_EQ(m_replies.received, (std::vector<std::string>{"pong:one", "pong:two"}));
}

TEST_F(EngineMessaging, UnhandledChannelGetsOneEmptyReply)
{
    brelt_registrar_set_message_handler(m_registrar, "test/echo", echoHandler, nullptr);
    // A null handler removes the one just set, so this channel must behave like one that never had
    // a handler.
    brelt_registrar_set_message_handler(m_registrar, "test/echo", nullptr, nullptr);
    send("test/echo", "ping:removed");
    send("test/nobody", "ping:none");
    EXPECT_TRUE(m_replies.received.empty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_replies.received.size() == 2; }));
    // Leaves time for a surplus reply, which the comparison of the whole list would then reveal.
    TestSupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(m_replies.received, (std::vector<std::string>{"", ""}));
}

TEST_F(EngineMessaging, ResponseMayBeSentAfterTheHandlerReturned)
{
    std::vector<BreltMessageResponseRef> kept;
    brelt_registrar_set_message_handler(m_registrar, "test/later", keepingHandler, &kept);
    send("test/later", "ping:later");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return kept.size() == 1; }));
    // The handler has returned without answering; this wait shows that its return alone does not
    // produce an empty reply.
    TestSupport::waitUntil([] { return false; }, 50);
    EXPECT_TRUE(m_replies.received.empty());

    sendReply(kept.front(), "answer");
    // Checked without waiting: an answer sent from outside the handler reaches the sender within
    // brelt_message_response_send().
    EXPECT_EQ(m_replies.received, (std::vector<std::string>{"answer"}));
}

TEST_F(EngineMessaging, DestroyingTheViewAnswersWhatIsStillOpen)
{
    std::vector<BreltMessageResponseRef> kept;
    brelt_registrar_set_message_handler(m_registrar, "test/later", keepingHandler, &kept);
    send("test/later", "ping:handled");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return kept.size() == 1; }));
    // No events run between this send and the reset, so the message is still queued when the view
    // goes, while the first has been handled but not answered.
    send("test/later", "ping:undelivered");

    m_controller.reset();
    // Both senders get their empty reply before the reset returns; the wait after it shows that
    // neither is answered twice.
    EXPECT_EQ(m_replies.received, (std::vector<std::string>{"", ""}));
    TestSupport::waitUntil([] { return false; }, 50);
    EXPECT_EQ(m_replies.received.size(), 2u);
}

TEST_F(EngineMessaging, RegistrarIsPerPluginNameAndSeesTheViewWindow)
{
    // Asking again by the same name returns the same registrar, so repeated lookups need no
    // caching by the caller.
    EXPECT_EQ(brelt_engine_get_plugin_registrar(engine(), "test_plugin"), m_registrar);
    EXPECT_NE(brelt_engine_get_plugin_registrar(engine(), "other_plugin"), m_registrar);
    EXPECT_EQ(brelt_registrar_get_window(m_registrar),
              brelt_view_get_native_window(brelt_view_controller_get_view(m_controller.get())));
}

} // namespace
