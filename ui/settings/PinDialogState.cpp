/*
 * Runs the typed PIN through the verifier and publishes the outcome as property changes and the
 * `verified` signal. Enter and the unlock button both end in submit(), which may overlap with
 * itself, so m_running counts the checks and m_verified settles which one wins.
 */
#include "ui/settings/PinDialogState.h"

#include "platform/async/Spawn.h"

#include <QPointer>

#include <exception>
#include <optional>

namespace {
const QString kPinDialogTag = QStringLiteral("pin dialog");
}

PinDialogState::PinDialogState(PinVerifier verify, QObject* parent) : QObject(parent), m_verify(std::move(verify))
{
}

void PinDialogState::setPin(const QString& pin)
{
    if (m_pin == pin)
        return;
    m_pin = pin;
    Q_EMIT pinChanged();
}

void PinDialogState::startSubmit()
{
    spawn(submit(), kPinDialogTag);
}

void PinDialogState::tapUnlock()
{
    if (!m_checking)
        startSubmit();
}

QCoro::Task<> PinDialogState::submit()
{
    const QString entered = m_pin.trimmed();
    if (entered.isEmpty() || m_verified || !m_verify)
        co_return;
    QPointer<PinDialogState> self(this);
    ++m_running;
    setChecking(true);
    std::optional<bool> right;
    std::exception_ptr failure;
    try {
        auto checking = m_verify(entered);
        right = co_await checking;
    } catch (...) {
        failure = std::current_exception();
    }
    // The dialog may have been dismissed while the check ran.
    if (!self)
        co_return;
    // With two checks running, the first to end takes the count from 2 to 1 and `checking` stays
    // true. A failure is rethrown only after this, so it can't leave the flag set.
    --m_running;
    setChecking(m_running > 0);
    if (failure)
        std::rethrow_exception(failure);
    // A check that ends after another has succeeded stops here, so it neither repeats `verified`
    // nor empties the field.
    if (m_verified)
        co_return;
    if (*right) {
        m_verified = true;
        Q_EMIT verified();
        co_return;
    }
    if (!m_wrong) {
        m_wrong = true;
        Q_EMIT wrongChanged();
    }
    setPin(QString());
}

void PinDialogState::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged();
}
