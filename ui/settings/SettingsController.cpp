/*
 * Turns a pressed tile into a dialog, a page or a piece of background work. activateTile() maps
 * the index to an action, and the coroutines it starts go through runAtBoundary(), which logs what
 * they throw. The controller can be destroyed while such work waits, which is why guards,
 * QPointers and registry lookups appear around the waits. The flags for the update and for
 * feedback are held by FlagHolder; the sign-out flag is handled by hand because it stays set after
 * success.
 */
#include "ui/settings/SettingsController.h"

#include "ui/settings/SettingsDialogs.h"
#include "ui/settings/SettingsTiles.h"

#include "data/backend/BackendClient.h"
#include "data/backend/announcements/AnnouncementsService.h"
#include "data/backend/pages/BackendPages.h"
#include "data/backend/pages/FeedbackClient.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"
#include "data/library/LibraryService.h"
#include "data/parental/ParentalService.h"
#include "data/preferences/PreferencesService.h"
#include "data/session/SessionService.h"
#include "platform/async/AwaitAll.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"
#include "ui/shell/RouteNames.h"

#include <exception>
#include <vector>

namespace {
template <typename T> T* findService()
{
    return ServiceRegistry::instance().find<T>();
}

// Named-route pushes leave the page on top alone when it is the one asked for.
void pushUnlessOnTop(const QString& route, const QVariant& argument = {})
{
    Navigator* navigator = Navigator::instance();
    // Only the route name is compared: a different argument for the page already on top doesn't
    // push it again.
    if (navigator && navigator->currentRoute() != route)
        navigator->push(route, argument);
}

void replaceAllWith(const QString& route)
{
    if (Navigator* navigator = Navigator::instance())
        navigator->replaceAll(route);
}

// The failure's text only: what a user typed never reaches the log through here.
QCoro::Task<> logFailures(QCoro::Task<> task, QString tag)
{
    // The task is a by-value parameter, so this coroutine's frame owns it. A sign-out that throws
    // is logged as "sign-out failed: " with the error's description, and nothing is rethrown.
    try {
        co_await task;
    } catch (...) {
        DiagnosticsLog::log(tag + QStringLiteral(" failed: ") + AsyncErrors::describe(std::current_exception()),
                            QStringLiteral("settings"), DiagLevel::error);
    }
}

// Keeps a busy flag true for as long as it lives in a coroutine's frame, so a return and an
// exception both lower it. The owner must be alive at construction, which dereferences it
// unchecked; at destruction the QPointer is tested, because the controller may have gone during a
// wait.
class FlagHolder {
public:
    FlagHolder(QPointer<SettingsController> owner, void (SettingsController::*set)(bool))
        : m_owner(std::move(owner)), m_set(set)
    {
        (m_owner->*m_set)(true);
    }
    ~FlagHolder()
    {
        if (m_owner)
            (m_owner->*m_set)(false);
    }
    // A copy would lower the flag a second time, possibly while the work still runs.
    FlagHolder(const FlagHolder&) = delete;
    FlagHolder& operator=(const FlagHolder&) = delete;

private:
    QPointer<SettingsController> m_owner;
    void (SettingsController::*m_set)(bool);
};
} // namespace

SettingsController::SettingsController(QObject* parent)
    : Controller(parent), m_sessions(findService<SessionService>()),
      m_preferences(findService<PreferencesService>()), m_library(findService<LibraryService>()),
      m_vodCatalog(findService<VodCatalogService>())
{
}

SettingsController::~SettingsController() = default;

std::shared_ptr<FeedbackClient> SettingsController::feedbackClient()
{
    if (!m_feedbackClient) {
        // With no backend this throws and leaves m_feedbackClient empty, so a later call tries
        // again.
        BackendClient* backend = findService<BackendClient>();
        if (!backend)
            throw std::runtime_error("no backend client");
        m_feedbackClient = std::make_shared<FeedbackClient>(*backend);
    }
    return m_feedbackClient;
}

QVariantList SettingsController::tiles() const
{
    return SettingsTiles::viewList();
}

double SettingsController::tileWidth(double bodyWidth) const
{
    return SettingsTiles::tileWidth(bodyWidth);
}

void SettingsController::setUpdating(bool value)
{
    if (m_updating == value)
        return;
    m_updating = value;
    Q_EMIT updatingChanged();
}

void SettingsController::setSendingFeedback(bool value)
{
    if (m_sendingFeedback == value)
        return;
    m_sendingFeedback = value;
    Q_EMIT sendingFeedbackChanged();
}

