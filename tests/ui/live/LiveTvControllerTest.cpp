/*
 * Drives a LiveTvController with no page above it and reads back what it exposes: listed channels,
 * categories and their counts, the selection, guide titles, favourites, recents and parental
 * locks. A test hands in a catalogue through applyCatalogState, acts on the controller or on a
 * service beside it, and compares the models as plain lists of ids. TestSupport::run carries a
 * task to its end before the next line, while effects that arrive later are awaited with
 * waitUntil. The registry, the current clock and the PIN dialog are process-wide, so the fixture
 * sets them up before a test and takes them down after it.
 */
#include "ui/live/LiveTvController.h"
#include "ui/live/LivePseudoCategories.h"

#include "FakeProvider.h"
#include "data/CurrentCredentialsService.h"
#include "data/library/LibraryService.h"
#include "data/parental/ParentalService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/session/ProfileStore.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/registry/ServiceRegistry.h"
#include "platform/storage/SecureStorage.h"
#include "support/SecureStoragePluginMessenger.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace LivePseudoCategories;

namespace {

// A missing num stands for a channel the provider gave no number, which sorts differently from a
// numbered one.
LiveChannel channel(qint64 id, const char* name, std::optional<qint64> num, qint64 added, const char* category)
{
    LiveChannel result;
    result.id = id;
    result.name = QString::fromUtf8(name);
    result.num = num;
    result.added = added;
    result.categoryId = QString::fromLatin1(category);
    return result;
}

// The values are picked so that the five sort modes give five different orders: channels 1 and 4
// share number 3, channel 2 has none, the names mix upper and lower case, and the added times
// follow neither ids nor names. Channel 5 has an empty category, so it can be listed but belongs
// to no provider category. Changing a value here shifts the expected ids in many tests.
LiveCatalogState catalogue()
{
    LiveCatalogState state;
    state.status = CatalogStatus::ready;
    // Tests also pick channels by position in this list, which is one less than the id:
    // channels[2] is channel 3, "Gamma".
    state.channels = {channel(1, "Beta", 3, 30, "10"), channel(2, "alpha", std::nullopt, 10, "10"),
                      channel(3, "Gamma", 1, 20, "20"), channel(4, "delta", 3, 40, "30"),
                      channel(5, "Epsilon", 2, 50, "")};
    state.categories = {LiveCategory{"10", "News", std::nullopt}, LiveCategory{"20", "Sport", std::nullopt},
                        LiveCategory{"30", "Kids", std::nullopt}};
    return state;
}

QList<qint64> ids(const QList<LiveChannel>& channels)
{
    QList<qint64> result;
    for (const LiveChannel& listed : channels)
        result.append(listed.id);
    return result;
}

QStringList categoryIds(const QList<LiveCategory>& categories)
{
    QStringList result;
    for (const LiveCategory& category : categories)
        result.append(category.id);
    return result;
}

// The channels whose rows read true in the role.
QList<qint64> markedIds(const LiveChannelListModel& model, int role)
{
    QList<qint64> result;
    for (int row = 0; row < model.count(); ++row) {
        // The mark is read through data() as a view would read it, so a role the model does not
        // answer counts as false.
        if (model.data(model.index(row), role).toBool())
            result.append(model.channels()[row].id);
    }
    return result;
}

// Each row the model reported changed, as its channel and the roles named.
using Reported = QList<std::pair<qint64, QList<int>>>;

// Rows are turned into channel ids with the model's present order, so call this before anything
// reorders the list after the recorded signals.
Reported reportedRows(const LiveChannelListModel& model, const QSignalSpy& changes)
{
    Reported result;
    for (const QList<QVariant>& change : changes) {
        const int first = change.at(0).toModelIndex().row();
        const int last = change.at(1).toModelIndex().row();
        // A signal may cover a range of rows; it is spread out to one entry per row, so a report
        // wider than needed shows up as extra entries.
        for (int row = first; row <= last; ++row)
            result.append({model.channels()[row].id, change.at(2).value<QList<int>>()});
    }
    return result;
}

// Stands in for the PIN dialog: an empty typed is a dialog closed without a PIN, and shown counts
// how often the controller asked.
struct PinDialog {
    std::optional<QString> typed;
    int shown = 0;
};

// A coroutine with the verifier taken by value, so the verifier lives as long as the coroutine
// does. The dialog is only pointed to and has to outlive it.
QCoro::Task<bool> answer(PinDialog* dialog, PinVerifier verifier)
{
    ++dialog->shown;
    if (!dialog->typed)
        co_return false;
    // The answer is the verifier's own verdict, so a wrong PIN ends in false just as a cancelled
    // dialog does, but only after a real check against the ParentalService.
    auto checking = verifier(*dialog->typed);
    co_return co_await checking;
}

// The services the screen reads, real and on disk; the provider is the fake one over loopback.
class LiveTvControllerTest : public ::testing::Test {
protected:
    // The members, the controller among them, are already constructed when this body runs; the
    // services enter the registry only now. Their order matters: the store comes before the
    // services built on it, and the credentials before the ProviderService that refers to them.
    LiveTvControllerTest()
    {
        Clock::setCurrent(&m_clock);
        m_provider.start();
        ServiceRegistry& services = ServiceRegistry::instance();
        LocalStore& store =
            services.put(TestSupport::run(openLocalBoxes(m_dir.path() + QStringLiteral("/boxes"))));
        services.put(std::make_unique<PreferencesService>(store));
        m_library = &services.put(std::make_unique<LibraryService>(store));
        m_credentials = &services.put(std::make_unique<CurrentCredentialsService>());
        services.put(std::make_unique<ProviderService>(*m_credentials));
        m_parental = &services.put(std::make_unique<ParentalService>(m_profiles, m_storage));
        PinDialog* dialog = &m_dialog;
        // The lambda is no coroutine itself; it only passes the pointer on to answer(), so no
        // suspended code depends on the lambda's captures.
        setParentalPinDialog([dialog](PinVerifier verifier) { return answer(dialog, std::move(verifier)); });
        signIn(SourceType::xtream);
    }
    // This body runs before the members are destroyed, so the global hooks that point at m_dialog
    // and m_clock are unset while both still exist.
    ~LiveTvControllerTest() override
    {
        setParentalPinDialog({});
        // Connections kept open to the fake server are dropped before the server stops.
        HttpClient::clearConnectionCache();
        m_provider.stop();
        ServiceRegistry::instance().clear();
        Clock::setCurrent(nullptr);
    }

