#include "../FocusVisibility.h"
#include "../LayoutChecks.h"
#include "../QmlScene.h"
#include "../ShownTexts.h"

#include "VodTestWorld.h"
#include "platform/navigation/OverlayHost.h"
#include "ui/settings/ParentalPinPrompt.h"
#include "ui/vod/MoviesBrowseController.h"
#include "ui/vod/VodGridModel.h"
#include "ui/vod/VodPseudoCategories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

using namespace VodPseudoCategories;

namespace {

VodItem movie(qint64 id, qint64 added, const char* category)
{
    VodItem result;
    result.id = id;
    result.title = QStringLiteral("Movie %1").arg(id);
    result.added = added;
    result.rating10 = 5.0 + double(id % 5);
    result.categoryId = QString::fromLatin1(category);
    return result;
}

// Thirty movies: "1" Drama holds the even ids, "2" Comedy the odd ones; newer ids were added later.
VodCatalogState catalogue()
{
    VodCatalogState state;
    state.status = CatalogStatus::ready;
    for (qint64 id = 1; id <= 30; ++id)
        state.items.append(movie(id, 1000 + id, id % 2 == 0 ? "1" : "2"));
    state.categories = {VodCategory{"1", "Drama", 0}, VodCategory{"2", "Comedy", 0}};
    return state;
}

// The movie hub offscreen over a real controller and the real services of the test world.
class VodHubScreenTest : public ::testing::Test {
protected:
    VodHubScreenTest() { m_hub.start(); }
    ~VodHubScreenTest() override { m_scene.reset(); }

    // The body goes under the page's root beside the page (an overlay layer, for one).
    QmlScene& show(const QString& language, QSize size = {1280, 720}, const QByteArray& body = {})
    {
        m_hub.applyCatalogState(catalogue());
        EXPECT_TRUE(TestSupport::waitUntil([this] { return !m_hub.loading(); }));
        open(language, size, body);
        EXPECT_TRUE(focusBecomes("categoryRow0"));
        return *m_scene;
    }
    // The page over the hub as it is now, its first frame drawn.
    QmlScene& open(const QString& language, QSize size = {1280, 720}, const QByteArray& body = {})
    {
        // The scene before goes first: closing it sets the language back to English.
        m_scene.reset();
        m_scene = std::make_unique<QmlScene>(body, size, language);
        // As the application's engine does: tiles beyond the screen are made a slice at a time.
        m_scene->engine.setIncubationController(m_scene->window.incubationController());
        QQmlComponent page(&m_scene->engine, QUrl(QStringLiteral("qrc:/Brelt/ui/vod/MoviesScreen.qml")));
        auto* screen = qobject_cast<QQuickItem*>(page.createWithInitialProperties(
            {{QStringLiteral("objectName"), QStringLiteral("screen")},
             {QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&m_hub))}}));
        if (!screen)
            throw std::runtime_error(page.errorString().toStdString());
        screen->setParent(m_scene->root.get());
        screen->setParentItem(m_scene->root.get());
        screen->setSize(m_scene->root->size());
        m_scene->window.grabWindow();
        return *m_scene;
    }
    // The grid's scroll position from its first row.
    static double offsetOf(QQuickItem* grid)
    {
        return grid->property("contentY").toReal() - grid->property("originY").toReal() +
               grid->property("topMargin").toReal();
    }
    QString focused() const { return m_scene->focusedName(); }
    bool focusBecomes(const char* name) const
    {
        return QmlScene::until([this, name] { return focused() == QLatin1String(name); });
    }
    // The id of the item on the focused grid tile; -1 when no tile has focus.
    qint64 focusedItemId() const
    {
        QQuickItem* item = m_scene->focused();
        return item && item->objectName().startsWith("vodTile") ? item->property("itemId").toLongLong() : -1;
    }
    // Rows: all, favourites, manage folders, continue, recent, top, Drama, Comedy.
    void chooseRow(int row)
    {
        m_scene->find(QStringLiteral("categoryRow%1").arg(row).toLatin1())->forceActiveFocus();
        m_scene->press(Qt::Key_Return);
    }

    VodTestWorld m_world{false};
    MoviesBrowseController m_hub;
    std::unique_ptr<QmlScene> m_scene;
};

