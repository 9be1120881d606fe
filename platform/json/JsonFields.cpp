#include "platform/json/JsonFields.h"

#include "platform/json/JsonError.h"
#include "platform/json/JsonObject.h"
#include "platform/json/JsonValue.h"
#include "platform/memory/FreshMemory.h"

#include <QString>

#include <simdjson.h>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace od = simdjson::ondemand;

void JsonFields::clear()
{
    for (JsonScalar& slot : m_slots)
        slot = JsonScalar{};
}

void JsonFields::offer(std::string_view key, const JsonScalar& value)
{
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].size() == key.size() && m_keys[i] == key) {
            m_slots[i] = value;
            return;
        }
    }
}

void JsonFields::collect(const JsonObject& object)
{
    clear();
    for (const JsonMember& member : object)
        offer(std::string_view(member.key.constData(), size_t(member.key.size())), member.value.scalar());
}

void reserveJsonPadding(QByteArray& bytes)
{
    // The room after the end is only read, never written, so a shared buffer with room will do.
    constexpr qsizetype kPadding = qsizetype(simdjson::SIMDJSON_PADDING);
    if (bytes.data_ptr().freeSpaceAtEnd() >= kPadding)
        return;
    QByteArray padded;
    padded.reserve(bytes.size() + kPadding);
    padded.append(bytes);
    bytes = std::move(padded);
}

namespace {
[[noreturn]] void fail(simdjson::error_code error)
{
    throw JsonParseError(std::string("invalid JSON: ") + simdjson::error_message(error));
}

template <typename T> T check(simdjson::simdjson_result<T>&& result)
{
    T value;
    if (auto error = std::move(result).get(value))
        fail(error);
    return value;
}

// The body of a string token as written (between its quotes); escaped tells whether it holds a
// backslash. The raw token may carry white space after the closing quote.
std::string_view stringBody(const char* start, bool& escaped)
{
    escaped = false;
    const char* p = start;
    while (*p != '"') {
        if (*p == '\\') {
            escaped = true;
            ++p;
        }
        ++p;
    }
    return std::string_view(start, size_t(p - start));
}

JsonScalar readNumber(od::value& value)
{
    JsonScalar scalar;
    od::number_type kind;
    if (value.get_number_type().get(kind)) {
        // Beyond 64 bits: still a number, read as a double.
        scalar.type = JsonType::number;
        scalar.number = check(value.get_double());
        return scalar;
    }
    switch (kind) {
    case od::number_type::signed_integer:
        scalar.type = JsonType::integer;
        scalar.integer = check(value.get_int64());
        break;
    case od::number_type::unsigned_integer:
        scalar.type = JsonType::unsignedInteger;
        scalar.unsignedInteger = check(value.get_uint64());
        break;
    default:
        scalar.type = JsonType::number;
        scalar.number = check(value.get_double());
        break;
    }
    return scalar;
}

JsonScalar readScalar(od::value& value)
{
    JsonScalar scalar;
    switch (check(value.type())) {
    case od::json_type::number:
        return readNumber(value);
    case od::json_type::string: {
        std::string_view token = value.raw_json_token();
        scalar.type = JsonType::string;
        scalar.text = stringBody(token.data() + 1, scalar.escaped);
        // Consumes the value so that the parser validates it.
        check(value.get_raw_json_string());
        return scalar;
    }
    case od::json_type::boolean:
        scalar.type = JsonType::boolean;
        scalar.boolean = check(value.get_bool());
        return scalar;
    case od::json_type::null:
        scalar.type = JsonType::null;
        check(value.is_null());
        return scalar;
    case od::json_type::array:
        scalar.type = JsonType::array;
        scalar.text = check(check(value.get_array()).raw_json());
        return scalar;
    case od::json_type::object:
        scalar.type = JsonType::object;
        scalar.text = check(check(value.get_object()).raw_json());
        return scalar;
    }
    return scalar;
}

// A member's name with its escapes resolved (into scratch when it has any).
std::string_view fieldKey(od::field& field, std::string& scratch)
{
    bool escaped = false;
    std::string_view key = stringBody(field.key().raw(), escaped);
    if (!escaped)
        return key;
    unescapeJsonString(key, scratch);
    return scratch;
}

void collectObject(od::object object, JsonFields& fields, std::string& keyScratch)
{
    fields.clear();
    for (auto member : object) {
        od::field field = check(std::move(member));
        const std::string_view key = fieldKey(field, keyScratch);
        od::value value = field.value();
        fields.offer(key, readScalar(value));
    }
}

// One parser kept for the large lists: its buffers are tens of megabytes, and touching fresh
// memory costs more here than the parse itself. A second list read at the same time gets a parser of
// its own.
class ParserLease {
public:
    ParserLease() : m_lock(sharedMutex(), std::try_to_lock)
    {
        if (!m_lock.owns_lock())
            m_own = std::make_unique<od::parser>();
    }
    od::parser& parser() { return m_own ? *m_own : sharedParser(); }

private:
    static std::mutex& sharedMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static od::parser& sharedParser()
    {
        static od::parser parser;
        return parser;
    }

