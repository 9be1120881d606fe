/*
 * Turns a wanted on or off state into Inhibit and UnInhibit calls on the session bus without
 * blocking. The reply to Inhibit brings a cookie that the release has to hand back, so only one
 * request is in flight at a time, and the latest wish is checked again when its reply arrives.
 */
#include "player/ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}
} // namespace

ScreenSaverInhibitor& ScreenSaverInhibitor::instance()
{
    static ScreenSaverInhibitor inhibitor;
    return inhibitor;
}

void ScreenSaverInhibitor::setInhibited(bool inhibited)
{
    // Recorded even while a request is pending, because the reply handler reads it.
    m_wanted = inhibited;
    if (m_requesting)
        return;
    if (inhibited && m_cookie == 0)
        inhibit();
    else if (!inhibited && m_cookie != 0)
        uninhibit();
}

void ScreenSaverInhibitor::inhibit()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Nothing is marked as requested or held here, so the next setInhibited(true) tries again.
    if (!bus.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("Brelt Player") << QStringLiteral("Playing video");
    m_requesting = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        m_requesting = false;
        const QDBusPendingReply<uint> reply = *done;
        // No screen saver on the bus: there is nothing to keep from blanking.
        if (!reply.isError())
            m_cookie = reply.value();
        // A setInhibited(false) during the request had no cookie to release and only noted the
        // wish, so the release happens here.
        if (!m_wanted && m_cookie != 0)
            uninhibit();
    });
}

void ScreenSaverInhibitor::uninhibit()
{
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << m_cookie;
    // Zeroed without waiting for a reply, so a following setInhibited(true) asks for a fresh
    // inhibition.
    m_cookie = 0;
    QDBusConnection::sessionBus().asyncCall(call);
}
