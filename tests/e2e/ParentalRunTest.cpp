// The real program driven with the keyboard alone through its settings: a second playlist added,
// which becomes the active one, and a switch back to the first; a PIN set and a live category locked
// with it, whose channels all channels and the channel search then leave out and which asks for the
// PIN on the live page; once opened, its channels are listed and found. Screenshots of each step go
// to <build>/screenshots.
#include "KeyboardRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {
// The page behind the live panes.
const QColor kPageBackground(0x07, 0x08, 0x14);
const QColor kDanger(0xEF, 0x44, 0x44);
const QColor kPrimary(0x44, 0x68, 0xB1);

// The live page's channel pane, from this share of the height down: plain page background where
// the list has ended.
QImage channelPaneFrom(const QImage& window, double top)
{
    constexpr int kCategoryPane = 212;
    const int width = (window.width() - kCategoryPane) / 2;
    const int y = int(window.height() * top);
    return window.copy(kCategoryPane + 8, y, width - 16, window.height() - y);
}

bool channelListEndsAbove(const QImage& window, double top)
{
    return WindowCapture::colourFraction(channelPaneFrom(window, top), kPageBackground) > 0.97;
}

// The channel pane's search field, collapsed, with the focus: its outline in the primary colour.
bool channelSearchFocused(const QImage& window)
{
    const QImage field = channelPaneFrom(window, 0.0).copy(0, 0, window.width() / 4, 60);
    return WindowCapture::colourRunSpan(field, kPrimary, 10, field.width() / 2, 0).has_value();
}

// The band of the channel pane where the first row of its list stands (below the search field):
// a row's card fills it, a list without rows leaves it to the page and a short message.
bool showsAChannelRow(const QImage& window)
{
    const QImage pane = channelPaneFrom(window, 0.0);
    const QImage band = pane.copy(0, 70, pane.width(), 40);
    return WindowCapture::colourFraction(band, kPageBackground) < 0.5;
}

// Where the focused channel row stands: the span of its white ring in the channel pane.
std::optional<QRect> focusedChannelRow(const QImage& window)
{
    const QImage pane = channelPaneFrom(window, 0.0);
    return WindowCapture::colourRunSpan(pane, Qt::white, 10, pane.width() * 2 / 3, 60);
}

// The focused row is the list's last: the list cannot scroll it up from the pane's bottom edge to
// the middle, where a row with rows after it stands.
bool focusOnTheLastChannel(const QImage& window)
{
    const std::optional<QRect> row = focusedChannelRow(window);
    return row && row->bottom() > window.height() - 20;
}

// The dialog in the middle, the panes dimmed by its barrier.
QImage dialogArea(const QImage& window)
{
    return window.copy(window.width() / 2 - 170, window.height() / 2 - 100, 340, 200);
}

bool showsPinDialog(const QImage& window)
{
    const QImage categories = window.copy(0, window.height() / 5, window.width() / 8, window.height() * 3 / 5);
    return WindowCapture::colourFraction(dialogArea(window), ProgramDriver::kCardSurface) > 0.5 &&
           WindowCapture::colourFraction(categories, ProgramDriver::kCardSurface) < 0.05;
}

// The red line under the PIN field.
bool saysWrongPin(const QImage& window)
{
    return WindowCapture::colourFraction(dialogArea(window), kDanger, 40) > 0.001;
}

// The notice at the bottom of the window.
bool showsNotice(const QImage& window)
{
    const QImage bottom = window.copy(window.width() / 2 - 60, window.height() - 100, 120, 60);
    return WindowCapture::colourFraction(bottom, ProgramDriver::kCardSurface) > 0.3;
}

size_t actionCount(const FakeProvider& provider, const std::string& action)
{
    const std::vector<FakeRequest> requests = provider.requests();
    return size_t(std::count_if(requests.begin(), requests.end(),
                                [&](const FakeRequest& request) { return request.param("action") == action; }));
}

class ParentalRun : public KeyboardRun {
protected:
    // Up the channel rows to the channel search above them (Right from the first category lands on
    // the second row, beside it), opened, given the text and closed again by Enter, which leaves
    // the focus on it.
    bool searchChannels(const std::string& text)
    {
        for (int row = 0; !channelSearchFocused(m_driver.screenshot()); ++row) {
            if (row == 3 || !step(XcbKeyboard::kUp))
                return false;
        }
        return step(XcbKeyboard::kReturn) && typeAndSettle(text) && step(XcbKeyboard::kReturn) &&
               waitForStill(channelSearchFocused);
    }

    // From the live tile of the home page (where it opens) down to the settings tile, and in.
    bool openSettingsFromHome()
    {
        return steps(XcbKeyboard::kDown, 2) && step(XcbKeyboard::kReturn, kNewScreenShare);
    }
};
} // namespace

