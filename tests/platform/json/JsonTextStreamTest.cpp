/*
 * Checks that a member list read from a source in pieces gives what the same list gives when read
 * from the whole text. Both readings go through outcome(), which turns the visits, the root's
 * fields and the return value into one log string, so comparing two readings is comparing two
 * strings. The whole-text reading supplies the reference, and the parameterised test repeats the
 * streamed one with seven piece sizes. A case therefore holds a text and whether it is malformed,
 * with no expected fields written out.
 */
#include "platform/json/JsonTextStream.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// The place of a key here is the place of its value in the JsonFields a visitor gets, and the size
// of the array is the count passed to describe().
constexpr std::array<std::string_view, 3> kRootKeys = {"schema", "note", "other"};
constexpr std::array<std::string_view, 4> kItemKeys = {"id", "t", "n", "e"};

// Hands the text over in pieces of at most a given size, to cut it at every kind of place.
class PieceSource final : public JsonTextSource {
public:
    PieceSource(QByteArray bytes, qsizetype piece) : m_bytes(std::move(bytes)), m_piece(piece) {}

    // Gives the smallest of the buffer's room, the piece size and what is left, so ten bytes in
    // pieces of 7 come as 7, then 3, then 0. That 0 marks the end, and later calls keep returning
    // it because the position stays at the size.
    qsizetype read(char* buffer, qsizetype capacity) override
    {
        const qsizetype size = std::min({capacity, m_piece, m_bytes.size() - m_position});
        std::memcpy(buffer, m_bytes.constData() + m_position, size_t(size));
        m_position += size;
        return size;
    }

private:
    QByteArray m_bytes;
    qsizetype m_piece;
    qsizetype m_position = 0;
};

// The type's number goes in front so that values that print alike stay apart, such as the integer
// 1 and the string "1". A string with escapes gets a backslash at the end, which makes the two
// readers agree on the escaped flag as well as on the text.
std::string describe(const JsonScalar& value)
{
    std::string text = std::to_string(int(value.type)) + ':';
    switch (value.type) {
    case JsonType::integer:
        return text + std::to_string(value.integer);
    case JsonType::number:
        return text + std::to_string(value.number);
    case JsonType::boolean:
        return text + (value.boolean ? "true" : "false");
    default:
        return text + std::string(value.text) + (value.escaped ? "\\" : "");
    }
}

// The count must be that of the key list the fields were read with, as nothing here checks it.
std::string describe(const JsonFields& fields, size_t count)
{
    std::string text = "{";
    for (size_t i = 0; i < count; ++i)
        text += describe(fields[i]) + ';';
    return text + '}';
}

// What a reading gives: every visit in order, then the root and whether a list was seen; or
// "error" when it throws a parse error.
template <typename Read> std::string outcome(Read read)
{
    // A parse error drops this log, so readings that fail after a different number of visits still
    // compare equal.
    std::string log;
    try {
        const bool isObject =
            read([&](const JsonFields& fields) { log += describe(fields, kItemKeys.size()); },
                 [&](const JsonFields& root, bool listSeen) {
                     log += "root" + describe(root, kRootKeys.size()) + (listSeen ? "list" : "nolist");
                 });
        return log + (isObject ? "" : "notAnObject");
    } catch (const JsonParseError&) {
        return "error";
    }
}

template <typename Visit, typename VisitRoot>
bool readWhole(const QByteArray& text, const Visit& visit, const VisitRoot& visitRoot)
{
    // The whole-document reader asks for valid UTF-8 beforehand, as its callers check.
    if (!isValidJsonUtf8(text))
        throw JsonParseError("not UTF-8");
    // Takes the same keys and list name as the streamed call, since a difference in either would
    // show up as a difference between the readers.
    return forEachJsonObjectInMemberList(text, kRootKeys, "items", kItemKeys, visit, visitRoot);
}

std::string wholeOutcome(const QByteArray& text)
{
    return outcome([&](const auto& visit, const auto& visitRoot) { return readWhole(text, visit, visitRoot); });
}

std::string streamedOutcome(const QByteArray& text, qsizetype piece)
{
    return outcome([&](const auto& visit, const auto& visitRoot) {
        // The source cannot rewind, so a reading needs one of its own.
        PieceSource source(text, piece);
        return forEachJsonObjectInMemberList(source, kRootKeys, "items", kItemKeys, visit, visitRoot);
    });
}

