// The real program on a fresh machine, driven with the keyboard alone: sign in to the demo
// provider, open live TV, preview a channel, watch it full screen and come back to the preview; and
// a channel the stream server refuses, whose failure shows in the preview and full screen.
// Screenshots of each step go to <build>/screenshots.
#include "ProgramRun.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// The page behind the panes.
const QColor kPageBackground(0x07, 0x08, 0x14);
// The full-screen player has covered the whole window: none of the live page is left at its left edge.
bool showsPlayerAlone(const QImage& window)
{
    const QImage strip = window.copy(0, window.height() / 5, window.width() / 8, window.height() * 3 / 5);
    return WindowCapture::colourFraction(strip, ProgramDriver::kCardSurface) +
               WindowCapture::colourFraction(strip, kPageBackground) <
           0.05;
}

// The error panel's veil over a black picture: in the preview tile (drawn dimmed while the channel
// row has the focus) and full screen. A black picture or the page background is a few steps off.
const QColor kPreviewError(0x05, 0x07, 0x0E);
const QColor kFullScreenError(0x05, 0x06, 0x0B);
constexpr int kVeilTolerance = 2;
constexpr double kPreviewErrorShare = 0.3;
constexpr double kFullScreenErrorShare = 0.6;

// The preview tile: the upper part of the right-hand pane.
QImage previewArea(const QImage& window)
{
    return window.copy(window.width() * 3 / 5, 0, window.width() * 2 / 5, window.height() / 2);
}

constexpr int kRequestsPerOpening = 2;

// How often players asked the provider for a live stream (the provider sends it on to the
// stream server, where a live stream keeps fetching its playlist and segments while it plays).
int liveStreamRequests(const FakeProvider& provider)
{
    const std::vector<FakeRequest> requests = provider.requests();
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](const FakeRequest& request) {
        return request.path.rfind("/live/", 0) == 0;
    }));
}

// The middle of the window's left edge, clear of the player's bars and of the panel's buttons.
QImage leftMiddle(const QImage& window)
{
    return window.copy(0, window.height() / 3, window.width() / 8, window.height() / 3);
}

class LiveTvRun : public ProgramRun {
protected:
    // Types the demo account into the sign-in page; true once the home page has opened.
    bool signIn(QImage* home) { return m_driver.signInToHome("demo", "demo", home); }

    bool waitForLivePage(const QImage& before, QImage* shown) { return m_driver.waitForLivePage(before, shown); }

    // Until the preview tile shows something other than it did in the picture given.
    bool waitForPreviewChange(const QImage& since, QImage* shown = nullptr)
    {
        const QImage area = previewArea(since);
        return m_driver.waitForScreen(
            [&](const QImage& image) {
                return WindowCapture::differenceFraction(previewArea(image), area) > 0.02;
            },
            ProgramDriver::kStepTimeoutMs, shown);
    }

    // Signed in, on the live page; true once it stands on screen (its picture handed back).
    bool openLivePage(QImage* live)
    {
        QImage home;
        if (!signIn(&home)) {
            m_driver.saveScreenshot("live-home-missing");
            return false;
        }
        // Live TV is the home page's first tile and has the focus.
        return m_driver.press(XcbKeyboard::kReturn) && waitForLivePage(home, live);
    }
};
} // namespace

