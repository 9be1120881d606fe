/*
 * Each test drives the settings controller by tile position, answers the dialog that opens by
 * closing its overlay with a result, and then checks preferences, storage, navigation or the
 * messages shown. Effects can arrive after the call returns, so the tests poll with waitUntil, and
 * where nothing should happen they process pending events before checking. The overlay host,
 * diagnostics log, theme, translator and fallback registry are singletons that outlive a test, so
 * what a test changes there can reach the next one. The page stack starts as home with settings on
 * top, and several tests count routes from that.
 */
#include "SettingsPageTestStack.h"

#include "data/backend/pages/BackendPages.h"
#include "data/library/LibraryService.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "player/EngineFallbackRegistry.h"
#include "support/TestSupport.h"
#include "ui/settings/SettingsTiles.h"
#include "ui/shell/AppTheme.h"
#include "ui/shell/PaletteHolder.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>
#include <sqlite3.h>

using TestSupport::run;
using TestSupport::waitUntil;
using namespace RouteNames;

namespace {
// The controller is activated by position in the tile list, so tests look the position up by
// action and keep working when tiles are reordered. An action without a tile gives -1.
int tileOf(SettingsAction action)
{
    const QList<SettingsTileEntry>& tiles = SettingsTiles::all();
    for (int index = 0; index < tiles.size(); ++index) {
        if (tiles.at(index).action == action)
            return index;
    }
    return -1;
}

// The dialog on top, as the root view would show it.
const OverlayModel::Row* topDialog()
{
    auto* model = static_cast<OverlayModel*>(OverlayHost::instance().overlays());
    // The last row is the topmost dialog, and null means that none is open. The pointer leads into
    // the model's own list, so read from it before the dialog is closed.
    return model->rows().isEmpty() ? nullptr : &model->rows().constLast();
}

// Notices and toasts are separate channels of the host. Without a message the result is an empty
// string, which matches no translated text a test waits for.
QString noticeMessage()
{
    return OverlayHost::instance().notice().value("message").toString();
}

QString toastMessage()
{
    return OverlayHost::instance().toast().value("message").toString();
}

// Another connection holds the box's write lock, so every write of the box fails while it lives.
class WriteLock {
public:
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write
    // and block nobody until then.
    explicit WriteLock(const QString& path)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    // Nothing was written in the transaction, so the rollback only releases the lock. The end of
    // the object's scope is therefore the moment the box can be written again.
    ~WriteLock()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    // A copy would roll back and close the same database handle a second time.
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    sqlite3* m_db = nullptr;
};
} // namespace

// The settings controller and its dialogs over the real services: the session and its profiles in
// the keychain-backed storage, the local boxes, the catalogues over loopback from the fake
// provider, the backend fake; the dialogs are answered as their views would answer them.
class SettingsControllerTest : public ::testing::Test {
protected:
    // The notice and the diagnostics switch live in singletons, so they are cleared here or the
    // next test would start with them. This body runs before the member s is destroyed, while the
    // services still exist.
    ~SettingsControllerTest() override
    {
        OverlayHost::instance().dismissNotice();
        DiagnosticsLog::setEnabled(false);
    }

    SettingsController& controller() { return s.controller(); }
    // Opens the tile's dialog and waits until it shows.
    const OverlayModel::Row& open(SettingsAction action)
    {
        // The wait is for one overlay more than before rather than for any overlay, so one that is
        // already open is not mistaken for the new dialog.
        const int before = OverlayHost::instance().overlayCount();
        controller().activateTile(tileOf(action));
        EXPECT_TRUE(waitUntil([&] { return OverlayHost::instance().overlayCount() == before + 1; }));
        return *topDialog();
    }
    // Needs an open dialog. The result is what the view would return: an option index, true or
    // false for a confirmation, or an invalid QVariant for a dialog left without a choice.
    void answer(const QVariant& result) { OverlayHost::instance().close(topDialog()->overlayId, result); }
    // Reads the raw stored value from the box, past the preferences object, so a test sees what
    // was written and not what the preferences hold in memory.
    QVariant meta(const char* key) { return s.store->metaBox().get(QString::fromLatin1(key)); }
    // Counts over the provider's whole request list, including what signing in fetched. Tests
    // compare it with a count taken earlier.
    int requests(const std::string& action)
    {
        int count = 0;
        for (const FakeRequest& request : s.provider.requests())
            count += request.param("action") == action ? 1 : 0;
        return count;
    }