class VodHubLanguageTest : public VodHubScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(VodHubLanguageTest, AChosenCategoryFocusesItsFirstTileAndArrowsWalkTheGrid)
{
    QmlScene& scene = show(QString::fromLatin1(GetParam()));
    EXPECT_TRUE(scene.find("recentRail")->isVisible());
    // Down to Drama by keyboard, then select.
    for (int i = 0; i < 6; ++i)
        scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusBecomes("categoryRow6"));
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 30; })) << focused().toStdString();
    EXPECT_EQ(m_hub.selectedCategoryId(), "1");

    // Forward along the row is Right in English and Left in Arabic; Down goes a row of six down.
    const bool rtl = Translator::instance().isRightToLeft();
    scene.press(rtl ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() == 28; })) << focused().toStdString();
    scene.press(Qt::Key_Down);
    EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() == 16; })) << focused().toStdString();
    scene.press(Qt::Key_Up);
    EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() == 28; })) << focused().toStdString();
    // Backwards from the first column leaves the grid for the category panel.
    scene.press(rtl ? Qt::Key_Right : Qt::Key_Left);
    scene.press(rtl ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_TRUE(QmlScene::until([this] { return focused().startsWith("categoryRow"); }))
        << focused().toStdString();
}

// Sideways out of a panel the focus goes where the user looks: not up to the sort button from the
// end of a grid row, and from a rail back to the chosen category, not to the row level with it.
TEST_P(VodHubLanguageTest, SidewaysKeysKeepTheRowEndAndGoBackToTheChosenCategory)
{
    QmlScene& scene = show(QString::fromLatin1(GetParam()));
    const bool rtl = Translator::instance().isRightToLeft();
    const int forward = rtl ? Qt::Key_Left : Qt::Key_Right;
    const int backward = rtl ? Qt::Key_Right : Qt::Key_Left;
    for (const char* card : {"recentRailCard0", "topRailCard1"}) {
        ASSERT_TRUE(QmlScene::until([&] { return scene.contains(card); }));
        scene.find(card)->forceActiveFocus();
        scene.press(backward);
        if (QString::fromLatin1(card).endsWith('1'))
            scene.press(backward);
        EXPECT_TRUE(focusBecomes("categoryRow0")) << card << " went to " << focused().toStdString();
    }

    chooseRow(6);
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 30; })) << focused().toStdString();
    // Drama's first row: 30, 28, ... 20; at its end the key leaves the focus where it is.
    for (int i = 0; i < 5; ++i)
        scene.press(forward);
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 20; })) << focused().toStdString();
    scene.press(forward);
    scene.press(forward);
    EXPECT_EQ(focusedItemId(), 20) << focused().toStdString();
    // Back along the row and out: to the chosen category.
    for (int i = 0; i < 6; ++i)
        scene.press(backward);
    EXPECT_TRUE(focusBecomes("categoryRow6")) << focused().toStdString();
}

