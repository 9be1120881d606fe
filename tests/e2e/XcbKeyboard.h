#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Keys pressed on the X display through the XTEST extension, as a person at the keyboard would:
// the focused window gets real key events, Shift included where the keyboard map needs it.
class XcbKeyboard {
public:
    // Key symbols of the keys that are not characters.
    static constexpr uint32_t kReturn = 0xff0d;
    static constexpr uint32_t kTab = 0xff09;
    static constexpr uint32_t kBackspace = 0xff08;
    static constexpr uint32_t kEscape = 0xff1b;
    static constexpr uint32_t kLeft = 0xff51;
    static constexpr uint32_t kUp = 0xff52;
    static constexpr uint32_t kRight = 0xff53;
    static constexpr uint32_t kDown = 0xff54;

    explicit XcbKeyboard(xcb_connection_t* connection);

    bool isAvailable() const { return m_available; }
    // Printable ASCII only; false when a character has no key on this keyboard map.
    bool type(const std::string& text);
    bool press(uint32_t keysym);

private:
    struct Key {
        xcb_keycode_t code;
        bool shift;
    };
    void loadMapping();
    std::optional<Key> find(uint32_t keysym) const;
    void fake(uint8_t type, xcb_keycode_t code);
    // Waits until the server has handled every request sent so far.
    void sync();

    xcb_connection_t* m_connection;
    bool m_available = false;
    xcb_keycode_t m_minKeycode = 0;
    int m_keysymsPerKeycode = 0;
    std::vector<uint32_t> m_keysyms;
    std::optional<xcb_keycode_t> m_shift;
};
