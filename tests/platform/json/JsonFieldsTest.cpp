#include "platform/json/JsonFields.h"
#include "platform/json/JsonError.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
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

Visits visitAll(const QByteArray& text, bool* isList)
{
    Visits visits;
    *isList = forEachJsonObjectInList(text, kKeys, [&](const JsonFields& fields) {
        visits.ids.push_back(fields[0].integer);
        visits.escapedTexts = visits.escapedTexts && fields[1].type == JsonType::string && fields[1].escaped;
    });
    return visits;
}
} // namespace

TEST(JsonFields, LongListReadsInRunsAsAWholeOne)
{
    constexpr int kCount = 40'000;
    const QByteArray text = longList(kCount);
    ASSERT_GT(text.size(), 4 << 20);
    bool isList = false;
    const Visits visits = visitAll(text, &isList);
    EXPECT_TRUE(isList);
    ASSERT_EQ(visits.ids.size(), size_t(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(visits.ids[size_t(i)], i);
    EXPECT_TRUE(visits.escapedTexts);
}

TEST(JsonFields, LongTextsThatAreNoWholeListFailOrAreNoList)
{
    const QByteArray list = longList(40'000);
    const QByteArray body = list.trimmed().sliced(1).chopped(1); // the elements without the brackets
    const qsizetype middle = body.indexOf(",{", body.size() / 2);
    const struct {
        const char* name;
        QByteArray text;
        bool throws;
    } cases[] = {
        {"content after the list", list + " x", true},
        {"no end", "[" + body, true},
        {"a brace for an end", "[" + body + "}", true},
        {"an empty element", "[" + body.first(middle) + "," + body.sliced(middle) + "]", true},
        {"a comma at the end", "[" + body + ",]", true},
        {"an element cut short", "[" + body.first(middle) + ",{\"id\":1," + body.sliced(middle) + "]", true},
        {"an object at the root", "{\"items\":[" + body + "]}", false},
    };
    for (const auto& c : cases) {
        bool isList = true;
        if (c.throws) {
            EXPECT_THROW(visitAll(c.text, &isList), JsonParseError) << c.name;
        } else {
            Visits visits;
            EXPECT_NO_THROW(visits = visitAll(c.text, &isList)) << c.name;
            EXPECT_FALSE(isList) << c.name;
            EXPECT_TRUE(visits.ids.empty()) << c.name;
        }
    }
}
