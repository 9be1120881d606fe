/*
 * Translates key symbols into key codes with the server's keyboard map and sends them as XTEST
 * press and release events. The map is read once, in the constructor, so a later change of layout
 * goes unnoticed. Without the extension or the map, press() and type() return false and send
 * nothing for a key; the connection is borrowed and must outlive the object.
 */
#include "XcbKeyboard.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {
constexpr uint32_t kShiftLeft = 0xffe1;

template <typename T> std::unique_ptr<T, decltype(&std::free)> own(T* reply)
{
    return std::unique_ptr<T, decltype(&std::free)>(reply, &std::free);
}
} // namespace

XcbKeyboard::XcbKeyboard(xcb_connection_t* connection) : m_connection(connection)
{
    // This reply is cached by the connection and must not be freed, so it is not wrapped in own().
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_test_id);
    m_available = extension && extension->present;
    if (m_available)
        loadMapping();
}

void XcbKeyboard::loadMapping()
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    m_minKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto reply = own(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr));
    if (!reply) {
        m_available = false;
        return;
    }
    m_keysymsPerKeycode = reply->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    m_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    // Shift is looked up in the table just filled; without such a key only unshifted symbols can
    // be pressed.
    if (const std::optional<Key> shift = find(kShiftLeft))
        m_shift = shift->code;
}

// Column 0 of a key is its plain symbol, column 1 its shifted one.
std::optional<XcbKeyboard::Key> XcbKeyboard::find(uint32_t keysym) const
{
    if (m_keysymsPerKeycode == 0)
        return std::nullopt;
    const size_t keys = m_keysyms.size() / size_t(m_keysymsPerKeycode);
    // Plain symbols of all keys are tried before shifted ones, so Shift is used only where needed.
    // With 7 symbols per key and a lowest code of 8, index 211 is row 30, column 1: code 38 with
    // Shift.
    for (int column = 0; column < 2 && column < m_keysymsPerKeycode; ++column) {
        for (size_t key = 0; key < keys; ++key) {
            if (m_keysyms[key * size_t(m_keysymsPerKeycode) + size_t(column)] == keysym)
                return Key{xcb_keycode_t(m_minKeycode + key), column == 1};
        }
    }
    return std::nullopt;
}

void XcbKeyboard::fake(uint8_t type, xcb_keycode_t code)
{
    xcb_test_fake_input(m_connection, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void XcbKeyboard::sync()
{
    // The focus itself is of no interest: requests are handled in order, so this reply proves the
    // fake events before it were processed.
    auto reply = own(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool XcbKeyboard::press(uint32_t keysym)
{
    const std::optional<Key> key = m_available ? find(keysym) : std::nullopt;
    // Decided before the first event, so a refused key leaves nothing half pressed.
    if (!key || (key->shift && !m_shift))
        return false;
    if (key->shift)
        fake(XCB_KEY_PRESS, *m_shift);
    fake(XCB_KEY_PRESS, key->code);
    fake(XCB_KEY_RELEASE, key->code);
    if (key->shift)
        fake(XCB_KEY_RELEASE, *m_shift);
    sync();
    return true;
}

bool XcbKeyboard::type(const std::string& text)
{
    // Stops at the first character that fails; those before it have already been typed.
    for (const char c : text) {
        // Printable ASCII characters are their own key symbols.
        if (c < 0x20 || c > 0x7e || !press(uint32_t(uint8_t(c))))
            return false;
    }
    return true;
}