    // Gives the fake provider and the credentials service the same account. Calling it again
    // replaces the credentials, which is how a test turns the default Xtream profile into a
    // playlist one.
    void signIn(SourceType type)
    {
        m_provider.setAccount("user", "pass");
        m_credentials->setCredentials(std::make_shared<StreamCredentials>(StreamCredentials{
            QString::fromStdString(m_provider.baseUrl()), QStringLiteral("user"), QStringLiteral("pass"), type}));
    }

    // Counts since the provider started, with no reset between steps, so an expected 1 also says
    // that the steps before sent none.
    size_t epgRequests() const
    {
        size_t count = 0;
        for (const FakeRequest& request : m_provider.requests())
            count += request.param("action") == "get_short_epg" ? 1 : 0;
        return count;
    }

    // The start of the screen without a catalogue service: only its subscriptions are made.
    void subscribe() { TestSupport::run(m_controller.startLoading()); }

    // Chooses a category as the user does. Only the id is filled in, so the controller has to work
    // from the id alone.
    void select(const QString& id)
    {
        // The true marks a choice made by the user; without it the controller does not ask for the
        // focus to move to the channels.
        TestSupport::run(m_controller.selectCategory(LiveCategory{id, {}, {}}, true));
    }

    ManualClock m_clock;
    FakeProvider m_provider;
    // Declared before m_storage, whose initialiser reads the path; m_storage in turn comes before
    // m_profiles, which is built on it. Reordering these members would use one before it exists.
    QTemporaryDir m_dir;
    SecureStoragePluginMessenger m_plugin;
    // The random part gives each fixture a storage name of its own, so a PIN set in one test is
    // not found by another.
    SecureStorage m_storage{m_dir.path(), QStringLiteral("Brelt test ") + QUuid::createUuid().toString()};
    ProfileStore m_profiles{m_storage};
    ParentalService* m_parental = nullptr;
    LibraryService* m_library = nullptr;
    CurrentCredentialsService* m_credentials = nullptr;
    PinDialog m_dialog;
    // Declared last, so it is the first member to be destroyed, though that is still after the
    // destructor's body has emptied the registry.
    LiveTvController m_controller;
};

TEST_F(LiveTvControllerTest, FirstCatalogueSelectsAllChannelsAndItsFirstChannelWithoutPlaying)
{
    m_controller.applyCatalogState(catalogue());

    EXPECT_EQ(m_controller.selectedCategory()->id, kAllId);
    EXPECT_EQ(m_dialog.shown, 0);
    // Default order: a channel without a number counts as 0; equal numbers keep provider order.
    EXPECT_EQ(ids(m_controller.channelModel()->channels()), (QList<qint64>{2, 3, 5, 1, 4}));
    // The first channel is that of the sorted list, 2, and not the provider's first, 1.
    EXPECT_EQ(m_controller.selectedChannel()->id, 2);
    // Selected is not previewed: the preview gets a channel only when one is asked for.
    EXPECT_FALSE(m_controller.preview()->channel());
    EXPECT_EQ(categoryIds(m_controller.categoryModel()->categories()),
              (QStringList{kRecentId, kFavouritesId, kAllId, "10", "20", "30"}));
    // The counts add up to 4 for five channels, because channel 5 has no category to be counted
    // under.
    EXPECT_EQ(m_controller.categoryCounts(), (QHash<QString, int>{{"10", 2}, {"20", 1}, {"30", 1}}));
    EXPECT_FALSE(m_controller.loading());
}

// One sort mode with the ids it must give for catalogue(); the name only labels the case in the
// test output.
struct SortCase {
    const char* name;
    SortMode mode;
    QList<qint64> order;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const SortCase& sort, std::ostream* os)
{
    *os << sort.name;
}

class LiveTvSortTest : public LiveTvControllerTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(LiveTvSortTest, ChannelListFollowsTheSortMode)
{
    m_controller.applyCatalogState(catalogue());
    m_controller.setSortMode(GetParam().mode);
    EXPECT_EQ(ids(m_controller.channelModel()->channels()), GetParam().order);
    // Sorting orders the shown list; the category's own list keeps provider order.
    EXPECT_EQ(ids(m_controller.channels()), (QList<qint64>{1, 2, 3, 4, 5}));
}

// Worked through: with the missing number as 0 the default order reads 0, 1, 2, 3, 3, which is 2,
// 3, 5, 1, 4. Names compare without regard to case: alpha, Beta, delta, Epsilon, Gamma; a
// case-sensitive order would put alpha behind the three capitalised names.
INSTANTIATE_TEST_SUITE_P(Modes, LiveTvSortTest,
                         ::testing::Values(SortCase{"defaultOrder", SortMode::defaultOrder, {2, 3, 5, 1, 4}},
                                           SortCase{"latest", SortMode::latest, {5, 4, 1, 3, 2}},
                                           SortCase{"oldest", SortMode::oldest, {2, 3, 1, 4, 5}},
                                           SortCase{"az", SortMode::az, {2, 1, 4, 5, 3}},
                                           SortCase{"za", SortMode::za, {3, 5, 4, 1, 2}}));

TEST_F(LiveTvControllerTest, RefreshKeepsTheCategoryAndAStateWithoutChannelsKeepsTheLists)
{
    m_controller.applyCatalogState(catalogue());
    select("10");
    // The new channel belongs to the chosen category, so it shows both that the category survived
    // the refresh and that its list was built anew.
    LiveCatalogState refreshed = catalogue();
    refreshed.channels.append(channel(6, "Omega", 9, 60, "10"));
    m_controller.applyCatalogState(refreshed);
    EXPECT_EQ(m_controller.selectedCategory()->id, "10");
    EXPECT_EQ(ids(m_controller.channels()), (QList<qint64>{1, 2, 6}));

    // A state with an error and no channels: the error key is taken over, yet the channels and the
    // six category rows, three built-in and three from the provider, stay.
    LiveCatalogState reset;
    reset.status = CatalogStatus::error;
    reset.error = QStringLiteral("live.load_error");
    m_controller.applyCatalogState(reset);
    EXPECT_EQ(m_controller.errorKey(), QStringLiteral("live.load_error"));
    EXPECT_EQ(ids(m_controller.channels()), (QList<qint64>{1, 2, 6}));
    EXPECT_EQ(m_controller.categoryModel()->count(), 6);
}

TEST_F(LiveTvControllerTest, HiddenCategoryLeavesTheListButItsChannelsStayCounted)
{
    // Keys are written as the media kind, a colon and the category id. Hiding takes away only the
    // category's row; unlike a lock it leaves the channels in the other lists.
    TestSupport::run(
        ServiceRegistry::instance().get<LocalStore>().setHiddenCategoryKeys({QStringLiteral("live:20")}));
    m_controller.applyCatalogState(catalogue());
    EXPECT_EQ(m_controller.categoryModel()->rowOf("20"), -1);
    EXPECT_EQ(m_controller.categoryCounts().value("20"), 1);
    EXPECT_TRUE(ids(m_controller.channels()).contains(3));
}

TEST_F(LiveTvControllerTest, RecentIgnoresTheSortAndSearchCoversTheWholeCatalogue)
{
    m_controller.applyCatalogState(catalogue());
    // Added oldest first and listed newest first: 3, 99, 1 becomes 1, 99, 3. Sorted by name it
    // would be Beta, Gamma, Gone, that is 1, 3, 99, so the expected order tells the two apart.
    TestSupport::run(m_library->addRecentChannel(3, QStringLiteral("Gamma"), std::nullopt));
    TestSupport::run(m_library->addRecentChannel(99, QStringLiteral("Gone"), QStringLiteral("http://icon")));
    TestSupport::run(m_library->addRecentChannel(1, QStringLiteral("Beta"), std::nullopt));
    m_controller.setSortMode(SortMode::az);
    select(kRecentId);
    EXPECT_EQ(ids(m_controller.channelModel()->channels()), (QList<qint64>{1, 99, 3}));
    // A recent channel that left the catalogue is still listed, from its record.
    EXPECT_EQ(m_controller.channelModel()->channels()[1].name, "Gone");

    // The text is trimmed and compared without case, so it finds "ta" in Beta and delta. Channel 4
    // is no recent channel, which shows that the search leaves the chosen category behind.
    m_controller.setSearchText(QStringLiteral("  TA "));
    EXPECT_EQ(ids(m_controller.channelModel()->channels()), (QList<qint64>{1, 4}));
    m_controller.setSearchText(QString());
    EXPECT_EQ(ids(m_controller.channelModel()->channels()), (QList<qint64>{1, 99, 3}));
}

TEST_F(LiveTvControllerTest, WatchedAgainKeepsTheRowsOnTelevisionsButNotOnPhones)
{
    PreferencesService& preferences = ServiceRegistry::instance().get<PreferencesService>();
    TestSupport::run(preferences.setDeviceType(DeviceTypePref::tv));
    // Makes the controller follow the library and the preferences, which this test changes behind
    // its back.
    subscribe();
    m_controller.applyCatalogState(catalogue());
    TestSupport::run(m_library->addRecentChannel(3, QStringLiteral("Gamma"), std::nullopt));
    TestSupport::run(m_library->addRecentChannel(1, QStringLiteral("Beta"), std::nullopt));
    select(kRecentId);

    // The library now has 3 before 1, but on a television the rows stay as they were, so nothing
    // moves under the focus.
    TestSupport::run(m_library->addRecentChannel(3, QStringLiteral("Gamma"), std::nullopt));
    EXPECT_EQ(ids(m_controller.channels()), (QList<qint64>{1, 3}));
    TestSupport::run(preferences.setDeviceType(DeviceTypePref::mobile));
    // Brings the library back to 1 before 3, the order already on the screen, so the step after it
    // shows what a phone does with a real change.
    TestSupport::run(m_library->addRecentChannel(1, QStringLiteral("Beta"), std::nullopt));
    EXPECT_EQ(ids(m_controller.channels()), (QList<qint64>{1, 3}));
    TestSupport::run(m_library->addRecentChannel(3, QStringLiteral("Gamma"), std::nullopt));
    EXPECT_EQ(ids(m_controller.channels()), (QList<qint64>{3, 1}));
    // A list that gained a channel is rebuilt on every device.
    TestSupport::run(m_library->addRecentChannel(5, QStringLiteral("Epsilon"), std::nullopt));
    EXPECT_EQ(ids(m_controller.channels()), (QList<qint64>{5, 3, 1}));
}

TEST_F(LiveTvControllerTest, ShortEpgIsAskedOnceForTheLastChannelAfterTheDelay)
{
    m_controller.applyCatalogState(catalogue());
    // The second preview follows at once, before the delay of the first has passed, so only
    // channel 3 may reach the provider.
    m_controller.previewChannel(catalogue().channels[0]);
    m_controller.previewChannel(catalogue().channels[2]);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_controller.epgTitles().isEmpty(); }));

    EXPECT_EQ(epgRequests(), 1u);
    EXPECT_EQ(m_provider.lastRequest()->param("stream_id"), "3");
    EXPECT_EQ(m_controller.epgTitles().value(0), "Programme 1 on 3");
    EXPECT_EQ(m_controller.epgTitles().value(1), QString::fromUtf8("Les Échos du soir"));
    EXPECT_FALSE(m_controller.epgLoading());
    EXPECT_EQ(m_controller.selectedChannel()->id, 3);
    EXPECT_EQ(m_controller.preview()->channel()->id, 3);
}

