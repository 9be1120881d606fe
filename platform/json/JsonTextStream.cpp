#include "platform/json/JsonTextStream.h"

#include "platform/json/JsonError.h"
#include "platform/json/JsonScalar.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

qsizetype JsonBufferSource::read(char* buffer, qsizetype capacity)
{
    const qsizetype size = std::min(capacity, m_bytes.size() - m_position);
    std::memcpy(buffer, m_bytes.constData() + m_position, size_t(size));
    m_position += size;
    return size;
}

namespace {
// Read from the source at a time: with the run being parsed it stays in the processor's cache.
constexpr qsizetype kPieceSize = 64 * 1024;
// List elements are parsed together once they come to this much text.
constexpr qsizetype kRunSize = 128 * 1024;

[[noreturn]] void failSyntax(const char* what)
{
    throw JsonParseError(std::string("invalid JSON: ") + what);
}

void requireUtf8(const QByteArray& bytes)
{
    if (!isValidJsonUtf8(bytes))
        throw JsonParseError("JSON text is not valid UTF-8");
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes that end a stretch of string text: the closing quote and the backslash of an escape.
constexpr std::array<bool, 256> kStringStops = [] {
    std::array<bool, 256> stops{};
    stops[size_t('"')] = true;
    stops[size_t('\\')] = true;
    return stops;
}();

// Splits a document as it streams past: the elements of the root members named listKey that are
// lists go to the list reader in runs ("[" element, element... "]"); everything else is kept as the
// rest of the document, those lists left empty. It follows strings and nesting only as far as it
// needs to find those lists and their elements' ends, and validates nothing itself: the rest and
// every run are parsed in full, and since they are cut where a valid text has its commas and
// brackets, a text that is not valid JSON fails one of those parses (or the empty element check).
class MemberListSplitter {
public:
    MemberListSplitter(std::string_view listKey, std::span<const std::string_view> keys,
                       const std::function<void(const JsonFields&)>& visit)
        : m_listKey(listKey), m_keys(keys), m_visit(visit)
    {
        m_run.reserve(kRunSize + kPieceSize + 4096);
        m_run.append('[');
    }

    void feed(const char* begin, const char* end);

    // The rest of the document, once the whole text has been fed.
    QByteArray finish()
    {
        if (m_inList || m_inString)
            failSyntax("the text ends inside a value");
        return std::move(m_rest);
    }

private:
    enum class Root { pending, object, other, ended };

    // Past string text from p: where the string or this piece ends, or the byte after an escape.
    const char* passString(const char* p, const char* end, const char* keyFrom);
    // The first byte that is not white space tells whether the root is an object.
    void rootStart(char c);
    // Handles a byte outside strings within the root object, outside its member lists.
    void memberByte(const char*& copied, const char* at, const char*& keyFrom);
    // Handles a byte outside strings at the element level of a member list.
    void listByte(const char*& copied, const char* at);
    void startList(const char*& copied, const char* at);
    bool keyIsListKey();
    void parseRun();

    std::string_view m_listKey;
    std::span<const std::string_view> m_keys;
    const std::function<void(const JsonFields&)>& m_visit;
    JsonListReader m_reader;

    Root m_root = Root::pending;
    int m_depth = 0;
    bool m_inString = false;
    bool m_escape = false;
    // Members of the root object: a key comes next, a key is being read, a value comes next and
    // its member's name.
    bool m_expectKey = false;
    bool m_readingKey = false;
    bool m_valueNext = false;
    bool m_valueIsList = false;
    std::string m_key;
    std::string m_keyScratch;
    // Inside a member list: the current element has begun, an element has ended.
    bool m_inList = false;
    bool m_elementOpen = false;
    bool m_listHasElements = false;

    QByteArray m_rest;
    QByteArray m_run;
};

void MemberListSplitter::feed(const char* begin, const char* end)
{
    const char* p = begin;
    // Bytes before it have gone where they belong, the rest or the run.
    const char* copied = begin;
    const char* keyFrom = begin;
    while (p < end && m_root != Root::other && m_root != Root::ended) {
        if (m_inString) {
            p = passString(p, end, keyFrom);
            continue;
        }
        if (m_root == Root::pending)
            rootStart(*p);
        else if (m_inList && m_depth == 2)
            listByte(copied, p);
        else
            memberByte(copied, p, keyFrom);
        ++p;
    }
    if (m_readingKey)
        m_key.append(keyFrom, end);
    (m_inList ? m_run : m_rest).append(copied, end - copied);
}

const char* MemberListSplitter::passString(const char* p, const char* end, const char* keyFrom)
{
    if (m_escape) {
        m_escape = false;
        return p + 1;
    }
    while (p < end && !kStringStops[uchar(*p)])
        ++p;
    if (p == end)
        return end;
    if (*p == '\\') {
        m_escape = true;
    } else {
        m_inString = false;
        if (m_readingKey)
            m_key.append(keyFrom, p);
        m_readingKey = false;
    }
    return p + 1;
}

void MemberListSplitter::rootStart(char c)
{
    if (isWhiteSpace(c))
        return;
    m_root = c == '{' ? Root::object : Root::other;
    m_depth = 1;
    m_expectKey = true;
}

void MemberListSplitter::memberByte(const char*& copied, const char* at, const char*& keyFrom)
{
    switch (*at) {
    case '"':
        m_inString = true;
        if (m_depth == 1 && m_expectKey) {
            m_readingKey = true;
            m_key.clear();
            keyFrom = at + 1;
        }
        m_expectKey = false;
        m_valueNext = false;
        return;
    case '[':
        if (m_depth == 1 && m_valueNext && m_valueIsList) {
            startList(copied, at);
            return;
        }
        [[fallthrough]];
    case '{':
        ++m_depth;
        m_valueNext = false;
        return;
    case '}':
    case ']':
        // Whatever follows the root value is left to the parse of the rest.
        if (--m_depth <= 0)
            m_root = Root::ended;
        m_valueNext = false;
        return;
    case ':':
        if (m_depth == 1) {
            m_valueNext = true;
            m_valueIsList = keyIsListKey();
        }
        return;
    case ',':
        if (m_depth == 1)
            m_expectKey = true;
        m_valueNext = false;
        return;
    default:
        if (!isWhiteSpace(*at))
            m_valueNext = false;
        return;
    }
}

void MemberListSplitter::startList(const char*& copied, const char* at)
{
    m_rest.append(copied, at + 1 - copied);
    copied = at + 1;
    m_inList = true;
    m_depth = 2;
    m_elementOpen = false;
    m_listHasElements = false;
    m_valueNext = false;
}

void MemberListSplitter::listByte(const char*& copied, const char* at)
{
    switch (*at) {
    case ',':
        if (!m_elementOpen)
            failSyntax("a list element is missing");
        m_elementOpen = false;
        m_listHasElements = true;
        if (m_run.size() + (at - copied) >= kRunSize) {
            m_run.append(copied, at - copied);
            parseRun();
            copied = at + 1;
        }
        return;
    case ']':
        if (m_elementOpen) {
            m_run.append(copied, at - copied);
            parseRun();
        } else if (m_listHasElements) {
            failSyntax("a list element is missing");
        } else {
            m_run.resize(1);
        }
        // The closing bracket goes to the rest, after the opening one: the list reads as empty there.
        copied = at;
        m_inList = false;
        m_depth = 1;
        return;
    case '}':
        failSyntax("a list closed by a brace");
    case '"':
        m_inString = true;
        m_elementOpen = true;
        return;
    case '{':
    case '[':
        ++m_depth;
        m_elementOpen = true;
        return;
    default:
        if (!isWhiteSpace(*at))
            m_elementOpen = true;
        return;
    }
}

bool MemberListSplitter::keyIsListKey()
{
    if (m_key.find('\\') == std::string::npos)
        return m_key == m_listKey;
    return unescapeJsonString(m_key, m_keyScratch) && m_keyScratch == m_listKey;
}

void MemberListSplitter::parseRun()
{
    m_run.append(']');
    requireUtf8(m_run);
    reserveJsonPadding(m_run);
    m_reader.forEachObject(m_run, m_keys, m_visit);
    // Keeps the opening bracket and the buffer for the next run.
    m_run.resize(1);
}
} // namespace

bool forEachJsonObjectInMemberList(JsonTextSource& text, std::span<const std::string_view> rootKeys,
                                   std::string_view listKey, std::span<const std::string_view> keys,
                                   const std::function<void(const JsonFields&)>& visit,
                                   const std::function<void(const JsonFields& root, bool listSeen)>& visitRoot)
{
    MemberListSplitter splitter(listKey, keys, visit);
    const auto piece = std::make_unique<char[]>(size_t(kPieceSize));
    while (const qsizetype size = text.read(piece.get(), kPieceSize))
        splitter.feed(piece.get(), piece.get() + size);
    QByteArray rest = splitter.finish();
    requireUtf8(rest);
    return forEachJsonObjectInMemberList(rest, rootKeys, listKey, keys, visit, visitRoot);
}
