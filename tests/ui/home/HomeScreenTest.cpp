#include "../FocusVisibility.h"
#include "../LayoutChecks.h"
#include "../QmlScene.h"
#include "HomeTestStack.h"

#include "ui/home/HomeScreenState.h"

#include "ui/shell/ShellActions.h"

#include <gtest/gtest.h>

using namespace RouteNames;

namespace {
// Escape closes the top overlay, as the root view's back does.
const char kScene[] = R"(
    Item {
        anchors.fill: parent
        Keys.onPressed: event => { if (event.key === Qt.Key_Escape) event.accepted = Overlays.back() }
        HomeScreen { objectName: "page"; anchors.fill: parent }
        OverlayLayer { anchors.fill: parent }
    }
)";

// The home page offscreen over the real services, with the overlay layer the root view has, in
// English and in Arabic (mirrored).
class HomeScreenTest : public ::testing::TestWithParam<const char*> {
protected:
    HomeScreenTest()
    {
        HomeScreenState::setLastOpenedHomeSection(std::nullopt);
        ShellActions::instance().setCloseHandler([this] { ++m_closeRequests; });
        s.signIn();
    }
    ~HomeScreenTest() override
    {
        m_scene.reset();
        ShellActions::instance().setCloseHandler({});
    }

    // Once the page's own start-up has settled: the welcome panel changes the layout when it comes.
    QmlScene& show()
    {
        m_scene.reset();
        m_scene = std::make_unique<QmlScene>(kScene, QSize{1280, 720}, GetParam());
        EXPECT_TRUE(QmlScene::until([this] { return s.homePanel->loaded() && s.announcements->loaded(); }));
        return *m_scene;
    }
    bool rightToLeft() const { return QString::fromLatin1(GetParam()) == "ar"; }
    int overlays() const { return OverlayHost::instance().overlayCount(); }

    HomeTestStack s;
    std::unique_ptr<QmlScene> m_scene;
    int m_closeRequests = 0;
};
} // namespace

TEST_P(HomeScreenTest, ArrowsWalkTheTilesAndSelectOpensTheAnnouncements)
{
    s.serveAnnouncements(R"([{"id":1,"title":"a"},{"id":2,"title":"b"},{"id":3,"title":"c"},{"id":4,"title":"d"},
        {"id":5,"title":"e"},{"id":6,"title":"f"},{"id":7,"title":"g"}])");
    QmlScene& scene = show();
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "section_live"; }))
        << scene.focusedName().toStdString();
    // The row reads from the right in Arabic: the next tile lies to the left.
    scene.press(rightToLeft() ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_EQ(scene.focusedName(), "section_movies");
    scene.press(Qt::Key_Down);
    EXPECT_EQ(scene.focusedName(), "announcementsTile");
    ASSERT_TRUE(QmlScene::until([&] { return scene.find("unreadBadge")->isVisible(); }));
    EXPECT_EQ(scene.find("unreadBadgeText")->property("text").toString(), "7");
    scene.press(Qt::Key_Down);
    EXPECT_TRUE(scene.focusedName() == "refreshTile" || scene.focusedName() == "settingsTile")
        << scene.focusedName().toStdString();
    scene.press(Qt::Key_Up);
    ASSERT_EQ(scene.focusedName(), "announcementsTile");
    scene.press(Qt::Key_Return);
    EXPECT_EQ(s.routes(), (QStringList{kHome, kAnnouncements}));
}

TEST_P(HomeScreenTest, OnePopupPerPageWithinItsFrequencyAndEnterClosesIt)
{
    s.serveAnnouncements(
        R"([{"id":4,"title":"Hello","body":"World","popup_enabled":true,"popup_frequency":"once"}])");
    QmlScene& scene = show();
    ASSERT_TRUE(QmlScene::until([&] { return overlays() == 1; }));
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "popupClose"; }))
        << scene.focusedName().toStdString();
    EXPECT_EQ(scene.find("popupTitle")->property("text").toString(), "Hello");
    EXPECT_FALSE(scene.find("popupImage")->isVisible());
    scene.press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::until([&] { return overlays() == 0; }));
    EXPECT_FALSE(s.announcements->nextPopup()) << "shown once: not again";

    // A new home page loads nothing new and has nothing left to show.
    QmlScene& again = show();
    ASSERT_TRUE(QmlScene::until([&] { return again.focusedName() == "section_live"; }));
    EXPECT_EQ(overlays(), 0);
}

