#pragma once

#include <xcb/xcb.h>

#include <string>

// Watches the X display for top-level windows being mapped, and closes them the way a window
// manager does (WM_DELETE_WINDOW).
class XcbWindowWatcher {
public:
    XcbWindowWatcher();
    ~XcbWindowWatcher();

    XcbWindowWatcher(const XcbWindowWatcher&) = delete;
    XcbWindowWatcher& operator=(const XcbWindowWatcher&) = delete;

    bool isConnected() const { return m_connection && !xcb_connection_has_error(m_connection); }

    // A viewable window with this title, already there or mapped within the time; 0 when none.
    xcb_window_t waitForMappedWindow(const std::string& title, int timeoutMs);
    // Handles the events that arrived so far; true when one mapped a window with this title.
    bool mappedSinceLastCheck(const std::string& title, int waitMs);
    // Until the window shows something other than the black of a window nothing was drawn in.
    bool waitForDrawnContent(xcb_window_t window, int timeoutMs);
    bool sendDeleteWindow(xcb_window_t window);

private:
    xcb_atom_t atom(const char* name);
    std::string titleOf(xcb_window_t window);
    xcb_window_t findTitled(xcb_window_t window, const std::string& title, int depth);
    // The window the next map event names, or XCB_NONE when the time ran out.
    xcb_window_t nextMappedWindow(int timeoutMs);
    bool hasDrawnContent(xcb_window_t window);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
};