TEST_F(LiveTvControllerTest, PlaylistProfileAsksForNoProgrammeGuide)
{
    // Replaces the Xtream credentials of the fixture before the catalogue arrives.
    signIn(SourceType::m3u);
    m_controller.applyCatalogState(catalogue());
    // Calls the loader directly and to its end, so the zero requests below cannot come from a
    // delay that has not yet run out.
    TestSupport::run(m_controller.loadShortEpg(catalogue().channels[0]));
    EXPECT_EQ(epgRequests(), 0u);
    EXPECT_TRUE(m_controller.epgTitles().isEmpty());
}

TEST_F(LiveTvControllerTest, CategoryChosenDuringAPreviewKeepsTheChannelAndItsGuide)
{
    m_controller.applyCatalogState(catalogue());
    m_controller.previewChannel(catalogue().channels[3]);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_controller.epgTitles().isEmpty(); }));
    // Created after the preview, so it counts only what the choice of the category causes.
    QSignalSpy focusRequests(&m_controller, &LiveTvController::channelsFocusRequested);
    select("20");
    EXPECT_EQ(ids(m_controller.channels()), (QList<qint64>{3}));
    // Channel 4 is not in category 20. A previewed channel stays selected across a change of
    // category, whereas a merely selected one gives way to the first of the new list.
    EXPECT_EQ(m_controller.selectedChannel()->id, 4);
    EXPECT_FALSE(m_controller.epgTitles().isEmpty());
    EXPECT_EQ(focusRequests.count(), 1);
}

