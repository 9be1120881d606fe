/*
 * Checks the typed source, runs one sign-in attempt through the session service and ends it on the
 * home page or with an error key. submit chooses the path: playlists and server addresses go to
 * runLogin, server codes to loginWithServerCode, and tryDemo fills in the fields and then calls
 * submit. Both attempts raise busy, clear the old error, wait, and check that the controller is
 * still alive before touching it again. The busy flag is the shared gate that keeps a second
 * attempt out.
 */
#include "ui/login/LoginController.h"

#include "ui/login/LoginRules.h"

#include "BuildSettings.h"
#include "ui/shell/RouteNames.h"
#include "data/session/SessionService.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"

#include <QPointer>

#include <stdexcept>

namespace {
const QString kLoginTag = QStringLiteral("login");

SessionService& sessionOrThrow(SessionService* session)
{
    // Called inside the attempts' try blocks, so a missing service ends as an error key instead of
    // escaping the coroutine.
    if (!session)
        throw std::logic_error("the session service is not registered");
    return *session;
}

// What the user sees of a failure nobody expected; the log keeps its (redacted) text.
QString unexpectedFailureKey(const std::exception_ptr& failure)
{
    DiagnosticsLog::log(QStringLiteral("sign-in failed: ") + AsyncErrors::describe(failure), kLoginTag,
                        DiagLevel::warn);
    return QString::fromLatin1(LoginController::kNetworkError);
}
} // namespace

LoginController::LoginController(QObject* parent)
    : Controller(parent), m_session(ServiceRegistry::instance().find<SessionService>())
{
}

void LoginController::onInit()
{
    // The start routing hands its (redacted) failure text over; the text itself is not shown.
    const Navigator* navigator = Navigator::instance();
    if (navigator && !navigator->arguments().toString().isEmpty())
        setErrorKey(QString::fromLatin1(kNetworkError));
}

void LoginController::setMode(SourceType mode)
{
    if (m_mode != mode) {
        m_mode = mode;
        Q_EMIT modeChanged();
    }
    // Runs even when the mode is unchanged, so choosing the same mode again still clears an old
    // message.
    setErrorKey(std::nullopt);
}

// Shared by the three text setters: the member pointer names the signal to emit, and unchanged
// text emits nothing.
void LoginController::setText(QString& field, const QString& text, void (LoginController::*changed)())
{
    if (field == text)
        return;
    field = text;
    Q_EMIT(this->*changed)();
}

void LoginController::setAddress(const QString& text)
{
    setText(m_address, text, &LoginController::addressChanged);
}

void LoginController::setUsername(const QString& text)
{
    setText(m_username, text, &LoginController::usernameChanged);
}

void LoginController::setPassword(const QString& text)
{
    setText(m_password, text, &LoginController::passwordChanged);
}

std::optional<QString> LoginController::demoServerUrl() const
{
    // Without a session service the default configuration decides whether a demo is offered.
    const RemoteConfig config = m_session ? m_session->currentRemoteConfig() : defaultRemoteConfig();
    const QString url = config.demoUrl.value_or(QString()).trimmed();
    if (url.isEmpty())
        return std::nullopt;
    return url;
}

void LoginController::startSubmit()
{
    spawn(submit(), kLoginTag);
}

void LoginController::startDemo()
{
    spawn(tryDemo(), kLoginTag);
}

QCoro::Task<> LoginController::submit()
{
    using LoginRules::isServerCode;
    // Checked before validation, so a call during a running attempt leaves its error key alone.
    if (m_busy)
        co_return;
    const QString address = LoginRules::normalizeServerUrl(m_address);
    // A bare scheme names no host, so it counts as an empty field.
    if (address.isEmpty() || address == QLatin1String("http://") || address == QLatin1String("https://")) {
        setErrorKey(QString::fromLatin1(kFillAll));
        co_return;
    }
    // Only http and https servers are asked: another scheme is refused before any look-up.
    if (LoginRules::hasUnsupportedScheme(address)) {
        setErrorKey(QString::fromLatin1(kInvalidAddress));
        co_return;
    }
    if (m_mode == SourceType::m3u) {
        // A playlist needs only its address; whatever is typed as user name or password is
        // ignored.
        co_await runLogin(StreamCredentials{address, {}, {}, SourceType::m3u});
        co_return;
    }
    const QString user = m_username.trimmed();
    // Spaces around the password are dropped, so one made only of spaces counts as missing.
    const QString password = m_password.trimmed();
    if (user.isEmpty() || password.isEmpty()) {
        setErrorKey(QString::fromLatin1(kFillAll));
        co_return;
    }
    if (isServerCode(address))
        co_await loginWithServerCode(address, user, password);
    else
        co_await runLogin(StreamCredentials{address, user, password, SourceType::xtream});
}

