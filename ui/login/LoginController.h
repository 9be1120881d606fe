#pragma once

#include "data/StreamCredentials.h"
#include "platform/registry/Controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class SessionService;

// The sign-in page's controller: checks and normalises the typed source, signs in through the
// session service (a server address, a server code or a playlist), shows the progress through a
// server code's pool and one translated error line, and opens the home page on success.
class LoginController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sign-in route")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorKey READ errorKeyText NOTIFY errorKeyChanged)
    Q_PROPERTY(int poolAttempt READ poolAttempt NOTIFY poolProgressChanged)
    Q_PROPERTY(int poolTotal READ poolTotal NOTIFY poolProgressChanged)
    // "xtream" or "m3u".
    Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY modeChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool demoAvailable READ isDemoAvailable CONSTANT)
public:
    static constexpr const char* kFillAll = "login.fill_all";
    static constexpr const char* kNetworkError = "login.network_error";
    static constexpr const char* kServiceUnavailable = "login.service_unavailable";
    static constexpr const char* kInvalidAddress = "login.err_invalid";

    explicit LoginController(QObject* parent = nullptr);

    bool busy() const { return m_busy; }
    const std::optional<QString>& errorKey() const { return m_errorKey; }
    QString errorKeyText() const { return m_errorKey.value_or(QString()); }
    int poolAttempt() const { return m_poolAttempt; }
    int poolTotal() const { return m_poolTotal; }
    SourceType mode() const { return m_mode; }
    QString modeName() const { return sourceTypeName(m_mode); }
    const QString& address() const { return m_address; }
    const QString& username() const { return m_username; }
    const QString& password() const { return m_password; }

    void setMode(SourceType mode);
    void setModeName(const QString& name) { setMode(parseSourceType(name)); }
    void setAddress(const QString& text);
    void setUsername(const QString& text);
    void setPassword(const QString& text);

    // The trimmed demo address of this run's remote configuration; none when missing or blank.
    std::optional<QString> demoServerUrl() const;
    bool isDemoAvailable() const { return demoServerUrl().has_value(); }

    // Ignored while busy. Never throws: every failure becomes the error key.
    QCoro::Task<> submit();
    QCoro::Task<> tryDemo();
    // The page's side: the same, without waiting.
    Q_INVOKABLE void startSubmit();
    Q_INVOKABLE void startDemo();

Q_SIGNALS:
    void busyChanged();
    void errorKeyChanged();
    void poolProgressChanged();
    void modeChanged();
    void addressChanged();
    void usernameChanged();
    void passwordChanged();

protected:
    void onInit() override;

private:
    QCoro::Task<> runLogin(StreamCredentials credentials);
    QCoro::Task<> loginWithServerCode(QString code, QString user, QString password);
    void finishLogin();
    // The end of an attempt that did not leave the page: its message, and busy and progress cleared.
    void endAttempt(const std::optional<QString>& errorKey);
    void setBusy(bool busy);
    void setErrorKey(std::optional<QString> key);
    void setPoolProgress(int attempt, int total);
    void setText(QString& field, const QString& text, void (LoginController::*changed)());

    SessionService* m_session;
    bool m_busy = false;
    std::optional<QString> m_errorKey;
    int m_poolAttempt = 0;
    int m_poolTotal = 0;
    SourceType m_mode = SourceType::xtream;
    QString m_address;
    QString m_username;
    QString m_password;
};
