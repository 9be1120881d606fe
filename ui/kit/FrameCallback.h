#pragma once

#include <QQuickItem>

#include <functional>

// Runs the step once the next frame of the item's window has been drawn (on the next turn of the
// event loop when the item has no window). The step is dropped when the item is gone by then.
namespace FrameCallback {
void afterNextFrame(QQuickItem* item, std::function<void()> step);
}