// After every key the focused card, tile, button or menu row shows whole: grown and glowing inside
// the window and every clip around it, the rails' first cards and the grid's first column too, at
// the smallest and the largest window, in both directions.
TEST_P(VodHubLanguageTest, TheFocusedControlShowsWholeAfterEveryKey)
{
    const bool rtl = QString::fromLatin1(GetParam()) == "ar";
    const int forward = rtl ? Qt::Key_Left : Qt::Key_Right;
    for (const QSize size : {QSize{900, 540}, QSize{1920, 1080}}) {
        QmlScene& scene = show(QString::fromLatin1(GetParam()), size);
        const std::string where = std::to_string(size.width()) + " " + GetParam();
        auto showsWhole = [&](const std::string& step) {
            QStringList cuts;
            const bool whole = QmlScene::until([&] {
                cuts = cutsOfFocusLook(scene.focused());
                return cuts.isEmpty();
            });
            EXPECT_TRUE(whole) << where << " " << step << ": " << cuts.join("; ").toStdString();
        };
        auto press = [&](int key, int times, const std::string& step) {
            for (int i = 0; i < times; ++i) {
                scene.press(key);
                showsWhole(step + " " + std::to_string(i) + " at " + focused().toStdString());
            }
        };

        // The header's search field keeps its whole hint beside the chips that fit.
        QQuickItem* hint = scene.find("hubSearch")->findChild<QQuickItem*>("pillText");
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(hint->property("truncated").toBool())
            << where << " " << hint->property("text").toString().toStdString();
        EXPECT_EQ(scene.find("userChip")->isVisible(), size.width() > 1000) << where;

        // The hub opens where it was left: back to the rails of the "all" page.
        chooseRow(0);
        ASSERT_TRUE(QmlScene::until([&scene] { return scene.contains("recentRailCard0"); })) << where;
        scene.find("recentRailCard0")->forceActiveFocus();
        showsWhole("the first rail card");
        press(forward, 3, "along the rail");
        press(Qt::Key_Down, 1, "into the second rail");

        chooseRow(6);
        ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 30; })) << where;
        showsWhole("the grid's first tile");
        press(forward, 5, "along the first row");
        press(Qt::Key_Down, 2, "down the last column");

        // The menus open inside the window and their rows show whole inside them.
        for (const char* name : {"sortButton", "ratingFilterButton"}) {
            QQuickItem* button = scene.find(name);
            button->forceActiveFocus();
            scene.press(Qt::Key_Return);
            ASSERT_TRUE(QmlScene::until([button] { return button->property("menuOpen").toBool(); })) << name;
            auto* box = button
                            ->findChild<QObject*>(
                                QString::fromLatin1(name).replace("Button", "Menu").replace("Filter", ""))
                            ->property("background")
                            .value<QQuickItem*>();
            ASSERT_NE(box, nullptr) << name;
            const QRectF menu = sceneRectOf(box);
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(menu)) << where << " " << name;
            for (int i = 0; i < 4; ++i) {
                EXPECT_TRUE(menu.contains(focusLookInScene(scene.focused())))
                    << where << " " << name << " row " << focused().toStdString();
                showsWhole(std::string(name) + " row");
                scene.press(Qt::Key_Down);
            }
            scene.press(Qt::Key_Escape);
            ASSERT_TRUE(QmlScene::until([button] { return !button->property("menuOpen").toBool(); })) << name;
        }

        // The grid's first tile keeps the same inset from the panel's start side in both
        // directions, and its row the same inset from the end side.
        QQuickItem* grid = scene.find("vodGrid");
        const QRectF panelBox = sceneRectOf(grid->parentItem()->parentItem());
        const QRectF first = sceneRectOf(scene.find("vodTile0"));
        const QRectF last = sceneRectOf(scene.find("vodTile5"));
        EXPECT_NEAR(rtl ? panelBox.right() - first.right() : first.left() - panelBox.left(), 28, 0.5) << where;
        EXPECT_NEAR(rtl ? last.left() - panelBox.left() : panelBox.right() - last.right(), 28, 0.5) << where;
        if (rtl)
            EXPECT_EQ(columnChildrenLeftBehind(scene.root.get()).join("; ").toStdString(), "") << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, VodHubLanguageTest, ::testing::Values("en", "ar"));

// The settings open over the hub, so a language chosen there reaches a hub that is already built:
// every text of its header, panels and rails turns Arabic at once.
TEST_F(VodHubScreenTest, ALanguageSwitchTurnsEveryTextOfTheBuiltHub)
{
    QmlScene& scene = show(QStringLiteral("en"));
    // As the start does: the texts of this engine follow the interface language.
    Translator::instance().setQmlEngine(&scene.engine);
    QQuickItem* screen = scene.find("screen");
    const QSet<QString> english = englishTexts();
    ASSERT_FALSE(englishTextsShown(screen, english).isEmpty()) << "the hub shows English texts to begin with";

    Translator::instance().setLanguage(QStringLiteral("ar"));
    QStringList left;
    EXPECT_TRUE(QmlScene::until([&] {
        left = englishTextsShown(screen, english);
        return left.isEmpty();
    })) << left.join(QStringLiteral(" | ")).toStdString();
}

