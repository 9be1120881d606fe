/*
 * Drives the parental settings controller through its public calls, then checks the result against
 * the parental service, so that what the page shows and what is stored are tested as two things.
 * The usual path is a sign-in, open() to push the route and wait for the category lists, an edit
 * on the page, a save, and a fresh read from the service. Sign-in comes first because PIN and
 * locks are kept per playlist. Locks are edited in the controller and reach storage on save. The
 * last test carries the stored locks on into the live TV controller.
 */
#include "SettingsTestStack.h"

#include "ui/live/LiveTvController.h"
#include "ui/settings/SetPinFormState.h"

#include "platform/i18n/Translator.h"
#include "platform/navigation/OverlayHost.h"

#include <gtest/gtest.h>

using TestSupport::run;
using namespace RouteNames;

namespace {
// Returns a set, so comparisons with the locked keys depend neither on order nor on repeated
// entries.
QSet<QString> lockKeys(std::initializer_list<const char*> list)
{
    QSet<QString> result;
    for (const char* key : list)
        result.insert(QString::fromLatin1(key));
    return result;
}

// The parental pages over the real parental service (PINs in the session's keychain) and the fake
// provider's three category lists.
class ParentalControlsControllerTest : public ::testing::Test {
protected:
    // The overlay host is one instance shared by the whole process. A notice left by one test
    // would still be there when the next one expects none, so it is taken away here.
    ~ParentalControlsControllerTest() override { OverlayHost::instance().dismissNotice(); }

    // Pushes the parental route and returns once loading() is false; before that the category
    // models may still be unfilled. The reference belongs to the opened route, so call open()
    // again after navigation or a playlist change instead of keeping the old one.
    ParentalControlsController& open()
    {
        auto& page = t.open<ParentalControlsController>(kParental);
        EXPECT_TRUE(TestSupport::waitUntil([&page] { return !page.loading(); }));
        return page;
    }
    // The form as the page builds it, submitted with the two texts.
    std::optional<QString> setPin(ParentalControlsController& page, const char* pin, const char* confirmation)
    {
        // A new form for each call, so the returned key can only come from this submission and not
        // from an earlier one. An empty optional means the PIN was accepted.
        SetPinFormState form;
        form.setController(&page);
        form.setNewPin(QString::fromLatin1(pin));
        form.setConfirmPin(QString::fromLatin1(confirmation));
        run(form.submit());
        return form.errorKey();
    }
    // Asks the service and not the page, which is how the tests tell saved locks from edits still
    // held by the controller.
    QSet<QString> storedLocks() { return run(t.parental->lockedKeys()); }

    SettingsTestStack t;
};
} // namespace

// The error line names the fault of the last save; an edit that takes that fault away takes the
// line away, one that keeps it keeps the line, and a new fault waits for the next save.
TEST_F(ParentalControlsControllerTest, AnErrorGoesOnceTheTypedPinsNoLongerHaveItsFault)
{
    t.signIn();
    ParentalControlsController& page = open();
    const struct {
        const char* pin;
        const char* confirmation;
        // Chooses which of the two fields gets the edited text after the failed save; the other
        // keeps its first value.
        bool editConfirmation;
        const char* edited;
        const char* keyAfter;
    } cases[] = {
        {"123", "123", false, "12", "settings.parental_pin_short"},
        {"123", "123", false, "1234", nullptr},
        {"123", "123", true, "1234", "settings.parental_pin_short"},
        {"1234", "1243", true, "124", "settings.parental_pin_mismatch"},
        {"1234", "1243", true, " 1234 ", nullptr},
        {"1234", "1243", false, "12", nullptr},
    };
    // The short check comes before the comparison. With 123/123 edited to 1234/123 the PIN is long
    // enough, so the short line goes, and the new mismatch stays unsaid until the next save. With
    // 1234/1243 edited to 12/1243 the fault is now shortness, so the mismatch line goes too. The
    // edit to " 1234 " clears the mismatch because the texts are compared trimmed.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pin) + "/" + c.confirmation + " -> " + c.edited);
        SetPinFormState form;
        form.setController(&page);
        form.setNewPin(QString::fromLatin1(c.pin));
        form.setConfirmPin(QString::fromLatin1(c.confirmation));
        run(form.submit());
        // Without an error to begin with, the rows that expect none afterwards would pass without
        // testing anything.
        ASSERT_TRUE(form.errorKey().has_value());
        if (c.editConfirmation)
            form.setConfirmPin(QString::fromLatin1(c.edited));
        else
            form.setNewPin(QString::fromLatin1(c.edited));
        EXPECT_EQ(form.errorKey(),
                  c.keyAfter ? std::optional<QString>(QString::fromLatin1(c.keyAfter)) : std::nullopt);
    }
    // None of the six submissions may have stored a PIN, whatever the later edits made of the
    // fields.
    EXPECT_FALSE(run(t.parental->hasPin()));
}

