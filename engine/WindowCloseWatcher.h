#pragma once

#include <QObject>

#include <functional>

class QWindow;

namespace brelt::engine {

// Runs something before a window closes, by its close button or by the host closing it: the
// window still shows, so what runs can still use it (a player's picture is freed on its render
// thread, which stops drawing once the window is hidden). A close asked for while that runs is
// refused; the first one goes on afterwards.
class WindowCloseWatcher : public QObject {
public:
    WindowCloseWatcher(QWindow* window, std::function<void()> beforeClose);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_beforeClose;
    bool m_running = false;
};

} // namespace brelt::engine