TEST_F(LiveTvControllerTest, LockedCategoryWithAWrongPinChangesNothing)
{
    TestSupport::run(m_parental->setPin(QStringLiteral("1234")));
    TestSupport::run(m_parental->setLockedKeys({QStringLiteral("live:30")}));
    m_controller.applyCatalogState(catalogue());
    // Starts from an unlocked category that is not the default, so a refused PIN can be told from
    // a fall back to all channels. It shows no dialog, hence the count of 1 below.
    select("10");
    QSignalSpy focusRequests(&m_controller, &LiveTvController::channelsFocusRequested);

    m_dialog.typed = QStringLiteral("0000");
    select("30");
    EXPECT_EQ(m_dialog.shown, 1);
    EXPECT_EQ(m_controller.selectedCategory()->id, "10");
    EXPECT_EQ(ids(m_controller.channels()), (QList<qint64>{1, 2}));
    EXPECT_EQ(focusRequests.count(), 0);

    m_dialog.typed = QStringLiteral("1234");
    select("30");
    EXPECT_EQ(m_controller.selectedCategory()->id, "30");
}

// Every list of the screen leaves out the channels of a locked category and every count counts
// what is listed, until the PIN opens the category; the library keeps the records meanwhile.
TEST_F(LiveTvControllerTest, ALockedCategorysChannelsAreInNoListAndNoCountUntilThePinOpensIt)
{
    // Channel 4 is the only one in the locked category. It enters recents and favourites before
    // the lock, each beside an unlocked channel, so a list that is empty for another reason would
    // not pass.
    TestSupport::run(m_library->addRecentChannel(4, QStringLiteral("delta"), std::nullopt));
    TestSupport::run(m_library->addRecentChannel(1, QStringLiteral("Beta"), std::nullopt));
    for (const auto& [id, name] : {std::pair<qint64, const char*>{4, "delta"}, {3, "Gamma"}})
        TestSupport::run(m_library->toggleFavourite(
            FavouriteEntry{.kind = MediaKind::live, .id = id, .title = QString::fromLatin1(name)}));
    TestSupport::run(m_parental->setPin(QStringLiteral("1234")));
    TestSupport::run(m_parental->setLockedKeys({QStringLiteral("live:30")}));
    m_controller.applyCatalogState(catalogue());

    // One list of the screen with the ids it shows before and after the category is opened.
    struct Case {
        const char* list;
        QString category;
        QString search;
        QList<qint64> whileLocked;
        QList<qint64> onceOpened;
    };
    const Case cases[] = {
        {"all channels", kAllId, {}, {2, 3, 5, 1}, {2, 3, 5, 1, 4}},
        {"search", kAllId, QStringLiteral("ta"), {1}, {1, 4}},
        {"favourites", kFavouritesId, {}, {3}, {3, 4}},
        {"recently watched", kRecentId, {}, {1}, {1, 4}},
    };
    // Reads the number through the role the category rows use, so it is checked as shown and not
    // as the controller computes it.
    const auto shownCount = [this](const QString& id) {
        const LiveCategoryListModel& model = *m_controller.categoryModel();
        return model.data(model.index(model.rowOf(id)), LiveCategoryListModel::ChannelCountRole).toInt();
    };
    // Goes through the lists twice, locked and opened. The search is cleared after a case, as it
    // would otherwise cover the whole catalogue in the next one too.
    const auto expectLists = [&](bool opened) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.list) + (opened ? " once opened" : " while locked"));
            select(c.category);
            m_controller.setSearchText(c.search);
            EXPECT_EQ(ids(m_controller.channelModel()->channels()), opened ? c.onceOpened : c.whileLocked);
            // All channels counts the categorised ones only (below).
            if (c.category != kAllId)
                EXPECT_EQ(shownCount(c.category), m_controller.channelModel()->count());
            m_controller.setSearchText({});
        }
    };
    // All channels then counts 1, 2 and 3: channel 4 is locked and channel 5 has no category. Once
    // opened, channel 4 makes it 4.
    expectLists(false);
    // Of the categorised channels the locked one is not counted under all channels.
    EXPECT_EQ(shownCount(kAllId), 3);
    // The records are only filtered for display; deleting them would lose them for good once the
    // PIN is entered.
    EXPECT_EQ(m_library->recentChannels().size(), 2);
    EXPECT_EQ(m_library->favouritesOfKind(MediaKind::live).size(), 2);

    m_dialog.typed = QStringLiteral("1234");
    select("30");
    ASSERT_EQ(m_controller.selectedCategory()->id, "30");
    // The first case moves away from category 30 again, so this also checks that the category
    // stays open after it is left.
    expectLists(true);
    EXPECT_EQ(shownCount(kAllId), 4);
}

