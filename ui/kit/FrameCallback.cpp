/*
 * Defers a step to the window's next frameSwapped signal, or to the event loop when no exposed
 * window will draw.
 */
#include "ui/kit/FrameCallback.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

namespace FrameCallback {

void afterNextFrame(QQuickItem* item, std::function<void()> step)
{
    QPointer<QQuickItem> guard(item);
    auto guarded = [guard, step = std::move(step)] {
        if (guard)
            step();
    };
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window || !window->isExposed()) {
        QTimer::singleShot(0, item, guarded);
        return;
    }
    // Shared with the handler so it can disconnect itself first and run once.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, item, [connection, guarded] {
        QObject::disconnect(*connection);
        guarded();
    });
    // Requests a frame, as an idle window may not draw one.
    window->update();
}

} // namespace FrameCallback
