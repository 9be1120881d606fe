/*
 * Builds, searches and compares a JSON object held as a flat list of members. Lookup by key walks
 * that list from the front, so its cost grows with the member count, and value() turns a miss into
 * the shared absent value.
 */
#include "platform/json/JsonObject.h"

JsonObject::JsonObject(std::initializer_list<JsonMember> members)
{
    m_members.reserve(qsizetype(members.size()));
    // Going through insert keeps keys unique: a:1, b:2, a:3 ends as a:3, b:2.
    for (const JsonMember& member : members)
        insert(member.key, member.value);
}

void JsonObject::insert(QByteArray key, JsonValue value)
{
    for (JsonMember& member : m_members) {
        if (member.key == key) {
            member.value = std::move(value);
            return;
        }
    }
    m_members.append({std::move(key), std::move(value)});
}

const JsonValue* JsonObject::find(std::string_view key) const
{
    for (const JsonMember& member : m_members) {
        if (member.key.size() == qsizetype(key.size()) &&
            std::string_view(member.key.constData(), key.size()) == key)
            return &member.value;
    }
    return nullptr;
}

const JsonValue& JsonObject::value(std::string_view key) const
{
    const JsonValue* found = find(key);
    return found ? *found : JsonValue::absent();
}

// Compares position by position, so the same members in another order are unequal.
bool JsonObject::operator==(const JsonObject& other) const
{
    if (m_members.size() != other.m_members.size())
        return false;
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        if (m_members[i].key != other.m_members[i].key || !(m_members[i].value == other.m_members[i].value))
            return false;
    }
    return true;
}
