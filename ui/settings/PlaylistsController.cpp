/*
 * Drives the playlist list and carries out the saves, switches and removals that the session
 * service performs. Row calls from QML look up a profile in the model and start a coroutine with a
 * copy of it, so a later reload can't change what is acted on. m_busy is the shared gate: it is
 * set around a save, switch or removal, and the row actions check it before they go on. The
 * controller can be closed during a wait, so its members are used afterwards only behind a life
 * check.
 */
#include "ui/settings/PlaylistsController.h"

#include "ui/login/LoginRules.h"

#include "data/parental/ParentalService.h"
#include "data/session/SessionService.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"
#include "ui/shell/RouteNames.h"

#include <QPointer>

#include <functional>
#include <stdexcept>

namespace {
const QString kPlaylistsTag = QStringLiteral("playlists");
const QUrl kDeleteDialog(QStringLiteral("qrc:/Brelt/ui/settings/DeletePlaylistDialog.qml"));

void navigate(void (*move)(Navigator&))
{
    // Without a navigator the move is silently skipped. The plain function pointer means that only
    // lambdas without captures fit.
    if (Navigator* navigator = Navigator::instance())
        move(*navigator);
}

void openHome()
{
    navigate([](Navigator& n) { n.replaceAll(RouteNames::kHome); });
}

// Runs its step however the block it guards ends, also by an exception.
class ScopeEnd {
public:
    explicit ScopeEnd(std::function<void()> end) : m_end(std::move(end)) {}
    // The step must not throw: destructors are noexcept by default, so an exception here would end
    // the program.
    ~ScopeEnd() { m_end(); }

private:
    std::function<void()> m_end;
};
} // namespace

// Either service may be null. The session is needed, so sessionOrThrow() turns its absence into an
// exception, while a missing parental service just skips its step in deletePlaylist().
PlaylistsController::PlaylistsController(QObject* parent)
    : Controller(parent), m_session(ServiceRegistry::instance().find<SessionService>()),
      m_parental(ServiceRegistry::instance().find<ParentalService>())
{
}

void PlaylistsController::onInit()
{
    spawn(reload(), kPlaylistsTag);
}

SessionService& PlaylistsController::sessionOrThrow() const
{
    if (!m_session)
        throw std::logic_error("the session service is not registered");
    return *m_session;
}

QCoro::Task<> PlaylistsController::reload()
{
    const LifeGuard alive = lifeGuard();
    SessionService& session = sessionOrThrow();
    // The rows are held in a local until the active profile is read too, so the list and its
    // active mark change together. A controller that goes away during either wait is left
    // untouched.
    QList<Profile> stored = co_await session.profiles();
    if (!alive)
        co_return;
    const std::optional<Profile> active = co_await session.activeProfile();
    if (!alive)
        co_return;
    const std::optional<QString> activeId = active ? std::optional(active->id) : std::nullopt;
    m_profiles.setProfiles(std::move(stored), activeId);
    if (m_activeId != activeId) {
        m_activeId = activeId;
        Q_EMIT activeIdChanged();
    }
}

void PlaylistsController::setPoolProgress(int attempt, int total)
{
    if (m_poolAttempt == attempt && m_poolTotal == total)
        return;
    m_poolAttempt = attempt;
    m_poolTotal = total;
    Q_EMIT poolProgressChanged();
}

// The parameters are by value because the coroutine outlives the call expression, and runSave()
// keeps references to them while it is suspended. This method doesn't test m_busy itself; the
// editor does so before calling.
QCoro::Task<SignInError> PlaylistsController::savePlaylist(std::optional<Profile> existing, QString name,
                                                           QString pass, SourceType type, QString url,
                                                           QString user)
{
    setBusy(true);
    setPoolProgress(0, 0);
    QPointer<PlaylistsController> self(this);
    // Busy and the progress line end however the save ends.
    const ScopeEnd end([self] {
        if (!self || self->isClosed())
            return;
        self->setBusy(false);
        self->setPoolProgress(0, 0);
    });
    // Awaiting here, instead of handing the inner task back, keeps `end` alive until the save is
    // over. Busy would otherwise clear at once.
    co_return co_await runSave(existing, name, pass, type, url, user);
}

