/*
 * Keeps the announcement list in memory and in the local store, and decides what is unread and
 * which popup is due. onInit fills the list from the store; later load fetches a new one and
 * replaceItems stores it before swapping it in. Read state and popup counts are kept in the store
 * by announcement id rather than in the items, so replacing the list does not reset them.
 */
#include "data/backend/announcements/AnnouncementsService.h"

#include "data/backend/JsonVariant.h"
#include "data/backend/announcements/AnnouncementsClient.h"

#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/diagnostics/DiagnosticsLog.h"

namespace {
struct PopupRecord {
    qint64 count = 0;
    qint64 day = 0;
};

PopupRecord popupRecord(const QVariantMap& shown, qint64 id)
{
    // Ids are text keys in the stored map. A missing entry, or one that is not a map, gives count
    // 0 and day 0, the record of a popup not yet shown.
    const QVariant entry = shown.value(QString::number(id));
    if (entry.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = entry.toMap();
    return {map.value(QStringLiteral("count")).toLongLong(), map.value(QStringLiteral("day")).toLongLong()};
}
} // namespace

AnnouncementsService::AnnouncementsService(AnnouncementsClient& client, LocalStore& store, QObject* parent)
    : LifecycleObject(parent), m_client(client), m_store(store)
{
}

// Fills the list without setting m_loaded, so loadOnce still asks the backend after a start with
// stored items.
void AnnouncementsService::onInit()
{
    // Elements of another form are skipped; the start never stops on the stored copy.
    for (const QVariant& stored : m_store.getAnnouncements()) {
        if (stored.typeId() == QMetaType::QVariantMap)
            m_items.append(Announcement::fromJson(jsonFromVariant(stored).object()));
    }
}

int AnnouncementsService::unreadCount() const
{
    // Counts by id, not by date: with last-seen id 7, items 6, 7 and 9 give 1.
    const qint64 lastSeen = m_store.getLastSeenAnnouncement();
    return int(
        std::count_if(m_items.begin(), m_items.end(), [&](const Announcement& a) { return a.id > lastSeen; }));
}

QCoro::Task<> AnnouncementsService::load()
{
    setLoading(true);
    setError(std::nullopt);
    // The service may be closed, even deleted, at the end of the program while a load waits.
    const LifeGuard alive = lifeGuard();
    try {
        QList<Announcement> items = co_await m_client.fetch();
        if (!alive)
            co_return;
        co_await replaceItems(std::move(items));
        if (!alive)
            co_return;
    } catch (const std::exception& error) {
        if (!alive)
            co_return;
        setError(QString::fromLatin1(kLoadError));
        DiagnosticsLog::log(QStringLiteral("announcements load failed: ") + QString::fromUtf8(error.what()),
                            QStringLiteral("backend"), DiagLevel::warn);
    }
    setLoading(false);
}

QCoro::Task<> AnnouncementsService::replaceItems(QList<Announcement> items)
{
    QVariantList stored;
    for (const Announcement& item : items)
        stored.append(JsonValue(item.toJson()).toVariant());
    const LifeGuard alive = lifeGuard();
    // The write comes before the members change: if it throws, m_items and m_loaded stay as they
    // were and load reports the error.
    co_await m_store.setAnnouncements(stored);
    if (!alive)
        co_return;
    m_items = std::move(items);
    m_loaded = true;
    Q_EMIT itemsChanged();
    bumpRevision();
}

QCoro::Task<> AnnouncementsService::loadOnce()
{
    if (m_loaded)
        co_return;
    auto loading = load();
    co_await loading;
}

QCoro::Task<> AnnouncementsService::markAllRead()
{
    if (m_items.isEmpty())
        co_return;
    const qint64 stored = m_store.getLastSeenAnnouncement();
    // Starting from the stored id keeps the mark from moving back when the list holds only lower
    // ids: with 9 stored and items 4 and 6, nothing is written.
    qint64 highest = stored;
    for (const Announcement& item : m_items)
        highest = std::max(highest, item.id);
    if (highest <= stored)
        co_return;
    auto storing = m_store.setLastSeenAnnouncement(highest);
    co_await storing;
    bumpRevision();
}

std::optional<Announcement> AnnouncementsService::nextPopup() const
{
    const qint64 day = today();
    const QVariantMap shown = m_store.getPopupAdShown();
    for (const Announcement& item : m_items) {
        if (!item.popupEnabled)
            continue;
        const PopupRecord record = popupRecord(shown, item.id);
        // Once and twice count showings over all time, while every compares days: after one
        // showing today, twice still allows another, every waits for a different day. The first
        // allowed item in list order wins.
        const bool allowed = item.popupFrequency == PopupFrequency::once    ? record.count < 1
                             : item.popupFrequency == PopupFrequency::twice ? record.count < 2
                                                                            : record.day != day;
        if (allowed)
            return item;
    }
    return std::nullopt;
}

QCoro::Task<> AnnouncementsService::markPopupShown(Announcement announcement)
{
    // Starts from the whole stored map, so the records of other announcements are kept. Count and
    // day are both written whatever the frequency, so the record still serves if the frequency
    // changes later.
    QVariantMap shown = m_store.getPopupAdShown();
    const PopupRecord record = popupRecord(shown, announcement.id);
    shown.insert(QString::number(announcement.id),
                 QVariantMap{{QStringLiteral("count"), record.count + 1}, {QStringLiteral("day"), today()}});
    co_await m_store.setPopupAdShown(shown);
}

void AnnouncementsService::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void AnnouncementsService::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

void AnnouncementsService::bumpRevision()
{
    ++m_revision;
    Q_EMIT revisionChanged();
}

qint64 AnnouncementsService::today() const
{
    // Whole UTC days: the popup day turns at midnight UTC, not local midnight.
    const qint64 now = Clock::current().nowMs();
    // Integer division cuts toward zero, so negative times are shifted to round down: -1 ms gives
    // (-1 - 86400000 + 1) / 86400000 = -1, not 0.
    return now >= 0 ? now / kDayMs : (now - kDayMs + 1) / kDayMs;
}
