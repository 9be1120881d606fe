#pragma once

#include <QQmlNetworkAccessManagerFactory>

// The network the QML engine loads pictures with: Qt's own, except that a transfer that stops
// moving gives up. Posters often come from hosts the provider no longer runs; a connection that
// hangs (a name lookup with no answer, a server that accepts and never replies) would otherwise
// leave its tile loading for minutes, its placeholder redrawing the window all the while, instead of
// falling back to the next address or the initials.
class PictureNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr int kDefaultStallLimitMs = 15000;

    explicit PictureNetworkFactory(int stallLimitMs = kDefaultStallLimitMs) : m_stallLimitMs(stallLimitMs) {}

    // Called on the engine's loader threads; it only makes a manager for the thread that asks.
    QNetworkAccessManager* create(QObject* parent) override;

private:
    const int m_stallLimitMs;
};