    std::unique_lock<std::mutex> m_lock;
    std::unique_ptr<od::parser> m_own;
};

od::document iterate(od::parser& parser, const QByteArray& bytes)
{
    od::document document;
    if (auto error =
            parser
                .iterate(bytes.constData(), size_t(bytes.size()),
                         size_t(bytes.size() + const_cast<QByteArray&>(bytes).data_ptr().freeSpaceAtEnd()))
                .get(document))
        fail(error);
    return document;
}

void visitObjects(od::array list, std::span<const std::string_view> keys,
                  const std::function<void(const JsonFields&)>& visit)
{
    std::vector<JsonScalar> slots(keys.size());
    JsonFields fields(keys, slots);
    std::string keyScratch;
    for (auto item : list) {
        od::value element = check(std::move(item));
        if (check(element.type()) != od::json_type::object)
            continue;
        collectObject(check(element.get_object()), fields, keyScratch);
        visit(fields);
    }
}

// The root value must be the whole document; on-demand parsing stops reading at its end.
void requireEndsWith(const QByteArray& bytes, char last)
{
    std::string_view rest(bytes.constData(), size_t(bytes.size()));
    while (!rest.empty() && std::string_view(" \t\r\n").find(rest.back()) != std::string_view::npos)
        rest.remove_suffix(1);
    if (rest.empty() || rest.back() != last)
        fail(simdjson::TRAILING_CONTENT);
}

bool streamList(od::parser& parser, const QByteArray& bytes, std::span<const std::string_view> keys,
                const std::function<void(const JsonFields&)>& visit)
{
    od::document document = iterate(parser, bytes);
    if (check(document.type()) != od::json_type::array) {
        // Not a list: nothing to visit, but a syntax error must still fail.
        JsonValue::parse(QByteArrayView(bytes));
        return false;
    }
    visitObjects(check(document.get_array()), keys, visit);
    requireEndsWith(bytes, ']');
    return true;
}

bool streamMemberList(const QByteArray& bytes, std::span<const std::string_view> rootKeys,
                      std::string_view listKey, std::span<const std::string_view> keys,
                      const std::function<void(const JsonFields&)>& visit,
                      const std::function<void(const JsonFields&, bool)>& visitRoot)
{
    ParserLease lease;
    od::document document = iterate(lease.parser(), bytes);
    if (check(document.type()) != od::json_type::object) {
        JsonValue::parse(QByteArrayView(bytes));
        return false;
    }
    std::vector<JsonScalar> rootSlots(rootKeys.size());
    JsonFields root(rootKeys, rootSlots);
    bool listSeen = false;
    std::string keyScratch;
    for (auto member : check(document.get_object())) {
        od::field field = check(std::move(member));
        const std::string_view key = fieldKey(field, keyScratch);
        od::value value = field.value();
        if (key == listKey && check(value.type()) == od::json_type::array) {
            listSeen = true;
            visitObjects(check(value.get_array()), keys, visit);
            continue;
        }
        // A later member of the same name replaces an earlier list, as in a tree.
        if (key == listKey)
            listSeen = false;
        root.offer(key, readScalar(value));
    }
    requireEndsWith(bytes, '}');
    visitRoot(root, listSeen);
    return true;
}

} // namespace

bool isValidJsonUtf8(const QByteArray& bytes)
{
    return simdjson::validate_utf8(bytes.constData(), size_t(bytes.size()));
}

namespace {
// Lists longer than this are read in runs of whole elements about this long.
constexpr qsizetype kListRunBytes = qsizetype(1) << 20;

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One run of a list's elements read as a list of its own, through a reader whose parser is sized to
// a run, not to the whole text.
class ListRuns {
public:
    ListRuns(std::span<const std::string_view> keys, const std::function<void(const JsonFields&)>& visit)
        : m_keys(keys), m_visit(visit)
    {
        m_run.reserve(2 * kListRunBytes + qsizetype(simdjson::SIMDJSON_PADDING));
    }

