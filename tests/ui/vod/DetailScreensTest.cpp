/*
 * Drives the movie, series and trailer pages in an offscreen scene and checks what they show,
 * where the focus goes and what gets played. A test opens a route through DetailTestWorld, which
 * yields a started controller, and hands that controller to show() to build the page around it.
 * Details arrive asynchronously, so the tests wait for an item to show or take the focus before
 * they press a key. A play ends in a request recorded by the navigator, since no player page is
 * built.
 */
#include "../LayoutChecks.h"
#include "../QmlScene.h"
#include "../home/InstalledTranslations.h"
#include "DetailTestWorld.h"

#include "data/library/WatchProgress.h"
#include "data/play/PlayItem.h"
#include "ui/vod/TrailerArgs.h"

namespace {
// The detail pages offscreen over their controllers, the fake provider and backend, in both
// languages.
class DetailScreensTest : public DetailTestWorld, public ::testing::WithParamInterface<const char*> {
protected:
    // Replaces any earlier scene. The controller reaches the QML through the required property
    // pageController, and the object name "page" lets a test get at the page item itself through
    // node().
    template <typename Controller> void show(const char* page, Controller* controller, QSize size = {1280, 720})
    {
        m_scene = std::make_unique<QmlScene>(QByteArray("required property var pageController\n") + page +
                                                 " { objectName: \"page\"; anchors.fill: parent; "
                                                 "controller: pageController }",
                                             size, GetParam(),
                                             QVariantMap{{"pageController", QVariant::fromValue(controller)}});
    }
    // shown() and text() use the result directly, so the name has to be that of an item already in
    // the scene.
    QQuickItem* node(const char* name) const { return m_scene->find(name); }
    // Polls instead of comparing once, because the focus may move some time after the key press
    // that caused it.
    bool focusOn(const char* name) const
    {
        return QmlScene::until([&] { return m_scene->focusedName() == QLatin1String(name); });
    }
    // The arrow key that leads to the next item in a row. Arabic lays rows out from right to left,
    // so there it is Left.
    int endward() const { return QString::fromLatin1(GetParam()) == "ar" ? Qt::Key_Left : Qt::Key_Right; }
    bool shown(const char* name) const { return node(name)->isVisible(); }
    QString text(const char* name) const { return node(name)->property("text").toString(); }

    InstalledTranslations m_translations;
    std::unique_ptr<QmlScene> m_scene;
};
} // namespace

TEST_P(DetailScreensTest, TheMoviePageShowsItsDetailsAndPlaysFromTheFocusedButton)
{
    // Long enough that the page is up before the details, on a loaded machine and sanitized too.
    m_provider.script("get_vod_info", {200, std::nullopt, {}, {}, 2000});
    VodItem movie = item(VodKind::movie, 5, "Tile title");
    MovieDetailController* controller =
        open<MovieDetailController>(RouteNames::kMovieDetail, QVariant::fromValue(movie));
    show("MovieDetailScreen", controller);
    // While the reply is held back, the tile's item alone is enough to offer Play. The trailer
    // button appears only with the details.
    EXPECT_TRUE(shown("movieSkeleton"));
    EXPECT_TRUE(shown("moviePlay"));
    EXPECT_FALSE(shown("movieTrailer"));
    ASSERT_TRUE(QmlScene::until([this] { return m_scene->focusedName() == "moviePlay"; }));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return shown("movieSections") && shown("movieTrailer"); }));
    EXPECT_FALSE(shown("movieSkeleton"));
    EXPECT_TRUE(shown("castSection"));
    EXPECT_FALSE(shown("overviewSection")) << "the fake sends an empty plot beside a description";
    EXPECT_EQ(controller->plot(), "");
    EXPECT_EQ(node("movieTrailer")->property("label").toString(), translate("vod.watch_trailer"));
    EXPECT_EQ(node("detailFavourite")->property("favourite").toBool(), false);

    // The focus has stayed on Play since before the details came, so Return starts the movie, and
    // the request carries the id 5 given to item().
    m_scene->press(Qt::Key_Return);
    ASSERT_TRUE(playedRequest());
    EXPECT_EQ(playedRequest()->item->id, 5);
}

