// The host's pure helpers, run under Windows (wine): DPI scaling, UTF-16 to UTF-8 and the splitting
// of the command line.
#include "host/windows/CommandLineArgs.h"
#include "host/windows/DpiScale.h"
#include "host/windows/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ScaleCase {
    int logical;
    unsigned dpi;
    int physical;
};

TEST(DpiScale, LogicalPixelsTimesDpiOver96TruncatedTowardsZero)
{
    // Truncation shows where the division leaves a rest: 10 at 168 DPI is 17.5 and gives 17, 1280
    // at 110 DPI is 1466.67 and gives 1466, 10 at 72 DPI is 7.5 and gives 7.
    const ScaleCase cases[] = {
        {10, 96, 10},      {1280, 96, 1280}, {10, 144, 15}, {1280, 144, 1920}, {720, 144, 1080}, {10, 120, 12},
        {1280, 120, 1600}, {720, 120, 900},  {10, 168, 17}, {1280, 110, 1466}, {10, 72, 7},      {0, 144, 0},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(scaleToDpi(c.logical, c.dpi), c.physical) << c.logical << " at " << c.dpi << " DPI";
}

struct Utf8Case {
    const char* label;
    const wchar_t* wide;
    std::string utf8;
};

TEST(WideToUtf8, ConvertsValidTextAndGivesEmptyTextForTheRest)
{
    // One lone surrogate empties the whole text: "a", 0xDC00, "z" gives "" and not "az" or a
    // replacement character. A null pointer is valid input and gives "" as well.
    const Utf8Case cases[] = {
        {"no text", nullptr, ""},
        {"empty", L"", ""},
        {"plain", L"word", "word"},
        {"accent and symbol", L"\u00e9\u2713", "\xc3\xa9\xe2\x9c\x93"},
        {"surrogate pair", L"\xd83d\xde00", "\xf0\x9f\x98\x80"},
        {"Arabic", L"\u0639\u0631\u0628\u064a", "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a"},
        {"lone high surrogate", L"\xd800", ""},
        {"lone low surrogate inside", L"a\xdc00z", ""},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8) << c.label;
}

struct SplitCase {
    const char* label;
    const wchar_t* commandLine;
    std::vector<std::string> arguments;
};

TEST(SplitCommandLine, GivesTheArgumentsAfterTheProgramNameAsUtf8)
{
    // The program name is dropped, and every argument after it keeps its position. An argument
    // that cannot be converted becomes "" instead of disappearing, so "ok" stays the second one in
    // the last case. Quotes group words and are removed, while a backslash before a quote makes it
    // part of the text.
    const SplitCase cases[] = {
        {"program only", L"BreltPlayer.exe", {}},
        {"word and quoted words", L"BreltPlayer.exe word \"two words\"", {"word", "two words"}},
        {"empty argument kept",
         L"BreltPlayer.exe word \"two words\" \"\" \u00e9\u2713",
         {"word", "two words", "", "\xc3\xa9\xe2\x9c\x93"}},
        {"quoted program path with a space", L"\"C:\\Program Files\\Brelt\\BreltPlayer.exe\" x", {"x"}},
        {"escaped quote", L"BreltPlayer.exe a\\\"b", {"a\"b"}},
        {"lone surrogate keeps its place", L"BreltPlayer.exe \xd800 ok", {"", "ok"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(splitCommandLineUtf8(c.commandLine), c.arguments) << c.label;
}

} // namespace
