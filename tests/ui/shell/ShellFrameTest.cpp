/*
 * Tests the shell around the pages: which sidebar entries and header chips show, how sidebar and
 * hub tabs change the route stack, and where the pieces stand in left-to-right and right-to-left
 * layouts. The rules are first checked as plain functions on widths and states, then the QML
 * components are built at chosen window sizes and measured in scene coordinates. Navigation tests
 * work through a navigator installed as the process instance, because the sidebar model and the
 * tab rules are not handed one.
 */
#include "../LayoutChecks.h"
#include "../QmlScene.h"

#include "core/AppRoutes.h"
#include "data/models/VodCatalogState.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"
#include "ui/shell/HubHeaderRules.h"
#include "ui/shell/NavSidebarModel.h"

#include <gtest/gtest.h>

namespace {
// The routes carry no page address, controller or binding, since these tests look only at the
// names on the stack.
QList<RouteEntry> frameRoutes()
{
    using namespace RouteNames;
    QList<RouteEntry> table;
    for (const QString& name : {kHome, kLiveTv, kMovies, kSeries, kAnnouncements, kSettings})
        table.append(RouteEntry{name, QUrl(), RouteEntry::BackGuard::guarded, {}, {}});
    return table;
}

// The navigator is built on the registry, so the registry is declared first and destroyed last.
// The process instance is cleared in TearDown, before the navigator member goes, so no pointer to
// it remains for the next test.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override { Navigator::setInstance(&m_navigator); }
    void TearDown() override { Navigator::setInstance(nullptr); }

    ServiceRegistry m_registry;
    Navigator m_navigator{m_registry, frameRoutes()};
};
} // namespace

TEST(NavSidebarModel, CatalogueEntriesHideOnlyWhenFinishedWithoutItems)
{
    VodCatalogState withItems;
    // A default item is enough, because the rule depends on whether the list has entries, not on
    // what they hold.
    withItems.items.append(VodItem{});
    const struct {
        CatalogStatus status;
        bool hasItems;
        bool visible;
    } cases[] = {
        {CatalogStatus::ready, false, false},     {CatalogStatus::empty, false, false},
        {CatalogStatus::error, false, false},     {CatalogStatus::ready, true, true},
        {CatalogStatus::refreshing, false, true}, {CatalogStatus::loading, false, true},
    };
    // With no items, ready, empty and error hide the entry, while loading and refreshing keep it
    // because items may still arrive. A single item makes a ready catalogue visible.
    for (const auto& c : cases) {
        VodCatalogState state = c.hasItems ? withItems : VodCatalogState{};
        state.status = c.status;
        EXPECT_EQ(NavSidebarModel::hasItemsOrIsLoading(state), c.visible) << int(c.status) << c.hasItems;
    }
    // Without the catalogue service, and for the page shown, every entry is there.
    EXPECT_TRUE(
        NavSidebarModel::isDestinationVisible(KavrenNavDestination::movies, KavrenNavDestination::home, nullptr));
    NavSidebarModel model;
    EXPECT_EQ(model.entries().size(), 6);
}

// The outcome depends on the page being left: settings replaces live TV, but live TV opened from
// settings goes on top, so Back can return to settings.
TEST_F(NavigationTest, SidebarReplacesOrPushesAndIgnoresTheCurrentDestination)
{
    using namespace RouteNames;
    NavSidebarModel model;
    m_navigator.push(kLiveTv);
    // The model is told which destination is shown; this test sets it by hand after each move that
    // matters. Opening that same destination leaves the stack as it was.
    model.setCurrent(int(KavrenNavDestination::liveTv));
    model.openDestination(int(KavrenNavDestination::liveTv));
    EXPECT_EQ(m_navigator.routeNames(), QStringList{kLiveTv});
    model.openDestination(int(KavrenNavDestination::settings));
    EXPECT_EQ(m_navigator.routeNames(), QStringList{kSettings}) << "settings replaces the live page";
    model.setCurrent(int(KavrenNavDestination::settings));
    model.openDestination(int(KavrenNavDestination::liveTv));
    EXPECT_EQ(m_navigator.routeNames(), (QStringList{kSettings, kLiveTv})) << "live TV is pushed";
}

