#pragma once

#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QList>

#include <string_view>

struct JsonMember {
    QByteArray key; // UTF-8
    JsonValue value;
};

// A JSON object's members in document order. A key occurs once: a repeated key read from a
// document replaces the earlier value in its place, as a map would.
class JsonObject {
public:
    JsonObject() = default;
    JsonObject(std::initializer_list<JsonMember> members);

    // Sets the member, replacing an existing one in its place, else appending it.
    void insert(QByteArray key, JsonValue value);
    // Appends without looking for an existing key; the caller knows the key is new.
    void append(QByteArray key, JsonValue value) { m_members.append({std::move(key), std::move(value)}); }
    void reserve(qsizetype size) { m_members.reserve(size); }

    const JsonValue& value(std::string_view key) const;
    const JsonValue& operator[](std::string_view key) const { return value(key); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    qsizetype size() const { return m_members.size(); }
    bool isEmpty() const { return m_members.isEmpty(); }
    const QList<JsonMember>& members() const { return m_members; }
    QList<JsonMember>::const_iterator begin() const { return m_members.begin(); }
    QList<JsonMember>::const_iterator end() const { return m_members.end(); }

    bool operator==(const JsonObject& other) const;

private:
    const JsonValue* find(std::string_view key) const;

    QList<JsonMember> m_members;
};
