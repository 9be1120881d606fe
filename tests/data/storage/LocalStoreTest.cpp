/*
 * Exercises the local key-value store against real box files in a temporary folder: defaults,
 * round trips, profile namespaces, the one-time key migration and a damaged file. The tests drive
 * tasks with run() and read results through the typed getters, or through the raw boxes where the
 * key name or stored type matters. Favourites, progress, folders, recent channels, hidden
 * categories and the sync cursor follow the namespace set on the store, while the theme is shared
 * by all profiles. Tests that need proof of what reached the disk reopen the store in the same
 * folder, then set the namespace again on the new object.
 */
#include "data/storage/LocalStore.h"

#include "platform/async/Clock.h"
#include "platform/storage/BoxDatabase.h"

#include "support/StorageTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using StorageTestSupport::run;

namespace {
// Member order matters: m_store is opened from m_dir.path(), so the folder must be declared first.
// Destruction runs in reverse, which closes the store before the folder is removed.
class LocalStoreTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so the store is already open when the manual clock
    // takes over. Times taken inside the tests are therefore fixed until advance() is called.
    LocalStoreTest() { Clock::setCurrent(&m_clock); }
    // This body runs before the members are destroyed, so the global clock pointer is cleared
    // while m_clock still exists.
    ~LocalStoreTest() override { Clock::setCurrent(nullptr); }

    void reopen()
    {
        // The old store must be gone before the folder is opened again. Assigning directly would
        // build the new store first and have two of them on the same files for a moment.
        m_store.reset();
        m_store = run(openLocalBoxes(m_dir.path()));
    }

    FavouriteEntry favourite(MediaKind kind, qint64 id, const QString& title = QStringLiteral("t"))
    {
        FavouriteEntry entry;
        entry.kind = kind;
        entry.id = id;
        entry.title = title;
        // Taken from the manual clock, so two entries made without an advance() between them carry
        // the same time.
        entry.updatedAt = m_clock.nowMs();
        return entry;
    }

    // Gives the raw keys of the whole box, namespace prefix included, where getFavouriteEntries()
    // shows just the current namespace.
    QStringList favouriteKeys() const { return m_store->favouritesBox().keys(); }

    ManualClock m_clock;
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_store = run(openLocalBoxes(m_dir.path()));
};

// Two kinds of default are pinned here. A getter that returns nullopt lets the caller tell "never
// chosen" from a stored value, while the others put a fixed value in place of the missing one.
TEST_F(LocalStoreTest, FreshInstallationGivesEveryDefault)
{
    EXPECT_EQ(m_store->profileNamespace(), QStringLiteral("_default"));
    EXPECT_EQ(m_store->getTimeFormat(), std::nullopt);
    EXPECT_EQ(m_store->getDeviceType(), std::nullopt);
    EXPECT_FALSE(m_store->isDeviceTypeConfirmed());
    EXPECT_EQ(m_store->getAutoUpdateDays(), 1);
    EXPECT_FALSE(m_store->getAutoplayNext());
    EXPECT_EQ(m_store->getVideoDecoding(), QStringLiteral("software"));
    EXPECT_FALSE(m_store->getLiveNeedsSoftware());
    EXPECT_EQ(m_store->getVodMinRating(), std::nullopt);
    EXPECT_FALSE(m_store->getDiagnostics());
    EXPECT_EQ(m_store->getLastCatalogUpdate(), 0);
    EXPECT_EQ(m_store->getVideoOutput(), std::nullopt);
    EXPECT_EQ(m_store->getExternalPlayer(), std::nullopt);
    EXPECT_TRUE(m_store->getAutoSurfaceSwitch());
    EXPECT_EQ(m_store->getThemeIdentity(), QStringLiteral("brelt"));
    EXPECT_EQ(m_store->getAppSettings(), std::nullopt);
    EXPECT_EQ(m_store->getHomePanel(), std::nullopt);
    EXPECT_TRUE(m_store->getAnnouncements().isEmpty());
    EXPECT_EQ(m_store->getLastSeenAnnouncement(), 0);
    EXPECT_TRUE(m_store->getPopupAdShown().isEmpty());
    EXPECT_TRUE(m_store->getMpvStreams().isEmpty());
    EXPECT_FALSE(m_store->isSplashVideoSeen());
    EXPECT_EQ(m_store->getSyncCursor(), 0);
    EXPECT_TRUE(m_store->getHiddenCategoryKeys().isEmpty());
    EXPECT_TRUE(m_store->getRecentChannels().isEmpty());
    EXPECT_TRUE(m_store->getFavouriteFolderMaps().isEmpty());
    EXPECT_TRUE(m_store->getFavouriteEntries().isEmpty());
    EXPECT_TRUE(m_store->getProgressEntries().isEmpty());
}

