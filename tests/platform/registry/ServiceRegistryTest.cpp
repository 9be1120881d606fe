/*
 * Runs the registry against probe objects that count and journal their lifecycle hooks. Putting an
 * object calls its init hook inside the call, while the ready hook waits for the event loop, so
 * the tests pump the loop to see it. The later tests close numbered scopes and check what leaves
 * the registry, which hooks ran and when the memory goes.
 */
#include "platform/registry/ServiceRegistry.h"

#include "support/TestSupport.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace {
// Records its hooks in a shared journal, so the order across objects can be checked.
class Probe : public LifecycleObject {
public:
    explicit Probe(std::vector<std::string>* journal = nullptr, std::string name = "probe")
        : m_journal(journal), m_name(std::move(name))
    {
    }
    int inits = 0;
    int readies = 0;
    int closes = 0;

protected:
    // Each hook counts first and then journals; the journal part does nothing for a probe built
    // without one.
    void onInit() override { ++inits, note("init"); }
    void onReady() override { ++readies, note("ready"); }
    void onClose() override { ++closes, note("close"); }

private:
    void note(const char* hook)
    {
        if (m_journal)
            m_journal->push_back(m_name + ":" + hook);
    }
    std::vector<std::string>* m_journal;
    std::string m_name;
};

// The registry refuses a second object of the same type, so a test that needs two probes at once
// gives the other its own type.
class OtherProbe : public Probe {
    using Probe::Probe;
};

class Throwing : public QObject {
public:
    Throwing() { throw std::runtime_error("cannot build"); }
};
} // namespace

TEST(ServiceRegistry, PutStartsTheServiceAndReadyFollowsOnTheNextTurn)
{
    ServiceRegistry registry;
    Probe& probe = registry.put(std::make_unique<Probe>());
    EXPECT_EQ(probe.inits, 1);
    EXPECT_EQ(probe.readies, 0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return probe.readies == 1; }));
    EXPECT_EQ(registry.find<Probe>(), &probe);
    // The type is already taken, so the second put throws and the first probe keeps its place.
    EXPECT_THROW(registry.put(std::make_unique<Probe>()), std::logic_error);
}

TEST(ServiceRegistry, LazyRegistrationBuildsOnFirstLookUpAndKeepsAnExistingOne)
{
    ServiceRegistry registry;
    int builds = 0;
    registry.lazyPut<Probe>(
        [&] {
            ++builds;
            return std::make_unique<Probe>();
        },
        7);
    EXPECT_TRUE(registry.isRegistered<Probe>());
    EXPECT_EQ(builds, 0);

    Probe* first = registry.find<Probe>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->inits, 1);
    registry.lazyPut<Probe>(
        [&] {
            ++builds;
            return std::make_unique<Probe>();
        },
        8);
    EXPECT_EQ(registry.find<Probe>(), first);
    EXPECT_EQ(builds, 1);

    // The second registration changed nothing: its scope owns nothing.
    registry.closeScope(8);
    EXPECT_EQ(registry.find<Probe>(), first);
    registry.closeScope(7);
    EXPECT_FALSE(registry.isRegistered<Probe>());
}

TEST(ServiceRegistry, ClosingAScopeClosesItsObjectsNewestFirstAndLeavesOthers)
{
    std::vector<std::string> journal;
    ServiceRegistry registry;
    registry.put(std::make_unique<Probe>(&journal, "service"));
    registry.put(std::make_unique<OtherProbe>(&journal, "older"), 3);
    // A plain QObject has no hooks, so it leaves no trace in the journal; its removal shows only
    // in isRegistered. Looking it up builds it, so the scope closes a built object and not just a
    // registration.
    registry.lazyPut<QObject>(3);
    registry.find<QObject>();
    // Drops the init entries, so that only what closeScope causes is compared.
    journal.clear();

    registry.closeScope(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"older:close"}));
    EXPECT_FALSE(registry.isRegistered<OtherProbe>());
    EXPECT_FALSE(registry.isRegistered<QObject>());
    EXPECT_TRUE(registry.isRegistered<Probe>());

    // The service was put without a scope, and closing the permanent scope must leave it
    // registered.
    registry.closeScope(ServiceRegistry::kPermanent);
    EXPECT_TRUE(registry.isRegistered<Probe>());
}

TEST(ServiceRegistry, AClosedObjectNeverGetsItsReadyHookAndIsDeletedLater)
{
    std::vector<std::string> journal;
    ServiceRegistry registry;
    QPointer<Probe> probe = &registry.put(std::make_unique<Probe>(&journal), 4);
    registry.closeScope(4);
    // Closing runs the close hook but leaves the memory alone until the event loop runs; the
    // QPointer turns null once the object is destroyed.
    EXPECT_FALSE(probe.isNull());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return probe.isNull(); }));
    // One more turn gives a ready hook that was still queued the chance to show up in the journal.
    QCoreApplication::processEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:init", "probe:close"}));
}

TEST(ServiceRegistry, ABuilderThatThrowsLeavesTheRegistrationUnbuilt)
{
    ServiceRegistry registry;
    registry.lazyPut<Throwing>(2);
    EXPECT_THROW(registry.find<Throwing>(), std::runtime_error);
    // The failed build does not use up the registration, so the type stays known after the
    // exception.
    EXPECT_TRUE(registry.isRegistered<Throwing>());
    EXPECT_THROW(registry.get<Probe>(), std::logic_error);
}
