#pragma once

#include "data/StreamCredentials.h"
#include "platform/registry/LifecycleObject.h"

#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

// The status line behind the home and hub headers: the local time and date as texts that change
// every second, and the signed-in account's user name and expiry. Permanent; the clock starts when
// the service is registered. The account is fetched from the provider until one fetch succeeds.
class ClockStatusService : public LifecycleObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a permanent service")
    Q_PROPERTY(QString username READ username NOTIFY usernameChanged)
    Q_PROPERTY(QString expiryText READ expiryText NOTIFY expiryTextChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeTextChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateTextChanged)
public:
    static constexpr int kTickMs = 1000;

    explicit ClockStatusService(QObject* parent = nullptr);

    QString username() const { return m_username; }
    QString expiryText() const { return m_expiryText; }
    QString timeText() const { return m_timeText; }
    QString dateText() const { return m_dateText; }
    bool accountLoaded() const { return m_accountLoaded; }
    bool isTicking() const { return m_ticker.isActive(); }

    // Reads the clock once (the injectable one) and sets both texts.
    void tick();
    // The user name from the active credentials at once; the expiry fetched without waiting, unless
    // a fetch already succeeded. Without credentials nothing changes.
    Q_INVOKABLE void refreshAccount();
    // Never fails: errors leave the texts as they are and the account unloaded.
    QCoro::Task<> loadAccountInfo(StreamCredentialsPtr credentials);

Q_SIGNALS:
    void usernameChanged();
    void expiryTextChanged();
    void timeTextChanged();
    void dateTextChanged();

protected:
    void onInit() override;
    void onClose() override;

private:
    bool usesTwentyFourHours() const;
    void setText(QString& field, const QString& value, void (ClockStatusService::*changed)());

    QString m_username;
    QString m_expiryText = QStringLiteral("unlimited");
    QString m_timeText;
    QString m_dateText;
    QTimer m_ticker;
    bool m_accountLoaded = false;
};