// The values written differ from the defaults of the fresh store, so a write that was lost would
// show up as a default after the reopen. The -1 for the update days must come back as it is, not
// clamped to a positive number.
TEST_F(LocalStoreTest, ValuesWrittenAreReadBackAfterAReopen)
{
    run(m_store->setTimeFormat(QStringLiteral("24")));
    run(m_store->setDeviceType(QStringLiteral("stb")));
    run(m_store->markDeviceTypeConfirmed());
    run(m_store->setAutoUpdateDays(-1));
    run(m_store->setAutoplayNext(true));
    run(m_store->setVideoDecoding(QStringLiteral("auto")));
    run(m_store->setLiveNeedsSoftware(true));
    run(m_store->setVodMinRating(QStringLiteral("r7")));
    run(m_store->setDiagnostics(true));
    run(m_store->setLastCatalogUpdate(1'765'000'000'123));
    run(m_store->setThemeIdentity(QStringLiteral("classic")));
    run(m_store->setAppSettings({{QStringLiteral("k"), 1}}));
    run(m_store->setLastSeenAnnouncement(9));
    run(m_store->setMpvStreams({QStringLiteral("live:1")}));
    run(m_store->markSplashVideoSeen());
    run(m_store->setSyncCursor(77));
    run(m_store->setHiddenCategoryKeys({QStringLiteral("live:12"), QStringLiteral("movie:3")}));
    reopen();

    EXPECT_EQ(m_store->getTimeFormat(), QStringLiteral("24"));
    EXPECT_EQ(m_store->getDeviceType(), QStringLiteral("stb"));
    EXPECT_TRUE(m_store->isDeviceTypeConfirmed());
    EXPECT_EQ(m_store->getAutoUpdateDays(), -1);
    EXPECT_TRUE(m_store->getAutoplayNext());
    EXPECT_EQ(m_store->getVideoDecoding(), QStringLiteral("auto"));
    EXPECT_TRUE(m_store->getLiveNeedsSoftware());
    EXPECT_EQ(m_store->getVodMinRating(), QStringLiteral("r7"));
    EXPECT_TRUE(m_store->getDiagnostics());
    EXPECT_EQ(m_store->getLastCatalogUpdate(), 1'765'000'000'123);
    // The value has 13 digits and does not fit 32 bits. Checking the type as well as the number
    // shows that the box gives back a 64-bit integer and not, say, a double or a text.
    EXPECT_EQ(m_store->metaBox().get(QStringLiteral("pref_last_catalog_update")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(m_store->getThemeIdentity(), QStringLiteral("classic"));
    EXPECT_EQ(m_store->getAppSettings()->value(QStringLiteral("k")).toInt(), 1);
    EXPECT_EQ(m_store->getLastSeenAnnouncement(), 9);
    EXPECT_EQ(m_store->getMpvStreams(), QStringList{QStringLiteral("live:1")});
    EXPECT_TRUE(m_store->isSplashVideoSeen());
    EXPECT_EQ(m_store->getSyncCursor(), 77);
    // Compared as a set, because QSet has no defined order and the order of the stored list must
    // not matter.
    EXPECT_EQ(m_store->getHiddenCategoryKeys(),
              (QSet<QString>{QStringLiteral("live:12"), QStringLiteral("movie:3")}));
    // The key is "hidden_categories_" followed by the namespace "_default", hence the double
    // underscore. The set is stored as a plain variant list.
    EXPECT_EQ(m_store->metaBox().get(QStringLiteral("hidden_categories__default")).typeId(),
              QMetaType::QVariantList);
}

// Six keys are planted with a value that is no real setting, so the reset has to go by key name
// and not by content. The diagnostics switch sits beside the player keys but is not one of them
// and must stay.
TEST_F(LocalStoreTest, ResetPlayerPrefsDeletesTheFiveKeysOnly)
{
    for (const char* name : {"pref_player_engine", "pref_video_decoding", "pref_video_output",
                             "pref_live_needs_software", "pref_external_player", "pref_diagnostics"})
        run(m_store->metaBox().put(QString::fromLatin1(name), QStringLiteral("x")));
    run(m_store->resetPlayerPrefs());
    EXPECT_EQ(m_store->metaBox().keys(), QStringList{QStringLiteral("pref_diagnostics")});
}

// A channel is identified by its id: pushing 1, 2 and 1 again leaves two records, with 1 moved to
// the front under its new name.
TEST_F(LocalStoreTest, RecentChannelsKeepFiftyNewestFirst)
{
    run(m_store->pushRecentChannel(1, QStringLiteral("One"), QStringLiteral("http://logo/1.png")));
    // Moves the time on so that the "at" check below can tell the last push of channel 1 from its
    // first one.
    m_clock.advance(std::chrono::milliseconds(10));
    run(m_store->pushRecentChannel(2, QStringLiteral("Two"), QString()));
    m_clock.advance(std::chrono::milliseconds(10));
    run(m_store->pushRecentChannel(1, QStringLiteral("One renamed"), std::nullopt));

    QVariantList channels = m_store->getRecentChannels();
    ASSERT_EQ(channels.size(), 2);
    const QVariantMap first = channels.at(0).toMap();
    EXPECT_EQ(first.value(QStringLiteral("id")).toLongLong(), 1);
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("One renamed"));
    // The first push of this channel had an icon and the last one had none. The new record
    // replaces the old one as a whole, so the earlier icon is not carried over.
    EXPECT_FALSE(first.contains(QStringLiteral("icon")));
    EXPECT_EQ(first.value(QStringLiteral("at")).toLongLong(), m_clock.nowMs());
    // A null QString counts as no icon just as nullopt does, and the field is left out rather than
    // stored empty.
    EXPECT_FALSE(channels.at(1).toMap().contains(QStringLiteral("icon")));

    // Fifty pushes on top of the two channels make 52, so 2 and 1 fall off the end and ids 149
    // down to 100 remain. The tasks are not awaited, so each push has to build on the list left by
    // the one before, even if that write is still pending.
    for (int id = 100; id < 150; ++id)
        m_store->pushRecentChannel(id, QStringLiteral("c"), std::nullopt);
    // Waits for the pending writes, since the reopen below reads what is on disk.
    run(m_store->metaBox().flush());
    reopen();
    channels = m_store->getRecentChannels();
    ASSERT_EQ(channels.size(), 50);
    EXPECT_EQ(channels.front().toMap().value(QStringLiteral("id")).toLongLong(), 149);
    EXPECT_EQ(channels.back().toMap().value(QStringLiteral("id")).toLongLong(), 100);

    run(m_store->clearRecentChannels());
    // Clearing removes the key itself instead of leaving an empty list behind.
    EXPECT_FALSE(m_store->metaBox().containsKey(QStringLiteral("recent_channels__default")));
}

// "ab" is the beginning of "abc", so matching on the bare name would let "ab" see "abc::movie:42"
// as well. The "::" has to be part of the match.
TEST_F(LocalStoreTest, EntriesAreSeenOnlyInTheirOwnNamespace)
{
    m_store->setProfileNamespace(QStringLiteral("abc"));
    run(m_store->saveFavourite(favourite(MediaKind::movie, 42, QStringLiteral("Mine"))));
    m_store->setProfileNamespace(QStringLiteral("ab"));
    run(m_store->saveFavourite(favourite(MediaKind::live, 7)));
    // This key belongs to the namespace but its value is not a map. The reader must skip it and
    // still return the good entry, so two keys give one result.
    run(m_store->favouritesBox().put(QStringLiteral("ab::movie:1"), QStringLiteral("not a map")));

    const QList<FavouriteEntry> entries = m_store->getFavouriteEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.front().kind, MediaKind::live);

    m_store->setProfileNamespace(QStringLiteral("abc"));
    ASSERT_EQ(m_store->getFavouriteEntries().size(), 1);
    EXPECT_EQ(m_store->getFavouriteEntries().front().title, QStringLiteral("Mine"));
    EXPECT_TRUE(favouriteKeys().contains(QStringLiteral("abc::movie:42")));
}