// Refused PINs run first, while nothing is stored, so hasPin() staying false proves that a refusal
// writes nothing. The accepted PIN and its replacement follow on the same page.
TEST_F(ParentalControlsControllerTest, ANewPinIsCheckedThenStoredWithANotice)
{
    t.signIn();
    ParentalControlsController& page = open();
    EXPECT_FALSE(page.hasPin());
    const struct {
        const char* pin;
        const char* confirmation;
        const char* key;
    } refused[] = {
        {"123", "123", "settings.parental_pin_short"},
        {" 12 ", " 12 ", "settings.parental_pin_short"},
        {"", "", "settings.parental_pin_short"},
        {"1234", "1243", "settings.parental_pin_mismatch"},
        {"123456", "12345", "settings.parental_pin_mismatch"},
    };
    // Length is counted after trimming: " 12 " has four characters but two digits, so it is short.
    // Three digits are refused and four accepted. 123456 against 12345 passes the length check and
    // fails the comparison.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.pin);
        EXPECT_EQ(setPin(page, c.pin, c.confirmation), QString::fromLatin1(c.key));
        EXPECT_FALSE(run(t.parental->hasPin()));
    }
    // Five refusals have run by now; a notice belongs to a successful save, so none may be
    // showing.
    EXPECT_TRUE(OverlayHost::instance().notice().isEmpty());

    // Switched on by hand so that the save can be seen to switch it off again.
    page.setChangingPin(true);
    // The spaces around the first text are dropped before comparing and before storing, which is
    // why the plain 2468 verifies below.
    EXPECT_EQ(setPin(page, " 2468 ", "2468"), std::nullopt);
    EXPECT_TRUE(page.hasPin());
    EXPECT_FALSE(page.changingPin()) << "the menu shows again";
    EXPECT_TRUE(run(t.parental->verifyPin("2468")));
    EXPECT_EQ(OverlayHost::instance().notice().value("message").toString(),
              translate(QStringLiteral("settings.parental_pin_set")));

    // A change replaces it without asking for the old one.
    EXPECT_EQ(setPin(page, "135790", "135790"), std::nullopt);
    // The old PIN must stop working, so a change replaces the stored value and does not add a
    // second one.
    EXPECT_FALSE(run(t.parental->verifyPin("2468")));
    EXPECT_TRUE(run(t.parental->verifyPin("135790")));
}

// The sections share one set of locked keys and are told apart by the prefix of the key, so an
// action on one section must leave keys with another prefix alone.
TEST_F(ParentalControlsControllerTest, LocksOfEachSectionAreEditedApartAndStoredOnSave)
{
    t.signIn();
    run(t.parental->setPin("1234"));
    // This key matches no category the provider lists. It stands for a lock whose category has
    // gone, and it has to survive both the editing and the save.
    run(t.parental->setLockedKeys({"series:99"}));
    ParentalControlsController& page = open();
    EXPECT_TRUE(page.hasPin());
    // Six live categories are what selectAll("live") turns into live:1 to live:6 below.
    EXPECT_EQ(page.liveCategories()->count(), 6);
    EXPECT_EQ(page.movieCategories()->categories().value(1).key, "movie:2");
    EXPECT_EQ(page.seriesCategories()->categories().value(0).key, "series:1");

    page.selectAll("live");
    EXPECT_EQ(page.lockedKeys(), lockKeys({"series:99", "live:1", "live:2", "live:3", "live:4", "live:5", "live:6"}))
        << "no movie or series category is locked by the live section";
    // Takes the six live keys out again and leaves series:99, so the toggles that follow start
    // from the stored set.
    page.unselectAll("live");
    page.toggleLock("movie:2");
    // Two toggles of the same key cancel out, so live:3 must be missing from the saved set at the
    // end.
    page.toggleLock("live:3");
    page.toggleLock("live:3");
    page.toggleLock("series:1");
    // Row 1 of the movie model is movie:2. Its checked role has to follow the toggle although the
    // lock set lives in the controller.
    EXPECT_TRUE(page.movieCategories()
                    ->data(page.movieCategories()->index(1), CategoryChecklistModel::checkedRole)
                    .toBool());
    // Edits stay in the controller until a save, so leaving the page without saving would leave
    // the stored set as it was.
    EXPECT_EQ(storedLocks(), lockKeys({"series:99"})) << "nothing stored before save";

    // The category page is a second route over the same controller; with a controller of its own
    // it would not see the edits made so far.
    t.navigator.push(kParentalCategories);
    EXPECT_EQ(ServiceRegistry::instance().find<ParentalControlsController>(), &page) << "one controller";
    // Starts the save without a task to wait on. The return to the parental route is the sign that
    // it has finished, so the stored set is read after that.
    page.startSaveLocks();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return t.routeNames().last() == kParental; }));
    EXPECT_EQ(storedLocks(), lockKeys({"series:99", "movie:2", "series:1"})) << "unlisted stored keys stay";
}