// A rail card opens the detail page; a grid that lists the item later focuses its tile, once.
TEST_F(VodHubScreenTest, TheTileWhoseDetailWasOpenedTakesTheFocusBack)
{
    QmlScene& scene = show(QStringLiteral("en"));
    QQuickItem* card = scene.find("topRailCard2");
    const qint64 opened = m_hub.topRatedRail()[2].id;
    card->forceActiveFocus();
    scene.press(Qt::Key_Return);
    EXPECT_EQ(m_world.navigator.currentRoute(), RouteNames::kMovieDetail);
    EXPECT_EQ(m_hub.rememberedItemId(), opened);
    m_world.navigator.back();

    chooseRow(opened % 2 == 0 ? 6 : 7);
    ASSERT_TRUE(QmlScene::until([&] { return focusedItemId() == opened; })) << focused().toStdString();
    EXPECT_FALSE(m_hub.rememberedItemId());

    // Without a remembered item the next choice focuses the first tile.
    chooseRow(4);
    EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() == 30; })) << focused().toStdString();
}

// The grid that takes the rails' place focuses the first tile of the chosen category, not that of
// the list the rails page had (Drama's newest is also the newest of all; Comedy's is not).
TEST_F(VodHubScreenTest, ACategoryChosenOnTheRailsPageFocusesItsOwnFirstTile)
{
    QmlScene& scene = show(QStringLiteral("en"));
    ASSERT_TRUE(scene.find("recentRail")->isVisible());
    chooseRow(7);
    EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() == 29; })) << focused().toStdString();
}

TEST_F(VodHubScreenTest, EmptyListsSayWhyAndContinueWatchingHasNoHeader)
{
    QmlScene& scene = show(QStringLiteral("en"));
    chooseRow(1);
    ASSERT_TRUE(QmlScene::until([&] { return scene.find("gridEmpty")->isVisible(); }));
    EXPECT_EQ(scene.find("gridEmpty")->property("text").toString(), QStringLiteral("No favourites yet"));
    EXPECT_TRUE(scene.find("gridHeader")->isVisible());
    chooseRow(3);
    ASSERT_TRUE(QmlScene::until([&] {
        return scene.find("gridEmpty")->property("text").toString() ==
               QStringLiteral("Nothing to continue watching");
    }));
    EXPECT_FALSE(scene.find("gridHeader")->isVisible());
}

// A search on the "all" page shows the grid without moving the focus; the grid made for the next
// search opens where the last one was left.
TEST_F(VodHubScreenTest, TheGridReopensAtItsLastOffset)
{
    QmlScene& scene = show(QStringLiteral("en"), {1280, 520});
    m_hub.setSearch(QStringLiteral("movie"));
    ASSERT_TRUE(QmlScene::until([&] { return QmlScene::findInTree(scene.root.get(), "vodGrid") != nullptr; }));
    QQuickItem* grid = scene.find("vodGrid");
    ASSERT_TRUE(QmlScene::until([grid] { return grid->property("count").toInt() == 30; }));
    scene.window.grabWindow();
    grid->setProperty("contentY", grid->property("originY").toReal() + 300);
    scene.window.grabWindow();
    const double offset = m_hub.gridScrollOffset();
    EXPECT_GT(offset, 200);

    m_hub.setSearch({});
    ASSERT_TRUE(QmlScene::until([&] { return scene.find("recentRail")->isVisible(); }));
    m_hub.setSearch(QStringLiteral("movie"));
    QQuickItem* again = nullptr;
    EXPECT_TRUE(QmlScene::until([&] {
        again = QmlScene::findInTree(scene.root.get(), "vodGrid");
        return again && std::abs(m_hub.gridScrollOffset() - offset) < 1 &&
               again->property("contentY").toReal() - again->property("originY").toReal() > 200;
    })) << "offset "
        << m_hub.gridScrollOffset() << " of " << offset << ", grid at "
        << (again ? again->property("contentY").toReal() : -1);
}

// A change of sort, rating filter or search redraws the same grid where it was, clamped to the
// new length.
struct GridChange {
    const char* name;
    std::function<void(VodBrowseController&)> apply;
    bool clamped; // the new list is too short for the old offset
};

void PrintTo(const GridChange& change, std::ostream* os)
{
    *os << change.name;
}

class VodGridChangeTest : public VodHubScreenTest, public ::testing::WithParamInterface<GridChange> {};