    SettingsPageTestStack s;
};

TEST_F(SettingsControllerTest, UpdateNowIsBusyForExactlyItsRunAndIgnoresAPressWhileBusy)
{
    s.signInAs("ann");
    // Signing in loads catalogues by itself. Those loads must end first, or they would be counted
    // as part of the update and could use up the one scripted delay below.
    ASSERT_TRUE(waitUntil([&] { return !s.vod->isLoading(CatalogKind::movies) && !s.live->isBusy(); }));
    const int moviesBefore = requests("get_vod_streams");
    // The delayed answer keeps the first run busy long enough for the second press to fall inside
    // it.
    s.provider.script("get_vod_streams", FakeRule{.delayMs = 300, .times = 1});
    const qint64 stampBefore = s.store->getLastCatalogUpdate();
    // Moves the test clock so that the new stamp is strictly later than the old one; at an
    // unchanged time the comparison below could not tell them apart.
    s.clock.advance(std::chrono::seconds(1));

    controller().activateTile(tileOf(SettingsAction::updateNow));
    EXPECT_TRUE(controller().updating());
    controller().activateTile(tileOf(SettingsAction::updateNow));
    ASSERT_TRUE(waitUntil([&] { return !controller().updating(); }));
    // One request more than before: had the second press started a run of its own, the count would
    // have risen by two.
    EXPECT_EQ(requests("get_vod_streams"), moviesBefore + 1);
    EXPECT_EQ(noticeMessage(), translate("settings.update_done"));
    EXPECT_GT(s.store->getLastCatalogUpdate(), stampBefore);

    // A stamp that cannot be written fails the run; the flag still ends and the page goes on.
    QString metaPath;
    // Finds the meta box's database by its name prefix. SQLite's side files, such as the
    // write-ahead log, have a hyphen in their names and are skipped, because the lock must be
    // taken on the database itself.
    for (const QFileInfo& file : QDir(s.folder.filePath("documents")).entryInfoList(QDir::Files)) {
        if (file.fileName().startsWith("kavren_meta") && !file.fileName().contains('-'))
            metaPath = file.filePath();
    }
    ASSERT_FALSE(metaPath.isEmpty());
    {
        const WriteLock lock(metaPath);
        // The previous run left its own notice. Removing it ensures that the message read after
        // this run belongs to this run.
        OverlayHost::instance().dismissNotice();
        controller().activateTile(tileOf(SettingsAction::updateNow));
        EXPECT_TRUE(controller().updating());
        ASSERT_TRUE(waitUntil([&] { return !controller().updating(); }));
        EXPECT_EQ(noticeMessage(), translate("settings.update_failed"));
    }
    // The lock is gone with its scope, so a normal run must succeed again, which shows that the
    // failure left no busy state behind.
    controller().activateTile(tileOf(SettingsAction::updateNow));
    ASSERT_TRUE(waitUntil([&] { return !controller().updating(); }));
    EXPECT_EQ(noticeMessage(), translate("settings.update_done"));
}

TEST_F(SettingsControllerTest, SignOutGoesToTheLoginWithOnePlaylistAndHomeWithTwoOnceAPress)
{
    const Profile ann = s.signInAs("ann");
    // The playlist signed in last is the active one, so the first sign-out removes bob and ann
    // takes over.
    const Profile bob = s.signInAs("bob");

    // A second press before the move must not remove the other playlist too.
    controller().activateTile(tileOf(SettingsAction::logout));
    controller().activateTile(tileOf(SettingsAction::logout));
    ASSERT_TRUE(waitUntil([&] { return s.stack() == QStringList{kHome}; })) << s.stack().join(' ').toStdString();
    // If both presses had counted, no profile would remain and the stack would show the login
    // instead of home.
    EXPECT_EQ(s.profiles(), QList<Profile>{ann});
    EXPECT_EQ(run(s.session->activeProfile())->id, ann.id);

    // Signing out replaced the whole stack with home, so the settings page has to be opened again
    // before its tile can be pressed.
    s.navigator.push(kSettings);
    controller().activateTile(tileOf(SettingsAction::logout));
    ASSERT_TRUE(waitUntil([&] { return s.stack() == QStringList{kLogin}; })) << s.stack().join(' ').toStdString();
    EXPECT_TRUE(s.profiles().isEmpty());
}

