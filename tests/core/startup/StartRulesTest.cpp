#include "data/backend/AppVersion.h"
#include "data/catalog/CatalogRefreshSchedule.h"

#include <gtest/gtest.h>

TEST(AppVersion, ReadsThreeWholeNumbersBeforeTheBuildSuffix)
{
    struct Case {
        const char* text;
        std::array<int, 3> triple;
    };
    const Case cases[] = {
        {"1.4.2", {1, 4, 2}},   {"1.4.2+17", {1, 4, 2}},   {"2", {2, 0, 0}},       {"1.x.3", {1, 0, 3}},
        {"1.2.3.4", {1, 2, 3}}, {"", {0, 0, 0}},           {"+5", {0, 0, 0}},      {"1..3", {1, 0, 3}},
        {"10.20", {10, 20, 0}}, {"1.2.3-beta", {1, 2, 0}}, {"1.2+3.4", {1, 2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseVersionTriple(c.text), c.triple) << c.text;
    EXPECT_EQ(parseVersionTriple(AppVersion::installed()),
              parseVersionTriple(AppVersion::installed().section('+', 0, 0)));
}

TEST(AppVersion, ComparesNumbersInOrderAndIgnoresTheBuild)
{
    struct Case {
        const char* current;
        const char* required;
        bool lower;
    };
    const Case cases[] = {
        {"1.2.3+40", "1.2.10", true}, {"1.10.0", "1.9.9", false}, {"1.2.3+9", "1.2.3", false},
        {"1.2.3", "1.2.3+9", false},  {"1.2", "1.2.1", true},     {"2.0.0", "10.0.0", true},
        {"1.9.9", "2", true},         {"2", "2.0.0", false},      {"0.0.0", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isVersionLower(c.current, c.required), c.lower) << c.current << " vs " << c.required;
}

TEST(CatalogRefreshDue, FollowsTheIntervalInDays)
{
    constexpr qint64 kNow = 1'700'000'000'000;
    constexpr qint64 kHour = 3'600'000;
    struct Case {
        int days;
        qint64 lastMs;
        bool due;
    };
    const Case cases[] = {
        {1, kNow - 23 * kHour, false},
        {1, kNow - 24 * kHour, true},
        {1, 0, true},
        {0, 0, false},
        {0, kNow - 900 * kHour, false},
        {-2, 0, false},
        {-1, kNow, true},
        {7, kNow - 167 * kHour, false},
        {7, kNow - 168 * kHour, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isCatalogRefreshDue(c.days, c.lastMs, kNow), c.due) << c.days << " days, last " << c.lastMs;
}