    void read(const char* begin, const char* end)
    {
        m_run.resize(0);
        m_run.append('[');
        m_run.append(begin, end - begin);
        m_run.append(']');
        reserveJsonPadding(m_run);
        m_reader.forEachObject(m_run, m_keys, m_visit);
    }

private:
    std::span<const std::string_view> m_keys;
    const std::function<void(const JsonFields&)>& m_visit;
    JsonListReader m_reader;
    QByteArray m_run;
};

// A root list read in runs: the text is cut at the commas between its elements, found by following
// strings and nesting, and each run is parsed on its own, so the parser's index covers a run, not
// tens of megabytes. None when the root is not a list (the whole-text reading then tells what it
// is). Throws JsonParseError as the whole-text reading would: each run is checked by the parser,
// and the cuts, the list's end and what follows it here.
std::optional<bool> streamListInRuns(QByteArray& bytes, bool releaseRead, std::span<const std::string_view> keys,
                                     const std::function<void(const JsonFields&)>& visit)
{
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    // Each run is copied out before it is parsed, so what lies before the cut is never read again.
    char* const writable = releaseRead ? bytes.data() : nullptr;
    char* released = writable;
    const auto readTo = [&](qsizetype cut) {
        if (writable)
            released = releaseMemory(released, writable + cut);
    };
    qsizetype at = 0;
    while (at < size && isJsonSpace(data[at]))
        ++at;
    if (at == size || data[at] != '[')
        return std::nullopt;
    ListRuns runs(keys, visit);
    qsizetype runStart = at + 1;
    int depth = 1;
    for (qsizetype i = runStart; i < size; ++i) {
        switch (data[i]) {
        case '"':
            // To the closing quote, past escaped characters.
            for (++i; i < size && data[i] != '"'; ++i) {
                if (data[i] == '\\')
                    ++i;
            }
            break;
        case '[':
        case '{':
            ++depth;
            break;
        case '}':
            if (--depth == 0)
                fail(simdjson::TAPE_ERROR);
            break;
        case ']':
            if (--depth > 0)
                break;
            runs.read(data + runStart, data + i);
            while (++i < size) {
                if (!isJsonSpace(data[i]))
                    fail(simdjson::TRAILING_CONTENT);
            }
            return true;
        case ',':
            if (depth == 1 && i - runStart >= kListRunBytes) {
                runs.read(data + runStart, data + i);
                readTo(i);
                runStart = i + 1;
            }
            break;
        default:
            break;
        }
    }
    fail(simdjson::INCOMPLETE_ARRAY_OR_OBJECT);
    return false;
}
} // namespace

bool forEachJsonObjectInList(QByteArray bytes, std::span<const std::string_view> keys,
                             const std::function<void(const JsonFields&)>& visit)
{
    if (!isValidJsonUtf8(bytes))
        bytes = QString::fromUtf8(bytes).toUtf8();
    if (bytes.size() > kListRunBytes) {
        // Text nobody else holds is given back as it is decoded: the list's models grow while the
        // body shrinks, instead of both being whole at once.
        const bool owned = !bytes.data_ptr().isShared();
        if (const std::optional<bool> isList = streamListInRuns(bytes, owned, keys, visit))
            return *isList;
    }
    reserveJsonPadding(bytes);
    ParserLease lease;
    return streamList(lease.parser(), bytes, keys, visit);
}

struct JsonListReader::Parser {
    od::parser parser;
};

JsonListReader::JsonListReader() : m_parser(std::make_unique<Parser>()) {}

JsonListReader::~JsonListReader() = default;

bool JsonListReader::forEachObject(const QByteArray& bytes, std::span<const std::string_view> keys,
                                   const std::function<void(const JsonFields&)>& visit)
{
    return streamList(m_parser->parser, bytes, keys, visit);
}

bool forEachJsonObjectInMemberList(const QByteArray& bytes, std::span<const std::string_view> rootKeys,
                                   std::string_view listKey, std::span<const std::string_view> keys,
                                   const std::function<void(const JsonFields&)>& visit,
                                   const std::function<void(const JsonFields&, bool)>& visitRoot)
{
    QByteArray padded = bytes;
    reserveJsonPadding(padded);
    return streamMemberList(padded, rootKeys, listKey, keys, visit, visitRoot);
}