// Signing out removes the playlist's PIN and locks from secure storage; another playlist's stay.
TEST_F(SettingsControllerTest, SignOutLeavesNoParentalEntryOfThePlaylistBehind)
{
    const Profile ann = s.signInAs("ann");
    // PIN and locks belong to the playlist active at the time, so ann's are set before bob signs
    // in.
    run(s.parental->setPin("1111"));
    run(s.parental->setLockedKeys({"live:1"}));
    const Profile bob = s.signInAs("bob");
    run(s.parental->setPin("2222"));
    run(s.parental->setLockedKeys({"movie:2"}));
    // Parses the stored document on disk, a JSON object with one key per playlist id. A missing
    // document parses as an empty object and so gives an empty list.
    const auto storedEntries = [&] {
        const QJsonObject document =
            QJsonDocument::fromJson(s.secureOnDisk(ParentalService::kDocumentKey).value_or(QString()).toUtf8())
                .object();
        return document.keys();
    };
    QStringList both{ann.id, bob.id};
    // QJsonObject returns its keys sorted, while the order of the two ids is not known in advance,
    // so the expected list is sorted as well.
    both.sort();
    ASSERT_EQ(storedEntries(), both);

    controller().activateTile(tileOf(SettingsAction::logout));
    ASSERT_TRUE(waitUntil([&] { return s.stack() == QStringList{kHome}; })) << s.stack().join(' ').toStdString();
    // Removal from storage may finish after the move to home, so it gets its own wait instead of
    // being checked right after the navigation.
    ASSERT_TRUE(waitUntil([&] { return !storedEntries().contains(bob.id); })) << "the signed-out playlist's entry";
    EXPECT_EQ(storedEntries(), QStringList{ann.id});
    EXPECT_TRUE(run(s.parental->hasPin())) << "the remaining playlist keeps its PIN";
    // ann is active again and her own 1111 is accepted, not merely some PIN: bob's was 2222.
    EXPECT_TRUE(run(s.parental->verifyPin("1111")));

    s.navigator.push(kSettings);
    controller().activateTile(tileOf(SettingsAction::logout));
    ASSERT_TRUE(waitUntil([&] { return s.stack() == QStringList{kLogin}; })) << s.stack().join(' ').toStdString();
    ASSERT_TRUE(waitUntil([&] { return storedEntries().isEmpty(); })) << storedEntries().join(' ').toStdString();
}

