/*
 * Drives HomeScreenState directly against the services that HomeTestStack registers, and checks
 * the tiles, subtitles, footer and unread count it reports. A test arranges what the fake servers
 * answer and which account is signed in, builds the state object and reads its values or opens a
 * section; routes and recorded provider requests show what that caused. The section opened last is
 * static and outlives a state object, so the fixture clears it before and after each test. Several
 * tests change the account or the data under a living state object and expect it to follow without
 * being rebuilt.
 */
#include "HomeTestStack.h"

#include "ui/home/HomeScreenState.h"

#include "data/catalog/CatalogRefreshState.h"
#include "platform/i18n/Translator.h"
#include "ui/shell/NavSidebarModel.h"
#include "ui/shell/ShellActions.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

using TestSupport::run;
using namespace RouteNames;

namespace {
// One live tile and two catalogue tiles, so a test can see which ones an account hides. The first
// "from" colour comes back below as QColor(0x06, 0xB6, 0xD4).
const char kThreeTiles[] = R"({"tiles":[
    {"key":"live","title":"Live","subtitle":"Channels","icon":"live_tv","from":"#06B6D4","to":"#1E3A8A"},
    {"key":"movies","title":"Movies","subtitle":"Films","icon":"movie","from":"#111111","to":"#222222"},
    {"key":"series","title":"Series","subtitle":"Shows","icon":"series","from":"#333333","to":"#444444"}],
    "footer":"© Panel"})";

// Keeps the order of the tiles, so a comparison with a list checks their order as well as their
// presence.
QStringList keys(const QVariantList& tiles)
{
    QStringList result;
    for (const QVariant& tile : tiles)
        result.append(tile.toMap().value("key").toString());
    return result;
}

// An unknown key gives an empty map, whose flags all read as false. A false flag therefore doesn't
// prove that the tile is there; check keys() or a filled value beside it.
QVariantMap tile(const HomeScreenState& state, const QString& key)
{
    for (const QVariant& tile : state.sectionTiles()) {
        if (tile.toMap().value("key") == key)
            return tile.toMap();
    }
    return {};
}

class HomeScreenStateTest : public ::testing::Test {
protected:
    // The answer must be in place before the fetch. The fetch is run to its end here, so a test
    // body starts with the three tiles loaded and needs a second fetch to see another panel.
    HomeScreenStateTest()
    {
        HomeScreenState::setLastOpenedHomeSection(std::nullopt);
        s.servePanel(kThreeTiles);
        run(s.homePanel->fetch());
    }
    ~HomeScreenStateTest() override { HomeScreenState::setLastOpenedHomeSection(std::nullopt); }

    // Counts over the whole request log of the fake provider, so a test that expects a new call
    // compares with a count taken before.
    size_t providerCalls(const std::string& action) const
    {
        size_t count = 0;
        for (const FakeRequest& request : s.provider.requests())
            count += request.param("action") == action ? 1 : 0;
        return count;
    }

    HomeTestStack s;
};
} // namespace

TEST_F(HomeScreenStateTest, APlaylistShowsOnlyItsLiveTileAndTheTilesFollowTheAccount)
{
    s.signIn(SourceType::m3u);
    HomeScreenState state;
    EXPECT_EQ(keys(state.sectionTiles()), QStringList{"live"});
    EXPECT_TRUE(tile(state, "live").value("autofocus").toBool());

    // The second sign-in happens while the state object lives: the same object must go from one
    // tile to three.
    s.signIn(SourceType::xtream);
    EXPECT_EQ(keys(state.sectionTiles()), (QStringList{"live", "movies", "series"}));
    const QVariantMap movies = tile(state, "movies");
    EXPECT_TRUE(movies.value("preparing").toBool()) << "nothing loaded yet";
    EXPECT_EQ(movies.value("subtitle"), translate("home.preparing"));
    EXPECT_EQ(tile(state, "live").value("subtitle"), "Channels");
    EXPECT_FALSE(tile(state, "live").value("preparing").toBool()) << "live has no catalogue flags";
    EXPECT_EQ(tile(state, "live").value("from").value<QColor>(), QColor(0x06, 0xB6, 0xD4));
}

TEST_F(HomeScreenStateTest, APlaylistHomeAsksTheProviderForThePlaylistAlone)
{
    // signIn() would pass the bare base address with a user and password. A playlist session needs
    // the address of the list itself and leaves both empty.
    s.credentials->setCredentials(std::make_shared<StreamCredentials>(StreamCredentials{
        QString::fromStdString(s.provider.baseUrl()) + "playlist.m3u", {}, {}, SourceType::m3u}));
    HomeScreenState state;
    state.initState();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return s.live->state().status == CatalogStatus::ready; }));

    // One copy serves both checks, and the ASSERT on its size keeps front() from being called on
    // an empty vector.
    const std::vector<FakeRequest> asked = s.provider.requests();
    ASSERT_EQ(asked.size(), 1u) << "no account, category or list request to player_api.php";
    EXPECT_EQ(asked.front().path, "/playlist.m3u");
    // Movies count as ready although the single request was for the playlist, so this state is
    // reached without asking the provider.
    EXPECT_EQ(s.vod->moviesState().status, CatalogStatus::ready);
    EXPECT_FALSE(s.vod->isLoading(CatalogKind::series));
    // No movies and no series, as with an empty catalogue.
    EXPECT_EQ(keys(state.sectionTiles()), QStringList{"live"});
    // The sidebar must hide the same two sections as the tiles do.
    for (KavrenNavDestination kind : {KavrenNavDestination::movies, KavrenNavDestination::series})
        EXPECT_FALSE(NavSidebarModel::isDestinationVisible(kind, KavrenNavDestination::home, s.vod));
}

