/*
 * Loads and edits the PIN state and the locked categories of the parental pages. load() reads both
 * from ParentalService, then fills three checklists from the provider, or the live one alone from
 * a playlist's groups. Toggles change m_lockedKeys, one set shared by the three models, and
 * saveLocks() writes it out. runThenLeave() wraps that write, or the PIN removal, in the busy
 * flag, a failure notice and the step back. After an await, the coroutines test a life guard
 * before they use members.
 */
#include "ui/settings/ParentalControlsController.h"

#include "data/parental/ParentalService.h"
#include "data/provider/ProviderService.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"

#include <array>
#include <optional>
#include <stdexcept>

namespace {
const QString kParentalTag = QStringLiteral("parental");

// Call this from inside a catch block, as std::current_exception() is null elsewhere.
void logFailure(const QString& what)
{
    DiagnosticsLog::log(what + QStringLiteral(": ") + AsyncErrors::describe(std::current_exception()), kParentalTag,
                        DiagLevel::warn);
}
} // namespace

// The session kind is read once, here, in line with the CONSTANT property; another session needs a
// new controller.
ParentalControlsController::ParentalControlsController(QObject* parent)
    : Controller(parent), m_parental(ServiceRegistry::instance().find<ParentalService>()),
      m_provider(ServiceRegistry::instance().find<ProviderService>()), m_playlistSession(isPlaylistSession())
{
}

void ParentalControlsController::onInit()
{
    spawn(load(), kParentalTag);
}

ParentalService& ParentalControlsController::parentalOrThrow() const
{
    if (!m_parental)
        throw std::logic_error("the parental service is not registered");
    return *m_parental;
}

CategoryChecklistModel* ParentalControlsController::section(MediaKind kind)
{
    switch (kind) {
    case MediaKind::movie:
        return &m_movies;
    case MediaKind::series:
    // An episode has no list of its own and uses the series one.
    case MediaKind::episode:
        return &m_series;
    default:
        return &m_live;
    }
}

QCoro::Task<> ParentalControlsController::load()
{
    const LifeGuard alive = lifeGuard();
    try {
        ParentalService& parental = parentalOrThrow();
        const bool stored = co_await parental.hasPin();
        if (!alive)
            co_return;
        setHasPin(stored);
        QSet<QString> locked = co_await parental.lockedKeys();
        if (!alive)
            co_return;
        setLockedKeys(std::move(locked));
    } catch (...) {
        // What was read before the failure stays: hasPin may be new while the locked keys are
        // still the earlier ones. The category lists are loaded all the same.
        logFailure(QStringLiteral("parental settings not read"));
    }
    if (alive)
        co_await loadCategories();
}

QCoro::Task<> ParentalControlsController::loadPlaylistGroups()
{
    const LifeGuard alive = lifeGuard();
    setLoading(true);
    QList<KeyedCategory> groups;
    try {
        groups = co_await playlistGroups();
    } catch (...) {
        logFailure(QStringLiteral("playlist groups not loaded"));
    }
    if (!alive)
        co_return;
    // After a failure the list is empty, so old rows are cleared rather than kept.
    m_live.setCategories(std::move(groups));
    m_movies.setCategories({});
    m_series.setCategories({});
    setLockedKeys(m_lockedKeys);
    setLoading(false);
}

QCoro::Task<> ParentalControlsController::loadCategories()
{
    if (m_playlistSession) {
        co_await loadPlaylistGroups();
        co_return;
    }
    const LifeGuard alive = lifeGuard();
    setLoading(true);
    // All three or none: a list that failed empties every section.
    std::optional<std::array<JsonArray, 3>> lists;
    try {
        if (!m_provider)
            throw std::logic_error("the provider service is not registered");
        const std::shared_ptr<const ProviderClient> client = m_provider->client();
        // The three requests run at the same time; each is awaited before anything is filled.
        auto live = client->getLiveCategories();
        // A QCoro task starts running when it is created, not when it is awaited, so creating all
        // three before the first co_await is what makes them overlap.
        auto movies = client->getVodCategories();
        auto series = client->getSeriesCategories();
        std::array<JsonArray, 3> answers;
        // Each await has its own catch, so one failed request does not end the wait for the
        // others. A later failure replaces an earlier one: if live and series both fail, the
        // series error is logged.
        std::exception_ptr failure;
        try {
            answers[0] = co_await live;
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            answers[1] = co_await movies;
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            answers[2] = co_await series;
        } catch (...) {
            failure = std::current_exception();
        }
        // Passes the failure to the outer catch before lists is filled, so the optional stays
        // empty.
        if (failure)
            std::rethrow_exception(failure);
        lists = std::move(answers);
    } catch (...) {
        logFailure(QStringLiteral("categories not loaded"));
    }
    if (!alive)
        co_return;
    // The indexes follow the order in which the answers were stored: 0 live, 1 movies, 2 series.
    m_live.setCategories(lists ? keyedCategories(MediaKind::live, (*lists)[0]) : QList<KeyedCategory>());
    m_movies.setCategories(lists ? keyedCategories(MediaKind::movie, (*lists)[1]) : QList<KeyedCategory>());
    m_series.setCategories(lists ? keyedCategories(MediaKind::series, (*lists)[2]) : QList<KeyedCategory>());
    setLockedKeys(m_lockedKeys);
    setLoading(false);
}