TEST_F(ParentalRun, ASecondPlaylistAddedInTheSettingsShowsItsChannelsAndTheFirstComesBackOnASwitch)
{
    // A catalogue of three channels in two categories, against the first one's forty in six.
    FakeProvider second(FakeCatalogueOptions{.liveCount = 3, .categoryCount = 2});
    second.start();
    second.setAccount("kim", "secret");
    ASSERT_TRUE(homeOfFirstAccount()) << shot("playlists-home-missing");

    // The settings page opens on the top bar's change-playlist button.
    ASSERT_TRUE(openSettingsFromHome()) << shot("playlists-settings-missing");
    ASSERT_TRUE(step(XcbKeyboard::kReturn, kNewScreenShare)) << shot("playlists-list-missing");
    shot("playlists-01-list");
    // The active playlist has the focus; above it, the add button.
    ASSERT_TRUE(step(XcbKeyboard::kUp) && step(XcbKeyboard::kReturn, kNewScreenShare))
        << shot("playlists-editor-missing");
    // Name, then past the source toggle to the address, the user and the password, whose Enter saves.
    ASSERT_TRUE(typeAndSettle("Kim") && steps(XcbKeyboard::kDown, 2) &&
                typeAndSettle("127.0.0.1:" + std::to_string(second.port())) && step(XcbKeyboard::kDown) &&
                typeAndSettle("kim") && step(XcbKeyboard::kDown) && typeAndSettle("secret"))
        << shot("playlists-editor-unfilled");
    shot("playlists-02-editor");
    ASSERT_TRUE(step(XcbKeyboard::kReturn, kNewScreenShare)) << shot("playlists-home2-missing");
    ASSERT_TRUE(m_driver.waitUntil([&] {
        return actionCount(second, "get_live_streams") == 1 && actionCount(second, "get_live_categories") == 1;
    })) << "the added playlist's lists were not asked for; see "
        << shot("playlists-lists-missing");
    shot("playlists-03-home-of-the-second");

    // Its live page lists its three channels.
    QImage home = m_driver.screenshot();
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    QImage live;
    ASSERT_TRUE(m_driver.waitForLivePage(home, &live)) << shot("playlists-live2-missing");
    EXPECT_TRUE(waitForStill([](const QImage& image) { return channelListEndsAbove(image, 0.35); }))
        << "not the added playlist's channels; see " << shot("playlists-live2-wrong");
    shot("playlists-04-live-of-the-second");
    EXPECT_EQ(actionCount(m_driver.provider(), "get_live_streams"), 1u);

    // Back home, to the list again, up to the first playlist and switch to it.
    ASSERT_TRUE(step(XcbKeyboard::kEscape, kNewScreenShare)) << shot("playlists-back-home-missing");
    ASSERT_TRUE(openSettingsFromHome()) << shot("playlists-settings2-missing");
    ASSERT_TRUE(step(XcbKeyboard::kReturn, kNewScreenShare)) << shot("playlists-list2-missing");
    ASSERT_TRUE(step(XcbKeyboard::kUp)) << shot("playlists-first-unfocused");
    shot("playlists-05-list-of-two");
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    ASSERT_TRUE(m_driver.waitUntil([&] { return actionCount(m_driver.provider(), "get_live_streams") == 2; }))
        << "the switch did not load the first playlist again; see " << shot("playlists-switch-missing");
    ASSERT_TRUE(settleFrom(live, kNewScreenShare, &home)) << shot("playlists-home1-missing");
    shot("playlists-06-home-of-the-first");
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    ASSERT_TRUE(m_driver.waitForLivePage(home, &live)) << shot("playlists-live1-missing");
    EXPECT_TRUE(waitForStill([](const QImage& image) { return !channelListEndsAbove(image, 0.35); }))
        << "not the first playlist's channels; see " << shot("playlists-live1-wrong");
    shot("playlists-07-live-of-the-first");

    ASSERT_TRUE(m_driver.closeWindow())
        << "no clean end after its window was closed (exit " << m_driver.exitCode() << ")";
    second.stop();
}

