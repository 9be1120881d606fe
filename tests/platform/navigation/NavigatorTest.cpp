#include "platform/navigation/Navigator.h"
#include "platform/registry/Controller.h"

#include "support/TestSupport.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
class SettingsLikeController : public Controller {
public:
    static inline int created = 0;
    SettingsLikeController() { ++created; }
};

class DetailLikeController : public Controller {
public:
    static inline int created = 0;
    DetailLikeController() { ++created; }
};

// Throws while being built, which is how a route's binding fails in the build failure test.
class FailingController : public Controller {
public:
    FailingController() { throw std::runtime_error("controller failed at http://h.example/u/p/1.ts"); }
};

// The binding registers T without building it, and the lookup then asks the registry for it by
// type. Routes made with the same T therefore find the same controller while it is registered,
// which the two settings routes rely on.
template <typename T> RouteEntry routeWith(const QString& name)
{
    RouteEntry entry{name, QUrl(QStringLiteral("qrc:/page") + name), RouteEntry::BackGuard::guarded, {}, {}};
    entry.binding = [](RouteScope& scope) { scope.lazyPut<T>(); };
    entry.controllerLookup = [](ServiceRegistry& registry) -> QObject* { return registry.find<T>(); };
    return entry;
}

// With neither binding nor lookup, a route has no controller, so pushing it leaves the counters
// alone.
RouteEntry plain(const QString& name)
{
    return RouteEntry{name, QUrl(QStringLiteral("qrc:/page") + name), RouteEntry::BackGuard::none, {}, {}};
}

class NavigatorTest : public ::testing::Test {
protected:
    // The counters are static and outlive a test, so counts from an earlier test would otherwise
    // add up.
    void SetUp() override
    {
        SettingsLikeController::created = 0;
        DetailLikeController::created = 0;
    }

    // The index counts pushes from 0, and the result is null for a page without a controller.
    QObject* controllerOf(const QSignalSpy& pushes, int index) const
    {
        return pushes.at(index).at(1).toMap().value(QStringLiteral("controller")).value<QObject*>();
    }

    // Must stay above the navigator, which takes a reference to it: members are built in order and
    // destroyed in reverse, so the registry outlives the navigator.
    ServiceRegistry registry;
    Navigator navigator{registry,
                        {plain("/"), plain("/home"), routeWith<SettingsLikeController>("/settings"),
                         routeWith<SettingsLikeController>("/settings/feedback"),
                         routeWith<DetailLikeController>("/movies/detail"),
                         routeWith<FailingController>("/broken")}};
};
} // namespace

TEST_F(NavigatorTest, SharedBindingsShareOneControllerThatLivesWithTheParentRoute)
{
    QSignalSpy pushes(&navigator, &Navigator::pagePushed);
    navigator.push("/home");
    navigator.push("/settings");
    navigator.push("/settings/feedback");
    ASSERT_EQ(pushes.size(), 3);
    // A QPointer turns null when its object is deleted, which lets the end of the test tell a
    // closed controller from a deleted one.
    QPointer<QObject> settings = controllerOf(pushes, 1);
    EXPECT_NE(settings, nullptr);
    EXPECT_EQ(controllerOf(pushes, 2), settings);
    EXPECT_EQ(SettingsLikeController::created, 1);

    navigator.back(); // leaves the feedback page: the settings page still uses the controller
    EXPECT_EQ(registry.find<SettingsLikeController>(), settings);
    EXPECT_FALSE(static_cast<Controller*>(settings.data())->isClosed());

    navigator.back(); // leaves the settings page: its controller closes
    EXPECT_FALSE(registry.isRegistered<SettingsLikeController>());
    EXPECT_TRUE(static_cast<Controller*>(settings.data())->isClosed());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return settings.isNull(); }));
}

TEST_F(NavigatorTest, ASecondVisitMakesANewController)
{
    // Going back announces no page, so index 1 is the first visit to the detail page and index 2
    // the second.
    QSignalSpy pushes(&navigator, &Navigator::pagePushed);
    navigator.push("/home");
    navigator.push("/movies/detail", QStringLiteral("not a movie"));
    navigator.back();
    navigator.push("/movies/detail");
    EXPECT_EQ(DetailLikeController::created, 2);
    EXPECT_NE(controllerOf(pushes, 1), controllerOf(pushes, 2));
}

