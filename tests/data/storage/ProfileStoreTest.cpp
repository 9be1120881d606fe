/*
 * Checks how profiles are read from JSON and kept in secure storage, and how the session mark is
 * set and cleared. The fixture's two stores share one storage object, and put and get reach that
 * storage directly, so a test can plant raw values that the stores then meet, or look at what they
 * left behind. Every call is a task that run drives to its end, so each write is done before the
 * next line reads. The profile tests at the top need no storage at all.
 */
#include "data/session/ProfileStore.h"
#include "data/session/SessionStore.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/storage/SecureStorage.h"

#include "support/StorageTestSupport.h"
#include "support/SecureStoragePluginMessenger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using StorageTestSupport::run;

namespace {
// Text that does not parse gives an empty object here, not an error, so a slip in a literal shows
// up as a profile full of fallback values.
QJsonObject parseObject(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(Profile, ReadingIsLenient)
{
    // Scalars become text (42 gives "42", true gives "true"), while null and the missing name give
    // an empty string.
    const Profile odd = Profile::fromJson(
        parseObject(R"({"id":42,"user":null,"pass":true,"sourceType":"M3U","fromMagicCode":"true"})"));
    EXPECT_EQ(odd.id, QStringLiteral("42"));
    EXPECT_EQ(odd.name, QString());
    EXPECT_EQ(odd.user, QString());
    EXPECT_EQ(odd.pass, QStringLiteral("true"));
    // The match is case-sensitive: "M3U" falls back to xtream, and only "m3u" below is taken as
    // m3u.
    EXPECT_EQ(odd.sourceType, SourceType::xtream);
    // The text "true" is not a JSON boolean, so it counts as false.
    EXPECT_FALSE(odd.fromMagicCode);

    const Profile m3u = Profile::fromJson(parseObject(R"({"sourceType":"m3u","fromMagicCode":true})"));
    EXPECT_EQ(m3u.sourceType, SourceType::m3u);
    EXPECT_TRUE(m3u.fromMagicCode);
}

TEST(Profile, StoredFormHasAllSevenKeysAndRoundTrips)
{
    // The source type and the last flag differ from what reading falls back to (xtream and false),
    // so a key lost on the way would break the round trip below.
    const Profile profile{Profile::newId(),
                          QStringLiteral("Home"),
                          QStringLiteral("http://srv:8080"),
                          QStringLiteral("u"),
                          QStringLiteral("p"),
                          SourceType::m3u,
                          true};
    const QJsonObject json = profile.toJson();
    EXPECT_EQ(json.keys().size(), 7);
    EXPECT_EQ(json.value(QLatin1String("sourceType")).toString(), QStringLiteral("m3u"));
    // It has to be a real boolean, since reading takes the text "true" as false.
    EXPECT_TRUE(json.value(QLatin1String("fromMagicCode")).isBool());
    EXPECT_EQ(Profile::fromJson(json), profile);
    // 32 hex digits and four hyphens make 36; the form with braces would be 38.
    EXPECT_EQ(profile.id.size(), 36);
    EXPECT_EQ(profile.id, profile.id.toLower());
    EXPECT_EQ(QUuid::fromString(profile.id).version(), QUuid::Random);

    // Fields not named here keep their values. An explicit false must count as given, not as left
    // out, or the flag would stay true.
    const Profile renamed = profile.copyWith({.name = QStringLiteral("Other"), .fromMagicCode = false});
    EXPECT_EQ(renamed.id, profile.id);
    EXPECT_EQ(renamed.name, QStringLiteral("Other"));
    EXPECT_EQ(renamed.baseUrl, profile.baseUrl);
    EXPECT_FALSE(renamed.fromMagicCode);

    const StreamCredentialsPtr credentials = profile.toCredentials();
    EXPECT_EQ(credentials->serverUrl, profile.baseUrl);
    EXPECT_EQ(credentials->sourceType, SourceType::m3u);
}

// Against the real keychain daemon of the test session, through the real plug-in.
class ProfileStoreTest : public ::testing::Test {
protected:
    void put(const char* key, const QString& value) { run(m_storage.write(QString::fromLatin1(key), value)); }
    std::optional<QString> get(const char* key) { return run(m_storage.read(QString::fromLatin1(key))); }
    // The name doubles as host and user. The added profile also becomes the active one, which
    // several tests below rely on.
    Profile add(const QString& name)
    {
        return run(m_profiles.addProfile(name, QStringLiteral("http://") + name, name, QStringLiteral("pw"),
                                         SourceType::xtream, false));
    }
    QStringList names()
    {
        QStringList result;
        for (const Profile& profile : run(m_profiles.readProfiles()))
            result.append(profile.name);
        return result;
    }

    // Members are built in this order and destroyed in reverse: the directory must exist before
    // the storage takes its path, and the storage must outlive both stores that refer to it. gtest
    // builds a new fixture for each test, so each gets its own directory and a name with a fresh
    // UUID.
    SecureStoragePluginMessenger m_plugin;
    QTemporaryDir m_dir;
    SecureStorage m_storage{m_dir.path(), QStringLiteral("Brelt test ") + QUuid::createUuid().toString()};
    ProfileStore m_profiles{m_storage};
    SessionStore m_session{m_storage};
};

TEST_F(ProfileStoreTest, OlderSingleLoginBecomesTheActiveProfile)
{
    put("kavren_manual_base", QStringLiteral("http://old:80"));
    put("kavren_manual_user", QStringLiteral("alice"));
    put("kavren_manual_pass", QStringLiteral("secret"));

    // Reading is what converts the older login: it stores a new list and the active id as well as
    // returning the profile, whose name is taken from the user.
    const QList<Profile> profiles = run(m_profiles.readProfiles());
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles.front().name, QStringLiteral("alice"));
    EXPECT_EQ(profiles.front().baseUrl, QStringLiteral("http://old:80"));
    EXPECT_EQ(profiles.front().pass, QStringLiteral("secret"));
    EXPECT_EQ(profiles.front().sourceType, SourceType::xtream);
    EXPECT_EQ(get("kavren_active_profile"), profiles.front().id);
    ASSERT_TRUE(get("kavren_profiles").has_value());
    // Now the list exists, the record is not consulted again.
    EXPECT_EQ(run(m_profiles.readProfiles()), profiles);
    // The conversion leaves the older record in place.
    EXPECT_EQ(get("kavren_manual_user"), QStringLiteral("alice"));
}

TEST_F(ProfileStoreTest, PartialSingleLoginOrAnEmptyListGivesNoProfile)
{
    put("kavren_manual_base", QStringLiteral("http://old:80"));
    put("kavren_manual_user", QStringLiteral("alice"));
    // With the password missing nothing is converted, and nothing is written either.
    EXPECT_TRUE(run(m_profiles.readProfiles()).isEmpty());
    EXPECT_FALSE(get("kavren_profiles").has_value());
    EXPECT_FALSE(get("kavren_active_profile").has_value());

    put("kavren_manual_pass", QStringLiteral("secret"));
    // The older login is complete now, but a stored list takes precedence even when it is empty.
    put("kavren_profiles", QStringLiteral("[]"));
    EXPECT_TRUE(run(m_profiles.readProfiles()).isEmpty());
    EXPECT_FALSE(get("kavren_active_profile").has_value());
}

TEST_F(ProfileStoreTest, ElementsThatAreNoProfileAreLeftOut)
{
    // 5 and "x" are not objects, and "b" is dropped for a source type that is a number. "c" stays,
    // as missing fields are allowed.
    put("kavren_profiles",
        QStringLiteral(R"([{"id":"a","name":"A"}, 5, "x", {"id":"b","sourceType":3}, {"id":"c"}])"));
    const QList<Profile> profiles = run(m_profiles.readProfiles());
    ASSERT_EQ(profiles.size(), 2);
    EXPECT_EQ(profiles.at(0).id, QStringLiteral("a"));
    EXPECT_EQ(profiles.at(1).id, QStringLiteral("c"));
}

TEST_F(ProfileStoreTest, ActiveProfileFallsBackToTheFirst)
{
    EXPECT_EQ(run(m_profiles.activeProfile()), std::nullopt);
    const Profile first = add(QStringLiteral("one"));
    const Profile second = add(QStringLiteral("two"));
    EXPECT_EQ(run(m_profiles.activeProfile())->id, second.id);
    // An id that belongs to no profile is accepted and stored as it is.
    run(m_profiles.writeActiveProfileId(QStringLiteral("gone")));
    EXPECT_EQ(run(m_profiles.activeProfile())->id, first.id);
    // The fallback is worked out on reading; the stored id is not corrected.
    EXPECT_EQ(get("kavren_active_profile"), QStringLiteral("gone"));
}

TEST_F(ProfileStoreTest, UpdateReplacesInPlaceAndIgnoresUnknownIds)
{
    const Profile first = add(QStringLiteral("one"));
    add(QStringLiteral("two"));
    // The copy keeps the id, by which the entry is found; its place in the list stays the same.
    run(m_profiles.updateProfile(first.copyWith({.name = QStringLiteral("uno")})));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("uno"), QStringLiteral("two")}));
    Profile stranger = first;
    // With a new id the update matches nothing, and it must not append the profile either.
    stranger.id = Profile::newId();
    run(m_profiles.updateProfile(stranger.copyWith({.name = QStringLiteral("x")})));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("uno"), QStringLiteral("two")}));
}