// The two buttons at the top right stand side by side at one height, and the pages' columns put
// their narrower children at the start side, at the smallest and the largest window.
TEST_P(DetailScreensTest, TheTopButtonsMatchAndColumnsStartAtTheStartSide)
{
    for (const QSize size : {QSize{900, 540}, QSize{1920, 1080}}) {
        for (const bool series : {false, true}) {
            // Names the round in a failure message, for example "900 series".
            const std::string where = std::to_string(size.width()) + (series ? " series" : " movie");
            // Drop the old page before another route is pushed, so no page stays bound to an
            // earlier round's controller while the navigator changes.
            m_scene.reset();
            if (series)
                show("SeriesDetailScreen",
                     open<SeriesDetailController>(RouteNames::kSeriesDetail,
                                                  QVariant::fromValue(item(VodKind::series, 3, "Show"))),
                     size);
            else
                show("MovieDetailScreen",
                     open<MovieDetailController>(RouteNames::kMovieDetail,
                                                 QVariant::fromValue(item(VodKind::movie, 5, "Tile title"))),
                     size);
            ASSERT_TRUE(QmlScene::until([&] {
                return shown(series ? "seriesActions" : "movieSections") && shown("moveToFolder");
            })) << where;
            const QRectF folder = sceneRectOf(node("moveToFolder"));
            const QRectF heart = sceneRectOf(node("detailFavourite"));
            // Equal heights and equal vertical centres together mean equal top and bottom edges:
            // two buttons 40 high and centred at 30 both span 10 to 50. With no overlap either,
            // they can only stand side by side.
            EXPECT_DOUBLE_EQ(folder.height(), heart.height()) << where;
            EXPECT_DOUBLE_EQ(folder.center().y(), heart.center().y()) << where;
            EXPECT_FALSE(folder.intersects(heart)) << where;
            // Checked in Arabic alone, since a column places its children at the left by default
            // and only a mirrored page can leave some on the wrong side.
            if (QString::fromLatin1(GetParam()) == "ar")
                EXPECT_EQ(columnChildrenLeftBehind(m_scene->root.get()).join("; ").toStdString(), "") << where;
        }
    }
}

TEST_P(DetailScreensTest, TheMoviePageSaysWhenTheDetailsFail)
{
    // Scripted before open(), which starts the controller, so the failing reply is in place for
    // the first request.
    m_provider.script("get_vod_info", {500, std::string("no")});
    MovieDetailController* controller =
        open<MovieDetailController>(RouteNames::kMovieDetail, QVariant::fromValue(item(VodKind::movie, 5, "X")));
    show("MovieDetailScreen", controller);
    ASSERT_TRUE(QmlScene::until([this] { return shown("movieError"); }));
    EXPECT_EQ(text("movieError"), translate("vod.detail_error"));
    EXPECT_FALSE(shown("movieSections"));
}

TEST_P(DetailScreensTest, TheSeriesPageWalksSeasonsAndPlaysAnEpisode)
{
    SeriesDetailController* controller = open<SeriesDetailController>(
        RouteNames::kSeriesDetail, QVariant::fromValue(item(VodKind::series, 3, "Show")));
    show("SeriesDetailScreen", controller);
    ASSERT_TRUE(QmlScene::until([this] { return shown("episodeList") && shown("seriesActions"); }));
    EXPECT_TRUE(shown("seasonTabs"));
    ASSERT_TRUE(QmlScene::until([this] { return m_scene->focusedName() == "seriesPlay"; }))
        << m_scene->focusedName().toStdString();

    // Season 1 is the chosen one when the page opens, so picking another chip shows that the
    // choice reaches the controller and the episodes below.
    QQuickItem* second = node("seasonChip_2");
    second->forceActiveFocus();
    m_scene->press(Qt::Key_Return);
    EXPECT_EQ(controller->selectedSeason(), 2);
    ASSERT_TRUE(QmlScene::until([this] { return shown("episodeCard_1"); }));
    // Cards count from zero within the chosen season, so episodeCard_1 is the second episode of
    // season 2 and playback has to start at index 1.
    node("episodeCard_1")->forceActiveFocus();
    m_scene->press(Qt::Key_Return);
    ASSERT_TRUE(playedRequest());
    EXPECT_EQ(playedRequest()->startIndex, 1);
    EXPECT_EQ(playedRequest()->item->season, 2);
}

