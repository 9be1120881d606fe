/*
 * Pins which player action each key stands for, given whether the press is an auto-repeat and
 * whether the failure panel is up. One parameterised test does the comparison, and two suites feed
 * it: ordinary playback and the error panel. A key that maps to none is left for others to handle.
 */
#include "ui/player/PlayerKeyMap.h"

#include <Qt>

#include <gtest/gtest.h>

namespace {
using A = PlayerKeyAction;

// One key event with its state: repeat marks the auto-repeats of a held key, errorPanel a failure
// panel that is showing.
struct KeyCase {
    int key;
    bool repeat;
    bool errorPanel;
    PlayerKeyAction expected;
};

class PlayerKeyMapTest : public ::testing::TestWithParam<KeyCase> {};

// The message spells out the state as well as the key number, since the same key may appear in
// several rows with different answers.
TEST_P(PlayerKeyMapTest, MapsTheKeyInItsState)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(PlayerKeyMap::actionFor(c.key, c.repeat, c.errorPanel), c.expected)
        << "key " << c.key << (c.repeat ? " repeat" : " down") << (c.errorPanel ? " error panel" : "");
}

// Escape is the key that maps to back here; Key_Back itself passes on as none. A held Space gives
// one toggle and then none, so playback does not flicker between play and pause.
INSTANTIATE_TEST_SUITE_P(
    Playing, PlayerKeyMapTest,
    ::testing::Values(
        // The select keys toggle once per press; their repeats are nobody's.
        KeyCase{Qt::Key_Space, false, false, A::togglePlayPause}, KeyCase{Qt::Key_Space, true, false, A::none},
        KeyCase{Qt::Key_Return, false, false, A::togglePlayPause},
        KeyCase{Qt::Key_Enter, false, false, A::togglePlayPause},
        KeyCase{Qt::Key_Select, false, false, A::togglePlayPause},
        KeyCase{Qt::Key_MediaTogglePlayPause, false, false, A::togglePlayPause},
        KeyCase{Qt::Key_MediaTogglePlayPause, true, false, A::none},
        // Seeking, volume, mute and full screen act on repeats as well.
        KeyCase{Qt::Key_Left, false, false, A::seekBack}, KeyCase{Qt::Key_Left, true, false, A::seekBack},
        KeyCase{Qt::Key_J, false, false, A::seekBack}, KeyCase{Qt::Key_Right, true, false, A::seekForward},
        KeyCase{Qt::Key_L, false, false, A::seekForward}, KeyCase{Qt::Key_Up, true, false, A::volumeUp},
        KeyCase{Qt::Key_Down, false, false, A::volumeDown}, KeyCase{Qt::Key_M, false, false, A::toggleMute},
        KeyCase{Qt::Key_F, false, false, A::toggleFullscreen},
        KeyCase{Qt::Key_F11, false, false, A::toggleFullscreen}, KeyCase{Qt::Key_Escape, false, false, A::back},
        // Keys outside the map pass on.
        KeyCase{Qt::Key_Tab, false, false, A::none}, KeyCase{Qt::Key_K, false, false, A::none},
        KeyCase{Qt::Key_Back, false, false, A::none}));

// Only the keys the panel needs change meaning: Left moves between its buttons instead of seeking,
// while L still seeks. Arrows act on repeats here too, but a repeated Space does not activate a
// button again.
INSTANTIATE_TEST_SUITE_P(
    ErrorPanel, PlayerKeyMapTest,
    ::testing::Values(
        // The panel's two buttons take the horizontal arrows and the select keys.
        KeyCase{Qt::Key_Left, false, true, A::panelPrevious}, KeyCase{Qt::Key_Right, true, true, A::panelNext},
        KeyCase{Qt::Key_Return, false, true, A::panelActivate},
        KeyCase{Qt::Key_Space, false, true, A::panelActivate}, KeyCase{Qt::Key_Space, true, true, A::none},
        KeyCase{Qt::Key_L, false, true, A::seekForward},
        // The rest keeps its meaning.
        KeyCase{Qt::Key_Escape, false, true, A::back}, KeyCase{Qt::Key_Up, false, true, A::volumeUp},
        KeyCase{Qt::Key_M, false, true, A::toggleMute}, KeyCase{Qt::Key_F11, false, true, A::toggleFullscreen},
        KeyCase{Qt::Key_Tab, false, true, A::none}));
} // namespace