TEST_P(VodGridChangeTest, TheGridKeepsItsOffset)
{
    QmlScene& scene = show(QStringLiteral("en"), {1280, 520});
    chooseRow(4);
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 30; })) << focused().toStdString();
    QQuickItem* grid = scene.find("vodGrid");
    grid->setProperty("contentY", grid->property("originY").toReal() - grid->property("topMargin").toReal() + 300);
    scene.window.grabWindow();
    ASSERT_NEAR(offsetOf(grid), 300, 1);

    GetParam().apply(m_hub);
    scene.window.grabWindow();
    ASSERT_EQ(scene.find("vodGrid"), grid) << "the grid was made anew";
    const double most =
        std::max(0.0, grid->property("contentHeight").toReal() + grid->property("topMargin").toReal() +
                          grid->property("bottomMargin").toReal() - grid->height());
    if (GetParam().clamped) {
        EXPECT_LT(most, 300);
        EXPECT_NEAR(offsetOf(grid), most, 1);
    } else {
        EXPECT_NEAR(offsetOf(grid), 300, 1);
    }
    EXPECT_NEAR(m_hub.gridScrollOffset(), offsetOf(grid), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VodGridChangeTest,
    ::testing::Values(
        GridChange{"sort", [](VodBrowseController& hub) { hub.setSort(SortMode::az); }, false},
        GridChange{"rating filter", [](VodBrowseController& hub) { hub.setMinRatingValue(int(RatingFilter::r6)); },
                   false},
        GridChange{"search", [](VodBrowseController& hub) { hub.setSearch(QStringLiteral("movie")); }, false},
        GridChange{"narrowing search", [](VodBrowseController& hub) { hub.setSearch(QStringLiteral("movie 2")); },
                   true}));

// The library changes under the hub (a folder made, a favourite removed from another tile): the
// focused row and the focused tile keep the focus, on the same category and the same item.
TEST_P(VodHubLanguageTest, TheFocusStaysOnItsRowAndItsItemWhenTheLibraryChanges)
{
    QmlScene& scene = show(QString::fromLatin1(GetParam()));
    scene.find("categoryRow7")->forceActiveFocus();
    ASSERT_TRUE(focusBecomes("categoryRow7"));
    const FavouriteFolder folder =
        TestSupport::run(m_world.library->createFolder(MediaKind::movie, QStringLiteral("Saturday")));
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.contains("categoryRow8"); }));
    scene.window.grabWindow();
    EXPECT_EQ(m_scene->focused()->property("text").toString(), "Comedy") << focused().toStdString();

    // Favourites 30, 20 and 10 (newest first), the focus on 10; 30 leaves.
    for (const qint64 id : {qint64(10), qint64(20), qint64(30)}) {
        FavouriteEntry entry;
        entry.kind = MediaKind::movie;
        entry.id = id;
        TestSupport::run(m_world.library->toggleFavourite(entry));
    }
    chooseRow(1);
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 30; })) << focused().toStdString();
    const bool rtl = Translator::instance().isRightToLeft();
    scene.press(rtl ? Qt::Key_Left : Qt::Key_Right);
    scene.press(rtl ? Qt::Key_Left : Qt::Key_Right);
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 10; })) << focused().toStdString();
    FavouriteEntry newest;
    newest.kind = MediaKind::movie;
    newest.id = 30;
    TestSupport::run(m_world.library->toggleFavourite(newest));
    scene.window.grabWindow();
    EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() == 10; })) << focused().toStdString();
    TestSupport::run(m_world.library->deleteFolder(folder.id));
    scene.window.grabWindow();
    EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() == 10; })) << focused().toStdString();
}

