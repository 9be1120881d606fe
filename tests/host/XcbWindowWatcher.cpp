/*
 * Connects to the X display and finds windows by title as they are mapped, then checks whether
 * they were drawn in or asks them to close. The constructor selects map events on the root, so
 * they queue on the connection from then on, and nextMappedWindow takes them off that one queue.
 * The two title waits and waitForDrawnContent all read through it, so an event one call consumes
 * is gone for the others. Other questions to the server are blocking round trips whose missing
 * reply counts as "no". Check isConnected after construction.
 */
#include "XcbWindowWatcher.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>

namespace {
// XCB hands out replies and events as malloc memory that the caller must free; a null reply is
// simply not freed.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> own(T* reply)
{
    return Reply<T>(reply, &std::free);
}
} // namespace

XcbWindowWatcher::XcbWindowWatcher()
{
    // A virtual display resets when its last client leaves and refuses connections meanwhile.
    constexpr int kConnectAttempts = 50;
    // 50 attempts with 20 ms pauses give a refusing display about one second to come back.
    constexpr int kRetryMs = 20;
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        m_connection = xcb_connect(nullptr, nullptr);
        if (isConnected())
            break;
        // xcb_connect returns an object even when it fails, and that object has to be released
        // too. The null pointer then keeps isConnected false and the destructor idle if this was
        // the last attempt.
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        poll(nullptr, 0, kRetryMs);
    }
    if (!isConnected())
        return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Map events of every window placed on the root, before anything is looked at.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    // XCB buffers requests; until this one is sent, the server reports no map events.
    xcb_flush(m_connection);
}

XcbWindowWatcher::~XcbWindowWatcher()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

xcb_atom_t XcbWindowWatcher::atom(const char* name)
{
    auto reply = own(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string XcbWindowWatcher::titleOf(xcb_window_t window)
{
    // The UTF-8 title of newer window managers' conventions comes first, the older WM_NAME is the
    // fallback.
    const xcb_atom_t names[] = {atom("_NET_WM_NAME"), XCB_ATOM_WM_NAME};
    for (const xcb_atom_t name : names) {
        // The length counts 4-byte units, so at most 4096 bytes of a title are read. A window that
        // is already gone gives no reply, and the result is an empty title.
        auto reply = own(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               static_cast<size_t>(xcb_get_property_value_length(reply.get())));
    }
    return {};
}

// A window manager may put the program's window inside a frame of its own: look one level down.
xcb_window_t XcbWindowWatcher::findTitled(xcb_window_t window, const std::string& title, int depth)
{
    // The starting window's own map state is not checked, only that of its descendants. An empty
    // title would match the first window without one.
    if (titleOf(window) == title)
        return window;
    if (depth == 0)
        return XCB_NONE;
    auto tree = own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    if (!tree)
        return XCB_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = own(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (const xcb_window_t found = findTitled(children[i], title, depth - 1))
            return found;
    }
    return XCB_NONE;
}

xcb_window_t XcbWindowWatcher::nextMappedWindow(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // Empty the queue before sleeping: XCB may have read events from the socket while it
        // waited for some reply, and poll would not wake for those. It also means that a timeout
        // of 0 still looks at what has arrived.
        while (auto event = own(xcb_poll_for_event(m_connection))) {
            // The top bit only marks events sent by another client, so it is masked off. Anything
            // but a map event is dropped here.
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                return reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !isConnected())
            return XCB_NONE;
        pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

xcb_window_t XcbWindowWatcher::waitForMappedWindow(const std::string& title, int timeoutMs)
{
    if (!isConnected())
        return XCB_NONE;
    // Depth 2 covers the root, its children and the windows inside their frames. A window mapped
    // during this search is not lost, as its event is already queued.
    if (const xcb_window_t existing = findTitled(m_root, title, 2))
        return existing;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return XCB_NONE;
        // Each pass gets only the time that is left, so unrelated windows cannot prolong the wait.
        const xcb_window_t mapped = nextMappedWindow(static_cast<int>(left.count()));
        if (mapped == XCB_NONE)
            return XCB_NONE;
        if (const xcb_window_t found = findTitled(mapped, title, 1))
            return found;
    }
}

bool XcbWindowWatcher::mappedSinceLastCheck(const std::string& title, int waitMs)
{
    // Only the first call waits; the rest run until the queue is empty, even after a match, so
    // that the next check starts with new events.
    bool seen = false;
    // A window gone before its title could be read counts as not ours: other tests share the display.
    for (xcb_window_t mapped = nextMappedWindow(waitMs); mapped != XCB_NONE; mapped = nextMappedWindow(0))
        seen = seen || findTitled(mapped, title, 1) != XCB_NONE;
    return seen;
}

bool XcbWindowWatcher::hasDrawnContent(xcb_window_t window)
{
    auto geometry = own(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!geometry)
        return false;
    auto image = own(xcb_get_image_reply(m_connection,
                                         xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                       geometry->width, geometry->height, ~0u),
                                         nullptr));
    if (!image)
        return false;
    const uint8_t* pixels = xcb_get_image_data(image.get());
    const int length = xcb_get_image_data_length(image.get());
    // With 4-byte pixels, 00 00 00 ff still counts as black, while 00 00 01 00 counts as drawn.
    for (int i = 0; i < length; ++i) {
        // The fourth byte of a 32-bit pixel is padding on a 24-bit display.
        if (i % 4 != 3 && pixels[i] != 0)
            return true;
    }
    return false;
}

bool XcbWindowWatcher::waitForDrawnContent(xcb_window_t window, int timeoutMs)
{
    constexpr int kCheckIntervalMs = 100;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The content is looked at before the clock, so even a timeout of 0 gets one check.
    while (!hasDrawnContent(window)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Nothing announces a client's drawing in the core protocol; look again shortly.
        nextMappedWindow(kCheckIntervalMs);
    }
    return true;
}

bool XcbWindowWatcher::sendDeleteWindow(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                            reinterpret_cast<const char*>(&message));
    auto error = own(xcb_request_check(m_connection, cookie));
    // True means that the server accepted the message, not that the window has closed.
    return !error;
}
