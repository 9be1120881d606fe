/*
 * Builds the owned JSON tree from text and gives typed, lenient access to it. parse runs simdjson
 * over the text, and fromElement and objectFrom then call each other down the nesting, copying
 * strings and numbers out so that the tree does not depend on the parser. Accessors answer a wrong
 * type, a missing key or an index out of range with an empty or absent value instead of failing.
 * Conversions to JSON text, QVariant and JsonScalar start from the same stored type tag, which
 * also decides equality.
 */
#include "platform/json/JsonValue.h"

#include "platform/json/JsonError.h"
#include "platform/json/JsonObject.h"
#include "platform/json/JsonWriter.h"

#include <QHash>
#include <QVariantList>
#include <QVariantMap>

#include <simdjson.h>

#include <cmath>

namespace {
// A shared instance that lives until the program ends, so array() can return a reference even when
// the value holds no list.
const JsonArray& emptyArray()
{
    static const JsonArray array;
    return array;
}

const JsonObject& emptyObject()
{
    static const JsonObject object;
    return object;
}

JsonValue fromElement(simdjson::dom::element element);

// Repeated keys keep the last value in the first place; large objects look keys up in a hash so
// that a huge object does not take quadratic time.
JsonObject objectFrom(simdjson::dom::object source)
{
    constexpr size_t kLinearLimit = 32;
    JsonObject object;
    // The count includes repeated keys, so the finished object may hold fewer members.
    object.reserve(qsizetype(source.size()));
    if (source.size() <= kLinearLimit) {
        for (simdjson::dom::key_value_pair member : source)
            object.insert(QByteArray(member.key.data(), qsizetype(member.key.size())), fromElement(member.value));
        return object;
    }
    // Members gather in a plain list first because the hash stores positions, which let a repeated
    // key overwrite its earlier value in place.
    QList<JsonMember> members;
    members.reserve(qsizetype(source.size()));
    QHash<QByteArray, qsizetype> index;
    for (simdjson::dom::key_value_pair member : source) {
        QByteArray key(member.key.data(), qsizetype(member.key.size()));
        auto found = index.constFind(key);
        if (found != index.constEnd()) {
            members[*found].value = fromElement(member.value);
            continue;
        }
        // The size before the append is the new member's position, and the key must be put into
        // the hash before the next line moves it away.
        index.insert(key, members.size());
        members.append({std::move(key), fromElement(member.value)});
    }
    // The hash has already made the keys unique, so append can skip the search that insert would
    // do for each member.
    for (JsonMember& member : members)
        object.append(std::move(member.key), std::move(member.value));
    return object;
}

JsonValue fromElement(simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::ARRAY: {
        // The unchecked access is sound because the switch has just established the type; the
        // other cases rely on the same.
        simdjson::dom::array source = element.get_array().value_unsafe();
        JsonArray array;
        array.reserve(qsizetype(source.size()));
        for (simdjson::dom::element child : source)
            array.append(fromElement(child));
        return JsonValue(std::move(array));
    }
    case element_type::OBJECT: {
        simdjson::dom::object source = element.get_object().value_unsafe();
        return JsonValue(objectFrom(source));
    }
    case element_type::INT64:
        return JsonValue(qint64(element.get_int64().value_unsafe()));
    case element_type::UINT64:
        return JsonValue::fromUnsigned(quint64(element.get_uint64().value_unsafe()));
    case element_type::DOUBLE:
        return JsonValue(element.get_double().value_unsafe());
    case element_type::STRING: {
        std::string_view text = element.get_string().value_unsafe();
        return JsonValue::fromUtf8(QByteArray(text.data(), qsizetype(text.size())));
    }
    case element_type::BOOL:
        return JsonValue(element.get_bool().value_unsafe());
    case element_type::NULL_VALUE:
        break;
    }
    return JsonValue::null();
}

// Parses with simdjson's default of copying the input into a padded buffer, so the view needs no
// spare room after its end. On failure root is not set.
simdjson::error_code parseInto(simdjson::dom::parser& parser, QByteArrayView utf8, simdjson::dom::element& root)
{
    return parser.parse(utf8.data(), size_t(utf8.size())).get(root);
}
} // namespace

JsonValue::JsonValue(bool value) : m_type(JsonType::boolean), m_bool(value) {}
JsonValue::JsonValue(qint64 value) : m_type(JsonType::integer), m_integer(value) {}
JsonValue::JsonValue(double value) : m_type(JsonType::number), m_number(value) {}
JsonValue::JsonValue(const QString& text) : m_type(JsonType::string), m_text(text.toUtf8()) {}
// The list is moved into a shared, constant holder, so values that share it cannot change it under
// one another.
JsonValue::JsonValue(JsonArray array)
    : m_type(JsonType::array), m_array(std::make_shared<const JsonArray>(std::move(array)))
{
}
JsonValue::JsonValue(JsonObject object)
    : m_type(JsonType::object), m_object(std::make_shared<const JsonObject>(std::move(object)))
{
}

JsonValue JsonValue::null()
{
    JsonValue value;
    value.m_type = JsonType::null;
    return value;
}

