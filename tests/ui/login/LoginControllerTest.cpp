/*
 * Runs the sign-in controller against a fake provider and backend and checks the error key, the
 * stored credentials and profiles, and the route it ends on. A test arranges the servers, gets the
 * controller through open(), fills the form and runs submit() to its end. The controller lives
 * with its route: a successful sign-in replaces the stack with home and deletes it, so references
 * from open() end there. Request counts show which inputs are turned down before anything is sent.
 */
#include "ui/login/LoginController.h"

#include "core/AppRoutes.h"
#include "data/backend/ConfigEnvelope.h"
#include "data/session/SessionTestStack.h"
#include "platform/navigation/Navigator.h"
#include "support/SecureStoragePluginMessenger.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using TestSupport::run;
using namespace RouteNames;

namespace {
using Progress = std::vector<std::pair<int, int>>;

QList<RouteEntry> routes()
{
    return {
        AppRoutes::withLazyController<LoginController>(
            RouteEntry{kLogin, QUrl(), RouteEntry::BackGuard::none, {}, {}}),
        RouteEntry{kHome, QUrl(), RouteEntry::BackGuard::root, {}, {}},
    };
}

// The sign-in page's controller on its route, with the real session service behind it: the fake
// provider and backend on loopback, the profiles in the session's keychain.
class LoginControllerTest : public ::testing::Test {
public:
    // The members are complete when this body runs, so the instance pointer gets a finished
    // navigator.
    LoginControllerTest() { Navigator::setInstance(&m_navigator); }
    ~LoginControllerTest() override
    {
        // Takes the login route, and the controller tied to it, off the stack while the session
        // stack is still alive.
        m_navigator.reset({});
        Navigator::setInstance(nullptr);
    }

    // Replacing the stack is what brings the controller into the registry, where it is then looked
    // up. The argument is the route's start error.
    LoginController& open(const QVariant& argument = {})
    {
        m_navigator.replaceAll(kLogin, argument);
        auto* controller = ServiceRegistry::instance().find<LoginController>();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    // Sets the fields without submitting. The defaults are the account the fake provider accepts
    // unless a test changes it.
    void fill(LoginController& login, const QString& address, const QString& user = "user",
              const QString& password = "pass")
    {
        login.setAddress(address);
        login.setUsername(user);
        login.setPassword(password);
    }
    bool signedIn() const { return m_navigator.routeNames() == QStringList{kHome}; }
    size_t providerRequests() const { return s.provider.requests().size(); }
    // Answers the code with {"data":{"urls":[...]}}, in the order given. An empty list is still a
    // well-formed answer, unlike the 404 used for a missing pool.
    void servePool(const char* code, const QStringList& servers)
    {
        QJsonArray urls;
        for (const QString& server : servers)
            urls.append(server);
        const QJsonObject body{{"data", QJsonObject{{"urls", urls}}}};
        s.backend.setAnswer(std::string("GET /server-pool/") + code, QJsonDocument(body).toJson().toStdString());
    }
    // Returns after the session has loaded the new configuration, so a controller opened next sees
    // the demo address.
    void serveDemo(const char* demoUrl)
    {
        const QByteArray document = QJsonDocument(QJsonObject{{"demo_url", demoUrl}}).toJson();
        s.backend.addFile("/config-v2.enc", ConfigEnvelope::envelope(document));
        run(s.session->loadRemoteConfig());
    }

    // Declared before the session stack, so it is built earlier and destroyed later. The navigator
    // comes last and is therefore destroyed first.
    SecureStoragePluginMessenger m_plugin;
    SessionTestStack s;
    Navigator m_navigator{ServiceRegistry::instance(), routes()};
};
} // namespace

TEST_F(LoginControllerTest, IncompleteFormsFailWithoutAnyRequest)
{
    // Blank fields count as empty, and so does an address that is just a scheme. Digits such as
    // "12345" still need a user name and password in xtream mode, while m3u fails here on its
    // address alone.
    const struct {
        const char* mode;
        const char* address;
        const char* user;
        const char* password;
    } cases[] = {
        {"xtream", "", "user", "pass"},  {"xtream", "   ", "user", "pass"},  {"xtream", "http://", "user", "pass"},
        {"m3u", "https://", "", ""},     {"xtream", "host:80", " ", "pass"}, {"xtream", "host:80", "user", "  "},
        {"xtream", "12345", "", "pass"},
    };
    LoginController& login = open();
    // Taken after open(), so backend requests from the set-up don't count against the form.
    const size_t backendBefore = s.backend.requestCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.address);
        login.setModeName(c.mode);
        fill(login, c.address, c.user, c.password);
        run(login.submit());
        EXPECT_EQ(login.errorKeyText(), "login.fill_all");
        EXPECT_FALSE(login.busy());
        EXPECT_EQ(login.poolTotal(), 0);
    }
    EXPECT_EQ(providerRequests(), 0u);
    EXPECT_EQ(s.backend.requestCount(), backendBefore);
    EXPECT_FALSE(signedIn());
}