TEST_F(HomeScreenStateTest, AFailedCatalogueRetriesInPlaceAndTheOpenedSectionTakesTheFocusNextTime)
{
    s.signIn();
    // Scripted before the load, so that the movies catalogue is already in its error state when
    // the state object is built.
    s.provider.script("get_vod_streams", FakeRule{500, std::nullopt, std::nullopt, "", 0, false, -1});
    run(s.vod->load(CatalogKind::movies));
    ASSERT_EQ(s.vod->moviesState().status, CatalogStatus::error);
    HomeScreenState state;
    EXPECT_TRUE(tile(state, "movies").value("failed").toBool());
    EXPECT_EQ(tile(state, "movies").value("subtitle"), translate("home.tap_retry"));

    // The failed load above has already left calls in the log; only a higher count proves that
    // opening the tile asked again.
    const size_t before = providerCalls("get_vod_streams");
    state.openSection("movies");
    EXPECT_EQ(s.routes(), QStringList{kHome}) << "a failed tile retries instead of opening";
    EXPECT_TRUE(TestSupport::waitUntil([&] { return providerCalls("get_vod_streams") > before; }));

    state.openSection("series");
    EXPECT_EQ(s.routes(), (QStringList{kHome, kSeries}));
    state.openSection("series");
    EXPECT_EQ(s.routes(), (QStringList{kHome, kSeries})) << "the page on top is not pushed again";
    // Returns to the home route before a second state object is built. Series was the last section
    // opened, so it takes the autofocus that live has when nothing is remembered.
    s.navigator.replaceAll(kHome);
    HomeScreenState next;
    EXPECT_FALSE(tile(next, "live").value("autofocus").toBool());
    EXPECT_TRUE(tile(next, "series").value("autofocus").toBool());
}

TEST_F(HomeScreenStateTest, AKeyInAnotherCaseIsNotACatalogueTile)
{
    // The fixture has already fetched three tiles, so the new answer shows only after another
    // fetch. A playlist account hides "movies", but "Movies" is a different key and stays; opening
    // it leads to Live TV.
    s.servePanel(R"({"tiles":[{"key":"Movies","title":"M","subtitle":"S","icon":"movie","from":"x","to":"y"}]})");
    run(s.homePanel->fetch());
    s.signIn(SourceType::m3u);
    HomeScreenState state;
    ASSERT_EQ(keys(state.sectionTiles()), QStringList{"Movies"});
    EXPECT_FALSE(tile(state, "Movies").value("preparing").toBool());
    // "x" is not a colour, so the tile falls back to this one.
    EXPECT_EQ(tile(state, "Movies").value("from").value<QColor>(), QColor(0x1E, 0x3A, 0x8A));
    state.openSection("Movies");
    EXPECT_EQ(s.routes(), (QStringList{kHome, kLiveTv}));
}

TEST_F(HomeScreenStateTest, TheLastUpdateTimeShowsInTheSubtitlesAndTheFooterWhenARefreshEnds)
{
    s.signIn();
    HomeScreenState state;
    // Without an update time the footer is the panel's text alone, with no separator before it.
    EXPECT_EQ(state.footerText(), "© Panel");
    EXPECT_EQ(tile(state, "live").value("subtitle"), "Channels");

    // Built in local time, so the expected text holds in any time zone. Five past midnight tells
    // the two formats apart: "12:05 am" against "00:05".
    const qint64 at = QDateTime(QDate(2026, 3, 5), QTime(0, 5), Qt::LocalTime).toMSecsSinceEpoch();
    run(s.store->setLastCatalogUpdate(at));
    QSignalSpy footer(&state, &HomeScreenState::footerTextChanged);
    // The time is stored first, then running goes on and off: the fall to false is the end of a
    // refresh, after which the new time must show.
    CatalogRefreshState::instance().setRunning(true);
    CatalogRefreshState::instance().setRunning(false);
    EXPECT_GE(footer.count(), 1);
    const QString updated = translate("home.last_update", {{"time", "12:05 am"}});
    EXPECT_EQ(tile(state, "live").value("subtitle"), updated);
    EXPECT_EQ(state.footerText(), updated + "  ·  © Panel");
    // No refresh follows here: the change of format alone must rewrite the footer.
    run(s.preferences->setTimeFormat(BreltPreferences::TimeFormatPref::h24));
    EXPECT_EQ(state.footerText(), translate("home.last_update", {{"time", "00:05"}}) + "  ·  © Panel");
}

