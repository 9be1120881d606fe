#include "platform/json/JsonFields.h"
#include "platform/json/JsonError.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::array<std::string_view, 2> kKeys = {"id", "t"};

// A list of several megabytes, so that it is read in runs: objects whose texts hold every
// character a cut must not be made at (commas, brackets, escaped quotes and backslashes), nested
// lists and objects, and elements that are not objects.
QByteArray longList(int count)
{
    QByteArray text = " \n[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        if (i % 97 == 5) {
            text += "42,\"a, ] string\",";
        }
        text += "{\"id\":" + QByteArray::number(i) + ",\"t\":\"x,]}[{ \\\"q\\\" \\\\" + QByteArray::number(i) +
                "\",\"n\":[1,{\"x\":\"],\"},[]],\"o\":{\"k\":[\"}\"]}}";
    }
    return text + "]\n";
}

struct Visits {
    std::vector<qint64> ids;
    bool escapedTexts = true;
};

Visits visitAll(QByteArray text, bool* isList)
{
    Visits visits;
    *isList = forEachJsonObjectInList(std::move(text), kKeys, [&](const JsonFields& fields) {
        visits.ids.push_back(fields[0].integer);
        visits.escapedTexts = visits.escapedTexts && fields[1].type == JsonType::string && fields[1].escaped;
    });
    return visits;
}
} // namespace

// Read with the caller keeping its copy, and handed over as the only holder, when the part already
// read is given back to the system as the runs go.
TEST(JsonFields, LongListReadsInRunsAsAWholeOne)
{
    constexpr int kCount = 40'000;
    const QByteArray text = longList(kCount);
    ASSERT_GT(text.size(), 2 << 20) << "long enough for several runs";
    for (const bool handedOver : {false, true}) {
        bool isList = false;
        const Visits visits = visitAll(handedOver ? QByteArray(text.constData(), text.size()) : text, &isList);
        EXPECT_TRUE(isList) << handedOver;
        ASSERT_EQ(visits.ids.size(), size_t(kCount)) << handedOver;
        for (int i = 0; i < kCount; ++i)
            ASSERT_EQ(visits.ids[size_t(i)], i) << handedOver;
        EXPECT_TRUE(visits.escapedTexts) << handedOver;
    }
    EXPECT_EQ(text, longList(kCount)) << "a text the caller keeps is left as it was";
}

// What reading a text comes to: a list, no list, or a syntax error.
std::string outcomeOf(const QByteArray& text)
{
    try {
        bool isList = false;
        const Visits visits = visitAll(text, &isList);
        return isList ? "list" : visits.ids.empty() ? "no list" : "no list, yet visited";
    } catch (const JsonParseError&) {
        return "syntax error";
    }
}

// Texts spoilt in the middle or at the end read as they do when short enough to be read whole.
TEST(JsonFields, LongTextsThatAreNoWholeListReadAsShortOnesDo)
{
    const auto spoilt = [](int count) {
        const QByteArray list = longList(count);
        const QByteArray body = list.trimmed().sliced(1).chopped(1); // the elements without the brackets
        const qsizetype middle = body.indexOf(",{", body.size() / 2);
        const QByteArray before = body.first(middle);
        const QByteArray after = body.sliced(middle);
        return std::vector<std::pair<const char*, QByteArray>>{
            {"content after the list", list + " x"},
            {"no end", "[" + body},
            {"a brace for an end", "[" + body + "}"},
            {"an empty element", "[" + before + "," + after + "]"},
            {"a comma at the end", "[" + body + ",]"},
            {"an element cut short", "[" + before + ",{\"id\":1," + after + "]"},
            {"an object at the root", "{\"items\":[" + body + "]}"},
        };
    };
    const auto longTexts = spoilt(40'000);
    const auto shortTexts = spoilt(40);
    for (size_t i = 0; i < longTexts.size(); ++i)
        EXPECT_EQ(outcomeOf(longTexts[i].second), outcomeOf(shortTexts[i].second)) << longTexts[i].first;
    EXPECT_EQ(outcomeOf(longTexts[0].second), "syntax error");
    EXPECT_EQ(outcomeOf(longTexts[1].second), "syntax error");
    EXPECT_EQ(outcomeOf(longTexts[2].second), "syntax error");
    EXPECT_EQ(outcomeOf(longTexts.back().second), "no list");
}
