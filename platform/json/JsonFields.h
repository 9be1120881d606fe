#pragma once

#include "platform/json/JsonScalar.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <span>
#include <string_view>

class JsonObject;

// The members of one object that a reader asks for, picked out in a single pass over the object:
// slot i holds the value under keys[i] (absent when missing; the last one when a key repeats).
// Readers work on the slots, so the same reader serves an owned tree and a streamed document.
class JsonFields {
public:
    JsonFields(std::span<const std::string_view> keys, std::span<JsonScalar> slots) : m_keys(keys), m_slots(slots)
    {
    }

    void clear();
    // Puts value into the slot of key, when key is one asked for.
    void offer(std::string_view key, const JsonScalar& value);
    void collect(const JsonObject& object);

    const JsonScalar& operator[](size_t index) const { return m_slots[index]; }

private:
    std::span<const std::string_view> m_keys;
    std::span<JsonScalar> m_slots;
};

// Streams a JSON document without building a tree. When the root is a list, calls visit once per
// element that is an object, in order, with its fields collected for keys; other elements are
// skipped. Returns false (and visits nothing) when the root is not a list. Malformed UTF-8 is
// replaced as a lenient text decoder would. Throws JsonParseError on a syntax error. The slots
// given to visit borrow from the document and are valid only during the call. A long text handed
// over as the only holder (moved in) is given back to the system as it is read.
bool forEachJsonObjectInList(QByteArray bytes, std::span<const std::string_view> keys,
                             const std::function<void(const JsonFields&)>& visit);

// Streams a JSON document whose root is an object, without building a tree. The members named in
// rootKeys are collected (lists and objects as their raw text) and handed to visitRoot once the
// whole document has been read, with whether a member listKey that is a list was seen; the objects
// of that list are visited in order like forEachJsonObjectInList's and are not collected. Returns
// false (and visits nothing) when the root is not an object. Throws JsonParseError on a syntax
// error; the text must be valid UTF-8 (see isValidJsonUtf8).
bool forEachJsonObjectInMemberList(const QByteArray& bytes, std::span<const std::string_view> rootKeys,
                                   std::string_view listKey, std::span<const std::string_view> keys,
                                   const std::function<void(const JsonFields&)>& visit,
                                   const std::function<void(const JsonFields& root, bool listSeen)>& visitRoot);

// forEachJsonObjectInList for many list texts in turn (the pieces of one long list), with a parser
// of its own whose buffers, sized to the largest piece, serve every piece: the shared parser is
// left to whole documents, and three readers at once do not allocate a parser per piece.
class JsonListReader {
public:
    JsonListReader();
    ~JsonListReader();

    // The text must be valid UTF-8 with the parser's padding after it (reserveJsonPadding).
    bool forEachObject(const QByteArray& bytes, std::span<const std::string_view> keys,
                       const std::function<void(const JsonFields&)>& visit);

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
};

bool isValidJsonUtf8(const QByteArray& bytes);

// Gives bytes the spare room the SIMD parser reads past the end, copying only when it lacks it.
void reserveJsonPadding(QByteArray& bytes);
