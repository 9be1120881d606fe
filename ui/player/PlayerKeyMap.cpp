/*
 * Translates a key code into a player action, depending on whether the error panel is up.
 * actionFor() chooses the mapping; both ways settle the select keys first and leave the remaining
 * keys to one shared table.
 */
#include "ui/player/PlayerKeyMap.h"

#include <Qt>

namespace PlayerKeyMap {
namespace {

// Holds no select keys, since their action depends on the panel and the callers resolve them
// beforehand.
PlayerKeyAction tableAction(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_J:
        return PlayerKeyAction::seekBack;
    case Qt::Key_Right:
    case Qt::Key_L:
        return PlayerKeyAction::seekForward;
    case Qt::Key_Up:
        return PlayerKeyAction::volumeUp;
    case Qt::Key_Down:
        return PlayerKeyAction::volumeDown;
    case Qt::Key_M:
        return PlayerKeyAction::toggleMute;
    case Qt::Key_F:
    case Qt::Key_F11:
        return PlayerKeyAction::toggleFullscreen;
    case Qt::Key_Escape:
        return PlayerKeyAction::back;
    default:
        return PlayerKeyAction::none;
    }
}

// The error panel's buttons sit side by side, so the horizontal arrows move between them instead of
// seeking a stream that is not playing.
PlayerKeyAction panelAction(int key, bool autoRepeat)
{
    if (key == Qt::Key_Left)
        return PlayerKeyAction::panelPrevious;
    if (key == Qt::Key_Right)
        return PlayerKeyAction::panelNext;
    // A held key sends repeats; only the first press activates the button, so holding Enter does
    // not trigger it again and again.
    if (isSelectKey(key))
        return autoRepeat ? PlayerKeyAction::none : PlayerKeyAction::panelActivate;
    return tableAction(key);
}

} // namespace

bool isSelectKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
    case Qt::Key_Space:
    case Qt::Key_MediaTogglePlayPause:
        return true;
    default:
        return false;
    }
}

PlayerKeyAction actionFor(int key, bool autoRepeat, bool errorPanelShown)
{
    if (errorPanelShown)
        return panelAction(key, autoRepeat);
    // Repeats are dropped here because a held Space would flip between play and pause. The table
    // ignores autoRepeat, so held seek and volume keys keep stepping.
    if (isSelectKey(key))
        return autoRepeat ? PlayerKeyAction::none : PlayerKeyAction::togglePlayPause;
    return tableAction(key);
}

} // namespace PlayerKeyMap
