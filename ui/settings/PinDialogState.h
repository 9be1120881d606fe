#pragma once

#include "data/parental/ParentalService.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

// The PIN dialog's state: the typed PIN, the wrong-PIN line and the check that runs. The dialog
// closes when `verified` fires, which happens at most once, even when Enter and the unlock button
// both start a check of the right PIN.
class PinDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the PIN prompt")
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY pinChanged)
    Q_PROPERTY(bool wrong READ wrong NOTIFY wrongChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
public:
    explicit PinDialogState(PinVerifier verify, QObject* parent = nullptr);

    const QString& pin() const { return m_pin; }
    void setPin(const QString& pin);
    bool wrong() const { return m_wrong; }
    bool checking() const { return m_checking; }
    bool isVerified() const { return m_verified; }

    // An empty (trimmed) PIN does nothing; a wrong one empties the field and shows the wrong line.
    QCoro::Task<> submit();
    // Enter in the field: always checks.
    Q_INVOKABLE void startSubmit();
    // The unlock button: ignored while a check runs.
    Q_INVOKABLE void tapUnlock();

Q_SIGNALS:
    void pinChanged();
    void wrongChanged();
    void checkingChanged();
    void verified();

private:
    void setChecking(bool checking);

    PinVerifier m_verify;
    QString m_pin;
    bool m_wrong = false;
    bool m_checking = false;
    bool m_verified = false;
    // Checks still running; the flag shows while any does.
    int m_running = 0;
};
