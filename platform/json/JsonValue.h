#pragma once

#include "platform/json/JsonScalar.h"
#include "platform/json/JsonType.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <string_view>

class JsonObject;
class JsonValue;
using JsonArray = QList<JsonValue>;

// An owned JSON value that keeps the document's member order (Qt's QJsonObject sorts its keys) and
// tells integers from floating-point numbers. Lists and objects are shared and never changed after
// construction, so a copy is cheap. Texts are kept as UTF-8.
class JsonValue {
public:
    JsonValue() = default; // absent
    JsonValue(bool value);
    JsonValue(int value) : JsonValue(qint64(value)) {}
    JsonValue(qint64 value);
    JsonValue(double value);
    JsonValue(const QString& text);
    JsonValue(const char* text) : JsonValue(QByteArray(text), true) {}
    JsonValue(JsonArray array);
    JsonValue(JsonObject object);
    static JsonValue null();
    static JsonValue fromUtf8(QByteArray text) { return JsonValue(std::move(text), true); }
    static JsonValue fromUnsigned(quint64 value);

    // Parses a whole JSON text. Malformed UTF-8 is replaced as a decoder would before parsing.
    // Throws JsonParseError.
    static JsonValue parse(QByteArrayView utf8);

    JsonType type() const { return m_type; }
    bool isAbsent() const { return m_type == JsonType::absent; }
    bool isNull() const { return m_type == JsonType::null; }
    bool isAbsentOrNull() const { return m_type == JsonType::absent || m_type == JsonType::null; }
    bool isBool() const { return m_type == JsonType::boolean; }
    bool isInteger() const { return m_type == JsonType::integer; }
    bool isNumber() const;
    bool isString() const { return m_type == JsonType::string; }
    bool isArray() const { return m_type == JsonType::array; }
    bool isObject() const { return m_type == JsonType::object; }

    bool toBool() const { return m_type == JsonType::boolean && m_bool; }
    qint64 toInteger() const { return m_type == JsonType::integer ? m_integer : 0; }
    quint64 toUnsigned() const { return m_type == JsonType::unsignedInteger ? m_unsigned : quint64(toInteger()); }
    double toDouble() const;
    QString toString() const; // a string's text, else empty
    const QByteArray& utf8() const { return m_text; }
    const JsonArray& array() const;   // empty unless a list
    const JsonObject& object() const; // empty unless an object

    // Member of an object, element of a list; absent when there is none.
    const JsonValue& operator[](std::string_view key) const;
    const JsonValue& operator[](qsizetype index) const;

    // The view the lenient readers take; it borrows from this value.
    JsonScalar scalar() const;
    // Compact JSON text; absent writes as null.
    QByteArray toJson() const;
    // Objects become QVariantMap (sorted: only for callers that do not care about order).
    QVariant toVariant() const;

    bool operator==(const JsonValue& other) const;

    static const JsonValue& absent();

private:
    JsonValue(QByteArray text, bool) : m_type(JsonType::string), m_text(std::move(text)) {}

    JsonType m_type = JsonType::absent;
    bool m_bool = false;
    qint64 m_integer = 0;
    quint64 m_unsigned = 0;
    double m_number = 0;
    QByteArray m_text;
    std::shared_ptr<const JsonArray> m_array;
    std::shared_ptr<const JsonObject> m_object;
};
