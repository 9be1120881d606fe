/*
 * Carries the typed feedback to SettingsController and turns the outcome into an error key, a
 * notice or a step back. submit() hands the coroutine submitNow to the controller's runAtBoundary;
 * submitNow checks the message, sends it and reads the optional code that comes back, where no
 * value means success.
 */
#include "ui/settings/FeedbackScreenState.h"

#include "ui/settings/SettingsController.h"

#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"

FeedbackScreenState::FeedbackScreenState(QObject* parent) : QObject(parent) {}

void FeedbackScreenState::setController(SettingsController* controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

void FeedbackScreenState::setError(const QString& key)
{
    if (m_error == key)
        return;
    m_error = key;
    Q_EMIT errorChanged();
}

void FeedbackScreenState::submit(const QString& message, const QString& name, const QString& phone,
                                 const QString& subject)
{
    if (m_controller)
        m_controller->runAtBoundary(submitNow(message, name, phone, subject), QStringLiteral("feedback"));
}

// The texts are taken by value because the coroutine can outlive the references passed to
// submit().
QCoro::Task<> FeedbackScreenState::submitNow(QString message, QString name, QString phone, QString subject)
{
    const QPointer<SettingsController> controller = m_controller;
    if (!controller || controller->sendingFeedback())
        co_return;
    // A message of spaces alone counts as empty; the other three fields are not checked here.
    if (message.trimmed().isEmpty()) {
        setError(QStringLiteral("settings.feedback_message_required"));
        co_return;
    }
    setError(QString());
    const QPointer<FeedbackScreenState> alive(this);
    const std::optional<QString> code = co_await controller->sendFeedback(message, name, phone, subject);
    if (code) {
        if (alive)
            setError(QStringLiteral("settings.feedback_failed"));
        co_return;
    }
    // Back only while the form still shows: a user who left already must not lose the settings page.
    if (alive) {
        if (Navigator* navigator = Navigator::instance())
            navigator->back();
    }
    // Outside the alive check, as it uses no member: a user who left the form still learns that
    // the message was sent.
    OverlayHost::instance().showNotice(translate(QStringLiteral("settings.feedback")),
                                       translate(QStringLiteral("settings.feedback_sent")));
}