// Locks without a PIN could not be opened, so both go together. The locks cover two sections to
// show that removal is not limited to one.
TEST_F(ParentalControlsControllerTest, RemovingThePinRemovesEveryLockAndLeavesThePage)
{
    t.signIn();
    run(t.parental->setPin("1234"));
    run(t.parental->setLockedKeys({"live:1", "movie:2"}));
    ParentalControlsController& page = open();
    page.startRemovePin();
    // The whole route list is compared, so the parental page has to be gone and not just covered.
    // The old page reference is not used after this.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return t.routeNames() == QStringList{kHome}; }));
    EXPECT_FALSE(run(t.parental->hasPin()));
    EXPECT_TRUE(storedLocks().isEmpty());
    // A newly opened page must read the removed state from the service.
    EXPECT_FALSE(open().hasPin());
}

// Fails the movie list alone with a 503. The live and series lists would load, yet they are
// emptied as well, so the page never shows a partial choice.
TEST_F(ParentalControlsControllerTest, OneFailedListEmptiesEverySectionButKeepsTheLocks)
{
    t.signIn();
    run(t.parental->setLockedKeys({"live:1"}));
    t.s.provider.script("get_vod_categories", FakeRule{503});
    ParentalControlsController& page = open();
    EXPECT_EQ(page.liveCategories()->count(), 0);
    EXPECT_EQ(page.movieCategories()->count(), 0);
    EXPECT_EQ(page.seriesCategories()->count(), 0);
    EXPECT_EQ(page.lockedKeys(), lockKeys({"live:1"}));
    // Saving while no category is listed must not be taken as unlocking everything. The saved set
    // is the loaded locks plus edits, not the checked rows, so live:1 remains.
    run(page.saveLocks());
    EXPECT_EQ(storedLocks(), lockKeys({"live:1"}));
}

// Two playlists on one provider differ by their address. The second must start without PIN and
// locks, and switching back must bring the first one's values again.
TEST_F(ParentalControlsControllerTest, PinAndLocksBelongToThePlaylist)
{
    const Profile first = t.signIn();
    {
        // The block ends the use of this page reference before the session moves to another
        // playlist.
        ParentalControlsController& page = open();
        EXPECT_EQ(setPin(page, "1111", "1111"), std::nullopt);
        page.toggleLock("live:1");
        run(page.saveLocks());
    }
    t.signIn(t.s.providerUrl() + "second/");
    ParentalControlsController& other = open();
    EXPECT_FALSE(other.hasPin());
    EXPECT_TRUE(other.lockedKeys().isEmpty());

    t.switchTo(first);
    ParentalControlsController& back = open();
    EXPECT_TRUE(back.hasPin());
    EXPECT_EQ(back.lockedKeys(), lockKeys({"live:1"}));
}

namespace {
// A PIN dialog that refuses and counts how often it was asked. It takes a pointer as a plain
// function, so the coroutine does not depend on the captures of the lambda that started it; the
// counter itself must outlive the task.
QCoro::Task<bool> refusePin(int* shown)
{
    ++*shown;
    co_return false;
}

// Keeps the order of the rows, so comparing with the expected list checks the order as well as the
// keys.
QStringList keysOf(const CategoryChecklistModel& model)
{
    QStringList result;
    for (const KeyedCategory& category : model.categories())
        result.append(category.key);
    return result;
}
} // namespace

