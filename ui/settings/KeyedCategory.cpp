#include "ui/settings/KeyedCategory.h"

#include "data/models/CategoryKey.h"
#include "data/models/LenientReaders.h"

#include <QVariant>

KeyedCategory KeyedCategory::fromProviderJson(MediaKind kind, const JsonValue& record)
{
    return KeyedCategory{categoryKey(kind, toStrLenient(record["category_id"])),
                         toStrLenient(record["category_name"])};
}

QList<KeyedCategory> keyedCategories(MediaKind kind, const JsonArray& records)
{
    QList<KeyedCategory> result;
    result.reserve(records.size());
    for (const JsonValue& record : records) {
        if (!record.isObject())
            continue;
        KeyedCategory category = KeyedCategory::fromProviderJson(kind, record);
        if (!category.name.isEmpty())
            result.append(std::move(category));
    }
    return result;
}

MediaKind categoryKindFromArgument(const QVariant& argument)
{
    const QString text = argument.typeId() == QMetaType::QString ? argument.toString() : QString();
    if (text == QLatin1String("movie"))
        return MediaKind::movie;
    if (text == QLatin1String("series"))
        return MediaKind::series;
    return MediaKind::live;
}