TEST_F(LoginControllerTest, AddressesOfOtherSchemesAreRefusedWithoutAnyRequest)
{
    const QString provider = s.providerUrl().remove("http://"); // "127.0.0.1:<port>/"
    // Neither upper case nor leading spaces hide a foreign scheme. "localhost:" has a colon with
    // no port after it and is refused too.
    const struct {
        const char* mode;
        QString address;
    } cases[] = {
        {"xtream", "file:///etc/passwd"},
        {"xtream", " javascript:alert(1) "},
        {"xtream", "ftp://" + provider},
        {"xtream", "FTP://" + provider},
        {"xtream", "rtmp://" + provider + "live"},
        {"xtream", "localhost:"},
        {"m3u", "file:///etc/passwd"},
        {"m3u", "ftp://" + provider + "playlist.m3u"},
    };
    LoginController& login = open();
    const size_t backendBefore = s.backend.requestCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.address.toStdString());
        login.setModeName(c.mode);
        fill(login, c.address);
        run(login.submit());
        EXPECT_EQ(login.errorKeyText(), "login.err_invalid");
        EXPECT_FALSE(login.busy());
        // The field keeps what was typed, including the spaces around the second address; trimming
        // applies to the check, not to the form.
        EXPECT_EQ(login.address(), c.address);
    }
    EXPECT_EQ(providerRequests(), 0u);
    EXPECT_EQ(s.backend.requestCount(), backendBefore);
    EXPECT_TRUE(s.profiles().isEmpty());
    EXPECT_FALSE(signedIn());

    // A host with its port is still an http server.
    login.setModeName("xtream");
    fill(login, provider);
    run(login.submit());
    EXPECT_TRUE(signedIn()) << login.errorKeyText().toStdString();
}

TEST_F(LoginControllerTest, ASignInTrimsTheFieldsStoresTheProfileAndOpensHomeAlone)
{
    LoginController& login = open();
    const QString address = s.providerUrl().remove("http://");
    fill(login, "  " + address + " ", " user ", "  pass ");
    run(login.submit());
    // The message reads the controller only when the check fails, and then it still exists; after
    // a successful sign-in the reference is dead.
    ASSERT_TRUE(signedIn()) << login.errorKeyText().toStdString();
    // The route left the stack, and its controller with it.
    EXPECT_EQ(ServiceRegistry::instance().find<LoginController>(), nullptr);
    ASSERT_TRUE(s.provider.lastRequest());
    EXPECT_EQ(s.provider.lastRequest()->param("username"), "user");
    EXPECT_EQ(s.provider.lastRequest()->param("password"), "pass");
    const QList<Profile> profiles = s.profiles();
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles[0].baseUrl, "http://" + address.trimmed());
    EXPECT_EQ(s.credentials->credentials()->pass, "pass");
}

TEST_F(LoginControllerTest, FailedChecksShowTheirMessageAndKeepTheForm)
{
    struct Case {
        const char* name;
        // Gets the stack as a parameter, so the table's lambdas need no captures.
        std::function<void(SessionTestStack&)> arrange;
        QString address;
        const char* key;
    };
    const QString provider = s.providerUrl();
    // The cases share one provider and build on each other. The third restores the right password
    // first, so that the unreadable body is what fails and not the account left by the second.
    const Case cases[] = {
        {"wrong password", [](SessionTestStack& st) { st.provider.setAccount("user", "other"); }, provider,
         "login.err_auth"},
        {"disabled account", [](SessionTestStack& st) { st.provider.setAccount("user", "pass", "Disabled"); },
         provider, "login.err_status"},
        {"unreadable answer",
         [](SessionTestStack& st) {
             st.provider.setAccount("user", "pass");
             st.provider.script("", FakeRule{200, std::string("not json"), std::nullopt, "", 0, false, 1});
         },
         provider, "login.err_invalid"},
        {"nobody listening", [](SessionTestStack&) {}, SessionTestStack::closedAddress(), "login.err_unreachable"},
    };
    LoginController& login = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(s);
        fill(login, c.address);
        run(login.submit());
        EXPECT_EQ(login.errorKeyText(), c.key);
        EXPECT_FALSE(login.busy());
        EXPECT_EQ(login.address(), c.address);
        EXPECT_EQ(login.password(), "pass");
        EXPECT_FALSE(signedIn());
    }
    EXPECT_TRUE(s.profiles().isEmpty());
}