TEST_F(SettingsControllerTest, DeleteAllDataLeavesNoKeyOfTheUsersBehind)
{
    const Profile ann = s.signInAs("ann");
    // Favourites, progress, a recent channel and a PIN are stored for ann, and a PIN for bob, so
    // the deletion has to reach beyond the active playlist.
    run(s.library->toggleFavourite(FavouriteEntry{.kind = MediaKind::movie, .id = 7, .title = "Seven"}));
    run(s.library->saveProgress(WatchProgress{
        .kind = MediaKind::movie, .id = 7, .title = "Seven", .positionMs = 5000, .durationMs = 60000}));
    run(s.library->addRecentChannel(3, "News", std::nullopt));
    run(s.parental->setPin("1234"));
    const Profile bob = s.signInAs("bob");
    run(s.parental->setPin("9876"));
    // Cut-off JSON under the key for unreadable profiles: data that cannot be parsed has to be
    // deleted too.
    s.setSecure(ProfileStore::kUnreadableProfilesKey, "[{\"id\":\"old\"");

    // Cancel changes nothing.
    const OverlayModel::Row& asked = open(SettingsAction::deleteData);
    EXPECT_EQ(asked.component.fileName(), "ConfirmDialog.qml");
    // Here the confirming button does not start with the focus, unlike in the dialog that clears
    // the movie history.
    EXPECT_FALSE(asked.properties.value("confirmFocused").toBool());
    answer(false);
    // Gives a deletion started by mistake the chance to run before the profiles are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.profiles().size(), 2);

    open(SettingsAction::deleteData);
    answer(true);
    ASSERT_TRUE(waitUntil([&] { return s.stack() == QStringList{kLogin}; })) << s.stack().join(' ').toStdString();
    EXPECT_EQ(noticeMessage(), translate("settings.delete_done"));
    // The login is the only page left, so back has nowhere to go and reports false; the user
    // cannot return to a page of the deleted data.
    EXPECT_FALSE(s.navigator.back());
    EXPECT_EQ(s.stack(), QStringList{kLogin});

    // Every key of the secure storage that holds something of the user's or of a playlist.
    const QStringList userKeys{ProfileStore::kActiveProfileKey, ProfileStore::kUnreadableProfilesKey,
                               ProfileStore::kManualBaseKey,    ProfileStore::kManualUserKey,
                               ProfileStore::kManualPassKey,    ParentalService::kDocumentKey,
                               SessionStore::kSessionTypeKey,   DeviceIdentityService::kStorageKey};
    // Checked on disk, not through the services, which could already look empty in memory. The key
    // itself must be gone; an empty value would not pass.
    for (const QString& key : userKeys)
        EXPECT_EQ(s.secureOnDisk(key.toLatin1().constData()), std::nullopt) << key.toStdString();
    EXPECT_TRUE(s.profiles().isEmpty());
    // The profiles key is left out of the list above because it may still hold a value, as long as
    // no password field is in it.
    EXPECT_FALSE(s.secureOnDisk(ProfileStore::kProfilesKey).value_or(QString()).contains("pass"));
    EXPECT_FALSE(run(s.parental->hasPin()));
    // The meta box may keep entries that belong to no playlist, so it is only searched for the two
    // ids, while favourites and progress must be entirely empty.
    for (Box* box : {&s.store->favouritesBox(), &s.store->progressBox(), &s.store->metaBox()}) {
        for (const QString& key : box->keys())
            EXPECT_FALSE(key.contains(ann.id) || key.contains(bob.id)) << key.toStdString();
    }
    EXPECT_TRUE(s.store->favouritesBox().keys().isEmpty())
        << s.store->favouritesBox().keys().join(' ').toStdString();
    EXPECT_TRUE(s.store->progressBox().keys().isEmpty()) << s.store->progressBox().keys().join(' ').toStdString();
}