TEST_F(NavigationTest, HubTabsAndBreakpoints)
{
    using namespace RouteNames;
    m_navigator.push(kLiveTv);
    m_navigator.push(kMovies);
    // Choosing the tab already shown is a no-op. Another hub replaces just the top page, so live
    // TV stays beneath it, while the home tab clears the whole stack down to home.
    HubHeaderRules::switchTab(int(HubTab::movies), int(HubTab::movies));
    EXPECT_EQ(m_navigator.routeNames(), (QStringList{kLiveTv, kMovies}));
    HubHeaderRules::switchTab(int(HubTab::movies), int(HubTab::series));
    EXPECT_EQ(m_navigator.routeNames(), (QStringList{kLiveTv, kSeries}));
    HubHeaderRules::switchTab(int(HubTab::series), int(HubTab::home));
    EXPECT_EQ(m_navigator.routeNames(), QStringList{kHome});

    // Widths come in pairs around each limit, which belongs to the wider side: 639 is narrow and
    // 640 is not, account chips start at 820, and the clock chip starts at 1080.
    const struct {
        qreal width;
        bool narrow;
        bool account;
        bool clock;
    } cases[] = {{639, true, false, false}, {640, false, false, false}, {819, false, false, false},
                 {820, false, true, false}, {1079, false, true, false}, {1080, false, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(HubHeaderRules::isNarrow(c.width), c.narrow) << c.width;
        EXPECT_EQ(HubHeaderRules::showsAccountChips(c.width), c.account) << c.width;
        EXPECT_EQ(HubHeaderRules::showsClockChip(c.width), c.clock) << c.width;
    }
    EXPECT_EQ(HubHeaderRules::userNameText(""), "—");
    // The match is case-sensitive: the lower-case word counts as unlimited, the capitalised one
    // does not.
    EXPECT_TRUE(HubHeaderRules::isUnlimited("unlimited"));
    EXPECT_FALSE(HubHeaderRules::isUnlimited("Unlimited"));
}

// Past their widths the chips still give way when the search field would keep too little room
// for its hint.
TEST(HubHeaderRulesTest, ChipsGiveWayToASearchFieldTooNarrowForItsHint)
{
    // The minimum itself is still enough room; one unit less hides both kinds of chip, even at
    // 1200. The last row shows the reverse: plenty of search room does not bring the chips in at
    // 819, below their own width limit.
    const qreal enough = HubHeaderRules::kSearchFieldMinimum;
    const struct {
        qreal width;
        qreal searchRoom;
        bool account;
        bool clock;
    } cases[] = {{900, enough, true, false},
                 {900, enough - 1, false, false},
                 {1200, enough, true, true},
                 {1200, enough - 1, false, false},
                 {819, 1000, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(HubHeaderRules::showsAccountChips(c.width, c.searchRoom), c.account)
            << c.width << " " << c.searchRoom;
        EXPECT_EQ(HubHeaderRules::showsClockChip(c.width, c.searchRoom), c.clock)
            << c.width << " " << c.searchRoom;
    }
}

// A header button's tooltip shows in the application's look, not the toolkit's white box, and
// stays inside the window beside the window's edge, in both directions.
TEST(TopBarButtonTest, TheTooltipIsInTheAppsLookAndInsideTheWindow)
{
    for (const char* language : {"en", "ar"}) {
        QmlScene scene(R"(
            TopBarButton {
                objectName: "button"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                icon: "home"
                tooltip: "A tooltip long enough to reach past the edge"
            }
        )",
                       {900, 540}, language);
        QQuickItem* button = scene.find("button");
        // Focus alone opens the tooltip here, as it would for a remote control without a pointer.
        button->forceActiveFocus();
        auto* tip = button->findChild<QObject*>("buttonTip");
        ASSERT_NE(tip, nullptr);
        // The popup reports opened only after its enter transition, so its box is measured once it
        // has settled.
        ASSERT_TRUE(QmlScene::until([tip] { return tip->property("opened").toBool(); })) << language;
        auto* box = tip->property("background").value<QQuickItem*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->property("color").value<QColor>(), AppTheme::instance().cardSurface()) << language;
        auto* text = tip->property("contentItem").value<QQuickItem*>();
        EXPECT_EQ(text->property("font").value<QFont>().family(), AppTheme::instance().fontFamily()) << language;
        // The button sits in the bottom right corner and its text is long, so a tooltip merely
        // centred on the button would cross the window's edge.
        EXPECT_TRUE(QRectF(0, 0, 900, 540).contains(sceneRectOf(box))) << language;
    }
}

