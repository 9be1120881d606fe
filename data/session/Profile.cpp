/*
 * Converts a profile between its stored JSON object and its in-memory form, and derives edited
 * copies and stream credentials from it. Reading sends the text fields through one lenient
 * conversion, so a value of an unexpected JSON type becomes text instead of failing the load.
 * Writing uses the same keys that reading looks up, so the two must be changed together.
 */
#include "data/session/Profile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <cmath>

namespace {
QString textForm(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // A double holds whole numbers of this size exactly, so they print without fraction or
        // exponent: a password stored as the number 12345678 reads as "12345678".
        if (number == std::floor(number) && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        // 17 significant digits are enough to restore the same double; 0.1 prints as
        // 0.10000000000000001.
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}
} // namespace

QString Profile::newId()
{
    // Qt makes random (version 4) UUIDs; the canonical form is lower case without braces.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Profile Profile::fromJson(const QJsonObject& object)
{
    Profile profile;
    profile.id = textForm(object.value(QLatin1String("id")));
    profile.name = textForm(object.value(QLatin1String("name")));
    profile.baseUrl = textForm(object.value(QLatin1String("baseUrl")));
    profile.user = textForm(object.value(QLatin1String("user")));
    profile.pass = textForm(object.value(QLatin1String("pass")));
    profile.sourceType = parseSourceType(object.value(QLatin1String("sourceType")).toString());
    // Only a JSON true counts; the text "true" or the number 1 reads as false.
    profile.fromMagicCode = object.value(QLatin1String("fromMagicCode")).toBool(false) &&
                            object.value(QLatin1String("fromMagicCode")).isBool();
    return profile;
}

QJsonObject Profile::toJson() const
{
    return QJsonObject{
        {QLatin1String("id"), id},
        {QLatin1String("name"), name},
        {QLatin1String("baseUrl"), baseUrl},
        {QLatin1String("user"), user},
        {QLatin1String("pass"), pass},
        {QLatin1String("sourceType"), sourceTypeName(sourceType)},
        {QLatin1String("fromMagicCode"), fromMagicCode},
    };
}

// The id is not among the changes, so the copy still matches its stored original when it is
// written back.
Profile Profile::copyWith(const Changes& changes) const
{
    Profile copy = *this;
    copy.name = changes.name.value_or(name);
    copy.baseUrl = changes.baseUrl.value_or(baseUrl);
    copy.user = changes.user.value_or(user);
    copy.pass = changes.pass.value_or(pass);
    copy.sourceType = changes.sourceType.value_or(sourceType);
    copy.fromMagicCode = changes.fromMagicCode.value_or(fromMagicCode);
    return copy;
}

StreamCredentialsPtr Profile::toCredentials() const
{
    // A new object on each call, so code that compares credentials by pointer sees a change even
    // when the fields are equal.
    return std::make_shared<const StreamCredentials>(StreamCredentials{baseUrl, user, pass, sourceType});
}