void SettingsController::runAtBoundary(QCoro::Task<> task, QString tag)
{
    // The task is wrapped before it is detached, so its exception ends in the log under the
    // caller's tag.
    spawn(logFailures(std::move(task), std::move(tag)), QStringLiteral("settings"));
}

void SettingsController::activateTile(int index)
{
    const QList<SettingsTileEntry>& all = SettingsTiles::all();
    if (index < 0 || index >= all.size() || isClosed())
        return;
    const SettingsTileEntry& tile = all.at(index);
    const QString title = translate(tile.labelKey);
    using A = SettingsAction;
    using D = SettingsDialogs;
    // Work that waits goes to the boundary, while plain route pushes return directly. There is no
    // default: an action without a case does nothing.
    switch (tile.action) {
    case A::editPlaylist:
        return runAtBoundary(editActivePlaylist(), QStringLiteral("edit playlist"));
    case A::changePlaylist:
        return pushUnlessOnTop(RouteNames::kPlaylists);
    case A::parental:
        return runAtBoundary(openParental(), QStringLiteral("parental control"));
    case A::language:
        return runAtBoundary(D::showLanguageDialog(), QStringLiteral("language"));
    case A::theme:
        return runAtBoundary(D::showThemeDialog(), QStringLiteral("theme"));
    case A::timeFormat:
        return runAtBoundary(D::showTimeFormatDialog(*this), QStringLiteral("time format"));
    case A::updateNow:
        return runAtBoundary(updateNow(), QStringLiteral("update now"));
    case A::autoUpdate:
        return runAtBoundary(D::showAutoUpdateDialog(*this), QStringLiteral("automatic update"));
    case A::autoplayNext:
        return runAtBoundary(D::showAutoplayNextDialog(*this), QStringLiteral("autoplay next"));
    case A::hideLive:
        // The three hide tiles share one route and differ only in the argument.
        return pushUnlessOnTop(RouteNames::kHideCategories, QStringLiteral("live"));
    case A::hideMovies:
        return pushUnlessOnTop(RouteNames::kHideCategories, QStringLiteral("movie"));
    case A::hideSeries:
        return pushUnlessOnTop(RouteNames::kHideCategories, QStringLiteral("series"));
    case A::clearChannels:
        return runAtBoundary(D::confirmClearHistory(*this, MediaKind::live, title),
                             QStringLiteral("clear history"));
    case A::clearMovies:
        return runAtBoundary(D::confirmClearHistory(*this, MediaKind::movie, title),
                             QStringLiteral("clear history"));
    case A::clearSeries:
        return runAtBoundary(D::confirmClearHistory(*this, MediaKind::series, title),
                             QStringLiteral("clear history"));
    case A::videoDecoding:
        return runAtBoundary(D::showVideoDecodingDialog(*this), QStringLiteral("video decoding"));
    case A::resetPlayer:
        return runAtBoundary(D::confirmResetPlayer(*this), QStringLiteral("reset player"));
    case A::feedback:
        return pushUnlessOnTop(RouteNames::kFeedback);
    case A::diagnostics:
        return runAtBoundary(D::showDiagnosticsDialog(*this), QStringLiteral("diagnostics"));
    case A::privacyPolicy:
        return runAtBoundary(openBackendPage(QStringLiteral("/privacy")), QStringLiteral("page"));
    case A::termsOfService:
        return runAtBoundary(openBackendPage(QStringLiteral("/terms")), QStringLiteral("page"));
    case A::logout:
        return runAtBoundary(logout(), QStringLiteral("sign-out"));
    case A::deleteData:
        return runAtBoundary(D::confirmDeleteAllData(*this), QStringLiteral("delete all data"));
    }
}

QCoro::Task<> SettingsController::updateNow()
{
    if (m_updating)
        co_return;
    // The flag goes up before the first wait, so a second press returns above. It comes down when
    // this coroutine ends, after the notice on either outcome.
    const FlagHolder busy(this, &SettingsController::setUpdating);
    const QString title = translate(QStringLiteral("settings.update_now"));
    // Failures are caught here and not left to logFailures(), because the user gets a notice
    // besides the log entry. After the wait only locals and singletons are used.
    try {
        co_await runUpdate();
        OverlayHost::instance().showNotice(title, translate(QStringLiteral("settings.update_done")));
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("update now failed: ") +
                                AsyncErrors::describe(std::current_exception()),
                            QStringLiteral("settings"), DiagLevel::error);
        OverlayHost::instance().showNotice(title, translate(QStringLiteral("settings.update_failed")));
    }
}