TEST_F(ProfileStoreTest, RemovingProfilesMovesTheActiveMark)
{
    const Profile one = add(QStringLiteral("one"));
    const Profile two = add(QStringLiteral("two"));
    const Profile three = add(QStringLiteral("three"));
    // Adding "three" made it active, so the mark is moved to "two" by hand.
    run(m_profiles.writeActiveProfileId(two.id));

    // Not the active one: the active id stays.
    EXPECT_EQ(run(m_profiles.removeProfileFromList(three.id)), two.id);
    // Adding "four" makes it active, leaving the list as one, two, four.
    const Profile four = add(QStringLiteral("four"));
    // The active one, two others left: the first of them becomes active.
    EXPECT_EQ(run(m_profiles.removeProfileFromList(four.id)), one.id);
    EXPECT_EQ(get("kavren_active_profile"), one.id);
    EXPECT_EQ(run(m_profiles.removeProfileFromList(one.id)), two.id);
    // The last one: no active id remains.
    EXPECT_EQ(run(m_profiles.removeProfileFromList(two.id)), std::nullopt);
    EXPECT_FALSE(get("kavren_active_profile").has_value());
    // An empty list stays stored rather than the key being removed; such a list also keeps an
    // older login from being converted again.
    EXPECT_EQ(get("kavren_profiles"), QStringLiteral("[]"));
}