QCoro::Task<> LoginController::tryDemo()
{
    if (m_busy)
        co_return;
    const std::optional<QString> url = demoServerUrl();
    if (!url)
        co_return;
    // The mode must be set before submit, which branches on it: left on m3u, the demo user and
    // password would be ignored.
    setMode(SourceType::xtream);
    setAddress(*url);
    setUsername(QString::fromUtf8(BuildSettings::kDemoUser));
    setPassword(QString::fromUtf8(BuildSettings::kDemoPassword));
    co_await submit();
}

// After each wait the controller may have been closed (the page left, or the sign-in opened the
// home page and so removed this route): then nothing of it is touched again.
QCoro::Task<> LoginController::runLogin(StreamCredentials credentials)
{
    const LifeGuard alive = lifeGuard();
    setBusy(true);
    setErrorKey(std::nullopt);
    std::optional<QString> errorKey;
    try {
        SessionService& session = sessionOrThrow(m_session);
        const SignInError error = co_await session.validateAndSaveSource(std::move(credentials));
        if (!alive)
            co_return;
        // A filled error means the sign-in was refused; an empty one means success.
        if (error)
            errorKey = LoginRules::loginErrorKey(*error);
        else
            finishLogin();
    } catch (...) {
        // Also reached when finishLogin throws for want of a navigator.
        errorKey = unexpectedFailureKey(std::current_exception());
    }
    if (alive)
        endAttempt(errorKey);
}

QCoro::Task<> LoginController::loginWithServerCode(QString code, QString user, QString password)
{
    const LifeGuard alive = lifeGuard();
    setBusy(true);
    setErrorKey(std::nullopt);
    // Clears the figures before the first report arrives.
    setPoolProgress(0, 0);
    std::optional<QString> errorKey;
    QPointer<LoginController> self(this);
    // The session service holds this callback during the wait, when the page may go away: the
    // QPointer covers a deleted controller, isClosed one that is closed but not yet deleted.
    auto progress = [self](int attempt, int total) {
        if (self && !self->isClosed())
            self->setPoolProgress(attempt, total);
    };
    try {
        SessionService& session = sessionOrThrow(m_session);
        const SignInError error = co_await session.loginWithPoolCode(code, user, password, progress);
        if (!alive)
            co_return;
        // An unavailable pool gets its own message here; other errors share runLogin's mapping.
        if (!error)
            finishLogin();
        else if (*error == SignInErrors::kPoolUnavailable)
            errorKey = QString::fromLatin1(kServiceUnavailable);
        else
            errorKey = LoginRules::loginErrorKey(*error);
    } catch (...) {
        errorKey = unexpectedFailureKey(std::current_exception());
    }
    if (alive)
        endAttempt(errorKey);
}

void LoginController::endAttempt(const std::optional<QString>& errorKey)
{
    // The message is set before busy drops, so a listener to busyChanged already sees the outcome.
    if (errorKey)
        setErrorKey(errorKey);
    setBusy(false);
    setPoolProgress(0, 0);
}

void LoginController::finishLogin()
{
    // Replacing every route closes this controller: the callers stop touching it afterwards.
    Navigator* navigator = Navigator::instance();
    if (!navigator)
        throw std::logic_error("no navigator");
    navigator->replaceAll(RouteNames::kHome);
}

void LoginController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void LoginController::setErrorKey(std::optional<QString> key)
{
    if (m_errorKey == key)
        return;
    m_errorKey = std::move(key);
    Q_EMIT errorKeyChanged();
}

void LoginController::setPoolProgress(int attempt, int total)
{
    // Both numbers share one signal and are stored before it fires, so listeners read a matching
    // pair: going from 2 of 5 to 3 of 5 emits once, and a repeated 3 of 5 emits nothing.
    if (m_poolAttempt == attempt && m_poolTotal == total)
        return;
    m_poolAttempt = attempt;
    m_poolTotal = total;
    Q_EMIT poolProgressChanged();
}