QCoro::Task<> SettingsController::runUpdate()
{
    // The services are permanent: they outlive this controller, so the run may finish without it.
    std::vector<QCoro::Task<>> refreshes;
    // A QCoro task starts when it is called, so the refreshes overlap instead of running one after
    // the other.
    if (m_vodCatalog) {
        refreshes.push_back(m_vodCatalog->forceRefresh(CatalogKind::movies));
        refreshes.push_back(m_vodCatalog->forceRefresh(CatalogKind::series));
    }
    if (LiveCatalogService* live = findService<LiveCatalogService>())
        refreshes.push_back(live->forceReload());
    co_await awaitAll(std::move(refreshes));
    // An exception from awaitAll() leaves before this point, and the catalogue is then not marked
    // as updated.
    if (AnnouncementsService* announcements = findService<AnnouncementsService>())
        co_await announcements->load();
    // Looked up afresh instead of read from m_preferences, as this controller may be gone after
    // the waits above.
    if (PreferencesService* preferences = findService<PreferencesService>())
        co_await preferences->markCatalogUpdated();
}

QCoro::Task<> SettingsController::setAutoUpdateDays(int days)
{
    if (m_preferences)
        co_await m_preferences->setAutoUpdateDays(days);
}

QCoro::Task<std::optional<QString>> SettingsController::sendFeedback(QString message, QString name, QString phone,
                                                                     QString subject)
{
    // Fetched before the flag goes up: with no backend this throws to the caller and the flag is
    // never raised. The local shared pointer keeps the client alive through the send even if the
    // controller is destroyed.
    const std::shared_ptr<FeedbackClient> client = feedbackClient();
    const FlagHolder busy(this, &SettingsController::setSendingFeedback);
    co_return co_await client->send(message, name, phone, subject);
}

QCoro::Task<> SettingsController::editActivePlaylist()
{
    if (!m_sessions)
        co_return;
    // Tells after the wait whether the page is still there; without it the edit page could open
    // over whatever the user has moved on to.
    const LifeGuard alive = lifeGuard();
    const std::optional<Profile> active = co_await m_sessions->activeProfile();
    if (!alive)
        co_return;
    // Without an active playlist the page gets an empty QVariant.
    pushUnlessOnTop(RouteNames::kPlaylistEdit, active ? QVariant::fromValue(*active) : QVariant());
}

QCoro::Task<> SettingsController::openParental()
{
    ParentalService* parental = findService<ParentalService>();
    if (!parental)
        co_return;
    const LifeGuard alive = lifeGuard();
    // Without a PIN the page opens straight away; with one, the dialog must first end as verified.
    if (co_await parental->hasPin()) {
        if (!alive)
            co_return;
        // The lambda captures the service and not this, so an entry can be checked after the
        // controller has gone.
        const bool verified = co_await showParentalPinDialog(
            [parental](const QString& entered) { return parental->verifyPin(entered); });
        if (!verified)
            co_return;
    }
    if (alive)
        pushUnlessOnTop(RouteNames::kParental);
}

QCoro::Task<> SettingsController::logout()
{
    if (m_loggingOut || !m_sessions)
        co_return;
    // Stays true after success, so further presses do nothing once the session has moved on. The
    // catch clears it so that a failed sign-out can be tried again.
    m_loggingOut = true;
    const LifeGuard alive = lifeGuard();
    bool another = false;
    try {
        // The playlist's PIN and locks go with it, as when it is removed from the playlists page.
        ParentalService* parental = findService<ParentalService>();
        std::optional<QString> parentalKey;
        if (parental)
            parentalKey = co_await parental->profileKey();
        // The key is read before the removal and used after it: the locks are dropped once the
        // playlist itself is gone, so a removal that throws leaves them in place.
        another = co_await m_sessions->removeActiveProfile();
        if (parental && parentalKey)
            co_await parental->forgetProfile(*parentalKey);
    } catch (...) {
        if (alive)
            m_loggingOut = false;
        // Rethrown for the boundary to log; the route change below is skipped.
        throw;
    }
    // The playlist is gone whether or not the page still shows: the session must move on.
    replaceAllWith(another ? RouteNames::kHome : RouteNames::kLogin);
}

QCoro::Task<> SettingsController::openBackendPage(QString path)
{
    const std::optional<RemoteConfig> config = m_sessions ? m_sessions->remoteConfig() : std::nullopt;
    // The leading :: picks the free function, since a plain name would find this member. The
    // callback is static and needs no controller.
    co_await ::openBackendPage(path, config, &SettingsDialogs::notifyPageUnavailable);
}
