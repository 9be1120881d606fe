#pragma once

// What a key does on the player page. Keys are Qt's logical keys (letters arrive as their upper-case
// key code whatever Shift or Caps Lock say).
enum class PlayerKeyAction {
    none, // not the page's: passed on to the enclosing handlers
    togglePlayPause,
    seekBack,
    seekForward,
    volumeUp,
    volumeDown,
    toggleMute,
    toggleFullscreen,
    back,
    // While the error panel is up its two buttons take the arrows and the select keys.
    panelPrevious,
    panelNext,
    panelActivate,
};

namespace PlayerKeyMap {

// Enter, numpad Enter, Select, Space and Media Play/Pause.
bool isSelectKey(int key);
// A key-down (autoRepeat false) or key-repeat (true); key-ups never reach the map.
PlayerKeyAction actionFor(int key, bool autoRepeat, bool errorPanelShown);

} // namespace PlayerKeyMap