QCoro::Task<> ParentalControlsController::savePin(QString pin)
{
    const LifeGuard alive = lifeGuard();
    // A missing service or a failed write throws to the caller, so the flags below change only
    // once the PIN is stored.
    co_await parentalOrThrow().setPin(pin);
    if (!alive)
        co_return;
    setHasPin(true);
    setChangingPin(false);
}

QCoro::Task<> ParentalControlsController::removePin()
{
    const LifeGuard alive = lifeGuard();
    // The page's own state is cleared after the service has finished; a removal that throws leaves
    // the PIN flag and the check marks as they were.
    co_await parentalOrThrow().clearPinAndLocks();
    if (!alive)
        co_return;
    setHasPin(false);
    setChangingPin(false);
    setLockedKeys({});
}

QCoro::Task<> ParentalControlsController::saveLocks()
{
    // The keys are copied before the write, so a toggle made meanwhile does not alter it. A QSet
    // has no fixed order; sorting makes equal sets give equal lists, with {movie:3, live:1}
    // written as live:1, movie:3.
    QStringList keys(m_lockedKeys.cbegin(), m_lockedKeys.cend());
    keys.sort();
    co_await parentalOrThrow().setLockedKeys(keys);
}

void ParentalControlsController::toggleLock(const QString& key)
{
    QSet<QString> keys = m_lockedKeys;
    // remove() returns false for a key that was not locked, and then it is added.
    if (!keys.remove(key))
        keys.insert(key);
    setLockedKeys(std::move(keys));
}

void ParentalControlsController::selectAll(const QString& kind)
{
    // With series:7 locked and the live rows live:1 and live:2, selecting all of "live" gives all
    // three keys. A kind name that is not known acts on the live section.
    setLockedKeys(m_lockedKeys | section(categoryKindFromArgument(kind))->keys());
}

void ParentalControlsController::unselectAll(const QString& kind)
{
    // A locked key without a row in this section stays locked, such as one whose category the
    // provider no longer lists.
    setLockedKeys(m_lockedKeys - section(categoryKindFromArgument(kind))->keys());
}

void ParentalControlsController::startRemovePin()
{
    spawn(runThenLeave(true), kParentalTag);
}

void ParentalControlsController::startSaveLocks()
{
    spawn(runThenLeave(false), kParentalTag);
}

QCoro::Task<> ParentalControlsController::runThenLeave(bool removing)
{
    // One flag covers both actions, so a save cannot start during a removal or the other way
    // round; the second press is dropped without a notice.
    if (m_busy)
        co_return;
    const LifeGuard alive = lifeGuard();
    setBusy(true);
    bool done = false;
    try {
        if (removing)
            co_await removePin();
        else
            co_await saveLocks();
        done = true;
    } catch (...) {
        logFailure(removing ? QStringLiteral("PIN not removed") : QStringLiteral("locks not stored"));
    }
    // The stored change stands even when the page is gone; only the flag, the notice and the step
    // back are skipped.
    if (!alive)
        co_return;
    setBusy(false);
    if (!done) {
        OverlayHost::instance().showNotice(translate(QStringLiteral("settings.parental_title")),
                                           translate(QStringLiteral("settings.save_failed")));
        co_return;
    }
    // Kept last, after the busy flag is cleared, because going back may destroy this controller.
    if (Navigator::instance())
        Navigator::instance()->back();
}

void ParentalControlsController::setChangingPin(bool changing)
{
    if (m_changingPin == changing)
        return;
    m_changingPin = changing;
    Q_EMIT changingPinChanged();
}

void ParentalControlsController::setLockedKeys(QSet<QString> keys)
{
    // The one place that assigns the set, so the models cannot drift from it. Each model gets all
    // the keys and looks up only those of its own rows; a model that already holds an equal set
    // emits nothing.
    m_lockedKeys = std::move(keys);
    for (CategoryChecklistModel* model : {&m_live, &m_movies, &m_series})
        model->setCheckedKeys(m_lockedKeys);
}

void ParentalControlsController::setHasPin(bool hasPin)
{
    if (m_hasPin == hasPin)
        return;
    m_hasPin = hasPin;
    Q_EMIT hasPinChanged();
}

void ParentalControlsController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void ParentalControlsController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
