// The real program on a fresh machine, driven with the keyboard alone: sign in to the demo
// provider, open the movie hub from the home page, pick a category, open a movie's detail page and
// come back to the tile it was opened from. Screenshots of each step go to <build>/screenshots.
#include "ProgramDriver.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

namespace {
constexpr double kNewScreenShare = 0.2;
// The rows above the first provider category: all, favourites, manage folders, continue watching,
// recently added, top rated.
constexpr int kHubRows = 6;

// The content panel: the right four fifths below the header.
QImage contentArea(const QImage& window)
{
    return window.copy(window.width() / 4, window.height() / 8, window.width() * 3 / 4, window.height() * 7 / 8);
}

class VodHubRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(m_driver.start(&error)) << error;
    }

    bool signIn(QImage* home)
    {
        m_driver.provider().setAccount("demo", "demo");
        QImage signInPage;
        if (!m_driver.waitForSignInPage(&signInPage))
            return false;
        const bool typed = m_driver.typeSignIn("demo", "demo") && m_driver.press(XcbKeyboard::kReturn);
        return typed && m_driver.waitForProviderAction("get_vod_streams") &&
               m_driver.waitForScreen(
                   [&](const QImage& image) {
                       return WindowCapture::differenceFraction(image, signInPage) > kNewScreenShare;
                   },
                   ProgramDriver::kStepTimeoutMs, home);
    }

    // Until the window differs from the picture given and then stands still.
    bool waitForSettledChange(const QImage& before, QImage* shown)
    {
        QImage last;
        return m_driver.waitForScreen(
            [&](const QImage& image) {
                const bool settled = !last.isNull() && WindowCapture::differenceFraction(image, last) < 0.002;
                last = image;
                return settled && WindowCapture::differenceFraction(image, before) > 0.01;
            },
            ProgramDriver::kStepTimeoutMs, shown);
    }

    ProgramDriver m_driver;
};

TEST_F(VodHubRun, ACategoryPickedByKeyboardOpensAMovieAndBackReturnsToItsTile)
{
    QImage home;
    ASSERT_TRUE(signIn(&home)) << "no home page; see " << m_driver.saveScreenshot("vod-home-missing").toStdString();
    m_driver.saveScreenshot("vod-01-home");

    // Movies is the tile after live TV, which has the focus.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kRight));
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    QImage hub;
    ASSERT_TRUE(m_driver.waitForScreen(
        [&](const QImage& image) { return WindowCapture::differenceFraction(image, home) > kNewScreenShare; },
        ProgramDriver::kStepTimeoutMs, &hub))
        << "the movie hub did not show; see " << m_driver.saveScreenshot("vod-hub-missing").toStdString();
    ASSERT_TRUE(waitForSettledChange(home, &hub));
    m_driver.saveScreenshot("vod-02-hub");

    // Down the category panel to the first provider category; choosing it fills the grid and
    // moves the focus to its first tile.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kDown, kHubRows));
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    QImage grid;
    ASSERT_TRUE(m_driver.waitForScreen(
        [&](const QImage& image) {
            return WindowCapture::differenceFraction(contentArea(image), contentArea(hub)) > 0.05;
        },
        ProgramDriver::kStepTimeoutMs, &grid))
        << "no grid; see " << m_driver.saveScreenshot("vod-grid-missing").toStdString();
    // One tile along, so coming back to the first tile would not pass by chance.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kRight));
    ASSERT_TRUE(waitForSettledChange(grid, &grid));
    m_driver.saveScreenshot("vod-03-grid");

    // Select opens the movie's detail page (its placeholder until that page is built).
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    QImage detail;
    ASSERT_TRUE(m_driver.waitForScreen(
        [&](const QImage& image) { return WindowCapture::differenceFraction(image, grid) > kNewScreenShare; },
        ProgramDriver::kStepTimeoutMs, &detail))
        << "no detail page; see " << m_driver.saveScreenshot("vod-detail-missing").toStdString();
    ASSERT_TRUE(waitForSettledChange(grid, &detail));
    m_driver.saveScreenshot("vod-04-detail");

    // Back: the hub as it was, the same tile focused.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kEscape));
    QImage back;
    ASSERT_TRUE(m_driver.waitForScreen(
        [&](const QImage& image) { return WindowCapture::differenceFraction(image, grid) < 0.01; },
        ProgramDriver::kStepTimeoutMs, &back))
        << "the hub did not come back as it was; see " << m_driver.saveScreenshot("vod-back-differs").toStdString();
    m_driver.saveScreenshot("vod-05-back");

    ASSERT_TRUE(m_driver.closeWindow()) << "no clean end (exit " << m_driver.exitCode() << ")";
}
} // namespace