QCoro::Task<SignInError> PlaylistsController::runSave(const std::optional<Profile>& existing, const QString& name,
                                                      const QString& pass, SourceType type, const QString& url,
                                                      const QString& user)
{
    SessionService& session = sessionOrThrow();
    const bool serverCode = type == SourceType::xtream && LoginRules::isServerCode(url);
    QPointer<PlaylistsController> self(this);
    // The session service holds this callback during the login, so it checks the controller anew
    // at each report.
    const SessionService::PoolProgress progress = [self](int attempt, int total) {
        if (self && !self->isClosed())
            self->setPoolProgress(attempt, total);
    };
    const QString code = url.trimmed();
    if (!existing && serverCode)
        co_return co_await session.loginWithPoolCode(code, user, pass, progress);
    if (!existing)
        co_return co_await session.validateAndSaveSource(StreamCredentials{url, user, pass, type}, name);
    // The copy still has the stored baseUrl. The server-code path passes the code separately
    // beside it, and the last path below puts the typed address in.
    const Profile edited =
        existing->copyWith(Profile::Changes{.name = name, .user = user, .pass = pass, .sourceType = type});
    if (serverCode)
        co_return co_await session.revalidateProfileViaPool(edited, code, progress);
    co_return co_await session.revalidateProfile(edited.copyWith(Profile::Changes{.baseUrl = url}));
}

QCoro::Task<> PlaylistsController::selectPlaylist(Profile profile)
{
    if (m_busy)
        co_return;
    // Choosing the playlist that is already active needs no switch, so it only goes back a page.
    if (m_activeId == profile.id) {
        navigate([](Navigator& n) { n.back(); });
        co_return;
    }
    const LifeGuard alive = lifeGuard();
    setBusy(true);
    try {
        co_await sessionOrThrow().switchProfile(profile.id);
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("switch failed: ") + AsyncErrors::describe(std::current_exception()),
                            kPlaylistsTag, DiagLevel::warn);
        if (alive)
            reportListFailure();
        co_return;
    }
    if (!alive)
        co_return;
    setBusy(false);
    openHome();
}

QCoro::Task<> PlaylistsController::deletePlaylist(Profile profile)
{
    if (m_busy)
        co_return;
    const LifeGuard alive = lifeGuard();
    // Read before the removal, since m_activeId may change during the waits below and the choice
    // of page depends on the old value.
    const bool wasActive = m_activeId == profile.id;
    setBusy(true);
    bool signedIn = true;
    try {
        // The parental data is forgotten only after the removal went through; if removeProfile()
        // throws, it is left in place.
        signedIn = co_await sessionOrThrow().removeProfile(profile.id);
        if (m_parental)
            co_await m_parental->forgetProfile(profile.id);
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("removal failed: ") + AsyncErrors::describe(std::current_exception()),
                            kPlaylistsTag, DiagLevel::warn);
        if (alive) {
            reportListFailure();
            // Part of it may have gone through: the list shows what is stored now.
            if (m_session)
                spawn(reload(), kPlaylistsTag);
        }
        co_return;
    }
    if (!alive)
        co_return;
    setBusy(false);
    // Removing a playlist that wasn't active leaves the user on the list, which only needs its
    // rows read again. Removing the active one leads to home or, when signedIn is false, to the
    // login page.
    if (!wasActive) {
        co_await reload();
        co_return;
    }
    if (signedIn)
        openHome();
    else
        navigate([](Navigator& n) { n.replaceAll(RouteNames::kLogin); });
}

void PlaylistsController::reportListFailure()
{
    setBusy(false);
    OverlayHost::instance().showNotice(translate(QStringLiteral("settings.change_playlist")),
                                       translate(QStringLiteral("login.network_error")));
}

void PlaylistsController::select(int row)
{
    // A row outside the list gives no profile, so a stale index from the view does nothing.
    if (const std::optional<Profile> profile = m_profiles.at(row))
        spawn(selectPlaylist(*profile), kPlaylistsTag);
}

void PlaylistsController::edit(int row)
{
    const std::optional<Profile> profile = m_profiles.at(row);
    if (!profile || m_busy)
        return;
    // The editor recognises a profile by the variant's type, so the Profile itself has to be
    // wrapped here. add() pushes no argument, which opens the form for a new playlist.
    const QVariant argument = QVariant::fromValue(*profile);
    if (Navigator* navigator = Navigator::instance())
        navigator->push(RouteNames::kPlaylistEdit, argument);
}

void PlaylistsController::add()
{
    if (m_busy)
        return;
    navigate([](Navigator& n) { n.push(RouteNames::kPlaylistEdit); });
}

void PlaylistsController::confirmDelete(int row)
{
    if (const std::optional<Profile> profile = m_profiles.at(row); profile && !m_busy)
        spawn(confirmDeletePlaylist(*profile), kPlaylistsTag);
}

QCoro::Task<> PlaylistsController::confirmDeletePlaylist(Profile profile)
{
    const LifeGuard alive = lifeGuard();
    const QVariant answer =
        co_await OverlayHost::instance().showDialog(kDeleteDialog, {{QStringLiteral("name"), profile.name}});
    // Another action may have started while the dialog was open; deletePlaylist() tests m_busy
    // again and then drops the request.
    if (alive && answer.toBool())
        spawn(deletePlaylist(profile), kPlaylistsTag);
}

void PlaylistsController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
