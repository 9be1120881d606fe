/*
 * Converts QVariant trees to JSON and gives JSON values a text form. jsonFromVariant picks its
 * branch by the variant's exact type and calls itself for the members of maps and lists. Types
 * without a branch of their own go through their text instead of failing.
 */
#include "data/backend/JsonVariant.h"

#include "platform/json/JsonObject.h"

JsonValue jsonFromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return JsonValue::null();
    case QMetaType::Bool:
        return JsonValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return JsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return JsonValue(value.toDouble());
    case QMetaType::QVariantMap: {
        JsonObject object;
        const QVariantMap map = value.toMap();
        // QVariantMap iterates in key order, so members added as "b", "a" come out as "a", "b".
        for (auto it = map.begin(); it != map.end(); ++it)
            object.append(it.key().toUtf8(), jsonFromVariant(it.value()));
        return JsonValue(std::move(object));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        JsonArray array;
        for (const QVariant& item : value.toList())
            array.append(jsonFromVariant(item));
        return JsonValue(std::move(array));
    }
    default:
        // Plain texts take this branch as well. A type that has no text conversion ends as an
        // empty text.
        return value.isNull() ? JsonValue::null() : JsonValue(value.toString());
    }
}

QString jsonTextForm(const JsonValue& value)
{
    if (value.isAbsentOrNull())
        return QString();
    // Returned before toJson, which would put the text in quotes and escape it.
    if (value.isString())
        return value.toString();
    return QString::fromUtf8(value.toJson());
}