TEST_P(HomeScreenTest, TheCloseDialogStartsOnCancel)
{
    QmlScene& scene = show();
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "section_live"; }));
    scene.find("closeAppTile")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "closeCancel"; }))
        << scene.focusedName().toStdString();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return overlays() == 0; }));
    EXPECT_EQ(m_closeRequests, 0);

    scene.find("closeAppTile")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "closeCancel"; }))
        << scene.focusedName().toStdString() << " overlays " << overlays();
    scene.press(rightToLeft() ? Qt::Key_Left : Qt::Key_Right);
    ASSERT_EQ(scene.focusedName(), "closeConfirm");
    scene.press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::until([&] { return m_closeRequests == 1; }));
}

// The popup and the close dialog give the focus back to the tile it came from, so the next arrow
// moves on from that tile.
TEST_P(HomeScreenTest, ClosedOverlaysGiveTheFocusBackToTheirTile)
{
    s.serveAnnouncements(R"([{"id":4,"title":"Hello","popup_enabled":true,"popup_frequency":"once"}])");
    QmlScene& scene = show();
    const int endward = rightToLeft() ? Qt::Key_Left : Qt::Key_Right;
    const int startward = rightToLeft() ? Qt::Key_Right : Qt::Key_Left;
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "popupClose"; }))
        << scene.focusedName().toStdString();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return overlays() == 0; }));
    EXPECT_EQ(scene.focusedName(), "section_live");
    scene.press(endward);
    EXPECT_EQ(scene.focusedName(), "section_movies");

    for (const int cancelKey : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        scene.find("closeAppTile")->forceActiveFocus();
        scene.press(Qt::Key_Return);
        ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "closeCancel"; }));
        scene.press(cancelKey);
        ASSERT_TRUE(QmlScene::until([&] { return overlays() == 0; }));
        EXPECT_EQ(scene.focusedName(), "closeAppTile") << cancelKey;
        scene.press(startward);
        EXPECT_EQ(scene.focusedName(), "settingsTile") << cancelKey;
    }
    EXPECT_EQ(m_closeRequests, 0);
}

// Each overlay has its own barrier: the announcement popup's is black at 72 %, other dialogs' at
// 60 %. Read on a white patch between the page and the overlays: 255 * 0.28 and 255 * 0.4.
TEST_P(HomeScreenTest, ThePopupBarrierIsDarkerThanOtherDialogs)
{
    s.serveAnnouncements(R"([{"id":4,"title":"Hello","popup_enabled":true,"popup_frequency":"once"}])");
    m_scene = std::make_unique<QmlScene>(R"(
        HomeScreen { anchors.fill: parent }
        Rectangle { x: 0; y: 0; width: 20; height: 20; color: "white" }
        OverlayLayer { anchors.fill: parent }
    )",
                                         QSize{1280, 720}, GetParam());
    QmlScene& scene = *m_scene;
    // Once the barrier has faded in.
    const auto barrierRed = [&scene] {
        QQuickItem* barrier = scene.find("overlayBarrier");
        EXPECT_TRUE(QmlScene::until([barrier] { return qFuzzyCompare(barrier->opacity(), 1.0); }));
        return qRed(scene.window.grabWindow().pixel(10, 10));
    };
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "popupClose"; }));
    EXPECT_NEAR(barrierRed(), 71, 2);
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return overlays() == 0; }));

    scene.find("closeAppTile")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "closeCancel"; }));
    EXPECT_NEAR(barrierRed(), 102, 2);
}

// The welcome panel's badge sits in the corner at the end of the line: the top right, the top left
// in Arabic, inset by the padding.
TEST_P(HomeScreenTest, TheWelcomeBadgeMirrors)
{
    s.servePanel(R"({"enabled":true,"badge":"NEW","title":"Kavren"})");
    QmlScene& scene = show();
    QQuickItem* panel = scene.find("welcomePanel");
    QQuickItem* badge = scene.find("welcomeBadge");
    ASSERT_TRUE(QmlScene::until([&] { return panel->isVisible() && badge->isVisible(); }));
    const QRectF outer = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    const QRectF box = badge->mapRectToScene(QRectF(0, 0, badge->width(), badge->height()));
    EXPECT_DOUBLE_EQ(box.top(), outer.top() + 24);
    if (rightToLeft())
        EXPECT_DOUBLE_EQ(box.left(), outer.left() + 24);
    else
        EXPECT_DOUBLE_EQ(box.right(), outer.right() - 24);
}

