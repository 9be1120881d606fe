#pragma once

#include <QObject>

// Whether the refresh of every catalogue is running. One per process: the refresh sets it for its
// whole run, and the screens that show a refreshing state follow its signal.
class CatalogRefreshState : public QObject {
    Q_OBJECT
public:
    static CatalogRefreshState& instance();

    bool isRunning() const { return m_running; }
    void setRunning(bool running);

Q_SIGNALS:
    void runningChanged(bool running);

private:
    bool m_running = false;
};