// "_" and "%" are wildcards in an SQL LIKE pattern. Read that way, deleting "a%" with the pattern
// "a%::%" would also take "abc::movie:1" and "a_c::movie:1", so profile names must be matched
// literally.
TEST_F(LocalStoreTest, DeletingAProfileTakesOnlyItsKeysEvenWithWildcardCharacters)
{
    const QStringList profiles{QStringLiteral("a_c"), QStringLiteral("abc"), QStringLiteral("a%"),
                               QStringLiteral("a%c"), QStringLiteral("a_")};
    for (const QString& profile : profiles) {
        m_store->setProfileNamespace(profile);
        run(m_store->saveFavourite(favourite(MediaKind::movie, 1)));
        WatchProgress progress;
        progress.id = 1;
        run(m_store->saveProgress(progress));
        // From here to the cursor, each kind of per-profile data gets one value, so the loop at
        // the end can tell a deletion that missed a kind from a complete one.
        run(m_store->saveFavouriteFolders({QVariantMap{{QStringLiteral("id"), QStringLiteral("f1")}}}));
        run(m_store->pushRecentChannel(1, QStringLiteral("c"), std::nullopt));
        run(m_store->setHiddenCategoryKeys({QStringLiteral("live:1")}));
        run(m_store->setSyncCursor(5));
    }
    run(m_store->setThemeIdentity(QStringLiteral("classic")));
    // The two ways to delete are both covered: "a_" as the current namespace, then "a%" by name
    // while it is not current.
    m_store->setProfileNamespace(QStringLiteral("a_"));
    run(m_store->deleteCurrentProfileData());
    run(m_store->deleteProfileData(QStringLiteral("a%")));
    reopen();

    for (const QString& profile : profiles) {
        // Two of the five profiles are gone and the other three must be whole. An empty result is
        // expected for the former and a non-empty one for the latter, with the cursor at 0 or 5.
        const bool deleted = profile == QLatin1String("a_") || profile == QLatin1String("a%");
        m_store->setProfileNamespace(profile);
        SCOPED_TRACE(profile.toStdString());
        EXPECT_EQ(m_store->getFavouriteEntries().isEmpty(), deleted);
        EXPECT_EQ(m_store->getProgressEntries().isEmpty(), deleted);
        EXPECT_EQ(m_store->getFavouriteFolderMaps().isEmpty(), deleted);
        EXPECT_EQ(m_store->getRecentChannels().isEmpty(), deleted);
        EXPECT_EQ(m_store->getHiddenCategoryKeys().isEmpty(), deleted);
        EXPECT_EQ(m_store->getSyncCursor(), deleted ? 0 : 5);
    }
    EXPECT_EQ(m_store->getThemeIdentity(), QStringLiteral("classic"));
}

