/*
 * Checks how a provider's account answer or playlist turns into a sign-in error code, where an
 * empty optional means the sign-in may go on. The first test feeds parsed JSON straight to the
 * reader; the others go over real HTTP to a fake provider that the base fixture starts and stops
 * around each test. Those tests first set what the provider serves, then run one check to its end
 * and compare the code. Three outcomes are kept apart: no usable exchange, an answer that cannot
 * be read, and a readable answer that refuses the account.
 */
#include "data/session/AccountValidator.h"

#include "SessionTestStack.h"
#include "support/ProviderTestSupport.h"

#include "platform/http/HttpClient.h"
#include "platform/json/JsonValue.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::run;

namespace {
// The content type defaults to JSON, so a case names one only where the type itself decides the
// outcome.
FakeRule answer(int status, std::string body, std::string contentType = "application/json")
{
    FakeRule rule;
    rule.status = status;
    rule.body = std::move(body);
    rule.contentType = std::move(contentType);
    return rule;
}

// Gives the empty optional a printable form, so a table can hold its expected codes as plain C
// strings.
std::string describe(const SignInError& error)
{
    return error ? error->toStdString() : "none";
}

class AccountValidatorTest : public FakeProviderTest {
protected:
    SignInError checkAccount(const QString& server, const QString& pass = "pass")
    {
        return run(m_validator.checkXtreamAccount({server, "user", pass, SourceType::xtream}));
    }
    // The base address already ends in "/", so paths are given without a leading one.
    SignInError checkPlaylist(const char* path) { return run(m_validator.checkM3uPlaylist(baseUrl() + path)); }

    AccountValidator m_validator;
};
} // namespace

TEST(AccountAnswer, AuthMustBeOneAndTheStatusActive)
{
    struct Case {
        const char* body;
        SignInError expected;
    };
    // The number 1 and the text "1" pass as auth, but true does not. A missing status passes while
    // a null one is unreadable. Other status texts become the code in lower case: "Expired" gives
    // "status_expired".
    const Case cases[] = {
        {R"({"user_info":{"auth":1,"status":"Active"}})", std::nullopt},
        {R"({"user_info":{"auth":"1","status":"ACTIVE"}})", std::nullopt},
        {R"({"user_info":{"auth":1}})", std::nullopt},
        {R"({"user_info":{"auth":true,"status":"Active"}})", "auth_failed"},
        {R"({"user_info":{"auth":0,"status":"Active"}})", "auth_failed"},
        {R"({"user_info":{"auth":"yes"}})", "auth_failed"},
        {R"({"user_info":{}})", "auth_failed"},
        {R"({"user_info":{"auth":1,"status":"Expired"}})", "status_expired"},
        {R"({"user_info":{"auth":1,"status":"Banned"}})", "status_banned"},
        {R"({"user_info":{"auth":1,"status":7}})", "invalid_response"},
        {R"({"user_info":{"auth":1,"status":null}})", "invalid_response"},
        {R"({"user_info":"Active"})", "invalid_response"},
        {R"({"server_info":{}})", "invalid_response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(AccountValidator::readAccountAnswer(JsonValue::parse(c.body).object()), c.expected);
    }
}

TEST_F(AccountValidatorTest, AnAccountIsCheckedWithOneRequestWithoutAction)
{
    EXPECT_EQ(checkAccount(baseUrl()), std::nullopt);
    const auto requests = m_provider.requests();
    // Fatal on a mismatch, because the next lines index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/player_api.php");
    EXPECT_FALSE(requests[0].has("action"));
    EXPECT_EQ(requests[0].param("username"), "user");

    EXPECT_EQ(checkAccount(baseUrl(), "wrong"), "auth_failed");
    m_provider.setAccount("user", "pass", "Expired");
    EXPECT_EQ(checkAccount(baseUrl()), "status_expired");
}

TEST_F(AccountValidatorTest, FailedExchangesAreUnreachableAndUnreadableAnswersInvalid)
{
    struct Case {
        const char* name;
        FakeRule rule;
        const char* expected;
    };
    // The 403 and the web page carry a body that would pass on its own, so these cases show that
    // the HTTP status and the content type also decide.
    const Case cases[] = {
        {"server error", answer(500, "{}"), "unreachable"},
        {"forbidden", answer(403, R"({"user_info":{"auth":1}})"), "unreachable"},
        {"broken JSON", answer(200, "{\"user_info\":"), "invalid_response"},
        {"web page", answer(200, R"({"user_info":{"auth":1}})", "text/html"), "invalid_response"},
        {"a list", answer(200, "[]"), "invalid_response"},
        {"empty", answer(200, ""), "invalid_response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_provider.script("", c.rule);
        EXPECT_EQ(describe(checkAccount(baseUrl())), c.expected);
        m_provider.clearScripts();
    }
    EXPECT_EQ(checkAccount(SessionTestStack::closedAddress()), "unreachable");
    EXPECT_EQ(checkAccount("ftp://127.0.0.1/"), "unreachable");
}

TEST_F(AccountValidatorTest, APlaylistPassesWhenItGivesAChannel)
{
    m_provider.addFile("/direct.txt", "this is not a playlist", "text/plain");
    // This list does have an entry line, so it is not taken as a direct stream; its one address is
    // a local file, which leaves no channel.
    m_provider.addFile("/local.m3u", "#EXTM3U\n#EXTINF:-1,Local\nfile:///etc/passwd\n");
    EXPECT_EQ(checkPlaylist("playlist.m3u"), std::nullopt);
    // Without any entry line the address is taken as one direct stream.
    EXPECT_EQ(checkPlaylist("direct.txt"), std::nullopt);
    EXPECT_EQ(checkPlaylist("local.m3u"), "invalid_response");
    EXPECT_EQ(checkPlaylist("missing.m3u"), "unreachable");
    EXPECT_EQ(run(m_validator.checkM3uPlaylist(SessionTestStack::closedAddress() + "list.m3u")), "unreachable");
}