TEST(ShellScaffold, PaddingDimmingAndEscapeIntoTheContent)
{
    for (const char* language : {"en", "ar"}) {
        QmlScene scene(R"(
            ShellScaffold {
                objectName: "scaffold"
                anchors.fill: parent
                destination: 5
                FocusTile { objectName: "bodyTile"; width: 200; height: 80 }
            }
        )",
                       {1280, 720}, language);
        auto* scaffold = scene.find("scaffold");
        auto* sidebar = scene.find("navSidebar");
        auto* content = scene.find("shellContent");
        const bool mirrored = QString::fromLatin1(language) == "ar";
        // The gap runs from the sidebar's inner edge to the near edge of the content. In English
        // the sidebar starts at 0, so with 264 of width the content begins at 296; in Arabic the
        // sidebar is on the right and the content's right edge is the near one.
        const qreal gap =
            mirrored ? sidebar->x() - (content->x() + content->width()) : content->x() - sidebar->width();
        EXPECT_DOUBLE_EQ(gap, 32) << language;
        EXPECT_DOUBLE_EQ(sidebar->width(), 264);

        auto* entry = scene.find("navItem");
        entry->forceActiveFocus();
        // Focus in the sidebar dims the content to 0.45. The value is polled because the opacity
        // need not arrive there at once.
        EXPECT_TRUE(QmlScene::until([content] { return qFuzzyCompare(content->opacity(), 0.45); })) << language;
        // Escape in the sidebar moves the focus into the page body, which also brings the content
        // back to full opacity.
        scene.press(Qt::Key_Escape);
        EXPECT_EQ(scene.focusedName(), "bodyTile") << language;
        EXPECT_TRUE(QmlScene::until([content] { return qFuzzyCompare(content->opacity(), 1.0); }));
        // Without the sidebar the same 32 is kept to the scaffold's own start edge, the right one
        // in Arabic.
        scaffold->setProperty("showSidebar", false);
        EXPECT_DOUBLE_EQ(mirrored ? scaffold->width() - content->x() - content->width() : content->x(), 32);
    }
}

// The brand title heads the sidebar at the start of the line: inset 16 from the left, from the right
// in Arabic.
TEST(NavSidebar, TheBrandTitleStandsAtTheStartSide)
{
    for (const char* language : {"en", "ar"}) {
        QmlScene scene(R"(NavSidebar { objectName: "sidebar"; height: parent.height })", {1280, 720}, language);
        QQuickItem* sidebar = scene.find("sidebar");
        QQuickItem* brand = scene.find("sidebarBrand");
        // A title of no width would have its left and right edges in one place, and the alignment
        // check would say little.
        ASSERT_GT(brand->width(), 0);
        // Both boxes are mapped to the scene, so the comparison holds wherever the mirrored layout
        // puts the sidebar.
        const QRectF outer = sidebar->mapRectToScene(QRectF(0, 0, sidebar->width(), sidebar->height()));
        const QRectF title = brand->mapRectToScene(QRectF(0, 0, brand->width(), brand->height()));
        if (QString::fromLatin1(language) == "ar")
            EXPECT_DOUBLE_EQ(title.right(), outer.right() - 16);
        else
            EXPECT_DOUBLE_EQ(title.left(), outer.left() + 16);
    }
}

TEST(HubHeader, ChipsFollowTheWidth)
{
    // At 820 the width rule alone would allow the account chips, but here they stay hidden for
    // want of search room. By 1400 there is room for both kinds. The lockup is 20 high at 639 and
    // 24 from 640 on.
    const struct {
        int width;
        bool sectionLabel;
        bool account;
        bool clock;
        qreal lockupHeight;
    } cases[] = {{639, false, false, false, 20},
                 {640, true, false, false, 24},
                 // Past their widths the chips give way while the search field would be too narrow
                 // for its hint beside them.
                 {820, true, false, false, 24},
                 {1400, true, true, true, 24},
                 {1920, true, true, true, 24}};
    for (const auto& c : cases) {
        // The empty user name and the lower-case "unlimited" are chosen to exercise the texts the
        // chips substitute: a dash and "Unlimited".
        QmlScene scene(R"(
            HubHeader { objectName: "header"; width: )" +
                       QByteArray::number(c.width) + R"(; currentTab: 2
                        username: ""; expiryText: "unlimited"; timeText: "01:07:09 pm"; dateText: "05-03-2026" }
        )");
        EXPECT_EQ(scene.find("sectionLabel")->isVisible(), c.sectionLabel) << c.width;
        EXPECT_EQ(scene.find("userChip")->isVisible(), c.account) << c.width;
        EXPECT_EQ(scene.find("clockChip")->isVisible(), c.clock) << c.width;
        EXPECT_DOUBLE_EQ(scene.find("hubLockup")->height(), c.lockupHeight) << c.width;
        EXPECT_TRUE(scene.find("hubTab3")->isVisible());
        // The chip texts are compared only at widths where the account chips show.
        if (c.account) {
            EXPECT_EQ(scene.find("userChip")->findChild<QQuickItem*>("chipValue")->property("text").toString(),
                      "—");
            EXPECT_EQ(scene.find("expiryChip")->findChild<QQuickItem*>("chipValue")->property("text").toString(),
                      "Unlimited");
        }
    }
}