TEST_F(ParentalRun, ALiveCategoryLockedInTheSettingsAsksForThePinAndOpensWithTheRightOne)
{
    ASSERT_TRUE(homeOfFirstAccount()) << shot("parental-home-missing");
    // From the top bar's first button down to the parental tile, the third of the first row.
    ASSERT_TRUE(openSettingsFromHome() && step(XcbKeyboard::kDown)) << shot("parental-settings-missing");
    ASSERT_TRUE(step(XcbKeyboard::kReturn, kNewScreenShare)) << shot("parental-page-missing");
    shot("parental-01-pin-form");

    // From the back button into the new PIN; Enter moves on to its confirmation, whose Enter saves.
    ASSERT_TRUE(step(XcbKeyboard::kDown) && typeAndSettle("1234") && step(XcbKeyboard::kReturn) &&
                typeAndSettle("1234"))
        << shot("parental-form-unfilled");
    ASSERT_TRUE(step(XcbKeyboard::kReturn, 0.02)) << shot("parental-menu-missing");
    shot("parental-02-menu");
    // The menu's first tile has the focus: the locks.
    ASSERT_TRUE(step(XcbKeyboard::kReturn, kNewScreenShare)) << shot("parental-locks-missing");
    shot("parental-03-locks");

    // From the back button down to the second live category, "Live 2", and lock it.
    ASSERT_TRUE(steps(XcbKeyboard::kDown, 2) && step(XcbKeyboard::kReturn)) << shot("parental-lock-missing");
    shot("parental-04-locked");
    // Up to the back button, across to save, which goes back to the menu.
    ASSERT_TRUE(steps(XcbKeyboard::kUp, 2) && step(XcbKeyboard::kRight)) << shot("parental-save-unfocused");
    ASSERT_TRUE(step(XcbKeyboard::kReturn, kNewScreenShare)) << shot("parental-save-missing");

    // Back to home, whose focus walks back up the way it came to the live tile, and into live TV.
    // The back key would first put away the notice that the PIN was saved.
    ASSERT_TRUE(waitForStill([](const QImage& image) { return !showsNotice(image); }));
    ASSERT_TRUE(step(XcbKeyboard::kEscape, kNewScreenShare) && step(XcbKeyboard::kEscape, kNewScreenShare))
        << shot("parental-home-again-missing");
    ASSERT_TRUE(steps(XcbKeyboard::kUp, 2)) << shot("parental-live-tile-unfocused");
    QImage home = m_driver.screenshot();
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    QImage live;
    ASSERT_TRUE(m_driver.waitForLivePage(home, &live)) << shot("parental-live-missing");
    ASSERT_TRUE(settleFrom({}, 0, &live));
    EXPECT_FALSE(channelListEndsAbove(live, 0.7)) << "all channels fill the pane";
    shot("parental-05-live");

    // "Channel 38" is one of Live 2's seven: a search of the whole catalogue does not find it.
    ASSERT_TRUE(step(XcbKeyboard::kRight) && searchChannels("Channel 38")) << shot("parental-search-missing");
    EXPECT_FALSE(showsAChannelRow(m_driver.screenshot()))
        << "a locked category's channel was found; see " << shot("parental-search-found-locked");
    shot("parental-05a-search-while-locked");
    // The back key clears the search and puts the focus on the first of all channels.
    ASSERT_TRUE(step(XcbKeyboard::kEscape) && waitForStill(showsAChannelRow)) << shot("parental-search-cleared");
    // All channels lists 33 of the 40: Live 2's are left out, so its 33rd row is its last.
    ASSERT_TRUE(steps(XcbKeyboard::kDown, 32)) << shot("parental-walk-stopped");
    EXPECT_TRUE(focusOnTheLastChannel(m_driver.screenshot()))
        << "all channels list more than 33; see " << shot("parental-all-with-locked");
    shot("parental-05b-last-of-all-channels");

    // Left goes back to the selected category, all channels; down past Live 1 to Live 2.
    ASSERT_TRUE(step(XcbKeyboard::kLeft) && steps(XcbKeyboard::kDown, 2)) << shot("parental-category-unfocused");
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    QImage dialog;
    ASSERT_TRUE(waitForStill(showsPinDialog, &dialog)) << "no PIN asked for; see " << shot("parental-pin-missing");
    shot("parental-06-pin-dialog");

    // A wrong PIN: the dialog stays and says so, the channels behind it stay those of all channels.
    ASSERT_TRUE(typeAndSettle("9999") && m_driver.press(XcbKeyboard::kReturn));
    ASSERT_TRUE(waitForStill([](const QImage& image) { return showsPinDialog(image) && saysWrongPin(image); }))
        << shot("parental-wrong-missing");
    shot("parental-07-wrong-pin");
    EXPECT_FALSE(channelListEndsAbove(m_driver.screenshot(), 0.7));

    // The right one opens Live 2: its seven channels end in the upper two thirds of the pane.
    ASSERT_TRUE(typeAndSettle("1234") && m_driver.press(XcbKeyboard::kReturn));
    EXPECT_TRUE(waitForStill([](const QImage& image) {
        return !showsPinDialog(image) && channelListEndsAbove(image, 0.7);
    })) << "the category did not open; see "
        << shot("parental-open-missing");
    shot("parental-08-opened");

    // Open now, its channel is found by the search...
    ASSERT_TRUE(searchChannels("Channel 38")) << shot("parental-search2-missing");
    EXPECT_TRUE(showsAChannelRow(m_driver.screenshot()))
        << "the opened category's channel was not found; see " << shot("parental-search-not-found");
    shot("parental-09-search-once-opened");
    // ...and all channels list its seven again: the 33rd row has more after it.
    ASSERT_TRUE(step(XcbKeyboard::kEscape) && step(XcbKeyboard::kLeft) && steps(XcbKeyboard::kUp, 2) &&
                step(XcbKeyboard::kReturn))
        << shot("parental-all-again-missing");
    ASSERT_TRUE(waitForStill([](const QImage& image) { return focusedChannelRow(image).has_value(); }))
        << shot("parental-all-again-unfocused");
    ASSERT_TRUE(steps(XcbKeyboard::kDown, 32)) << shot("parental-walk2-stopped");
    EXPECT_FALSE(focusOnTheLastChannel(m_driver.screenshot()))
        << "all channels still leave the opened category out; see " << shot("parental-all-without-opened");
    shot("parental-10-all-channels-once-opened");

    ASSERT_TRUE(m_driver.closeWindow())
        << "no clean end after its window was closed (exit " << m_driver.exitCode() << ")";
}
