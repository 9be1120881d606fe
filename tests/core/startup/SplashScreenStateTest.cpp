#include "ui/shell/SplashController.h"
#include "ui/shell/SplashScreenState.h"

#include "VirtualClock.h"

#include "core/AppRoutes.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"

#include <gtest/gtest.h>

namespace {
struct Navigation {
    qint64 atMs;
    QStringList routes;
    Navigator::Transition transition;
    QUrl page;
    QVariantMap properties;
};

// The splash page's timing on a virtual clock, with the real route table and a navigator.
class SplashScreenStateTest : public ::testing::Test {
protected:
    SplashScreenStateTest()
    {
        Clock::setCurrent(&m_clock);
        Navigator::setInstance(&m_navigator);
        m_navigator.push(RouteNames::kSplash);
        QObject::connect(
            &m_navigator, &Navigator::pagePushed,
            [this](const QUrl& page, const QVariantMap& properties, Navigator::Transition transition) {
                m_navigations.push_back({m_clock.nowMs(), m_navigator.routeNames(), transition, page, properties});
            });
    }
    ~SplashScreenStateTest() override
    {
        Navigator::setInstance(nullptr);
        Clock::setCurrent(nullptr);
    }

    // The page is shown at time 0.
    std::unique_ptr<SplashScreenState> showSplash(SplashController& controller)
    {
        auto state = std::make_unique<SplashScreenState>();
        state->setController(&controller);
        state->initState();
        return state;
    }
    void decide(const QString& route, std::optional<QString> argument = std::nullopt)
    {
        m_controller.setTarget(RouteTarget{route, std::move(argument)});
    }
    static void decide(SplashController& controller, const QString& route)
    {
        controller.setTarget(RouteTarget{route, std::nullopt});
    }

    VirtualClock m_clock;
    ServiceRegistry m_registry;
    Navigator m_navigator{m_registry, AppRoutes::pages()};
    SplashController m_controller;
    std::vector<Navigation> m_navigations;
};
} // namespace

TEST_F(SplashScreenStateTest, LeavesAtTwoSecondsOrWhenTheDecisionComesLater)
{
    struct Case {
        qint64 decisionMs;
        qint64 leavesMs;
    };
    for (const Case c : {Case{0, 2000}, Case{500, 2000}, Case{2000, 2000}, Case{3500, 3500}}) {
        SCOPED_TRACE(c.decisionMs);
        m_navigations.clear();
        m_clock = VirtualClock();
        SplashController controller;
        auto state = showSplash(controller);
        m_clock.advanceTo(c.decisionMs);
        decide(controller, RouteNames::kLogin);
        m_clock.advanceTo(10'000);
        ASSERT_EQ(m_navigations.size(), 1u);
        EXPECT_EQ(m_navigations[0].atMs, c.leavesMs);
        EXPECT_EQ(m_navigations[0].routes, QStringList{"/login"});
    }
}

TEST_F(SplashScreenStateTest, NavigatesExactlyOnce)
{
    auto state = showSplash(m_controller);
    m_clock.advanceTo(2500);
    decide(RouteNames::kForcedUpdate, QStringLiteral("Please update"));
    decide(RouteNames::kLogin);
    m_clock.advanceTo(3000);
    state->finish();
    state->navigateToTarget();
    m_clock.advanceTo(10'000);
    ASSERT_EQ(m_navigations.size(), 1u);
    EXPECT_EQ(m_navigations[0].routes, QStringList{"/forced-update"});
    EXPECT_EQ(m_navigations[0].properties.value("routeArgument"), QVariant("Please update"));
    EXPECT_EQ(m_navigations[0].transition, Navigator::Transition::Standard);
}

TEST_F(SplashScreenStateTest, TheHomePageIsFadedInDirectlyWithoutTheBackGuard)
{
    auto state = showSplash(m_controller);
    decide(RouteNames::kHome);
    m_clock.advanceTo(2000);
    ASSERT_EQ(m_navigations.size(), 1u);
    const Navigation& home = m_navigations[0];
    EXPECT_EQ(home.transition, Navigator::Transition::Fade);
    EXPECT_EQ(home.page, m_navigator.findRoute(RouteNames::kHome)->page);
    EXPECT_EQ(home.routes.size(), 1);
    EXPECT_NE(home.routes.value(0), "/home");
    EXPECT_EQ(home.properties.value("backGuard"), QVariant(int(RouteEntry::BackGuard::none)));
    EXPECT_EQ(m_navigator.depth(), 1);
}

TEST_F(SplashScreenStateTest, AClosedPageNavigatesNoMore)
{
    auto state = showSplash(m_controller);
    m_clock.advanceTo(1000);
    state.reset();
    decide(RouteNames::kLogin);
    m_clock.advanceTo(10'000);
    EXPECT_TRUE(m_navigations.empty());
    EXPECT_EQ(m_navigator.routeNames(), QStringList{"/"});
}
