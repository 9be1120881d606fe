/*
 * Keeps the text of two PIN fields for a QML form, along with a key for the error to show. QML
 * writes the fields through the properties and calls startSubmit(); C++ code can await submit()
 * instead. The controller must be set first, since submit() does nothing without one.
 */
#pragma once

#include "ui/settings/ParentalControlsController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

// The set-PIN form: the new PIN and its confirmation, checked before anything is stored.
class SetPinFormState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ParentalControlsController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString newPin READ newPin WRITE setNewPin NOTIFY newPinChanged)
    Q_PROPERTY(QString confirmPin READ confirmPin WRITE setConfirmPin NOTIFY confirmPinChanged)
    Q_PROPERTY(QString errorKey READ errorKeyText NOTIFY errorKeyChanged)
public:
    // Counted after trimming, in faultOf().
    static constexpr int kMinLength = 4;

    explicit SetPinFormState(QObject* parent = nullptr);
    ~SetPinFormState() override;

    ParentalControlsController* controller() const { return m_controller; }
    void setController(ParentalControlsController* controller);
    const QString& newPin() const { return m_newPin; }
    void setNewPin(const QString& pin);
    const QString& confirmPin() const { return m_confirmPin; }
    void setConfirmPin(const QString& pin);
    const std::optional<QString>& errorKey() const { return m_errorKey; }
    // The QML property is a plain string and can't be absent, so no error reads as an empty one.
    QString errorKeyText() const { return m_errorKey.value_or(QString()); }

    // The error key the two typed PINs give at a save; none when they can be stored.
    static std::optional<QString> faultOf(const QString& newPin, const QString& confirmPin);

    QCoro::Task<> submit();
    Q_INVOKABLE void startSubmit();

Q_SIGNALS:
    void controllerChanged();
    void newPinChanged();
    void confirmPinChanged();
    void errorKeyChanged();

private:
    void setErrorKey(std::optional<QString> key);
    void forgetCorrectedError();

    // Not owned: it turns null when the controller is destroyed, and submit() then returns at
    // once.
    QPointer<ParentalControlsController> m_controller;
    QString m_newPin;
    QString m_confirmPin;
    std::optional<QString> m_errorKey;
    // True while a save runs; it has no property, so QML can't bind to it.
    bool m_saving = false;
};