// SQLite keeps deleted rows in free pages and in its log: after the deletion none of what was
// stored can be read back from the box files' bytes.
TEST_F(SettingsControllerTest, DeleteAllDataLeavesNothingReadableInTheBoxFiles)
{
    const Profile ann = s.signInAs("ann");
    run(s.library->toggleFavourite(FavouriteEntry{.kind = MediaKind::movie, .id = 7, .title = "Quizzical Heron"}));
    run(s.library->saveProgress(WatchProgress{
        .kind = MediaKind::movie, .id = 8, .title = "Velvet Orchard", .positionMs = 5000, .durationMs = 60000}));
    run(s.library->addRecentChannel(3, "Marigold Twenty-Four", std::nullopt));
    run(s.store->setHiddenCategoryKeys({"live:918273"}));
    // Texts unlikely to occur in a database file by chance, so a match in the raw bytes means that
    // the stored value survived. The playlist id is searched for as well because keys can contain
    // it.
    const QList<QByteArray> stored{"Quizzical Heron", "Velvet Orchard", "Marigold Twenty-Four", "live:918273",
                                   ann.id.toUtf8()};
    const QDir documents(s.folder.filePath("documents"));
    // The stored values found in any file of the folder (the databases and their logs).
    const auto readable = [&] {
        // A set, because the same value may sit in both a database and its log. Each counts once,
        // so the size can be compared with the number of stored values.
        QSet<QString> found;
        for (const QFileInfo& file : documents.entryInfoList(QDir::Files)) {
            QFile box(file.filePath());
            if (!box.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = box.readAll();
            for (const QByteArray& value : stored) {
                if (bytes.contains(value))
                    found.insert(QString::fromUtf8(value));
            }
        }
        QStringList sorted(found.cbegin(), found.cend());
        sorted.sort();
        return sorted;
    };
    // Brings pending writes to disk before the files are read.
    for (Box* box : {&s.store->favouritesBox(), &s.store->progressBox(), &s.store->metaBox()})
        run(box->flush());
    // Shows first that the search finds all five values. Without this, an empty result after the
    // deletion would prove nothing.
    ASSERT_EQ(readable().size(), stored.size()) << readable().join(", ").toStdString();

    open(SettingsAction::deleteData);
    answer(true);
    ASSERT_TRUE(waitUntil([&] { return s.stack() == QStringList{kLogin}; })) << s.stack().join(' ').toStdString();
    EXPECT_TRUE(readable().isEmpty()) << "still in the files: " << readable().join(", ").toStdString();
}

// The rows share one fixture and run in order, each opening a dialog, choosing an option and
// checking the raw value written.
TEST_F(SettingsControllerTest, EachChoiceReachesItsPreference)
{
    struct Case {
        SettingsAction tile;
        const char* titleKey;
        int options;
        // The row marked when the dialog opens. For the first five cases it is the default; the
        // last two repeat a tile and expect what the earlier case chose, so the order of the cases
        // matters. The first case picks time format 1, for example, and the sixth expects 1.
        int currentOnAFreshInstall;
        int chosen;
        const char* storedKey;
        // The value as stored, which is not the option's index: option 4 of the refresh interval
        // is stored as 7 days, and option 0 of autoplay as true.
        QVariant stored;
    };
    const Case cases[] = {
        {SettingsAction::timeFormat, "settings.time_format", 2, 0, 1, "pref_time_format", QString("24")},
        {SettingsAction::autoUpdate, "settings.automatic", 5, 2, 4, "pref_auto_update_days", 7},
        {SettingsAction::autoplayNext, "settings.autoplay_next", 2, 1, 0, "pref_autoplay_next", true},
        {SettingsAction::videoDecoding, "settings.video_decoding", 2, 1, 0, "pref_video_decoding",
         QString("auto")},
        {SettingsAction::diagnostics, "settings.diagnostics", 2, 1, 0, "pref_diagnostics", true},
        // Choosing the current option writes it again.
        {SettingsAction::timeFormat, "settings.time_format", 2, 1, 1, "pref_time_format", QString("24")},
        {SettingsAction::autoplayNext, "settings.autoplay_next", 2, 0, 1, "pref_autoplay_next", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titleKey);
        const OverlayModel::Row& dialog = open(c.tile);
        EXPECT_EQ(dialog.component.fileName(), "ChoiceDialog.qml");
        EXPECT_EQ(dialog.properties.value("title").toString(), translate(c.titleKey));
        EXPECT_EQ(dialog.properties.value("labels").toStringList().size(), c.options);
        EXPECT_EQ(dialog.properties.value("currentIndex").toInt(), c.currentOnAFreshInstall);
        // Removed while the dialog is open, so only a write caused by this answer can satisfy the
        // wait below. In the sixth case the old "24" would otherwise pass without any write.
        run(s.store->metaBox().remove(QString::fromLatin1(c.storedKey)));
        answer(c.chosen);
        // The dialog closes within the call, while the write may come later and is therefore
        // waited for.
        EXPECT_EQ(OverlayHost::instance().overlayCount(), 0);
        ASSERT_TRUE(waitUntil([&] { return meta(c.storedKey) == c.stored; }))
            << meta(c.storedKey).toString().toStdString();
    }
    // The same choices seen through the preferences object, after the last case for each tile.
    EXPECT_TRUE(s.preferences->uses24HourClock());
    EXPECT_EQ(s.preferences->autoUpdateDays(), 7);
    EXPECT_EQ(s.preferences->videoDecoding(), VideoDecodingPref::auto_);
    EXPECT_TRUE(DiagnosticsLog::isEnabled());
}

TEST_F(SettingsControllerTest, AStoredRefreshIntervalOffTheListMarksNoRow)
{
    // Five days is a valid stored value but not an offered option, so the dialog opens with index
    // -1, no row marked.
    run(s.preferences->setAutoUpdateDays(5));
    EXPECT_EQ(open(SettingsAction::autoUpdate).properties.value("currentIndex").toInt(), -1);
    // An invalid result closes the dialog without a choice and leaves the stored value alone.
    answer(QVariant());
    run(s.preferences->setAutoUpdateDays(-1));
    // The stored value -1 is an offered option at index 1; it is unrelated to the index -1 that
    // means no row.
    EXPECT_EQ(open(SettingsAction::autoUpdate).properties.value("currentIndex").toInt(), 1);
}

TEST_F(SettingsControllerTest, DismissedDialogsChangeNothing)
{
    for (SettingsAction tile :
         {SettingsAction::timeFormat, SettingsAction::autoUpdate, SettingsAction::autoplayNext,
          SettingsAction::videoDecoding, SettingsAction::diagnostics, SettingsAction::theme,
          SettingsAction::language, SettingsAction::resetPlayer, SettingsAction::clearMovies,
          SettingsAction::deleteData}) {
        SCOPED_TRACE(int(tile));
        open(tile);
        // The back key closes the dialog; a repeat of it reaches the overlays with nothing to close.
        EXPECT_TRUE(OverlayHost::instance().back());
        EXPECT_FALSE(OverlayHost::instance().back());
    }
    QCoreApplication::processEvents();
    // Nothing has been chosen in this test, so the keys must be absent altogether. That also
    // catches a dialog that writes the default when it is dismissed.
    for (const char* key : {"pref_time_format", "pref_auto_update_days", "pref_autoplay_next",
                            "pref_video_decoding", "pref_diagnostics", "theme_identity"}) {
        EXPECT_FALSE(s.store->metaBox().containsKey(QString::fromLatin1(key))) << key;
    }
    EXPECT_EQ(Translator::instance().language(), "en");
    EXPECT_EQ(s.stack(), (QStringList{kHome, kSettings}));
}

TEST_F(SettingsControllerTest, DiagnosticsOnShowsItsHintAndOffShowsNothing)
{
    // A marker that the hint has to replace. The second marker further down must survive, because
    // switching diagnostics off shows no toast. Option 0 is on and option 1 is off.
    OverlayHost::instance().showToast("before", 60000);
    open(SettingsAction::diagnostics);
    answer(0);
    ASSERT_TRUE(waitUntil([] { return toastMessage() == translate("diagnostics.hint"); }));
    EXPECT_TRUE(DiagnosticsLog::isEnabled());

    OverlayHost::instance().showToast("other", 60000);
    open(SettingsAction::diagnostics);
    answer(1);
    ASSERT_TRUE(waitUntil([] { return !DiagnosticsLog::isEnabled(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(toastMessage(), "other");
}

TEST_F(SettingsControllerTest, ResetPlayerGoesBackToSoftwareDecodingAndForgetsTheFallbackStreams)
{
    // Starts with an entry so that an empty list at the end proves the registry really called the
    // save function with no keys.
    QStringList saved{"stale"};
    EngineFallbackRegistry::instance().attachStorage(
        [] {
            return QStringList{"srv#1", "srv#2"};
        },
        [&saved](const QStringList& keys) { saved = keys; });
    // Moves away from software decoding first, so that the reset has something to change.
    run(s.preferences->setVideoDecoding(VideoDecodingPref::auto_));
    const OverlayModel::Row& dialog = open(SettingsAction::resetPlayer);
    EXPECT_EQ(dialog.properties.value("title").toString(), translate("settings.reset_player"));
    answer(true);
    ASSERT_TRUE(waitUntil([] { return toastMessage() == translate("settings.reset_player_done"); }));
    EXPECT_EQ(s.preferences->videoDecoding(), VideoDecodingPref::software);
    EXPECT_TRUE(EngineFallbackRegistry::instance().keys().isEmpty());
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(open(SettingsAction::videoDecoding).properties.value("currentIndex").toInt(), 1);
    // The registry outlives the test and its save function refers to the local list, so the
    // storage must be detached before that list goes out of scope.
    EngineFallbackRegistry::instance().attachStorage({}, {});
}

TEST_F(SettingsControllerTest, ClearingHistoryTouchesOnlyItsKind)
{
    s.signInAs("ann");
    run(s.library->addRecentChannel(3, "News", std::nullopt));
    run(s.library->saveProgress(WatchProgress{
        .kind = MediaKind::movie, .id = 7, .title = "Seven", .positionMs = 5000, .durationMs = 60000}));
    run(s.library->saveProgress(WatchProgress{
        .kind = MediaKind::series, .id = 8, .title = "Eight", .positionMs = 5000, .durationMs = 60000}));
    // Gives the completed flag of the first entry of a kind, or false if there is none. Clearing
    // the history marks the movie as completed and keeps its entry; a removed entry would give
    // false and fail the check below.
    auto completed = [&](MediaKind kind) {
        for (const WatchProgress& progress : s.library->progress())
            if (progress.kind == kind)
                return progress.completed;
        return false;
    };

    const OverlayModel::Row& dialog = open(SettingsAction::clearMovies);
    EXPECT_EQ(dialog.properties.value("title").toString(), translate("settings.clear_movies"));
    // The destructive button takes the focus: Enter right away clears.
    EXPECT_TRUE(dialog.properties.value("confirmFocused").toBool());
    answer(true);
    ASSERT_TRUE(waitUntil([] { return noticeMessage() == translate("settings.history_cleared"); }));
    EXPECT_TRUE(completed(MediaKind::movie));
    EXPECT_FALSE(completed(MediaKind::series));
    // Clearing movies leaves the channels alone, and clearing channels further down leaves the
    // series alone.
    EXPECT_EQ(s.library->recentChannels().size(), 1);

    OverlayHost::instance().dismissNotice();
    open(SettingsAction::clearChannels);
    answer(true);
    ASSERT_TRUE(waitUntil([&] { return s.library->recentChannels().isEmpty(); }));
    EXPECT_FALSE(completed(MediaKind::series));
}

TEST_F(SettingsControllerTest, ThemeChoiceSwitchesThePaletteInForceAndKeepsIt)
{
    // Taken before any choice, as the colour to compare with and to return to at the end.
    const QColor breltPrimary = AppTheme::instance().primary();
    const OverlayModel::Row& dialog = open(SettingsAction::theme);
    EXPECT_EQ(dialog.component.fileName(), "ThemeDialog.qml");
    EXPECT_EQ(dialog.properties.value("currentIndex").toInt(), 0);
    answer(1);
    ASSERT_TRUE(waitUntil([&] { return AppTheme::instance().primary() == classicPalette.primary(); }));
    EXPECT_EQ(meta("theme_identity"), QVariant(QString("classic")));
    EXPECT_EQ(PaletteHolder::current(), classicPalette);
    // Also shows that the two palettes differ in this colour, without which the wait above would
    // have passed before any switch.
    EXPECT_NE(AppTheme::instance().primary(), breltPrimary);

    // The current one only closes the dialog.
    EXPECT_EQ(open(SettingsAction::theme).properties.value("currentIndex").toInt(), 1);
    // With the key removed, a write for the unchanged theme would show up as a new key. The plain
    // choice dialogs behave differently: they write the current option again.
    run(s.store->metaBox().remove("theme_identity"));
    answer(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.store->metaBox().containsKey("theme_identity"));

    // Returns to the first palette, which also leaves the shared theme as this test found it.
    open(SettingsAction::theme);
    answer(0);
    ASSERT_TRUE(waitUntil([&] { return AppTheme::instance().primary() == breltPrimary; }));
    EXPECT_EQ(PaletteHolder::current(), breltPalette);
}

TEST_F(SettingsControllerTest, LanguageChoiceSwitchesAtOnceAndTheCurrentOneChangesNothing)
{
    const OverlayModel::Row& dialog = open(SettingsAction::language);
    // Each language is listed under its own name, so users can find theirs whatever language is in
    // force.
    EXPECT_EQ(dialog.properties.value("labels").toStringList(), (QStringList{"English", "العربية"}));
    EXPECT_EQ(dialog.properties.value("currentIndex").toInt(), 0);
    answer(1);
    ASSERT_TRUE(waitUntil([] { return Translator::instance().language() == "ar"; }));
    EXPECT_TRUE(Translator::instance().isRightToLeft());
    EXPECT_EQ(open(SettingsAction::language).properties.value("currentIndex").toInt(), 1);
    // The translator is shared by all tests and others expect English, so the language is switched
    // back.
    answer(0);
    ASSERT_TRUE(waitUntil([] { return Translator::instance().language() == "en"; }));
}

TEST_F(SettingsControllerTest, TilesPushTheirRoutesOnceAndParentalAsksForThePin)
{
    const Profile ann = s.signInAs("ann");
    // Each tile with the route argument it should pass. An invalid argument means that it is not
    // compared; the edit page instead receives the whole profile, which is checked by its id. No
    // PIN is set yet, so the parental page opens directly here.
    const std::pair<SettingsAction, QVariant> pushes[] = {
        {SettingsAction::changePlaylist, QVariant()},   {SettingsAction::hideLive, QString("live")},
        {SettingsAction::hideMovies, QString("movie")}, {SettingsAction::hideSeries, QString("series")},
        {SettingsAction::feedback, QVariant()},         {SettingsAction::parental, QVariant()},
        {SettingsAction::editPlaylist, QVariant()}};
    for (const auto& [tile, argument] : pushes) {
        SCOPED_TRACE(int(tile));
        controller().activateTile(tileOf(tile));
        // Home, settings and the pushed page make three.
        ASSERT_TRUE(waitUntil([&] { return s.stack().size() == 3; })) << s.stack().join(' ').toStdString();
        if (tile == SettingsAction::editPlaylist)
            EXPECT_EQ(s.navigator.arguments().value<Profile>().id, ann.id);
        else if (argument.isValid())
            EXPECT_EQ(s.navigator.arguments(), argument);
        // The same tile pressed again with its page on top opens nothing more.
        controller().activateTile(tileOf(tile));
        // A second push could still be queued, so it gets the chance to run before the stack is
        // counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(s.stack().size(), 3);
        s.navigator.back();
    }

    // With a PIN, a dismissed PIN dialog stays on the settings page.
    run(s.parental->setPin("1234"));
    int asked = 0;
    // Stands in for the PIN dialog and returns false, as a dismissed one would. The counter shows
    // that the controller asked before it decided not to navigate.
    setParentalPinDialog([&asked](PinVerifier) -> QCoro::Task<bool> {
        ++asked;
        co_return false;
    });
    controller().activateTile(tileOf(SettingsAction::parental));
    ASSERT_TRUE(waitUntil([&] { return asked == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.stack(), (QStringList{kHome, kSettings}));
    setParentalPinDialog([](PinVerifier verify) -> QCoro::Task<bool> { co_return co_await verify("1234"); });
    controller().activateTile(tileOf(SettingsAction::parental));
    ASSERT_TRUE(waitUntil([&] { return s.stack().size() == 3; }));
    EXPECT_EQ(s.navigator.currentRoute(), kParental);
    setParentalPinDialog({});
}

TEST_F(SettingsControllerTest, BackendPagesOpenOnlyWebAddressesAndSayWhenTheyCannot)
{
    controller().activateTile(tileOf(SettingsAction::privacyPolicy));
    ASSERT_TRUE(waitUntil([&] { return s.launched.size() == 1; }));
    // Without a configured origin the address is built on the default one, with exactly one slash
    // before the path.
    EXPECT_EQ(s.launched.at(0), backendPageUrl(std::nullopt, "/privacy").toString(QUrl::FullyEncoded));
    EXPECT_TRUE(s.launched.at(0).endsWith("/privacy"));
    EXPECT_FALSE(s.launched.at(0).contains("//privacy"));
    EXPECT_FALSE(OverlayHost::instance().hasNotice());

    // A configured origin loses every trailing slash before the path.
    qputenv("BRELT_BACKEND_URL", "https://pages.example//");
    controller().activateTile(tileOf(SettingsAction::privacyPolicy));
    ASSERT_TRUE(waitUntil([&] { return s.launched.size() == 2; }));
    EXPECT_EQ(s.launched.at(1), "https://pages.example/privacy");
    // The environment belongs to the whole process, so the variable must not stay set for later
    // steps or tests.
    qunsetenv("BRELT_BACKEND_URL");
    // Leaves one entry, so the next attempt is at index 1.
    s.launched.removeLast();

    // The browser now refuses. The attempt is still recorded in the launched list, and the user
    // gets a notice titled like the settings page.
    s.browserOpens = false;
    controller().activateTile(tileOf(SettingsAction::termsOfService));
    ASSERT_TRUE(waitUntil([] { return noticeMessage() == translate("common.no_information"); }));
    EXPECT_EQ(OverlayHost::instance().notice().value("title").toString(), translate("nav.settings"));
    EXPECT_TRUE(s.launched.at(1).endsWith("/terms"));
}

TEST_F(SettingsControllerTest, TheFeedbackPageSharesTheSettingsController)
{
    // The address is kept to show that opening and leaving the feedback page neither replaces the
    // controller nor closes it.
    SettingsController* settings = &controller();
    s.navigator.push(kFeedback);
    EXPECT_EQ(&controller(), settings);
    s.navigator.back();
    EXPECT_EQ(&controller(), settings);
    EXPECT_FALSE(settings->isClosed());
    // A QPointer turns null once its object is destroyed. Leaving the settings page may delete the
    // controller at once or only close it first, and both are accepted.
    QPointer<SettingsController> gone(settings);
    s.navigator.back();
    EXPECT_TRUE(gone.isNull() || gone->isClosed());
}