// A focused tile, grown and glowing, stays inside the page and every clip around it, also the wide
// Live TV tile of a playlist session that spans the row from padding to padding.
TEST_P(HomeScreenTest, AFocusedTileIsNeverCutOff)
{
    s.signIn(SourceType::m3u);
    for (const QSize size : {QSize{1280, 720}, QSize{900, 500}}) {
        m_scene.reset();
        m_scene = std::make_unique<QmlScene>(kScene, size, GetParam());
        QmlScene& scene = *m_scene;
        ASSERT_TRUE(QmlScene::until([this] { return s.homePanel->loaded() && s.announcements->loaded(); }));
        for (const char* name : {"section_live", "announcementsTile", "refreshTile", "closeAppTile"}) {
            QQuickItem* tile = scene.find(name);
            tile->forceActiveFocus();
            const qreal grown = tile->property("shownFocusScale").toReal();
            ASSERT_GT(grown, 1.0) << name;
            ASSERT_TRUE(QmlScene::until([&] { return qFuzzyCompare(tile->scale(), grown); })) << name;
            const qreal reach = tile->property("glowReach").toReal();
            const QRectF look = tile->mapRectToScene(
                QRectF(-reach, -reach, tile->width() + 2 * reach, tile->height() + 2 * reach));
            for (QQuickItem* around = tile->parentItem(); around; around = around->parentItem()) {
                if (!around->clip() && around != scene.root.get())
                    continue;
                const QRectF inside = around->mapRectToScene(QRectF(0, 0, around->width(), around->height()));
                EXPECT_TRUE(inside.contains(look)) << name << " " << size.width() << ": " << look.left() << ","
                                                   << look.top() << " " << look.width() << "x" << look.height();
            }
        }
    }
}

// A welcome panel with many features keeps its texts clear of the lockup at its foot, at the
// smallest window (where the page scrolls and the panel grows) and at the largest.
TEST_P(HomeScreenTest, TheWelcomeTextsStayClearOfTheLockup)
{
    s.servePanel(R"({"enabled":true,"title":"Kavren","welcome":"Welcome back","subtitle":"Everything in one place",
        "features":[{"icon":"hd","color":"red","text":"One"},{"icon":"hd","color":"red","text":"Two"},
        {"icon":"hd","color":"red","text":"Three"},{"icon":"hd","color":"red","text":"Four"},
        {"icon":"hd","color":"red","text":"Five"},{"icon":"hd","color":"red","text":"Six"}]})");
    for (const QSize size : {QSize{900, 540}, QSize{1920, 1080}}) {
        m_scene.reset();
        m_scene = std::make_unique<QmlScene>(kScene, size, GetParam());
        ASSERT_TRUE(QmlScene::until([this] { return s.homePanel->loaded() && s.announcements->loaded(); }));
        QQuickItem* texts = m_scene->find("welcomeTexts");
        QQuickItem* lockup = m_scene->find("welcomeLockup");
        ASSERT_TRUE(QmlScene::until([&] { return texts->isVisible() && lockup->height() > 0; }));
        EXPECT_FALSE(sceneRectOf(texts).intersects(sceneRectOf(lockup))) << size.width();
        // Every feature row lies inside the texts' box: none is cut under the lockup.
        QQuickItem* column = texts->childItems().value(0);
        ASSERT_NE(column, nullptr);
        EXPECT_LE(column->height(), texts->height() + 0.5) << size.width() << " the texts are cut off";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, HomeScreenTest, ::testing::Values("en", "ar"));

// The home page walked by Tab and the arrows, for a provider session and a playlist session (whose
// Live TV tile spans the row): the focused control can always be seen.
class HomeFocusWalkTest : public ::testing::TestWithParam<FocusWalkWindow> {
protected:
    HomeFocusWalkTest() { HomeScreenState::setLastOpenedHomeSection(std::nullopt); }

    HomeTestStack s;
};

TEST_P(HomeFocusWalkTest, BothKindsOfSession)
{
    for (const SourceType source : {SourceType::xtream, SourceType::m3u}) {
        s.signIn(source);
        QmlScene scene(kScene, GetParam().size, GetParam().language);
        ASSERT_TRUE(QmlScene::until([this] { return s.homePanel->loaded() && s.announcements->loaded(); }));
        ASSERT_TRUE(QmlScene::until([&] { return scene.focused() != nullptr; }));
        const QStringList faults = FocusVisibility(scene).walk();
        EXPECT_TRUE(faults.isEmpty()) << sourceTypeName(source).toStdString() << "\n"
                                      << faults.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HomeFocusWalkTest, focusWalkWindows(), focusWalkLabel);