// Elements of every shape, with the bytes that could mislead a splitter (quotes, backslashes,
// brackets and commas inside strings, nesting, white space), running to several parse runs.
QByteArray longDocument()
{
    QByteArray text = "{ \"schema\" : 1,\n \"note\":\"a \\\"quoted\\\" ],{ note\",\"items\" :\n[";
    // The separator changes every 5 elements and the shape every 7. As 5 and 7 share no factor, 35
    // elements pair each shape with both separators.
    for (int i = 0; i < 6000; ++i) {
        if (i > 0)
            text += i % 5 == 0 ? " ,\n " : ",";
        switch (i % 7) {
        case 0:
            text +=
                "{\"id\":" + QByteArray::number(i) + ",\"t\":\"Title \\u00e9 ✓ " + QByteArray::number(i) + "\"}";
            break;
        case 1:
            // The string ends in an escaped backslash, so the quote after it does close the
            // string; a splitter that takes that quote for an escaped one runs on into the next
            // member. The id is a float here, -1.5 for element 1.
            text += "{\"t\":\"],[{\\\\\",\"id\":-" + QByteArray::number(i) + ".5,\"n\":null,\"e\":true}";
            break;
        case 2:
            // The inner "items" belongs to an element, not to the root, so its object must not be
            // taken for one of the list's.
            text += "{\"x\":{\"items\":[{\"id\":1}],\"y\":\"}\"},\"id\":" + QByteArray::number(i) +
                    ",\"n\":[1,[2,{\"z\":\"]\"}]]}";
            break;
        case 3:
            text += QByteArray::number(i);
            break;
        case 4:
            text += "\"a string, ] with } brackets \\\" \\\\\"";
            break;
        case 5:
            text += "[{\"id\":99},[]]";
            break;
        default:
            // These 857 elements carry most of the length, 300 bytes of title in each.
            text += "{ \"id\" : " + QByteArray::number(i) + " , \"t\" : \"" + QByteArray(300, 'w') + "\" }";
            break;
        }
    }
    text += "\n] , \"other\" : [1,2] }\n";
    return text;
}

struct StreamCase {
    const char* name;
    QByteArray text;
    // What the whole-document reading gives is the reference; this says whether it is an error.
    bool malformed;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of StreamCase. It
// prints the name in place of a text that can be hundreds of kilobytes long.
void PrintTo(const StreamCase& streamCase, std::ostream* os)
{
    *os << streamCase.name;
}

class StreamedMemberListTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamedMemberListTest, GivesWhatTheWholeDocumentGivesWhereverTheTextIsCut)
{
    const StreamCase& streamCase = GetParam();
    const std::string whole = wholeOutcome(streamCase.text);
    // Without this, a good text that both readers reject would pass, as "error" equals "error".
    EXPECT_EQ(whole == "error", streamCase.malformed) << whole;
    // Pieces of one byte cut inside every escape, literal and multi-byte character. The largest
    // size exceeds every text of the suite, which leaves the reader's own buffer as the limit.
    for (const qsizetype piece : {1, 2, 3, 7, 64, 4096, 1 << 20})
        EXPECT_EQ(streamedOutcome(streamCase.text, piece), whole) << "pieces of " << piece;
}

// A false flag says that the whole-text reading succeeds, not what it gives. For "twoLists" or
// "listThenAnotherValue" the test asks that both readers treat the repeated key alike, whatever
// that treatment is.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamedMemberListTest,
    ::testing::Values(
        StreamCase{"longDocument", longDocument(), false},
        StreamCase{"emptyList", " {\"items\" : [ \n ], \"schema\":1} ", false},
        StreamCase{"escapedListKey", R"({"it\u0065ms":[{"id":1}],"schema":1})", false},
        StreamCase{"twoLists", R"({"items":[{"id":1}],"schema":1,"items":[{"id":2},{"id":3}]})", false},
        StreamCase{"listThenAnotherValue", R"({"items":[{"id":1}],"items":5})", false},
        StreamCase{"nestedListsAreNotTheList", R"({"other":{"items":[{"id":1}]},"note":["items",[{"id":2}]]})",
                   false},
        StreamCase{"keyTextAsAValue", R"({"note":"items","items":[{"id":4}]})", false},
        StreamCase{"escapedQuotesInKeys", R"({"a\"items":[{"id":1}],"items":[{"id\"":2,"id":3}]})", false},
        StreamCase{"notAnObject", R"([{"id":1}])", false},
        StreamCase{"trailingComma", R"({"items":[{"id":1},]})", true},
        // A run ends at the first comma past its size: the empty element after it is left to the splitter.
        StreamCase{"trailingCommaAfterARun", "{\"items\":[{\"t\":\"" + QByteArray(200'000, 'w') + "\"}, ]}", true},
        StreamCase{"leadingComma", R"({"items":[,{"id":1}]})", true},
        StreamCase{"doubleComma", R"({"items":[1,,2]})", true},
        StreamCase{"missingComma", R"({"items":[{"id":1} {"id":2}]})", true},
        StreamCase{"listClosedByBrace", R"({"items":[{"id":1}})", true},
        StreamCase{"mismatchedInElement", R"({"items":[{"id":[1}]]})", true},
        StreamCase{"badLiteral", R"({"items":[{"id":tru}]})", true},
        StreamCase{"badRoot", R"({"schema":1 "items":[]})", true},
        StreamCase{"endsInList", R"({"items":[{"id":1})", true},
        StreamCase{"endsInString", R"({"items":[{"t":"abc)", true},
        StreamCase{"endsAfterList", R"({"items":[{"id":1}])", true},
        StreamCase{"invalidUtf8InAnElement", "{\"items\":[{\"t\":\"a\xff\"}]}", true},
        StreamCase{"invalidUtf8InTheRoot", "{\"note\":\"\xfe\",\"items\":[]}", true},
        StreamCase{"garbageAfterTheRoot", R"({"items":[]} x)", true}));

} // namespace