// A lock saved on the settings pages above the open screen applies at once: the selected category
// and channel of it are left, and its channels leave every list.
TEST_F(LiveTvControllerTest, ALockSavedWhileTheScreenIsOpenAppliesAtOnce)
{
    // subscribe() is not called here, so the changes to locks and hidden categories have to reach
    // the controller without it.
    m_controller.applyCatalogState(catalogue());
    select("30");
    // Nothing is being previewed, so choosing the category selects its only channel, which the
    // lock must then take away.
    ASSERT_EQ(m_controller.selectedChannel()->id, 4);
    TestSupport::run(m_parental->setPin(QStringLiteral("1234")));
    TestSupport::run(m_parental->setLockedKeys({QStringLiteral("live:30")}));
    // Awaited, because the saved lock may reach the controller only after setLockedKeys has
    // finished.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_controller.selectedCategory()->id == kAllId; }));
    EXPECT_FALSE(ids(m_controller.channelModel()->channels()).contains(4));
    EXPECT_NE(m_controller.selectedChannel()->id, 4);

    // A hidden category leaves the open screen's list as well.
    TestSupport::run(
        ServiceRegistry::instance().get<LocalStore>().setHiddenCategoryKeys({QStringLiteral("live:20")}));
    EXPECT_EQ(m_controller.categoryModel()->rowOf("20"), -1);
}