TEST_F(LoginControllerTest, APlaylistIsCheckedAsTypedWithoutUserOrServerCode)
{
    LoginController& login = open();
    login.setModeName("m3u");
    // Empty user and password would give login.fill_all in xtream mode; a playlist needs just its
    // address.
    fill(login, " 12345 ", "", "");
    run(login.submit());
    // Digits alone are a playlist address here: no scheme, no server pool, and it cannot be reached.
    EXPECT_EQ(login.errorKeyText(), "login.err_unreachable");
    EXPECT_EQ(s.backend.requestCount("GET /server-pool/12345"), 0u);

    fill(login, s.providerUrl() + "playlist.m3u", "ignored", "");
    run(login.submit());
    ASSERT_TRUE(signedIn()) << login.errorKeyText().toStdString();
    EXPECT_EQ(s.credentials->credentials()->sourceType, SourceType::m3u);
    // The typed user name "ignored" is dropped, not stored with the playlist.
    EXPECT_TRUE(s.credentials->credentials()->user.isEmpty());
}

TEST_F(LoginControllerTest, AServerCodeShowsWhichServerIsTriedAndClearsTheProgressAfterwards)
{
    const QString closed = SessionTestStack::closedAddress();
    // The third of five servers is the first that answers, so the attempts before it fail and the
    // last two must stay untried.
    servePool("12345", {closed, closed, s.providerUrl(), closed, closed});
    LoginController& login = open();
    Progress seen;
    bool busyWhileCounting = true;
    QObject::connect(&login, &LoginController::poolProgressChanged, [&] {
        seen.emplace_back(login.poolAttempt(), login.poolTotal());
        // Once false it stays false, so a single progress signal outside the busy state fails the
        // test. Signals with a total of 0 are exempt, since they would mean a reset.
        busyWhileCounting = busyWhileCounting && (login.poolTotal() == 0 || login.busy());
    });
    fill(login, " 12345 ");
    auto signingIn = login.submit();
    run(std::move(signingIn));
    ASSERT_TRUE(signedIn());
    // Exact comparison: it rules out attempts on servers four and five, and also a closing {0, 0}
    // signal after success.
    EXPECT_EQ(seen, (Progress{{1, 5}, {2, 5}, {3, 5}}));
    EXPECT_TRUE(busyWhileCounting);
    // The code was typed with spaces, so the hit on this path shows it was trimmed, and the pool
    // is fetched once for all three attempts.
    EXPECT_EQ(s.backend.requestCount("GET /server-pool/12345"), 1u);
    EXPECT_TRUE(s.profiles().value(0).fromMagicCode);
}

TEST_F(LoginControllerTest, AServerCodeWithoutServersIsUnavailableAndResetsTheCounters)
{
    const struct {
        const char* name;
        // The lambdas reach s and servePool() through the base fixture, which works because its
        // members are public. Protected ones would not be accessible through a
        // LoginControllerTest& from a test body.
        std::function<void(LoginControllerTest&)> arrange;
        const char* key;
    } cases[] = {
        {"no pool", [](LoginControllerTest& t) { t.s.backend.setAnswer("GET /server-pool/77", "{}", 404); },
         "login.service_unavailable"},
        {"empty pool", [](LoginControllerTest& t) { t.servePool("77", {}); }, "login.service_unavailable"},
        {"no server knows the account",
         [](LoginControllerTest& t) {
             t.s.provider.setAccount("user", "other");
             t.servePool("77", {t.s.providerUrl()});
         },
         "login.err_auth"},
    };
    LoginController& login = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        fill(login, "77");
        run(login.submit());
        EXPECT_EQ(login.errorKeyText(), c.key);
        // In the last case a server was really tried, so here the counters must return to 0 after
        // an attempt.
        EXPECT_EQ(login.poolAttempt(), 0);
        EXPECT_EQ(login.poolTotal(), 0);
        EXPECT_FALSE(login.busy());
    }
}

