/*
 * Checks the typed PIN and its confirmation, hands a good PIN to the controller and reports the
 * result. The setters drop an error that no longer fits and submit() sets one, both through
 * faultOf(), so the two judge the PINs by one rule. A save may outlast the form, so submit() keeps
 * what it needs in its own frame.
 */
#include "ui/settings/SetPinFormState.h"

#include "ui/settings/ParentalControlsController.h"

#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/OverlayHost.h"

namespace {
const QString kSetPinTag = QStringLiteral("set pin");
}

SetPinFormState::SetPinFormState(QObject* parent) : QObject(parent) {}

SetPinFormState::~SetPinFormState()
{
    m_newPin.clear();
    m_confirmPin.clear();
}

void SetPinFormState::setController(ParentalControlsController* controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

void SetPinFormState::setNewPin(const QString& pin)
{
    if (m_newPin == pin)
        return;
    m_newPin = pin;
    Q_EMIT newPinChanged();
    forgetCorrectedError();
}

void SetPinFormState::setConfirmPin(const QString& pin)
{
    if (m_confirmPin == pin)
        return;
    m_confirmPin = pin;
    Q_EMIT confirmPinChanged();
    forgetCorrectedError();
}

std::optional<QString> SetPinFormState::faultOf(const QString& newPin, const QString& confirmPin)
{
    // Spaces around the PIN don't count: " 1234 " passes as four characters, while "12  " shrinks
    // to two and is short. Length is tested first, so a mismatch is reported only for a PIN that
    // is long enough.
    const QString pin = newPin.trimmed();
    if (pin.size() < kMinLength)
        return QStringLiteral("settings.parental_pin_short");
    if (pin != confirmPin.trimmed())
        return QStringLiteral("settings.parental_pin_mismatch");
    return std::nullopt;
}

void SetPinFormState::forgetCorrectedError()
{
    // The line names what was wrong at the last save; once the typed PINs no longer have that
    // fault it would blame the user for nothing. Another fault shows at the next save.
    if (m_errorKey && faultOf(m_newPin, m_confirmPin) != m_errorKey)
        setErrorKey(std::nullopt);
}

void SetPinFormState::startSubmit()
{
    spawn(submit(), kSetPinTag);
}

QCoro::Task<> SetPinFormState::submit()
{
    if (m_saving || !m_controller)
        co_return;
    // Trimmed as in faultOf(), so the PIN sent to be stored is the one that was checked.
    const QString pin = m_newPin.trimmed();
    if (std::optional<QString> fault = faultOf(m_newPin, m_confirmPin)) {
        setErrorKey(std::move(fault));
        co_return;
    }
    setErrorKey(std::nullopt);
    QPointer<SetPinFormState> self(this);
    QPointer<ParentalControlsController> controller = m_controller;
    // Set before the wait, so a second press returns at the top while this save runs.
    m_saving = true;
    bool saved = false;
    try {
        co_await controller->savePin(pin);
        saved = true;
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("PIN not stored: ") + AsyncErrors::describe(std::current_exception()),
                            kSetPinTag, DiagLevel::warn);
    }
    // The form may have been destroyed during the wait; the notice below needs no member and shows
    // either way.
    if (self)
        m_saving = false;
    OverlayHost::instance().showNotice(
        translate(QStringLiteral("settings.parental_title")),
        translate(saved ? QStringLiteral("settings.parental_pin_set") : QStringLiteral("settings.save_failed")));
}

void SetPinFormState::setErrorKey(std::optional<QString> key)
{
    if (m_errorKey == key)
        return;
    m_errorKey = std::move(key);
    Q_EMIT errorKeyChanged();
}
