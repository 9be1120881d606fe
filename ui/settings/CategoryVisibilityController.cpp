/*
 * Runs the page where categories are marked as hidden. load() copies the stored keys into
 * m_hiddenKeys and then fetches the rows; toggle, selectAll and unselectAll edit that set in
 * memory, and LocalStore is written in save() alone. Edits pass through setHiddenKeys, which keeps
 * the set and the model's check marks equal. load, save and saveAndLeave take a life guard before
 * they wait and test it before they touch members again, because the page can be destroyed
 * meanwhile.
 */
#include "ui/settings/CategoryVisibilityController.h"

#include "data/provider/ProviderService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"

#include <stdexcept>

namespace {
const QString kHiddenCategoriesTag = QStringLiteral("hidden categories");

MediaKind routeKind()
{
    // Without a navigator the empty QVariant ends up as the live kind.
    const Navigator* navigator = Navigator::instance();
    return categoryKindFromArgument(navigator ? navigator->arguments() : QVariant());
}
} // namespace

CategoryVisibilityController::CategoryVisibilityController(QObject* parent)
    : Controller(parent), m_store(ServiceRegistry::instance().find<LocalStore>()),
      m_provider(ServiceRegistry::instance().find<ProviderService>()), m_kind(routeKind())
{
}

void CategoryVisibilityController::onInit()
{
    spawn(load(), kHiddenCategoriesTag);
}

QCoro::Task<QList<KeyedCategory>> CategoryVisibilityController::fetchCategories()
{
    // A playlist has groups of live channels only, and no provider API to list them.
    if (isPlaylistSession()) {
        if (m_kind != MediaKind::live)
            co_return QList<KeyedCategory>();
        co_return co_await playlistGroups();
    }
    if (!m_provider)
        throw std::logic_error("the provider service is not registered");
    // The shared pointer keeps the client alive across the await, even if the service lets go of
    // its own reference.
    const std::shared_ptr<const ProviderClient> client = m_provider->client();
    JsonArray records;
    switch (m_kind) {
    case MediaKind::movie:
        records = co_await client->getVodCategories();
        break;
    case MediaKind::series:
        records = co_await client->getSeriesCategories();
        break;
    default:
        records = co_await client->getLiveCategories();
        break;
    }
    co_return keyedCategories(m_kind, records);
}

QCoro::Task<> CategoryVisibilityController::load()
{
    const LifeGuard alive = lifeGuard();
    // Read before the fetch, because the set covers all kinds and save() writes it whole: saving
    // from an unfilled set would erase the keys of the other kinds.
    if (m_store)
        setHiddenKeys(m_store->getHiddenCategoryKeys());
    // The flag starts as true, so the first load emits no signal here; a repeated one does.
    setLoading(true);
    QList<KeyedCategory> listed;
    try {
        listed = co_await fetchCategories();
    } catch (...) {
        // Nothing listed: the page says there is nothing to show; the stored set stays as it is.
        DiagnosticsLog::log(QStringLiteral("categories not loaded: ") +
                                AsyncErrors::describe(std::current_exception()),
                            kHiddenCategoriesTag, DiagLevel::warn);
    }
    if (!alive)
        co_return;
    m_categories.setCategories(std::move(listed));
    m_categories.setCheckedKeys(m_hiddenKeys);
    setLoading(false);
}

void CategoryVisibilityController::toggle(const QString& key)
{
    QSet<QString> keys = m_hiddenKeys;
    // remove() tells whether the key was there: toggling live:1 in {live:1, live:2} leaves
    // {live:2}, and toggling it again puts it back.
    if (!keys.remove(key))
        keys.insert(key);
    setHiddenKeys(std::move(keys));
}

void CategoryVisibilityController::selectAll()
{
    // A union, so other kinds stay: {movie:3} with the rows live:1 and live:2 becomes {movie:3,
    // live:1, live:2}.
    setHiddenKeys(m_hiddenKeys | m_categories.keys());
}

void CategoryVisibilityController::unselectAll()
{
    // Takes away the listed rows only; keys of other kinds, or of categories the provider no
    // longer lists, stay hidden.
    setHiddenKeys(m_hiddenKeys - m_categories.keys());
}

QCoro::Task<bool> CategoryVisibilityController::save()
{
    // False stands for a save already running, a missing store or a failed write; saveAndLeave
    // rules out the first before it calls.
    if (m_saving || !m_store)
        co_return false;
    const LifeGuard alive = lifeGuard();
    setSaving(true);
    // A copy: edits made while the write runs belong to the next save.
    const QSet<QString> keys = m_hiddenKeys;
    bool written = false;
    try {
        co_await m_store->setHiddenCategoryKeys(keys);
        written = true;
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("hidden categories not stored: ") +
                                AsyncErrors::describe(std::current_exception()),
                            kHiddenCategoriesTag, DiagLevel::warn);
    }
    // The write can outlast the page; the result is still returned, but the flag is left alone.
    if (alive)
        setSaving(false);
    co_return written;
}

void CategoryVisibilityController::startSave()
{
    spawn(saveAndLeave(), kHiddenCategoriesTag);
}

QCoro::Task<> CategoryVisibilityController::saveAndLeave()
{
    // A second tap while the first write runs is not a failure.
    if (m_saving)
        co_return;
    const LifeGuard alive = lifeGuard();
    const bool written = co_await save();
    if (!alive)
        co_return;
    if (!written) {
        OverlayHost::instance().showNotice(translate(QStringLiteral("nav.settings")),
                                           translate(QStringLiteral("settings.save_failed")));
        co_return;
    }
    // The last step, since going back may destroy this controller.
    if (Navigator::instance())
        Navigator::instance()->back();
}

void CategoryVisibilityController::setHiddenKeys(QSet<QString> keys)
{
    m_hiddenKeys = std::move(keys);
    m_categories.setCheckedKeys(m_hiddenKeys);
}

void CategoryVisibilityController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void CategoryVisibilityController::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}