// Legacy keys carry no namespace. The migration puts the given profile in front, so "movie:42"
// becomes "p1::movie:42", while a key that already has a namespace is left where it is.
TEST_F(LocalStoreTest, MigrationMovesLegacyKeysToTheFirstProfileOnce)
{
    run(m_store->favouritesBox().put(QStringLiteral("movie:42"), favourite(MediaKind::movie, 42).toJson()));
    // The record is a default one and is not filled in to match its key. The check below still
    // expects "p1::series:7", so the new key comes from the old key's text.
    run(m_store->progressBox().put(QStringLiteral("series:7"), WatchProgress{}.toJson()));
    run(m_store->favouritesBox().put(QStringLiteral("_default::live:3"), favourite(MediaKind::live, 3).toJson()));
    run(m_store->metaBox().put(QStringLiteral("sync_cursor"), 1234));
    run(m_store->metaBox().put(QStringLiteral("recent_channels"),
                               QVariantList{QVariantMap{{QStringLiteral("id"), 5}}}));

    run(m_store->migrateToProfileKeys(QStringLiteral("p1")));
    m_store->setProfileNamespace(QStringLiteral("p1"));
    // Shows that the moved keys reached the disk. The namespace belongs to the store object and is
    // set again on the new one.
    reopen();
    m_store->setProfileNamespace(QStringLiteral("p1"));

    EXPECT_EQ(favouriteKeys(), (QStringList{QStringLiteral("_default::live:3"), QStringLiteral("p1::movie:42")}));
    EXPECT_EQ(m_store->progressBox().keys(), QStringList{QStringLiteral("p1::series:7")});
    EXPECT_EQ(m_store->getSyncCursor(), 1234);
    EXPECT_EQ(m_store->getRecentChannels().size(), 1);
    EXPECT_FALSE(m_store->metaBox().containsKey(QStringLiteral("sync_cursor")));
    EXPECT_FALSE(m_store->metaBox().containsKey(QStringLiteral("recent_channels")));
    EXPECT_EQ(m_store->metaBox().get(QStringLiteral("library_migrated_b2")), QVariant(true));
    // Records from before the first sign-in stay under "_default".
    ASSERT_EQ(m_store->getFavouriteEntries().size(), 1);
    EXPECT_EQ(m_store->getFavouriteEntries().front().id, 42);

    // With the marker set, a second call must move nothing, even for another profile: this late
    // legacy key keeps its bare name.
    run(m_store->favouritesBox().put(QStringLiteral("movie:99"), favourite(MediaKind::movie, 99).toJson()));
    run(m_store->migrateToProfileKeys(QStringLiteral("p2")));
    EXPECT_TRUE(favouriteKeys().contains(QStringLiteral("movie:99")));
}

