/*
 * Sends back presses to the guard, the shell actions and real pages, then checks three results:
 * the navigator's route stack, the notice on the overlay host and the number of close requests.
 * The fixture installs its own navigator, manual clock and close handler in process-wide slots, so
 * each test sets them up first and clears them before the fixture's members are destroyed. Time
 * moves only when a test sets or advances the clock, which makes the two-second limit exact. The
 * last test needs no fixture: it builds pages in English and Arabic and waits for the focus to
 * settle.
 */
#include "../QmlScene.h"

#include "ui/shell/RouteNames.h"
#include "platform/async/Clock.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"
#include "ui/shell/BackPressGuard.h"
#include "ui/shell/ShellActions.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {
// The empty page addresses keep these tests to the route stack alone, with no page to load.
QList<RouteEntry> routes()
{
    QList<RouteEntry> table;
    for (const QString& name : {RouteNames::kHome, RouteNames::kLiveTv, RouteNames::kSettings,
                                RouteNames::kPlaylists})
        table.append(RouteEntry{name, QUrl(), RouteEntry::BackGuard::guarded, {}, {}});
    return table;
}

// A navigator of plain routes, the manual clock and a recorded close request.
class BackPressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Navigator::setInstance(&m_navigator);
        Clock::setCurrent(&m_clock);
        ShellActions::instance().setCloseHandler([this] { ++m_closes; });
    }
    void TearDown() override
    {
        Navigator::setInstance(nullptr);
        Clock::setCurrent(nullptr);
        // The handler captures this fixture while the shell actions outlive it, so it has to go
        // before the fixture does.
        ShellActions::instance().setCloseHandler({});
        OverlayHost::instance().dismissNotice();
    }

    ServiceRegistry m_registry;
    // Declared after the registry because it is built from it; members initialise in this order
    // and are destroyed in reverse.
    Navigator m_navigator{m_registry, routes()};
    ManualClock m_clock;
    int m_closes = 0;
};
} // namespace

TEST_F(BackPressTest, RootPageClosesOnASecondPressWithinTwoSeconds)
{
    // The limit is inclusive: 2000 ms still closes, 2100 ms only raises a second notice. A late
    // press starts a new wait, so with 0, 2500 and 3200 the third comes 700 ms after the second
    // and closes.
    const struct {
        std::vector<std::chrono::milliseconds> pressesAt;
        int notices;
        int closes;
    } cases[] = {
        {{0ms, 1900ms}, 1, 1}, {{0ms, 2000ms}, 1, 1},         {{0ms, 2100ms}, 2, 0},
        {{0ms, 1500ms}, 1, 1}, {{0ms, 2500ms, 3200ms}, 2, 1},
    };
    for (const auto& c : cases) {
        BackPressGuard guard;
        guard.setProperty("isRoot", true);
        m_closes = 0;
        int notices = 0;
        auto counter = QObject::connect(&OverlayHost::instance(), &OverlayHost::noticeChanged, [&notices] {
            // The signal alone is not enough: only changes that leave a notice showing are
            // counted.
            if (OverlayHost::instance().hasNotice())
                ++notices;
        });
        // The clock is not rewound between cases, so offsets count from where the last one
        // stopped: the second case presses 1900 and 3900 ms after the first case began.
        const qint64 start = m_clock.nowMs();
        for (auto at : c.pressesAt) {
            m_clock.set(start + at.count());
            guard.onBack();
        }
        // The lambda holds a reference to this pass's counter, which dies at the end of the pass,
        // while the overlay host lives on.
        QObject::disconnect(counter);
        EXPECT_EQ(notices, c.notices) << c.pressesAt.back().count();
        EXPECT_EQ(m_closes, c.closes) << c.pressesAt.back().count();
    }
    EXPECT_EQ(OverlayHost::instance().notice().value("message").toString(), "Press back again to exit");
}

TEST_F(BackPressTest, OtherPagesGoBackOrHome)
{
    BackPressGuard guard;
    // The stack starts empty, without the home page, so after one step back live TV stands alone
    // and the next press has to replace it.
    m_navigator.push(RouteNames::kLiveTv);
    m_navigator.push(RouteNames::kSettings);
    guard.onBack();
    EXPECT_EQ(m_navigator.routeNames(), QStringList{RouteNames::kLiveTv});
    guard.onBack();
    EXPECT_EQ(m_navigator.routeNames(), QStringList{RouteNames::kHome})
        << "alone: the home page replaces it";
    guard.onBack();
    EXPECT_EQ(m_navigator.routeNames(), QStringList{RouteNames::kHome}) << "already home: nothing";

    OverlayHost::instance().showNotice("Title", "Message");
    m_navigator.push(RouteNames::kSettings);
    guard.onBack();
    EXPECT_FALSE(OverlayHost::instance().hasNotice()) << "a showing notice goes first";
    EXPECT_EQ(m_navigator.depth(), 2);
    // Only the notice went, so settings still lies over home; this leaves home alone again for the
    // removed-page check, where a depth of 2 means nothing was popped.
    m_navigator.back();

    guard.setProperty("removed", true);
    m_navigator.push(RouteNames::kSettings);
    guard.onBack();
    EXPECT_EQ(m_navigator.depth(), 2) << "a removed page ignores the request";
    EXPECT_EQ(m_closes, 0);
}