TEST_F(LiveTvControllerTest, RemovingTheSelectedFavouriteSelectsTheNextAndLoadsItsGuideAtOnce)
{
    m_controller.applyCatalogState(catalogue());
    TestSupport::run(m_controller.toggleFavourite(catalogue().channels[0]));
    TestSupport::run(m_controller.toggleFavourite(catalogue().channels[2]));
    select(kFavouritesId);
    ASSERT_EQ(m_controller.channels().size(), 2);
    // Remembered instead of written out, so the test does not depend on which favourite comes
    // first.
    const qint64 first = m_controller.selectedChannel()->id;

    // The guide of the next channel is part of this task: the checks below do not wait. The single
    // request also shows that the earlier automatic selections asked for no guide.
    TestSupport::run(m_controller.toggleFavourite(*m_controller.selectedChannel()));
    ASSERT_EQ(m_controller.channels().size(), 1);
    EXPECT_NE(m_controller.selectedChannel()->id, first);
    EXPECT_EQ(epgRequests(), 1u);
    EXPECT_FALSE(m_controller.epgTitles().isEmpty());
}

TEST_F(LiveTvControllerTest, ChannelCountsAsWatchedOnlyAfterUninterruptedPlayback)
{
    subscribe();
    m_controller.applyCatalogState(catalogue());
    m_controller.previewChannel(catalogue().channels[1]);
    // Two short plays, each broken off at once. If their times were added up, or a stopped play
    // kept its timer, the channel would turn up in recents.
    m_controller.preview()->setPlaying(true);
    m_controller.preview()->setPlaying(false);
    m_controller.preview()->setPlaying(true);
    m_controller.preview()->setPlaying(false);
    // Waits on the manual clock's total of slept time, not on real time, so that the broken-off
    // plays had their chance to be recorded before recents are checked.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_clock.slept() >= std::chrono::seconds(16); }));
    EXPECT_TRUE(m_library->recentChannels().isEmpty());

    // This play is left running, and only now does the channel become a recent one.
    m_controller.preview()->setPlaying(true);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_library->recentChannels().isEmpty(); }));
    EXPECT_EQ(m_library->recentChannels().first().toMap().value("id").toLongLong(), 2);
}