// The header keeps every control inside its own bounds at the hubs' usual widths, in Arabic as in
// English: the search field takes what is left after the fixed parts on either side, whichever
// side the row starts from, and the trailing buttons stay on screen.
TEST(HubHeader, EveryControlStaysInsideTheHeaderInBothDirections)
{
    // The names are listed in reading order. The neighbour check below relies on it, so a control
    // added to the header must be entered at its place in the row.
    const char* const controls[] = {"hubLockup",  "hubTab0",      "hubTab1",    "hubTab2",
                                    "hubTab3",    "sectionLabel", "hubSearch",  "userChip",
                                    "expiryChip", "clockChip",    "hubRefresh", "hubSettings"};
    for (const int sceneWidth : {1280, 800}) {
        for (const char* language : {"en", "ar"}) {
            QmlScene scene(R"(
                HubHeader { objectName: "header"; x: 16; width: parent.width - 32; currentTab: 2
                            searchHint: "Search"; username: "someone"; expiryText: "05-03-2027"
                            timeText: "01:07:09 pm"; dateText: "05-03-2026" }
            )",
                           {sceneWidth, 500}, language);
            // Rows place their children when the window polishes them for a frame.
            scene.window.grabWindow();
            QQuickItem* header = scene.find("header");
            const QRectF bounds = header->mapRectToScene(QRectF(0, 0, header->width(), header->height()));
            const bool mirrored = QString::fromLatin1(language) == "ar";
            QList<QRectF> shown;
            for (const char* name : controls) {
                QQuickItem* item = scene.find(name);
                // Hidden controls are skipped, so each visible one is compared with the last
                // visible one before it.
                if (!item->isVisible())
                    continue;
                const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                const auto where = testing::Message() << name << " at " << sceneWidth << " in " << language;
                EXPECT_GE(box.left(), bounds.left() - 0.5) << where;
                EXPECT_LE(box.right(), bounds.right() + 0.5) << where;
                EXPECT_GT(box.width(), 0) << where;
                // Boxes that merely share an edge do not count as intersecting. This compares with
                // all earlier controls, not just the neighbour, and so also catches one that lands
                // further back in the row.
                for (const QRectF& other : shown)
                    EXPECT_FALSE(box.intersects(other)) << where << " overlaps an earlier control";
                // Each control follows the previous one in reading order.
                if (!shown.isEmpty()) {
                    // Reading order runs leftwards in Arabic, so the next control must end where
                    // the previous one begins. The half-unit allowance absorbs fractional
                    // positions.
                    if (mirrored)
                        EXPECT_LE(box.right(), shown.last().left() + 0.5) << where;
                    else
                        EXPECT_GE(box.left(), shown.last().right() - 0.5) << where;
                }
                shown.append(box);
            }
            // The row spans the header from its start side to its end side: the lockup opens it and,
            // with the search field below its 560 limit, the settings button closes it.
            EXPECT_EQ(shown.size(), sceneWidth == 1280 ? 12 : 9) << language;
            const qreal start =
                mirrored ? bounds.right() - shown.first().right() : shown.first().left() - bounds.left();
            EXPECT_NEAR(start, 0, 0.5) << sceneWidth << language;
            QQuickItem* search = scene.find("hubSearch");
            EXPECT_LT(search->width(), 560) << sceneWidth << language;
            // The distance is taken at the end side: the left edge in Arabic, the right edge in
            // English.
            const qreal end =
                mirrored ? shown.last().left() - bounds.left() : bounds.right() - shown.last().right();
            EXPECT_NEAR(end, 0, 0.5) << sceneWidth << language;
        }
    }
}
