/*
 * Fixes how loosely typed JSON values are read as whole numbers, decimals and text. Most of the
 * work is in tables: a case holds a JSON text, the helper value() turns it into a JsonValue, and
 * the reader's result is compared with the expected optional or text. Members that are missing
 * altogether are covered by a marker word, since no JSON text can express them.
 */
#include "data/models/LenientReaders.h"

#include "platform/json/JsonValue.h"

#include "support/CaseLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Reads one JSON text as the value under test; "absent" stands for a missing member.
JsonValue value(const char* json)
{
    return std::string_view(json) == "absent" ? JsonValue() : JsonValue::parse(json);
}

// An expected nullopt means that the reader finds no whole number, which is different from finding
// 0.
struct IntCase {
    const char* json;
    std::optional<qint64> expected;
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    printCaseLabel(c.json, os);
}

class ToIntLenient : public testing::TestWithParam<IntCase> {};

TEST_P(ToIntLenient, ReadsTheValue)
{
    EXPECT_EQ(toIntLenient(value(GetParam().json)), GetParam().expected) << GetParam().json;
}

// Text may carry blanks, a sign or a hexadecimal prefix, so "-0x1f" gives -31, and even
// non-breaking spaces are trimmed. A fraction is refused even when it is zero, as in 42.0. Values
// outside the signed 64-bit range give none instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(Cases, ToIntLenient,
                         testing::Values(IntCase{"42", 42}, IntCase{"\" 42 \"", 42},
                                         IntCase{"\"42.0\"", std::nullopt}, IntCase{"42.0", std::nullopt},
                                         IntCase{"\"0x1F\"", 31}, IntCase{"\"-0x1f\"", -31}, IntCase{"\"+7\"", 7},
                                         IntCase{"\"-7\"", -7}, IntCase{"true", std::nullopt},
                                         IntCase{"null", std::nullopt}, IntCase{"absent", std::nullopt},
                                         IntCase{"\"\"", std::nullopt}, IntCase{"\"1e3\"", std::nullopt},
                                         IntCase{"\"12abc\"", std::nullopt},
                                         IntCase{"-9223372036854775808", std::numeric_limits<qint64>::min()},
                                         IntCase{"\"9223372036854775808\"", std::nullopt},
                                         IntCase{"18446744073709551615", std::nullopt},
                                         IntCase{"[1]", std::nullopt}, IntCase{"\"\\u00a042\\u00a0\"", 42}));

struct NumCase {
    const char* json;
    std::optional<double> expected;
};

void PrintTo(const NumCase& c, std::ostream* os)
{
    printCaseLabel(c.json, os);
}

class ToNumLenient : public testing::TestWithParam<NumCase> {};

TEST_P(ToNumLenient, ReadsTheValue)
{
    EXPECT_EQ(toNumLenient(value(GetParam().json)), GetParam().expected) << GetParam().json;
}

// The accepted forms differ from the whole-number reader: exponents such as "1e2" work here, but
// hexadecimal text does not. "Infinity" is a value, so callers can receive a number that is not
// finite.
INSTANTIATE_TEST_SUITE_P(Cases, ToNumLenient,
                         testing::Values(NumCase{"4.5", 4.5}, NumCase{"7", 7.0}, NumCase{"\" 7.25 \"", 7.25},
                                         NumCase{"\"1e2\"", 100.0}, NumCase{"\"-0.5\"", -0.5},
                                         NumCase{"\"+3\"", 3.0}, NumCase{"\"\"", std::nullopt},
                                         NumCase{"null", std::nullopt}, NumCase{"absent", std::nullopt},
                                         NumCase{"\"abc\"", std::nullopt}, NumCase{"true", std::nullopt},
                                         NumCase{"\"0x10\"", std::nullopt},
                                         NumCase{"\"Infinity\"", std::numeric_limits<double>::infinity()}));

// NaN is unequal to itself, so it cannot be a row in the table above, where results are compared
// with EXPECT_EQ.
TEST(ToNumLenient, NotANumberTextGivesNaN)
{
    const std::optional<double> parsed = toNumLenient(JsonValue("NaN"));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(std::isnan(*parsed));
}

struct TextCase {
    const char* json;
    QString str;                    // toStrLenient
    std::optional<QString> trimmed; // toTrimmedOrNull
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    printCaseLabel(c.json, os);
}

class TextReaders : public testing::TestWithParam<TextCase> {};

TEST_P(TextReaders, GiveTheTextForm)
{
    const JsonValue json = value(GetParam().json);
    EXPECT_EQ(toStrLenient(json), GetParam().str) << GetParam().json;
    EXPECT_EQ(toTrimmedOrNull(json), GetParam().trimmed) << GetParam().json;
}

// Numbers keep their written form, so 42.0 does not shrink to 42. The first reader keeps outer
// blanks and gives empty text for null; the second trims, also removing U+FEFF and U+3000, and
// gives none when nothing remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextReaders,
    testing::Values(TextCase{"5", "5", "5"}, TextCase{"4.5", "4.5", "4.5"}, TextCase{"42.0", "42.0", "42.0"},
                    TextCase{"true", "true", "true"}, TextCase{"null", "", std::nullopt},
                    TextCase{"absent", "", std::nullopt}, TextCase{"\"  a b \"", "  a b ", "a b"},
                    TextCase{"\"   \"", "   ", std::nullopt},
                    TextCase{"\"http:\\/\\/x\\/y\"", "http://x/y", "http://x/y"},
                    TextCase{"\"\\ufeffTitle\\u3000\"", QString::fromUtf8("\uFEFFTitle\u3000"), "Title"},
                    TextCase{"[1,\"a\"]", "[1,\"a\"]", "[1,\"a\"]"}));

TEST(ToIntOrZero, GivesZeroForNone)
{
    // Text that is no number ends up the same as a real 0.
    EXPECT_EQ(toIntOrZero(JsonValue("x")), 0);
    EXPECT_EQ(toIntOrZero(JsonValue("12")), 12);
}
} // namespace