TEST_F(LiveTvControllerTest, TogglingAFavouriteReportsExactlyItsRowWhichThenReadsTheMark)
{
    subscribe();
    m_controller.applyCatalogState(catalogue());
    select("10");
    const LiveChannelListModel& model = *m_controller.channelModel();
    // Channel 2 has no number and sorts before channel 1, so it is also the selected one.
    ASSERT_EQ(ids(model.channels()), (QList<qint64>{2, 1}));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    TestSupport::run(m_controller.toggleFavourite(catalogue().channels[0]));
    // Exactly one row with exactly one role: a reset or a report for the whole list would make a
    // view refresh rows that did not change.
    EXPECT_EQ(reportedRows(model, changes), (Reported{{1, {LiveChannelListModel::FavouriteRole}}}));
    EXPECT_EQ(markedIds(model, LiveChannelListModel::FavouriteRole), (QList<qint64>{1}));
    EXPECT_FALSE(m_controller.selectedChannelFavourite()) << "the selected channel is 2";

    // A channel of another category has no row to report.
    changes.clear();
    TestSupport::run(m_controller.toggleFavourite(catalogue().channels[2]));
    EXPECT_TRUE(changes.isEmpty());

    changes.clear();
    TestSupport::run(m_controller.toggleFavourite(catalogue().channels[1]));
    EXPECT_EQ(reportedRows(model, changes), (Reported{{2, {LiveChannelListModel::FavouriteRole}}}));
    // The ids come in row order, not in the order the marks were set: 1 was marked first, but 2
    // stands above it.
    EXPECT_EQ(markedIds(model, LiveChannelListModel::FavouriteRole), (QList<qint64>{2, 1}));
    EXPECT_TRUE(m_controller.selectedChannelFavourite());

    // Taken out again: only its row is told, and it reads false.
    changes.clear();
    TestSupport::run(m_controller.toggleFavourite(catalogue().channels[0]));
    EXPECT_EQ(reportedRows(model, changes), (Reported{{1, {LiveChannelListModel::FavouriteRole}}}));
    EXPECT_EQ(markedIds(model, LiveChannelListModel::FavouriteRole), (QList<qint64>{2}));
}