// The marker records that the migration ran, not that it found something. Without it on an empty
// store, a later call for another profile would still count as the first.
TEST_F(LocalStoreTest, MigrationWithNothingToMoveStillSetsTheMarker)
{
    run(m_store->migrateToProfileKeys(QStringLiteral("p1")));
    EXPECT_EQ(m_store->metaBox().get(QStringLiteral("library_migrated_b2")), QVariant(true));
}

// QVariant would gladly convert these: the text "7" to 7, "true" to true and the number 3 to "3".
// The getters must look at the stored type first and fall back to the default when it differs.
TEST_F(LocalStoreTest, StoredValuesOfAnotherTypeReadAsTheDefault)
{
    run(m_store->metaBox().put(QStringLiteral("pref_auto_update_days"), QStringLiteral("7")));
    run(m_store->metaBox().put(QStringLiteral("pref_autoplay_next"), QStringLiteral("true")));
    run(m_store->metaBox().put(QStringLiteral("theme_identity"), 3));
    run(m_store->metaBox().put(QStringLiteral("hidden_categories__default"), QStringLiteral("live:1")));
    EXPECT_EQ(m_store->getAutoUpdateDays(), 1);
    EXPECT_FALSE(m_store->getAutoplayNext());
    EXPECT_EQ(m_store->getThemeIdentity(), QStringLiteral("brelt"));
    EXPECT_TRUE(m_store->getHiddenCategoryKeys().isEmpty());
}

TEST(OpenLocalBoxes, WithoutDocumentsFolderStartUpFails)
{
    try {
        run(openLocalBoxes(QString()));
        // FAIL() returns from the test rather than throwing by default, so the handler below sees
        // just the error of the open call.
        FAIL() << "opened without a folder";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to get application documents directory");
    }
}

TEST(OpenLocalBoxes, GarbageMetaFileDoesNotStopTheStart)
{
    QTemporaryDir dir;
    {
        // The inner scope closes this store before its file is overwritten, so nothing it still
        // holds can be written over the garbage.
        auto store = run(openLocalBoxes(dir.path()));
        run(store->setThemeIdentity(QStringLiteral("classic")));
        FavouriteEntry entry;
        entry.id = 1;
        run(store->saveFavourite(entry));
    }
    // BoxDatabase is used here just to learn the file's path.
    QFile meta(BoxDatabase(dir.path()).boxPath(QStringLiteral("kavren_meta")));
    ASSERT_TRUE(meta.open(QIODevice::WriteOnly | QIODevice::Truncate));
    meta.write(QByteArray(5000, '\x07'));
    meta.close();

    auto store = run(openLocalBoxes(dir.path()));
    EXPECT_EQ(store->getThemeIdentity(), QStringLiteral("brelt"));
    // The damage stays within one box: the theme falls back to its default because the meta box
    // was lost, while the favourite in its own box is still there.
    EXPECT_EQ(store->getFavouriteEntries().size(), 1);
}
} // namespace
