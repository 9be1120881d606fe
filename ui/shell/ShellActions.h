#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

// The application-wide navigation actions and the refreshing flag that the home header, the
// header buttons and the sidebar share. One per process; QML sees it as ShellActions.
class ShellActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
public:
    static ShellActions& instance();
    // The one set of actions, for every QML engine of the process.
    static ShellActions* create(QQmlEngine*, QJSEngine*);

    // Follows the refresh of every catalogue, wherever it was started.
    bool isRefreshing() const;

    // Refreshes every catalogue in the background; a press while one runs is ignored.
    Q_INVOKABLE void refreshAll();
    // Pushes the playlists page unless it is on top already.
    Q_INVOKABLE void openPlaylists();
    // Clears every page and opens the home page.
    Q_INVOKABLE void goHome();
    // One page back, or the home page alone when there is nothing to go back to.
    Q_INVOKABLE void backOrHome();
    // Asks the platform to close the application.
    Q_INVOKABLE void closeApplication();

    // How the close request is carried out; by default the application quits. Tests record it.
    using CloseHandler = std::function<void()>;
    void setCloseHandler(CloseHandler handler) { m_closeHandler = std::move(handler); }

Q_SIGNALS:
    void isRefreshingChanged();

private:
    ShellActions();

    CloseHandler m_closeHandler;
};
