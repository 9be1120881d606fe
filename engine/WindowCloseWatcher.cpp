/*
 * Sees the window's events before the window does and runs the callback inside its Close event.
 */
#include "WindowCloseWatcher.h"

#include <QEvent>
#include <QWindow>

#include <utility>

namespace brelt::engine {

WindowCloseWatcher::WindowCloseWatcher(QWindow* window, std::function<void()> beforeClose)
    : m_beforeClose(std::move(beforeClose))
{
    window->installEventFilter(this);
}

bool WindowCloseWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close)
        return false;
    // The callback may run the event loop, which can deliver a second Close here.
    if (m_running) {
        event->ignore();
        return true;
    }
    m_running = true;
    if (m_beforeClose)
        m_beforeClose();
    m_running = false;
    // Lets the first close reach the window.
    return false;
}

} // namespace brelt::engine