TEST_F(LiveTvControllerTest, TheSelectedMarkMovesBetweenTwoRowsAndStaysWithTheChannelInANewOrder)
{
    m_controller.applyCatalogState(catalogue());
    const LiveChannelListModel& model = *m_controller.channelModel();
    ASSERT_EQ(ids(model.channels()), (QList<qint64>{2, 3, 5, 1, 4}));
    EXPECT_EQ(markedIds(model, LiveChannelListModel::SelectedRole), (QList<qint64>{2}));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    m_controller.previewChannel(catalogue().channels[3]);
    // Two separate reports, the row that loses the mark first and then the one that gains it. One
    // range over both would also name the rows of 3, 5 and 1.
    EXPECT_EQ(reportedRows(model, changes),
              (Reported{{2, {LiveChannelListModel::SelectedRole}}, {4, {LiveChannelListModel::SelectedRole}}}));
    EXPECT_EQ(markedIds(model, LiveChannelListModel::SelectedRole), (QList<qint64>{4}));

    // By name the order is 2, 1, 4, 5, 3, so channel 4 moves from row 4 to row 2. The mark must
    // follow the channel and not stay on the row.
    m_controller.setSortMode(SortMode::az);
    EXPECT_EQ(markedIds(model, LiveChannelListModel::SelectedRole), (QList<qint64>{4}));
}

TEST_F(LiveTvControllerTest, OnlyACategoryChosenByTheUserAsksForTheFocusAndOnlyOnceItsChannelsAreListed)
{
    // Holds what was listed at the moment of each request, which a count of the signals alone
    // could not tell.
    QList<QList<qint64>> listedWhenAsked;
    QObject::connect(&m_controller, &LiveTvController::channelsFocusRequested, &m_controller,
                     [&] { listedWhenAsked.append(ids(m_controller.channelModel()->channels())); });
    m_controller.applyCatalogState(catalogue());
    // Without the second argument the choice is the program's own: the list changes, but the focus
    // stays where the user left it.
    TestSupport::run(m_controller.selectCategory(LiveCategory{"20", {}, {}}));
    EXPECT_TRUE(listedWhenAsked.isEmpty());

    select("10");
    // One request, made with the channels of category 10 already in place; sent too early, it
    // would have recorded channel 3 of the category before.
    EXPECT_EQ(listedWhenAsked, (QList<QList<qint64>>{{2, 1}}));
}

} // namespace