// In Arabic the time stays one isolated left-to-right run, so the text around it cannot split
// "12:05 am" in the footer or in the subtitles; English text has nothing to isolate it from.
TEST_F(HomeScreenStateTest, TheUpdateTimeIsOneRunInRightToLeftText)
{
    s.signIn();
    const qint64 at = QDateTime(QDate(2026, 3, 5), QTime(0, 5), Qt::LocalTime).toMSecsSinceEpoch();
    run(s.store->setLastCatalogUpdate(at));
    // U+2066 opens a left-to-right isolate, U+2068 one that takes its direction from its first
    // strong letter, and U+2069 closes either. The time has a fixed direction, while the panel's
    // text may be in any language.
    const struct {
        const char* language;
        QString time;
        QString panelFooter;
    } cases[] = {{"ar", QString(QChar(0x2066)) + "12:05 am" + QChar(0x2069),
                  QString(QChar(0x2068)) + "© Panel" + QChar(0x2069)},
                 {"en", "12:05 am", "© Panel"}};
    QTemporaryDir folder;
    Translator::instance().setStorageFolder(folder.path());
    for (const auto& c : cases) {
        Translator::instance().setLanguage(c.language);
        HomeScreenState state;
        // Translated after the language switch, so the expected sentence and the state's own are
        // in the same language.
        const QString updated = translate("home.last_update", {{"time", c.time}});
        EXPECT_EQ(state.footerText(), updated + "  ·  " + c.panelFooter) << c.language;
        EXPECT_EQ(tile(state, "live").value("subtitle"), updated) << c.language;
    }
}

// The footer as a text item lays it out: the paragraph takes the direction of its first letter,
// Arabic in Arabic. The panel's English notice must still read "© Brelt Player. All rights
// reserved." in its own order, the sign before the name and the full stop after the last word,
// not carried to the far ends of the Arabic line.
TEST_F(HomeScreenStateTest, ThePanelNoticeKeepsItsOwnOrderInTheFooterLine)
{
    const QString notice = "© Brelt Player. All rights reserved.";
    s.servePanel(R"({"footer":"© Brelt Player. All rights reserved."})");
    run(s.homePanel->fetch());
    s.signIn();
    run(s.store->setLastCatalogUpdate(QDateTime(QDate(2026, 3, 5), QTime(12, 30)).toMSecsSinceEpoch()));
    QTemporaryDir folder;
    Translator::instance().setStorageFolder(folder.path());
    for (const char* language : {"ar", "en"}) {
        Translator::instance().setLanguage(language);
        const QString footer = HomeScreenState().footerText();
        ASSERT_TRUE(footer.contains(notice)) << language;
        QTextLayout layout(footer, QFont(QStringLiteral("Cairo"), 12));
        layout.beginLayout();
        // Wide enough to keep the whole footer on one line; with a wrap, the x positions below
        // could not be compared.
        layout.createLine().setLineWidth(100000);
        layout.endLayout();
        const int start = int(footer.indexOf(notice));
        // Gives the x of the first glyph drawn for one character, or -1 when the layout has none
        // for it.
        const auto glyphX = [&layout](qsizetype index) {
            const QList<QGlyphRun> runs = layout.glyphRuns(int(index), 1);
            return runs.isEmpty() || runs.first().positions().isEmpty() ? qreal(-1)
                                                                        : runs.first().positions().first().x();
        };
        const qreal sign = glyphX(start);
        // The notice has 36 characters: the sign is at 0, a space at 1 and "B" at 2. At the other
        // end the last "d" is at 34 and the full stop at 35.
        const qreal firstLetter = glyphX(start + 2);
        const qreal lastLetter = glyphX(start + notice.size() - 2);
        const qreal fullStop = glyphX(start + notice.size() - 1);
        EXPECT_LT(sign, firstLetter) << language << ": the sign stands before the name";
        EXPECT_GT(fullStop, lastLetter) << language << ": the full stop follows the last word";
    }
}

TEST_F(HomeScreenStateTest, TheUnreadCountFallsWhenTheListIsMarkedRead)
{
    s.serveAnnouncements(R"([{"id":1,"title":"a"},{"id":2,"title":"b"},{"id":3,"title":"c"}])");
    HomeScreenState state;
    // Watches from before the load, so both changes count: from 0 to 3, then from 3 to 0. At zero
    // the badge is empty text, not "0".
    QSignalSpy changed(&state, &HomeScreenState::unreadCountChanged);
    run(s.announcements->load());
    EXPECT_EQ(state.unreadCount(), 3);
    EXPECT_EQ(state.unreadBadge(), "3");
    run(s.announcements->markAllRead());
    EXPECT_EQ(state.unreadCount(), 0);
    EXPECT_EQ(state.unreadBadge(), "");
    EXPECT_GE(changed.count(), 2);
}