TEST_F(ProfileStoreTest, UnreadableListReadsEmptyButIsKeptBeforeItIsReplaced)
{
    // The text breaks off before its closing brackets, so it does not parse as JSON.
    const QString damaged = QStringLiteral(R"([{"id":"a","pass":"hunter2")");
    put("kavren_profiles", damaged);
    EXPECT_TRUE(run(m_profiles.readProfiles()).isEmpty());
    // Reading alone must not overwrite the damaged text.
    EXPECT_EQ(get("kavren_profiles"), damaged);

    DiagnosticsLog::setEnabled(true);
    // The log is shared by the whole process, so earlier entries are dropped before the add that
    // should write one.
    DiagnosticsLog::clear();
    // Adding has to write a new list, and the damaged text is first copied to a key of its own.
    add(QStringLiteral("new"));
    EXPECT_EQ(get("kavren_profiles_unreadable"), damaged);
    EXPECT_EQ(names(), QStringList{QStringLiteral("new")});
    const auto entries = DiagnosticsLog::instance().entries();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.front().level(), DiagLevel::warn);
    // The damaged text holds a password, which must not reach the log.
    EXPECT_FALSE(entries.front().message().contains(QStringLiteral("hunter2")));
    DiagnosticsLog::setEnabled(false);

    // A readable list is replaced without a backup.
    put("kavren_profiles_unreadable", QStringLiteral("older"));
    add(QStringLiteral("another"));
    EXPECT_EQ(get("kavren_profiles_unreadable"), QStringLiteral("older"));
}

TEST_F(ProfileStoreTest, SessionMarkReadsOnlyItsTwoForms)
{
    // The stored value and the type expected from it; nullopt on the left means the key is absent.
    // Case matters, and an empty value counts as no mark.
    const std::vector<std::pair<std::optional<QString>, std::optional<SessionType>>> cases{
        {std::nullopt, std::nullopt},
        {QStringLiteral("manual"), SessionType::manual},
        {QStringLiteral("managed"), SessionType::managed},
        {QStringLiteral("Manual"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [stored, expected] : cases) {
        if (stored)
            put("kavren_session_type", *stored);
        else
            run(m_storage.remove(QStringLiteral("kavren_session_type")));
        EXPECT_EQ(run(m_session.readSessionType()), expected)
            << stored.value_or(QStringLiteral("(absent)")).toStdString();
    }
}

TEST_F(ProfileStoreTest, ClearingTheSessionRemovesTheMarkAndTheOlderLogin)
{
    // Deleting keys that are not there must not fail.
    EXPECT_NO_THROW(run(m_session.deleteTestModeKeys()));
    run(m_session.markManualSession());
    EXPECT_EQ(get("kavren_session_type"), QStringLiteral("manual"));
    for (const char* key : {"kavren_manual_base", "kavren_manual_user", "kavren_manual_pass", "kavren_test_mode",
                            "kavren_test_pass"})
        put(key, QStringLiteral("x"));
    // A profile that has to survive the clearing, with its active mark.
    const Profile kept = add(QStringLiteral("kept"));

    run(m_session.clearManualSession());
    run(m_session.deleteTestModeKeys());
    for (const char* key : {"kavren_session_type", "kavren_manual_base", "kavren_manual_user",
                            "kavren_manual_pass", "kavren_test_mode", "kavren_test_pass"})
        EXPECT_FALSE(get(key).has_value()) << key;
    EXPECT_EQ(get("kavren_active_profile"), kept.id);
}
} // namespace