TEST_F(LiveTvRun, PreviewGoesFullScreenAndComesBackStillPlaying)
{
    QImage home;
    ASSERT_TRUE(signIn(&home)) << "no home page; see "
                               << m_driver.saveScreenshot("live-home-missing").toStdString();
    m_driver.saveScreenshot("live-01-home");

    // Live TV is the home page's first tile and has the focus.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    QImage live;
    ASSERT_TRUE(waitForLivePage(home, &live))
        << "the live page did not show; see " << m_driver.saveScreenshot("live-page-missing").toStdString();
    m_driver.saveScreenshot("live-02-channels");

    // From the first category to the channel list; the select key previews the channel.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kRight));
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    ASSERT_TRUE(m_driver.waitUntil([this] { return m_driver.provider().streams().requestCount() > 0; }))
        << "the preview asked for no stream (program running: " << m_driver.isRunning() << ", exit "
        << m_driver.exitCode() << "); see " << m_driver.saveScreenshot("live-preview-none").toStdString();
    QImage preview;
    ASSERT_TRUE(waitForPreviewChange(live, &preview))
        << "no preview picture; see " << m_driver.saveScreenshot("live-preview-missing").toStdString();
    m_driver.saveScreenshot("live-03-preview");

    // Select again: the same stream full screen.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    QImage full;
    ASSERT_TRUE(m_driver.waitForScreen(
        // Once the player covers the window, not while it slides in.
        [&](const QImage& image) { return showsPlayerAlone(image); }, ProgramDriver::kStepTimeoutMs, &full))
        << "no full-screen player; see " << m_driver.saveScreenshot("live-full-missing").toStdString();
    m_driver.saveScreenshot("live-04-full-screen");

    // Back: the live page again, its preview still moving.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kEscape));
    QImage back;
    ASSERT_TRUE(waitForLivePage(full, &back))
        << "the live page did not come back; see " << m_driver.saveScreenshot("live-back-missing").toStdString();
    m_driver.saveScreenshot("live-05-back");
    EXPECT_TRUE(waitForPreviewChange(back))
        << "the preview stands still; see " << m_driver.saveScreenshot("live-06-still").toStdString();
    m_driver.saveScreenshot("live-06-still-previewing");
    // The one stream played on: going full screen and back opened it no more. A player asks for a
    // live playlist twice as it opens it (the probe, then the reading), the second time possibly
    // after the first picture, so one opening is two requests, a second opening would be four.
    EXPECT_EQ(liveStreamRequests(m_driver.provider()), kRequestsPerOpening);

    ASSERT_TRUE(m_driver.closeWindow())
        << "no clean end after its window was closed (exit " << m_driver.exitCode() << ")";
}

TEST_F(LiveTvRun, ARefusedChannelShowsTheErrorInThePreviewAndFullScreen)
{
    QImage live;
    ASSERT_TRUE(openLivePage(&live)) << "the live page did not show; see "
                                     << m_driver.saveScreenshot("refused-page-missing").toStdString();
    // Every live stream answers 403, the raw ".ts" form as well.
    m_driver.provider().streams().setFault("/live/", StreamFault{StreamFaultKind::Forbidden});

    ASSERT_TRUE(m_driver.press(XcbKeyboard::kRight));
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    QImage preview;
    ASSERT_TRUE(m_driver.waitForScreen(
        [](const QImage& image) {
            return WindowCapture::colourFraction(previewArea(image), kPreviewError, kVeilTolerance) >
                   kPreviewErrorShare;
        },
        ProgramDriver::kStepTimeoutMs, &preview))
        << "no error in the preview; see " << m_driver.saveScreenshot("refused-preview-missing").toStdString();
    m_driver.saveScreenshot("refused-01-preview");
    const int refused = m_driver.provider().streams().requestCount();

    // Full screen opens the channel itself (manifest, then raw stream) and shows the error panel.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    QImage full;
    ASSERT_TRUE(m_driver.waitForScreen(
        [](const QImage& image) {
            return showsPlayerAlone(image) &&
                   WindowCapture::colourFraction(leftMiddle(image), kFullScreenError, kVeilTolerance) >
                       kFullScreenErrorShare;
        },
        ProgramDriver::kStepTimeoutMs, &full))
        << "no error panel full screen; see " << m_driver.saveScreenshot("refused-full-missing").toStdString();
    m_driver.saveScreenshot("refused-02-full-screen");
    EXPECT_GE(m_driver.provider().streams().requestCount(), refused + 2);

    // Back on the live page, which previews the channel afresh.
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kEscape));
    QImage back;
    ASSERT_TRUE(waitForLivePage(full, &back)) << "the live page did not come back; see "
                                              << m_driver.saveScreenshot("refused-back-missing").toStdString();
    m_driver.saveScreenshot("refused-03-back");

    ASSERT_TRUE(m_driver.closeWindow()) << "still running after its window was closed";
}