// A playlist has no provider API: the hide page and the lock page list its groups, keyed as the
// live screen keys them, and a group locked there asks for the PIN on the live screen.
TEST_F(ParentalControlsControllerTest, APlaylistsGroupsAreListedHiddenAndLockedWithoutTheProviderApi)
{
    t.addLiveCatalogue();
    t.signInPlaylist();
    // Counts the requests made so far whose path contains player_api.php. It is read twice, after
    // the settings pages and after the live screen, and must be zero both times.
    const auto apiRequests = [this] {
        size_t count = 0;
        for (const FakeRequest& request : t.s.provider.requests())
            count += request.path.find("player_api.php") != std::string::npos ? 1 : 0;
        return count;
    };
    // The groups of the playlist's one download.
    QStringList groups;
    // In a playlist the name of a group also serves as its id, so the lock key is built from the
    // name: Group 1 becomes live:Group 1.
    for (const LiveCategory& category : run(t.live->categories()))
        groups.append(QStringLiteral("live:") + category.name);
    // Guards the comparisons below, which would also hold between two empty lists, and makes sure
    // there is one group to lock and one to leave open.
    ASSERT_GE(groups.size(), 2);
    ASSERT_TRUE(groups.contains(QStringLiteral("live:Group 1")));

    auto& hide = t.open<CategoryVisibilityController>(kHideCategories, QStringLiteral("live"));
    ASSERT_TRUE(TestSupport::waitUntil([&hide] { return !hide.loading(); }));
    EXPECT_EQ(keysOf(*hide.categories()), groups);
    // A playlist has live groups only, so the same page opened for movies finishes loading with no
    // rows and without an error.
    auto& hideMovies = t.open<CategoryVisibilityController>(kHideCategories, QStringLiteral("movie"));
    ASSERT_TRUE(TestSupport::waitUntil([&hideMovies] { return !hideMovies.loading(); }));
    EXPECT_TRUE(keysOf(*hideMovies.categories()).isEmpty());

    ParentalControlsController& page = open();
    EXPECT_TRUE(page.playlistSession());
    EXPECT_EQ(keysOf(*page.liveCategories()), groups);
    EXPECT_TRUE(keysOf(*page.movieCategories()).isEmpty());
    EXPECT_TRUE(keysOf(*page.seriesCategories()).isEmpty());
    run(page.savePin(QStringLiteral("1234")));
    page.toggleLock(QStringLiteral("live:Group 2"));
    run(page.saveLocks());
    EXPECT_EQ(apiRequests(), 0u) << "a playlist address has no player_api.php";

    int pinShown = 0;
    // The dialog is set for the whole process and holds a reference to the local counter, so it
    // has to be taken out again before this function ends.
    setParentalPinDialog([&pinShown](PinVerifier) { return refusePin(&pinShown); });
    LiveTvController live;
    run(live.startLoading());
    ASSERT_TRUE(TestSupport::waitUntil([&live] { return !live.loading(); }));
    // Channels of the locked group are left out of the loaded list too; guarding the category row
    // alone would still show them among the others.
    for (const LiveChannel& channel : live.channelModel()->channels())
        EXPECT_NE(channel.categoryId, QStringLiteral("Group 2")) << channel.name.toStdString();
    // The refused PIN must leave the selection where it was. The next choice, an unlocked group,
    // must go through with the count still at one.
    run(live.selectCategory(LiveCategory{QStringLiteral("Group 2"), QStringLiteral("Group 2"), std::nullopt}));
    EXPECT_EQ(pinShown, 1);
    EXPECT_NE(live.selectedCategoryId(), QStringLiteral("Group 2"));
    run(live.selectCategory(LiveCategory{QStringLiteral("Group 1"), QStringLiteral("Group 1"), std::nullopt}));
    EXPECT_EQ(pinShown, 1) << "an open group needs no PIN";
    EXPECT_EQ(live.selectedCategoryId(), QStringLiteral("Group 1"));
    live.close();
    setParentalPinDialog({});
    EXPECT_EQ(apiRequests(), 0u);
}