// The details come in steps, so the bar can show and hide again before the frame after which the
// focus moves to its button: the move waits for its next showing.
TEST_P(DetailScreensTest, TheSeriesPlayButtonTakesTheFocusWhenItsBarHidesBeforeTheMove)
{
    SeriesDetailController* controller = open<SeriesDetailController>(
        RouteNames::kSeriesDetail, QVariant::fromValue(item(VodKind::series, 3, "Show")));
    show("SeriesDetailScreen", controller);
    ASSERT_TRUE(QmlScene::until([this] { return shown("seriesActions"); }));
    // An item counts as visible only while its parents are, so hiding the page hides the button
    // bar along with it.
    node("page")->setVisible(false);
    // The condition never holds, so this simply waits out its limit with the page hidden. The
    // result is of no interest.
    TestSupport::waitUntil([] { return false; }, 200);
    node("page")->setVisible(true);
    EXPECT_TRUE(QmlScene::until([this] { return m_scene->focusedName() == "seriesPlay"; }))
        << m_scene->focusedName().toStdString();
}

// Up from a two-line Resume goes to the line above, not to the shorter trailer button beside it.
TEST_P(DetailScreensTest, UpFromResumeLeavesTheButtonRow)
{
    // Progress saved under the same kind and id as the tile's movie makes the page offer Resume.
    // It is saved before open(), so the page finds it from the start.
    VodItem movie = item(VodKind::movie, 5, "Tile title");
    PlayItem played;
    played.kind = MediaKind::movie;
    played.id = 5;
    played.title = movie.title;
    played.playableId = 5;
    TestSupport::run(m_library->saveProgress(WatchProgress::fromPlayItem(played, 5'400'000, 600'000)));
    MovieDetailController* controller =
        open<MovieDetailController>(RouteNames::kMovieDetail, QVariant::fromValue(movie));
    show("MovieDetailScreen", controller);
    ASSERT_TRUE(QmlScene::until([this] { return shown("movieSections") && shown("movieTrailer"); }));
    ASSERT_TRUE(focusOn("moviePlay")) << m_scene->focusedName().toStdString();
    ASSERT_EQ(node("moviePlay")->property("label").toString(), translate("vod.resume"));
    // The row lays the trailer button out beside Resume, inside the window, once it shows.
    ASSERT_TRUE(QmlScene::until([this] {
        const QRectF window(QPointF(), QSizeF(m_scene->window.size()));
        const QRectF play = sceneRectOf(node("moviePlay"));
        const QRectF trailer = sceneRectOf(node("movieTrailer"));
        // Both buttons must lie wholly inside the window without overlapping. Being visible is not
        // enough, because the arrow keys below depend on where the buttons finally stand.
        return !play.intersects(trailer) && window.contains(play) && window.contains(trailer);
    }));

    // Up must reach the back button, Down must return to Resume, and only the sideways key may
    // lead to the trailer button.
    m_scene->press(Qt::Key_Up);
    EXPECT_TRUE(focusOn("detailBack")) << m_scene->focusedName().toStdString();
    m_scene->press(Qt::Key_Down);
    EXPECT_TRUE(focusOn("moviePlay")) << m_scene->focusedName().toStdString();
    m_scene->press(endward());
    EXPECT_TRUE(focusOn("movieTrailer")) << m_scene->focusedName().toStdString();
}

// The season chips are entered at the chosen season's chip, from the buttons above them and from
// an episode below them, wherever that chip stands in the row.
TEST_P(DetailScreensTest, TheSeasonChipsAreEnteredAtTheChosenSeason)
{
    SeriesDetailController* controller = open<SeriesDetailController>(
        RouteNames::kSeriesDetail, QVariant::fromValue(item(VodKind::series, 3, "Show")));
    show("SeriesDetailScreen", controller);
    ASSERT_TRUE(QmlScene::until([this] { return shown("episodeList") && shown("seasonTabs"); }));
    ASSERT_TRUE(focusOn("seriesPlay")) << m_scene->focusedName().toStdString();

    m_scene->press(Qt::Key_Down);
    EXPECT_TRUE(focusOn("seasonChip_1")) << m_scene->focusedName().toStdString();
    m_scene->press(Qt::Key_Down);
    ASSERT_TRUE(focusOn("episodeCard_0")) << m_scene->focusedName().toStdString();
    // Two cards along, the focus no longer stands below the start of the chip row. Going up must
    // still reach chip 1, because the chosen season decides and not the nearest chip.
    m_scene->press(endward());
    m_scene->press(endward());
    ASSERT_TRUE(focusOn("episodeCard_2")) << m_scene->focusedName().toStdString();
    m_scene->press(Qt::Key_Up);
    EXPECT_TRUE(focusOn("seasonChip_1")) << m_scene->focusedName().toStdString();

    // Another season chosen: the way in follows it.
    m_scene->press(endward());
    m_scene->press(endward());
    ASSERT_TRUE(focusOn("seasonChip_3")) << m_scene->focusedName().toStdString();
    // Return makes season 3 the chosen one. Leaving the row upwards and coming back down then has
    // to end at chip 3, where it ended at chip 1 before.
    m_scene->press(Qt::Key_Return);
    EXPECT_EQ(controller->selectedSeason(), 3);
    m_scene->press(Qt::Key_Up);
    ASSERT_TRUE(focusOn("seriesPlay")) << m_scene->focusedName().toStdString();
    m_scene->press(Qt::Key_Down);
    EXPECT_TRUE(focusOn("seasonChip_3")) << m_scene->focusedName().toStdString();
}

TEST_P(DetailScreensTest, TheTrailerPageShowsTheErrorForAnEmptyKeyAndClosesOnce)
{
    // The route is pushed so that closing has something to pop. The scene gets the same arguments
    // separately, because the navigator here has no page for this route.
    m_navigator.push(RouteNames::kTrailer, QVariant::fromValue(TrailerArgs{{}, QStringLiteral("A movie")}));
    m_scene = std::make_unique<QmlScene>(
        "required property var arg\nTrailerScreen { objectName: \"page\"; anchors.fill: parent; routeArgument: "
        "arg }",
        QSize{1280, 720}, GetParam(),
        QVariantMap{{"arg", QVariant::fromValue(TrailerArgs{{}, QStringLiteral("A movie")})}});
    ASSERT_TRUE(QmlScene::until([this] { return shown("trailerError"); }));
    EXPECT_EQ(text("trailerError"), translate("player.error"));
    EXPECT_EQ(text("trailerTitle"), "A movie");
    EXPECT_FALSE(shown("trailerLoading"));
    node("trailerClose")->forceActiveFocus();
    // Pressed twice although one route is to be closed: the fixture put home beneath the trailer,
    // and home has to be the current route afterwards.
    m_scene->press(Qt::Key_Return);
    m_scene->press(Qt::Key_Return);
    EXPECT_EQ(m_navigator.currentRoute(), RouteNames::kHome);
}

// The parameter is both the language the scene is built in and what endward() looks at, so each
// test runs once left to right and once right to left.
INSTANTIATE_TEST_SUITE_P(Languages, DetailScreensTest, ::testing::Values("en", "ar"));
