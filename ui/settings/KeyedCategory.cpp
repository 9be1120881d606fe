/*
 * Turns provider JSON records and live catalogue categories into the same key and name rows, so
 * the settings pages can treat both alike. Both paths build the key with categoryKey, so an equal
 * kind and id give an equal key whichever source the row came from. The helpers at the end tell
 * those pages which source to use and which kind a route argument names.
 */
#include "ui/settings/KeyedCategory.h"

#include "data/CurrentCredentialsService.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/models/CategoryKey.h"
#include "data/models/LenientReaders.h"

#include "platform/registry/ServiceRegistry.h"

#include <QVariant>

#include <stdexcept>

KeyedCategory KeyedCategory::fromProviderJson(MediaKind kind, const JsonValue& record)
{
    // For the live kind, a "category_id" of 12 or "12" gives the key "live:12".
    return KeyedCategory{categoryKey(kind, toStrLenient(record["category_id"])),
                         toStrLenient(record["category_name"])};
}

QList<KeyedCategory> keyedCategories(MediaKind kind, const JsonArray& records)
{
    QList<KeyedCategory> result;
    result.reserve(records.size());
    for (const JsonValue& record : records) {
        // One stray string or null is skipped without losing the records around it.
        if (!record.isObject())
            continue;
        KeyedCategory category = KeyedCategory::fromProviderJson(kind, record);
        if (!category.name.isEmpty())
            result.append(std::move(category));
    }
    return result;
}

QList<KeyedCategory> keyedCategories(const QList<LiveCategory>& categories)
{
    QList<KeyedCategory> result;
    result.reserve(categories.size());
    for (const LiveCategory& category : categories) {
        if (!category.name.isEmpty())
            result.append(KeyedCategory{categoryKey(MediaKind::live, category.id), category.name});
    }
    return result;
}

QCoro::Task<QList<KeyedCategory>> playlistGroups()
{
    LiveCatalogService* live = ServiceRegistry::instance().find<LiveCatalogService>();
    if (!live)
        throw std::logic_error("the live catalogue service is not registered");
    // A failed load is not caught here; it reaches the awaiting page, which logs it.
    const QList<LiveCategory> groups = co_await live->categories();
    co_return keyedCategories(groups);
}

bool isPlaylistSession()
{
    const CurrentCredentialsService* credentials = ServiceRegistry::instance().find<CurrentCredentialsService>();
    // Without the credentials service the answer is false, which sends callers to the provider.
    return credentials && credentials->isPlaylist();
}

MediaKind categoryKindFromArgument(const QVariant& argument)
{
    // An argument of another type becomes an empty text, which matches neither name and so gives
    // live.
    const QString text = argument.typeId() == QMetaType::QString ? argument.toString() : QString();
    if (text == QLatin1String("movie"))
        return MediaKind::movie;
    if (text == QLatin1String("series"))
        return MediaKind::series;
    return MediaKind::live;
}