// A typed search goes when a category is chosen, and the search box says so.
TEST_P(VodHubLanguageTest, TheSearchBoxShowsTheHubsSearch)
{
    QmlScene& scene = show(QString::fromLatin1(GetParam()));
    QQuickItem* field = scene.find("hubSearch");
    field->findChild<QQuickItem*>("searchPill")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(
        QmlScene::until([field] { return field->findChild<QQuickItem*>("searchEdit")->hasActiveFocus(); }));
    for (const char letter : std::string_view("movie 1"))
        QTest::keyClick(&scene.window, letter);
    ASSERT_EQ(m_hub.searchText(), "movie 1");
    scene.press(Qt::Key_Escape);

    chooseRow(6);
    ASSERT_TRUE(QmlScene::until([this] { return m_hub.selectedCategoryId() == "1"; }));
    EXPECT_EQ(m_hub.searchText(), "");
    EXPECT_TRUE(QmlScene::until([field] { return field->property("query").toString().isEmpty(); }));
    EXPECT_EQ(field->findChild<QQuickItem*>("pillText")->property("text").toString(),
              Translator::instance().tr(QStringLiteral("vod.search_movies")));
    EXPECT_EQ(field->findChild<QQuickItem*>("searchEdit")->property("text").toString(), "");

    // A search set from elsewhere shows in the box as typed.
    m_hub.setSearch(QStringLiteral("movie 2"));
    EXPECT_TRUE(QmlScene::until([field] { return field->property("query").toString() == "movie 2"; }));
}

// The first category row has the focus once the hub can be browsed, however long its catalogue
// takes to be indexed.
class VodHubOpeningTest : public VodHubScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(VodHubOpeningTest, TheFirstCategoryRowTakesTheOpeningFocus)
{
    // The route opens at once; its catalogue is still on its way.
    VodCatalogState state;
    state.status = CatalogStatus::loading;
    m_hub.applyCatalogState(state);
    ASSERT_TRUE(m_hub.loading());
    open(QStringLiteral("en"));