TEST_F(LoginControllerTest, WhileBusyFurtherSubmitsAndTheDemoAreIgnored)
{
    // The demo has to be available, otherwise tryDemo() would do nothing for that reason and the
    // busy check would go untested.
    serveDemo(s.providerUrl().toUtf8().constData());
    s.provider.script("", FakeRule{200, std::nullopt, std::nullopt, "", 300, false, 1});
    LoginController& login = open();
    fill(login, s.providerUrl());
    // Held without being run to its end: submit() marks the controller busy before it returns, and
    // the calls below meet that state.
    auto first = login.submit();
    ASSERT_TRUE(login.busy());
    run(login.submit());
    run(login.tryDemo());
    // Read before the first sign-in completes, because its success deletes the controller.
    EXPECT_EQ(login.username(), "user") << "the demo did not replace the form";
    run(std::move(first));
    EXPECT_TRUE(signedIn());
    EXPECT_EQ(providerRequests(), 1u);
}

TEST_F(LoginControllerTest, TheDemoFillsTheFormFromTheRemoteConfiguration)
{
    {
        LoginController& login = open();
        EXPECT_FALSE(login.isDemoAvailable()) << "the built-in configuration has no demo";
        run(login.tryDemo());
        EXPECT_TRUE(login.address().isEmpty());
    }
    // An address of nothing but spaces counts as no demo.
    serveDemo("   ");
    EXPECT_FALSE(open().isDemoAvailable());

    // The provider now accepts demo/demo alone, so the sign-in below passes just if the demo fills
    // in these values.
    s.provider.setAccount("demo", "demo");
    serveDemo((" " + s.providerUrl() + " ").toUtf8().constData());
    LoginController& login = open();
    ASSERT_EQ(login.demoServerUrl(), s.providerUrl());
    // Starts from the other mode to show that the demo switches back to xtream; the stored source
    // type confirms it below.
    login.setModeName("m3u");
    run(login.tryDemo());
    EXPECT_TRUE(signedIn());
    EXPECT_EQ(s.credentials->credentials()->sourceType, SourceType::xtream);
    EXPECT_EQ(s.credentials->credentials()->user, "demo");
}

TEST_F(LoginControllerTest, TheStartErrorAndTheModeSwitch)
{
    // The text passed in is not shown itself; a start error appears as one general message.
    EXPECT_EQ(open(QStringLiteral("connection refused")).errorKeyText(), "login.network_error");
    // An empty string is still a valid QVariant, yet it must count as no error.
    LoginController& login = open(QString());
    EXPECT_TRUE(login.errorKeyText().isEmpty());
    fill(login, "");
    run(login.submit());
    ASSERT_EQ(login.errorKeyText(), "login.fill_all");
    fill(login, "host", "me", "secret");
    // Switching the mode clears the old error but leaves all three fields as typed.
    login.setModeName("m3u");
    EXPECT_TRUE(login.errorKeyText().isEmpty());
    EXPECT_EQ(login.mode(), SourceType::m3u);
    EXPECT_EQ(login.address(), "host");
    EXPECT_EQ(login.username(), "me");
    EXPECT_EQ(login.password(), "secret");
}

TEST_F(LoginControllerTest, LeavingThePageWhileASignInRunsTouchesNothingOfIt)
{
    s.provider.script("", FakeRule{200, std::nullopt, std::nullopt, "", 200, false, 1});
    LoginController& login = open();
    fill(login, s.providerUrl());
    // Turns null when the controller is destroyed, so the test can watch for that without touching
    // the dead object.
    const QPointer<LoginController> left(&login);
    auto signingIn = login.submit();
    // The page goes away; its controller is deleted before the answer arrives.
    m_navigator.replaceAll(kHome);
    m_navigator.replaceAll(kLogin);
    // Waits because the deletion may come after replaceAll() has returned. The sign-in must be
    // finished only once the controller is gone, or the test would prove nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return left.isNull(); }));
    run(std::move(signingIn));
    // The sign-in itself went through; the page that was left navigates nowhere.
    EXPECT_EQ(m_navigator.routeNames(), QStringList{kLogin});
    // This is the new page's controller; the sign-in started on the old page must not show as busy
    // here.
    EXPECT_FALSE(ServiceRegistry::instance().find<LoginController>()->busy());
}
