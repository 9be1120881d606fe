// The real program on a fresh machine, driven with the keyboard alone: sign in to the demo
// provider and land on the home page. Screenshots of each screen go to <build>/screenshots.
#include "ProgramDriver.h"
#include "WindowCapture.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
// Leaving the sign-in page redraws most of the window.
constexpr double kNewScreenShare = 0.2;
// Two filled fields change a small part of it.
constexpr double kTypedShare = 0.002;
// Written once every catalogue of the account has come in.
constexpr char kMetaBox[] = "kavren_meta";
constexpr char kLastCatalogUpdate[] = "pref_last_catalog_update";

bool isAccountRequest(const FakeRequest& request)
{
    return request.path == "/player_api.php" && !request.has("action");
}

size_t countRequests(const std::vector<FakeRequest>& requests, const std::function<bool(const FakeRequest&)>& test)
{
    return size_t(std::count_if(requests.begin(), requests.end(), test));
}

class SignInRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        // A welcome panel of the backend's, so the home page's picture shows it filled.
        m_driver.backend().setAnswer("GET /home-panel", R"({"data":{"badge":"NEW","welcome":{"en":"Welcome to"},
            "title":"Brelt","highlight":"Player","subtitle":{"en":"Everything in one place"},
            "features":[{"icon":"globe","color":"purple","text":{"en":"Channels from everywhere"}},
                        {"icon":"hd","color":"red","text":{"en":"HD and 4K"}}],
            "footer":"Brelt Player"}})");
        ASSERT_TRUE(m_driver.start(&error)) << error;
    }

    ProgramDriver m_driver;
};
} // namespace

TEST_F(SignInRun, TheKeyboardAloneSignsInToTheDemoProviderAndReachesHome)
{
    m_driver.provider().setAccount("demo", "demo");
    QImage signIn;
    ASSERT_TRUE(m_driver.waitForSignInPage(&signIn))
        << "the sign-in page did not show; see " << m_driver.saveScreenshot("sign-in-missing").toStdString();
    m_driver.saveScreenshot("01-sign-in");

    // The password's Enter signs in.
    ASSERT_TRUE(m_driver.typeSignIn("demo", "demo"));
    // The typed text is drawn a moment after the keys went in.
    EXPECT_TRUE(m_driver.waitForChangeFrom(signIn, kTypedShare));
    m_driver.saveScreenshot("02-sign-in-filled");
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));

    // The home page starts the catalogues of the new account as soon as it is built.
    ASSERT_TRUE(m_driver.waitForProviderAction("get_live_streams"))
        << "the home page did not open; see " << m_driver.saveScreenshot("home-missing").toStdString();
    ASSERT_TRUE(m_driver.waitForChangeFrom(signIn, kNewScreenShare));
    const QString saved = m_driver.saveScreenshot("03-home");
    EXPECT_FALSE(saved.isEmpty());

    ASSERT_TRUE(m_driver.provider().lastRequest());
    EXPECT_GE(m_driver.backend().requestCount("POST /device/register"), 1u) << "the device registers at sign-in";
    bool signedInAsDemo = false;
    for (const FakeRequest& request : m_driver.provider().requests())
        signedInAsDemo =
            signedInAsDemo || (request.param("username") == "demo" && request.param("password") == "demo");
    EXPECT_TRUE(signedInAsDemo);

    ASSERT_TRUE(m_driver.closeWindow())
        << "no clean end after its window was closed (exit " << m_driver.exitCode() << ")";
    EXPECT_EQ(m_driver.exitCode(), 0);
}