    state.status = CatalogStatus::ready;
    for (qint64 id = 1; id <= GetParam(); ++id)
        state.items.append(movie(id, 1000 + id, id % 2 == 0 ? "1" : "2"));
    state.categories = {VodCategory{"1", "Drama", 0}, VodCategory{"2", "Comedy", 0}};
    m_hub.applyCatalogState(state);
    EXPECT_EQ(m_hub.indexing(), GetParam() > VodBrowseController::kIndexAtOnceUpTo);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_hub.loading(); }, 15000));
    EXPECT_TRUE(focusBecomes("categoryRow0")) << focused().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, VodHubOpeningTest, ::testing::Values(100, 100'000));

// A search that shrinks a huge grid while its tiles beyond the screen are still being made never
// trips the view over a tile the list no longer has.
TEST_F(VodHubScreenTest, ShrinkingAHugeGridWarnsNothing)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (text.contains(QLatin1String("DelegateModel")))
                warnings.append(text);
        });
    VodCatalogState state;
    state.status = CatalogStatus::ready;
    for (qint64 id = 1; id <= 100'000; ++id)
        state.items.append(movie(id, 1000 + id, id % 2 == 0 ? "1" : "2"));
    m_hub.applyCatalogState(state);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_hub.loading(); }, 15000));
    QmlScene& scene = open(QStringLiteral("en"));
    for (int round = 0; round < 6; ++round) {
        m_hub.setSearch(QStringLiteral("movie"));
        ASSERT_TRUE(QmlScene::until([&scene] { return scene.contains("vodGrid"); }));
        QQuickItem* grid = scene.find("vodGrid");
        ASSERT_TRUE(QmlScene::until([grid] { return grid->property("count").toInt() == 100'000; }));
        grid->setProperty("contentY", grid->property("originY").toReal() + 2000.0 * (round + 1));
        scene.window.grabWindow();
        QTest::qWait(5);
        m_hub.setSearch(QStringLiteral("movie 9999%1").arg(round));
        scene.window.grabWindow();
        QTest::qWait(5);
    }
    // Nor as the page closes right after.
    m_scene.reset();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// The hub under the overlay layer with the application's PIN dialog behind the category gate and
// the real parental service (its PIN in the session's keychain): Drama, the even ids, is locked.
class VodHubParentalTest : public VodHubScreenTest {
protected:
    VodHubParentalTest()
    {
        ParentalPinPrompt::install();
        TestSupport::run(m_world.parental->setPin(QStringLiteral("1234")));
        TestSupport::run(m_world.parental->setLockedKeys({QStringLiteral("movie:1")}));
        TestSupport::run(m_hub.refreshLocks());
    }
    ~VodHubParentalTest() override
    {
        while (OverlayHost::instance().back()) {
        }
    }

    QmlScene& showWithOverlays()
    {
        return show(QStringLiteral("en"), {1280, 720},
                    "OverlayLayer { objectName: \"overlays\"; anchors.fill: parent; z: 10 }");
    }
    bool dialogShown() const { return OverlayHost::instance().overlayCount() == 1; }
    QQuickItem* pinInput() const { return m_scene->find("pinDialogField")->findChild<QQuickItem*>("pinInput"); }
    void typePin(const char* digits)
    {
        for (const char* digit = digits; *digit; ++digit)
            QTest::keyClick(&m_scene->window, *digit);
        m_scene->press(Qt::Key_Return);
    }
    // The item ids of the list a view of the page is bound to (a rail's cards, the grid).
    QList<qint64> idsShownBy(const char* view) const
    {
        auto* model = m_scene->find(view)->property("model").value<QAbstractItemModel*>();
        QList<qint64> ids;
        for (int row = 0; model && row < model->rowCount(); ++row)
            ids.append(model->index(row, 0).data(VodGridModel::IdRole).toLongLong());
        return ids;
    }
    static bool anyEven(const QList<qint64>& ids)
    {
        return std::any_of(ids.begin(), ids.end(), [](qint64 id) { return id % 2 == 0; });
    }
};

TEST_F(VodHubParentalTest, ALockedCategoryAsksForThePinAndOpensOnlyWithTheRightOne)
{
    QmlScene& scene = showWithOverlays();
    ASSERT_FALSE(idsShownBy("recentRailCards").isEmpty());
    EXPECT_FALSE(anyEven(idsShownBy("recentRailCards"))) << "a locked category's items stay out of the rails";
    EXPECT_FALSE(anyEven(idsShownBy("topRailCards")));

    for (int i = 0; i < 6; ++i)
        scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusBecomes("categoryRow6"));
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([this] { return dialogShown(); })) << "Drama opened without the PIN";
    ASSERT_TRUE(QmlScene::until([this] { return pinInput()->hasActiveFocus(); })) << focused().toStdString();

    typePin("9999");
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.find("pinWrong")->isVisible(); }));
    EXPECT_EQ(pinInput()->property("text").toString(), "") << "emptied for another try";
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(m_hub.selectedCategoryId(), kAllId) << "a wrong PIN keeps the selection";
    EXPECT_TRUE(scene.find("recentRail")->isVisible());
    EXPECT_FALSE(anyEven(idsShownBy("recentRailCards"))) << "a wrong PIN keeps the items hidden";

    typePin("1234");
    ASSERT_TRUE(QmlScene::until([this] { return !dialogShown(); }));
    ASSERT_TRUE(QmlScene::until([this] { return m_hub.selectedCategoryId() == "1"; }));
    // Drama's items in the grid, its newest tile with the focus.
    EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() == 30; })) << focused().toStdString();
    const QList<qint64> drama = idsShownBy("vodGrid");
    EXPECT_EQ(drama.size(), 15);
    EXPECT_TRUE(std::all_of(drama.begin(), drama.end(), [](qint64 id) { return id % 2 == 0; }));

    // Open for the rest of the run: its items are back on the "all" page, and it opens at once.
    chooseRow(0);
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.find("recentRail")->isVisible(); }));
    EXPECT_TRUE(QmlScene::until([this] { return idsShownBy("recentRailCards").value(0) == 30; }));
    chooseRow(6);
    EXPECT_TRUE(QmlScene::until([this] { return m_hub.selectedCategoryId() == "1"; }));
    EXPECT_FALSE(dialogShown());
}

} // namespace

// The hub walked by Tab and the arrows, on the rails page and on a category's grid: the focused
// control can always be seen.
class VodHubFocusWalkTest : public VodHubScreenTest, public ::testing::WithParamInterface<FocusWalkWindow> {};

TEST_P(VodHubFocusWalkTest, TheRailsAndTheGrid)
{
    QmlScene& scene = show(QString::fromLatin1(GetParam().language), GetParam().size);
    QStringList faults = FocusVisibility(scene).walk();
    EXPECT_TRUE(faults.isEmpty()) << "the rails\n" << faults.join('\n').toStdString();

    chooseRow(6);
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 30; })) << focused().toStdString();
    faults = FocusVisibility(scene).walk();
    EXPECT_TRUE(faults.isEmpty()) << "the grid\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, VodHubFocusWalkTest, focusWalkWindows(), focusWalkLabel);
