/*
 * Plays a media file through mpv into a Qt Quick window and reads the window back to see whether a
 * picture is drawn. The cases move one player's VideoOutput between items, by handing it over or
 * by destroying the item that shows it. A count of renderContextCreated proves that one render
 * context serves both items, and it ends with the player's dispose().
 */
#include "TestMediaPaths.h"

#include "player/media/MpvMediaPlayer.h"
#include "player/media/VideoItem.h"
#include "player/media/VideoOutput.h"

#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

using TestSupport::run;
using TestSupport::waitUntil;
using namespace std::chrono_literals;

namespace {
// Distinct colours over a coarse grid: a black or single-colour frame has one or two.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    // Every eighth pixel each way: a 320 x 180 image gives 40 x 23 samples. An empty image gives
    // none and so a count of 0.
    for (int y = 0; y < image.height(); y += 8) {
        // The mask drops alpha and the low four bits of each channel, so 0x101010 and 0x1F1F1F
        // count as one colour and slight noise is not taken for a picture.
        for (int x = 0; x < image.width(); x += 8)
            colours.insert(image.pixel(x, y) & 0xF0F0F0);
    }
    return int(colours.size());
}

class VideoItemRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display for video";
        m_window.resize(320, 180);
        m_first.setParentItem(m_window.contentItem());
        m_first.setSize(QSizeF(320, 180));
        m_second.setParentItem(m_window.contentItem());
        m_second.setSize(QSizeF(320, 180));
        m_window.show();
        ASSERT_TRUE(waitUntil([this] { return m_window.isExposed(); }));
    }

    bool waitForPicture()
    {
        return waitUntil([this] { return colourCount(m_window.grabWindow()) > 8; }, 10000);
    }

    // Declared before the items, so it is destroyed after them.
    QQuickWindow m_window;
    VideoItem m_first;
    VideoItem m_second;
};

TEST_F(VideoItemRenderTest, DrawsThePlayersFramesAndKeepsItsContextAcrossItems)
{
    MediaPlayerSettings settings;
    settings.audio = false;
    MpvMediaPlayer player(settings);
    // Attached before an item gets the output, so the first context is counted too.
    QSignalSpy created(player.videoOutput(), &VideoOutput::renderContextCreated);
    m_second.setVisible(false);
    m_first.setOutput(player.videoOutput());
    run(player.open(QString::fromLatin1(TestMedia::kVodMp4), {}));
    // Playing alone is not enough, since it can be reported before data has come.
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying() && !player.isBuffering(); }));
    EXPECT_TRUE(player.videoOutput()->hasRenderContext());
    EXPECT_TRUE(waitForPicture());

    // The full player takes the preview's output into its own item: the same context draws on.
    m_first.setOutput(nullptr);
    // With the first item hidden, a picture can only come from the second.
    m_first.setVisible(false);
    m_second.setVisible(true);
    m_second.setOutput(player.videoOutput());
    EXPECT_TRUE(waitForPicture());
    EXPECT_EQ(created.size(), 1);

    run(player.dispose());
    EXPECT_FALSE(player.videoOutput()->hasRenderContext());
}

// The preview's page goes while the full player draws the same output: the item that goes, still
// in its window and showing the output, leaves it whole for the next one.
TEST_F(VideoItemRenderTest, AnItemThatGoesWhileShowingAnOutputLeavesItToTheNext)
{
    MediaPlayerSettings settings;
    settings.audio = false;
    MpvMediaPlayer player(settings);
    QSignalSpy created(player.videoOutput(), &VideoOutput::renderContextCreated);
    m_first.setVisible(false);
    m_second.setVisible(false);
    // Held by pointer so that it can be destroyed in the middle of playback.
    auto going = std::make_unique<VideoItem>(m_window.contentItem());
    going->setSize(QSizeF(320, 180));
    going->setOutput(player.videoOutput());
    run(player.open(QString::fromLatin1(TestMedia::kVodMp4), {}));
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying() && !player.isBuffering(); }));
    EXPECT_TRUE(waitForPicture());

    going.reset();
    m_second.setVisible(true);
    m_second.setOutput(player.videoOutput());
    EXPECT_TRUE(waitForPicture());
    EXPECT_EQ(created.size(), 1);

    run(player.dispose());
    EXPECT_FALSE(player.videoOutput()->hasRenderContext());
}
} // namespace
