#pragma once

#include "ui/settings/SettingsController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

// The feedback form's state: checks the message, sends it once per press through the settings
// controller and keeps the key of the message shown under the fields.
class FeedbackScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    explicit FeedbackScreenState(QObject* parent = nullptr);

    SettingsController* controller() const { return m_controller; }
    void setController(SettingsController* controller);
    // A translation key, empty while there is nothing to say.
    const QString& error() const { return m_error; }

    // The texts as typed; the client trims them.
    Q_INVOKABLE void submit(const QString& message, const QString& name, const QString& phone,
                            const QString& subject);
    QCoro::Task<> submitNow(QString message, QString name, QString phone, QString subject);

Q_SIGNALS:
    void controllerChanged();
    void errorChanged();

private:
    void setError(const QString& key);

    QPointer<SettingsController> m_controller;
    QString m_error;
};