TEST_F(BackPressTest, PagesTakeEscapeThemselvesAndIgnoreHeldKeys)
{
    QmlScene scene(R"(
        AppPage { objectName: "home"; anchors.fill: parent; focus: true; backGuard: 2 }
    )");
    scene.find("home")->forceActiveFocus();
    scene.press(Qt::Key_Escape);
    EXPECT_TRUE(OverlayHost::instance().hasNotice());
    // The clock has not moved since the first press, so a repeat taken for a second press would
    // fall within the limit and close.
    scene.pressRepeated(Qt::Key_Escape);
    EXPECT_EQ(m_closes, 0) << "a held key is not a second press";
    m_clock.advance(500ms);
    // Escape and Back count towards the same pair: this press comes 500 ms after the Escape that
    // raised the notice.
    scene.press(Qt::Key_Back);
    EXPECT_EQ(m_closes, 1);
}

TEST_F(BackPressTest, ShellActionsNavigate)
{
    m_navigator.push(RouteNames::kLiveTv);
    ShellActions& actions = ShellActions::instance();
    actions.openPlaylists();
    // Opening the playlists while they are already on top adds no second entry.
    actions.openPlaylists();
    EXPECT_EQ(m_navigator.routeNames(), (QStringList{RouteNames::kLiveTv, RouteNames::kPlaylists}));
    actions.backOrHome();
    EXPECT_EQ(m_navigator.routeNames(), QStringList{RouteNames::kLiveTv});
    actions.backOrHome();
    EXPECT_EQ(m_navigator.routeNames(), QStringList{RouteNames::kHome});
    // With settings over home, going home leaves the single home entry rather than pushing
    // another.
    m_navigator.push(RouteNames::kSettings);
    actions.goHome();
    EXPECT_EQ(m_navigator.routeNames(), QStringList{RouteNames::kHome});
}

// A page that opens with nothing focused focuses its first control in reading order: the top line,
// from its start, which is the right in Arabic (rows and anchors mirror).
TEST(PageOpeningFocus, NothingFocusedTakesTheFirstControlInReadingOrder)
{
    // Lines come before position along the line: the corner tile at y 10 beats the side tile at y
    // 80. A 6-pixel offset between 40-pixel tiles still counts as one line. The scrolled view
    // shows content from 150 to 250, which leaves out the tile at 0 to 40 and takes in the one at
    // 200 to 240.
    const struct {
        const char* what;
        const char* layout;
        const char* first;
    } cases[] = {
        {"the top line even where it starts at the far end", R"(
            FocusTile { objectName: "corner"; anchors.right: parent.right; y: 10; width: 40; height: 40 }
            FocusTile { objectName: "side"; anchors.left: parent.left; y: 80; width: 200; height: 40 })",
         "corner"},
        {"a line from its start, a little lower or not", R"(
            Row {
                y: 20
                FocusTile { objectName: "start"; y: 6; width: 80; height: 40 }
                FocusTile { objectName: "end"; width: 80; height: 40 }
            })",
         "start"},
        {"only what is shown", R"(
            FocusTile { objectName: "hidden"; visible: false; width: 80; height: 40 }
            FocusTile { objectName: "disabled"; enabled: false; x: 100; width: 80; height: 40 }
            Flickable {
                y: 100; width: 300; height: 100; clip: true; contentHeight: 400; contentY: 150
                FocusTile { objectName: "scrolledAway"; width: 80; height: 40 }
                FocusTile { objectName: "inView"; y: 200; width: 80; height: 40 }
            })",
         "inView"},
        {"a control that asked for it keeps it", R"(
            FocusTile { objectName: "top"; width: 80; height: 40 }
            FocusTile { objectName: "asked"; y: 100; width: 80; height: 40; autofocus: true })",
         "asked"},
    };
    // The expected names hold for both languages because the layout mirrors along with the reading
    // direction.
    for (const char* language : {"en", "ar"}) {
        for (const auto& c : cases) {
            QmlScene scene(QByteArray("AppPage { anchors.fill: parent\n") + c.layout + "\n}", {640, 480},
                           language);
            EXPECT_TRUE(QmlScene::until([&] { return scene.focusedName() == c.first; }))
                << language << ", " << c.what << ": " << scene.focusedName().toStdString();
        }
    }
}