TEST_F(SignInRun, ARestartAfterSignInAsksTheProviderOnlyForTheAccount)
{
    m_driver.provider().setAccount("demo", "demo");
    QImage signIn;
    ASSERT_TRUE(m_driver.waitForSignInPage(&signIn));
    ASSERT_TRUE(m_driver.typeSignIn("demo", "demo") && m_driver.press(XcbKeyboard::kReturn));
    // The home page's loads of the new account are the whole catalogue.
    ASSERT_TRUE(m_driver.waitForStoredKey(kMetaBox, kLastCatalogUpdate))
        << "no catalogue update was stored after the sign-in; see "
        << m_driver.saveScreenshot("restart-not-stamped").toStdString();
    // The stamp follows the downloads; the encrypted copies are written after it, on a worker. A
    // restart before they are on disk would rightly download again.
    const QDir cache(m_driver.appSupportFolder() + QStringLiteral("/catalog_cache"));
    ASSERT_TRUE(m_driver.waitUntil([&] {
        return cache.exists(QStringLiteral("movies.bin")) && cache.exists(QStringLiteral("series.bin")) &&
               cache.exists(QStringLiteral("live.bin"));
    })) << "the catalogue cache was not written";

    const size_t firstRun = m_driver.provider().requests().size();
    const size_t panels = m_driver.backend().requestCount("GET /home-panel");
    std::string error;
    ASSERT_TRUE(m_driver.restart(&error)) << error;
    // Restored to the home page, which fetches the welcome panel after the splash did and asks for
    // the account.
    ASSERT_TRUE(m_driver.waitUntil([&] {
        return m_driver.backend().requestCount("GET /home-panel") >= panels + 2;
    })) << "the home page did not open again; see "
        << m_driver.saveScreenshot("restart-home-missing").toStdString();
    ASSERT_TRUE(m_driver.waitUntil([&] {
        const std::vector<FakeRequest> requests = m_driver.provider().requests();
        return std::any_of(requests.begin() + firstRun, requests.end(), isAccountRequest);
    }));
    m_driver.saveScreenshot("04-home-after-restart");
    ASSERT_TRUE(m_driver.closeWindow());

    const std::vector<FakeRequest> requests = m_driver.provider().requests();
    const std::vector<FakeRequest> secondRun(requests.begin() + firstRun, requests.end());
    EXPECT_EQ(secondRun.size(), 1u) << "a list was fetched again";
    EXPECT_EQ(countRequests(secondRun, isAccountRequest), 1u);
}

TEST_F(SignInRun, APlaylistSignInDownloadsThePlaylistOnceAndNeverAsksForPlayerApi)
{
    QImage signIn;
    ASSERT_TRUE(m_driver.waitForSignInPage(&signIn));
    // Up to the source toggle's M3U side, choose it, back down to the address.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kUp) && m_driver.press(XcbKeyboard::kReturn) &&
                m_driver.press(XcbKeyboard::kDown));
    ASSERT_TRUE(m_driver.type(m_driver.providerAddress() + "/playlist.m3u"));
    EXPECT_TRUE(m_driver.waitForChangeFrom(signIn, kTypedShare));
    m_driver.saveScreenshot("05-playlist-sign-in");
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));

    // Stored once the home page's live list, the whole catalogue of a playlist, is in.
    ASSERT_TRUE(m_driver.waitForStoredKey(kMetaBox, kLastCatalogUpdate))
        << "the playlist's catalogue did not come in; see "
        << m_driver.saveScreenshot("playlist-not-stamped").toStdString();
    m_driver.saveScreenshot("06-playlist-home");
    ASSERT_TRUE(m_driver.closeWindow());

    const std::vector<FakeRequest> requests = m_driver.provider().requests();
    EXPECT_EQ(countRequests(requests, [](const FakeRequest& request) { return request.path == "/playlist.m3u"; }),
              1u);
    EXPECT_EQ(countRequests(requests,
                            [](const FakeRequest& request) { return request.path.ends_with("player_api.php"); }),
              0u);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    // A binding that reads what is not there is a fault of the run that printed it, whatever the
    // run itself checks.
    ProgramDriver::setScriptErrorHandler([](const QStringList& lines) {
        ADD_FAILURE() << "the program reported script errors:\n" << lines.join(QLatin1Char('\n')).toStdString();
    });
    return RUN_ALL_TESTS();
}
