#include "../FocusVisibility.h"
#include "../QmlScene.h"
#include "../ShownTexts.h"

#include "VodTestWorld.h"
#include "platform/navigation/OverlayHost.h"
#include "ui/settings/ParentalPinPrompt.h"
#include "ui/vod/MoviesBrowseController.h"
#include "ui/vod/VodPseudoCategories.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        m_scene = std::make_unique<QmlScene>(body, size, language);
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
        EXPECT_TRUE(focusBecomes("categoryRow0"));
        return *m_scene;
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
    // Known: the rails' and the grid's clips cut the grow of the focused poster (their room is
    // being made).
    const QStringList known{"(recent|top)RailCard\\d+ at \\S+ \\S+ is cut by (recent|top)RailCards",
                            "vodTile\\d+ at \\S+ \\S+ is cut by vodGrid",
                            // The last card of a rail grows past the window's edge.
                            "(recent|top)RailCard19 at \\S+ \\S+ leaves the window",
                            // Up and Down scroll the rails page while the focus stays on its card.
                            "(recent|top)RailCard\\d+ at \\S+ \\S+ leaves the window"};
    QStringList faults = FocusVisibility::withoutKnown(FocusVisibility(scene).walk(), known);
    EXPECT_TRUE(faults.isEmpty()) << "the rails\n" << faults.join('\n').toStdString();

    chooseRow(6);
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 30; })) << focused().toStdString();
    faults = FocusVisibility::withoutKnown(FocusVisibility(scene).walk(), known);
    EXPECT_TRUE(faults.isEmpty()) << "the grid\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, VodHubFocusWalkTest, focusWalkWindows(), focusWalkLabel);