// A page that still shows its controller as its route leaves (the pop's slide) keeps it open until
// the page lets go; a new visit meanwhile builds its own, and a reset closes what pages still hold.
TEST_F(NavigatorTest, AHeldScopeClosesWhenItsPageLetsGo)
{
    QSignalSpy pushes(&navigator, &Navigator::pagePushed);
    navigator.push("/home");
    navigator.push("/movies/detail");
    const qint64 scope = pushes.at(1).at(1).toMap().value(QStringLiteral("routeScope")).toLongLong();
    ASSERT_GT(scope, 0);
    // Has to come before back(), which would otherwise close the controller as the route leaves.
    navigator.holdScope(scope);
    QPointer<Controller> leaving = static_cast<Controller*>(controllerOf(pushes, 1));

    navigator.back();
    // The registration goes at once although the controller is still open. If it stayed, the next
    // push would find the leaving controller and share it.
    EXPECT_FALSE(registry.isRegistered<DetailLikeController>());
    ASSERT_FALSE(leaving.isNull());
    EXPECT_FALSE(leaving->isClosed());
    navigator.push("/movies/detail");
    EXPECT_NE(controllerOf(pushes, 2), leaving.data());

    navigator.releaseScope(scope);
    ASSERT_FALSE(leaving.isNull());
    EXPECT_TRUE(leaving->isClosed());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return leaving.isNull(); }));

    // Released before its route leaves: the route closes as it goes.
    const qint64 second = pushes.at(2).at(1).toMap().value(QStringLiteral("routeScope")).toLongLong();
    // A hold that is already released must leave nothing behind, so back() closes this controller
    // without waiting for a page.
    navigator.holdScope(second);
    navigator.releaseScope(second);
    QPointer<Controller> current = static_cast<Controller*>(controllerOf(pushes, 2));
    navigator.back();
    EXPECT_TRUE(current->isClosed());

    navigator.push("/settings");
    // Index 3 is the settings page, after home and two detail pages. Its scope is held and not
    // released, so the close below can come from reset() alone.
    navigator.holdScope(pushes.at(3).at(1).toMap().value(QStringLiteral("routeScope")).toLongLong());
    QPointer<Controller> held = static_cast<Controller*>(controllerOf(pushes, 3));
    navigator.reset({});
    EXPECT_TRUE(held->isClosed());
}

TEST_F(NavigatorTest, OperationsKeepTheStackAndArgumentsAsTheyAreGiven)
{
    navigator.push("/");
    navigator.push("/movies/detail", 42);
    EXPECT_EQ(navigator.routeNames(), (QStringList{"/", "/movies/detail"}));
    EXPECT_EQ(navigator.arguments(), QVariant(42));

    // Swaps the top route and keeps the depth at 2; the replaced route's controller leaves the
    // registry with it.
    navigator.replace("/settings", QVariantMap{{"k", "v"}});
    EXPECT_EQ(navigator.routeNames(), (QStringList{"/", "/settings"}));
    EXPECT_FALSE(registry.isRegistered<DetailLikeController>());
    EXPECT_EQ(navigator.arguments().toMap().value("k"), QVariant("v"));

    QSignalSpy cleared(&navigator, &Navigator::stackCleared);
    navigator.replaceAll("/home");
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_EQ(navigator.routeNames(), (QStringList{"/home"}));
    EXPECT_FALSE(registry.isRegistered<SettingsLikeController>());
    EXPECT_EQ(navigator.currentRoute(), "/home");
    EXPECT_FALSE(navigator.back()); // the last route stays
    // An unknown name is refused and leaves the stack as it was, hence the depth of 1 below.
    EXPECT_FALSE(navigator.push("/nowhere"));
    EXPECT_EQ(navigator.depth(), 1);
}

// Both routes bind the same controller type. Were the new route bound first, its lookup would find
// the old controller, and the page would hold one about to close.
TEST_F(NavigatorTest, ReplacingEverythingClosesTheOldControllersBeforeTheNewRouteBinds)
{
    QSignalSpy pushes(&navigator, &Navigator::pagePushed);
    navigator.push("/settings");
    navigator.replaceAll("/settings/feedback");
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_NE(controllerOf(pushes, 0), controllerOf(pushes, 1));
    EXPECT_EQ(registry.find<SettingsLikeController>(), controllerOf(pushes, 1));
}

TEST_F(NavigatorTest, AFailedBuildGoesToTheFailureHandlerAndTheRouteStaysOpen)
{
    QString failure;
    // The page request returned here is pushed in place of the page that failed, so there is one
    // pagePushed signal and it carries the error page's URL.
    navigator.setBuildFailureHandler([&](const RouteEntry& route, const QString& error) {
        failure = route.name + ": " + error;
        return Navigator::PageRequest{QUrl("qrc:/error"), {}};
    });
    QSignalSpy pushes(&navigator, &Navigator::pagePushed);
    navigator.push("/broken");
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes.at(0).at(0).toUrl(), QUrl("qrc:/error"));
    EXPECT_TRUE(failure.startsWith("/broken: controller failed"));
    EXPECT_EQ(navigator.currentRoute(), "/broken");

    // A text that is not empty counts as a failure of the page. The home route has no controller,
    // so this check is the sole source of its error.
    navigator.setPageCheck([](const QUrl& page) { return page.path().endsWith("home") ? "syntax error" : ""; });
    navigator.push("/home");
    EXPECT_EQ(failure, "/home: syntax error");
}
