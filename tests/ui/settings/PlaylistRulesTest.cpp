/*
 * Table tests for the plain rules behind the playlist and parental forms: cleaning a typed
 * address, choosing the text for an error code, turning provider records into keyed rows, reading
 * the kind from a route argument and filtering PIN input. They need no session, network or window,
 * as each rule maps an input straight to a result.
 */
#include "ui/settings/PlaylistRules.h"
#include "ui/settings/KeyedCategory.h"
#include "ui/settings/PinValidator.h"

#include "platform/json/JsonObject.h"

#include <gtest/gtest.h>

using namespace PlaylistRules;

TEST(PlaylistRulesTest, AddressesAreNormalisedByTheSourceType)
{
    const struct {
        const char* typed;
        bool m3u;
        const char* expected;
    } cases[] = {
        {" host ", true, "http://host"},
        {" 777 ", false, "777"},
        {" 777 ", true, "http://777"},
        {"http://https://host", false, "https://host"},
        {"https://http://host/list.m3u", true, "http://host/list.m3u"},
        {"HTTP://host", false, "HTTP://host"},
        {"host:8080/", false, "http://host:8080/"},
        {"http://", false, "http://"},
        {"   ", false, ""},
        {"", true, ""},
        // Another scheme stays as typed, for the form to refuse.
        {"ftp://host", true, "ftp://host"},
        // Digits of another script are not a server code.
        {"\xd9\xa7\xd9\xa7\xd9\xa7", false, "http://\xd9\xa7\xd9\xa7\xd9\xa7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.m3u ? " m3u" : " xtream"));
        EXPECT_EQ(normalizePlaylistUrl(QString::fromUtf8(c.typed), c.m3u), QString::fromUtf8(c.expected));
    }
}

// What follows status_ does not matter, even when it is empty. A code outside the table falls back
// to the text for an invalid answer, so a new code still gives the user a message.
TEST(PlaylistRulesTest, ErrorCodesBecomeTheSignInTexts)
{
    const struct {
        const char* code;
        const char* key;
    } cases[] = {
        {"status_banned", "login.err_status"},
        {"status_", "login.err_status"},
        {"auth_failed", "login.err_auth"},
        {"unreachable", "login.err_unreachable"},
        {"pool_unavailable", "login.service_unavailable"},
        {"invalid_response", "login.err_invalid"},
        {"something new", "login.err_invalid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playlistErrorKey(QString::fromLatin1(c.code)), c.key) << c.code;
}

TEST(KeyedCategoryTest, ProviderRecordsBecomeKeyedRowsInTheirOrder)
{
    // The records cover the irregular cases: ids as text or number, a name that is empty, missing
    // or blank, a missing id, and an entry that is not an object. The last id is 2^53 + 1, which a
    // double cannot hold, so it would come out changed if ids passed through floating point.
    const JsonArray records = JsonValue::parse(R"([
        {"category_id": "12", "category_name": "News"},
        {"category_id": 7, "category_name": "Sport"},
        {"category_id": "3", "category_name": ""},
        {"category_id": "4"},
        {"category_id": "5", "category_name": "  "},
        {"category_name": "No id"},
        "not a record",
        {"category_id": 9007199254740993, "category_name": "Big"}
    ])")
                                  .array();
    // Eight entries give five rows. The empty name, the missing name and the plain string are
    // dropped; a name of spaces is kept, and a missing id leaves the bare prefix. The rest keep
    // their order.
    EXPECT_EQ(keyedCategories(MediaKind::series, records),
              (QList<KeyedCategory>{{"series:12", "News"},
                                    {"series:7", "Sport"},
                                    {"series:5", "  "},
                                    {"series:", "No id"},
                                    {"series:9007199254740993", "Big"}}));
    // The same records under another kind change just the prefix: live:7 instead of series:7.
    EXPECT_EQ(keyedCategories(MediaKind::live, records).value(1).key, "live:7");
}

// The match is exact, so Movie with a capital is not movie. Anything unknown, an invalid variant
// and a number included, falls back to live.
TEST(KeyedCategoryTest, TheRouteArgumentNamesTheKind)
{
    EXPECT_EQ(categoryKindFromArgument(QStringLiteral("movie")), MediaKind::movie);
    EXPECT_EQ(categoryKindFromArgument(QStringLiteral("series")), MediaKind::series);
    for (const QVariant& other : {QVariant(QStringLiteral("live")), QVariant(QStringLiteral("Movie")),
                                  QVariant(QStringLiteral("vod")), QVariant(), QVariant(42)})
        EXPECT_EQ(categoryKindFromArgument(other), MediaKind::live) << other.toString().toStdString();
}

// An empty text is acceptable, or the field could not be cleared, and so is a single digit: the
// minimum length is left to the form's save. Signs, spaces and digits of other scripts are
// refused.
TEST(PinValidatorTest, OnlyUpToSixAsciiDigitsAreTaken)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"", true},
        {"1", true},
        {"123456", true},
        {"1234567", false},
        {"12a4", false},
        {"12 4", false},
        {"\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4", false}, // Arabic-Indic 1234
        {"\xef\xbc\x91", false},                     // full-width 1
        {"-12", false},
    };
    PinValidator validator;
    for (const auto& c : cases) {
        // validate() takes its text and position by reference, so both have to be variables.
        QString text = QString::fromUtf8(c.text);
        int position = 0;
        // Intermediate also counts as refused here, since anything but Acceptable compares as
        // false.
        EXPECT_EQ(validator.validate(text, position) == QValidator::Acceptable, c.accepted) << c.text;
    }
}