// Keeps one representation per number: 9223372036854775807 becomes a plain integer, and only
// 9223372036854775808 and above stay unsigned. Equality compares types first, so without this the
// same number could compare unequal to itself.
JsonValue JsonValue::fromUnsigned(quint64 value)
{
    if (value <= quint64(std::numeric_limits<qint64>::max()))
        return JsonValue(qint64(value));
    JsonValue json;
    json.m_type = JsonType::unsignedInteger;
    json.m_unsigned = value;
    return json;
}

const JsonValue& JsonValue::absent()
{
    static const JsonValue value;
    return value;
}

JsonValue JsonValue::parse(QByteArrayView utf8)
{
    // root refers to memory owned by the parser, so the parser must live until fromElement has
    // copied the tree.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    simdjson::error_code error = parseInto(parser, utf8, root);
    QByteArray repaired;
    // Only an encoding error earns a second try, so valid text never pays for the conversion. A
    // stray FF byte, for example, becomes U+FFFD; other syntax errors go straight to the throw.
    if (error == simdjson::UTF8_ERROR) {
        // Bytes that are not UTF-8 read as replacement characters, as a lenient text decoder gives them.
        repaired = QString::fromUtf8(utf8).toUtf8();
        error = parseInto(parser, repaired, root);
    }
    if (error)
        throw JsonParseError(std::string("invalid JSON: ") + simdjson::error_message(error));
    return fromElement(root);
}

bool JsonValue::isNumber() const
{
    return m_type == JsonType::integer || m_type == JsonType::unsignedInteger || m_type == JsonType::number;
}

// Integers beyond 2^53 may be rounded: 9007199254740993 comes back as 9007199254740992. A value
// that is not a number gives 0, so callers that must tell the two apart check isNumber first.
double JsonValue::toDouble() const
{
    switch (m_type) {
    case JsonType::integer:
        return double(m_integer);
    case JsonType::unsignedInteger:
        return double(m_unsigned);
    case JsonType::number:
        return m_number;
    default:
        return 0;
    }
}

QString JsonValue::toString() const
{
    // A value of another type gives a null QString and is not converted to text.
    return m_type == JsonType::string ? QString::fromUtf8(m_text) : QString();
}

const JsonArray& JsonValue::array() const
{
    return m_array ? *m_array : emptyArray();
}

const JsonObject& JsonValue::object() const
{
    return m_object ? *m_object : emptyObject();
}

// Missing keys and values that are not objects both give absent, so lookups can be chained through
// several levels without checks between them.
const JsonValue& JsonValue::operator[](std::string_view key) const
{
    return m_object ? m_object->value(key) : absent();
}

const JsonValue& JsonValue::operator[](qsizetype index) const
{
    if (!m_array || index < 0 || index >= m_array->size())
        return absent();
    return m_array->at(index);
}

// The result borrows from this value: text points into m_text and value at this object itself, so
// it must not outlive either.
JsonScalar JsonValue::scalar() const
{
    JsonScalar scalar;
    scalar.type = m_type;
    scalar.boolean = m_bool;
    scalar.integer = m_integer;
    scalar.unsignedInteger = m_unsigned;
    scalar.number = m_number;
    if (m_type == JsonType::string) {
        // m_text is stored with its escapes already resolved, so the scalar's escaped flag keeps
        // its default of false.
        scalar.text = std::string_view(m_text.constData(), size_t(m_text.size()));
    } else if (m_type == JsonType::array || m_type == JsonType::object) {
        scalar.value = this;
    }
    return scalar;
}

QByteArray JsonValue::toJson() const
{
    return JsonWriter::write(*this);
}

QVariant JsonValue::toVariant() const
{
    switch (m_type) {
    case JsonType::absent:
        return {};
    case JsonType::null:
        // A QVariant holding nullptr keeps JSON null distinct from absent, which becomes an
        // invalid QVariant.
        return QVariant::fromValue(nullptr);
    case JsonType::boolean:
        return m_bool;
    case JsonType::integer:
        return m_integer;
    case JsonType::unsignedInteger:
        return m_unsigned;
    case JsonType::number:
        return m_number;
    case JsonType::string:
        return toString();
    case JsonType::array: {
        QVariantList list;
        list.reserve(array().size());
        for (const JsonValue& element : array())
            list.append(element.toVariant());
        return list;
    }
    case JsonType::object: {
        // QVariantMap sorts by key, so the document order of the members is lost here.
        QVariantMap map;
        for (const JsonMember& member : object())
            map.insert(QString::fromUtf8(member.key), member.value.toVariant());
        return map;
    }
    }
    return {};
}

bool JsonValue::operator==(const JsonValue& other) const
{
    // Types must match exactly, so integer 1 and number 1.0 are unequal.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case JsonType::absent:
    case JsonType::null:
        return true;
    case JsonType::boolean:
        return m_bool == other.m_bool;
    case JsonType::integer:
        return m_integer == other.m_integer;
    case JsonType::unsignedInteger:
        return m_unsigned == other.m_unsigned;
    case JsonType::number:
        // NaN differs from itself under ==; the extra test makes two NaN values equal, so a value
        // holding one still equals its copy.
        return m_number == other.m_number || (std::isnan(m_number) && std::isnan(other.m_number));
    case JsonType::string:
        return m_text == other.m_text;
    case JsonType::array:
        // Lists and objects compare element by element and so come back to this operator for
        // nested values.
        return array() == other.array();
    case JsonType::object:
        return object() == other.object();
    }
    return false;
}
