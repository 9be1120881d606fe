#include "data/catalog/CatalogAccountGuard.h"
#include "data/catalog/CatalogCacheStore.h"

#include "data/CurrentCredentialsService.h"
#include "support/TestSupport.h"

#include <QPromise>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QByteArray kKey = QByteArray(32, '\x5a');

class CatalogAccountGuardTest : public ::testing::Test {
protected:
    CatalogAccountGuardTest()
    {
        m_credentials.setCredentials(std::make_shared<StreamCredentials>(
            StreamCredentials{QStringLiteral("http://a.example"), QStringLiteral("user"), QStringLiteral("pass"),
                              SourceType::xtream}));
    }

    bool adopt() { return TestSupport::run(m_guard.adoptCurrentAccount()); }

    QTemporaryDir m_dir;
    CatalogCacheStore m_cache{m_dir.path(), kKey};
    CurrentCredentialsService m_credentials;
    CatalogAccountGuard m_guard{m_cache, m_credentials};
};

TEST_F(CatalogAccountGuardTest, AnAccountIsCheckedOnceUntilItIsForgotten)
{
    EXPECT_TRUE(adopt());
    EXPECT_EQ(m_cache.readFingerprint(), QStringLiteral("http://a.example|user"));

    // The files changed hands behind the guard's back: it remembers the account and does not ask.
    TestSupport::run(m_cache.writeFingerprint(QStringLiteral("http://a.example|other")));
    EXPECT_FALSE(adopt());
    EXPECT_EQ(m_cache.readFingerprint(), QStringLiteral("http://a.example|other"));

    m_guard.forgetAccount();
    EXPECT_TRUE(adopt());
    EXPECT_EQ(m_cache.readFingerprint(), QStringLiteral("http://a.example|user"));

    m_credentials.setCredentials(nullptr);
    m_guard.forgetAccount();
    EXPECT_FALSE(adopt());
    EXPECT_EQ(m_cache.readFingerprint(), QStringLiteral("http://a.example|user"));
}

// The live and the movie catalogue share the files: the one that comes second to a new account finds
// them adopted already, and still holds the old account's lists.
TEST_F(CatalogAccountGuardTest, ANewAccountEmptiesTheStatesOfEveryGuardThatServedTheOldOne)
{
    CatalogAccountGuard other{m_cache, m_credentials};
    EXPECT_TRUE(adopt());
    EXPECT_FALSE(TestSupport::run(other.adoptCurrentAccount())) << "a first account finds nothing to empty";

    m_credentials.setCredentials(std::make_shared<StreamCredentials>(StreamCredentials{
        QStringLiteral("http://b.example"), QStringLiteral("user"), QStringLiteral("pass"), SourceType::xtream}));
    EXPECT_TRUE(TestSupport::run(other.adoptCurrentAccount()));
    EXPECT_EQ(m_cache.readFingerprint(), QStringLiteral("http://b.example|user"));
    EXPECT_TRUE(adopt()) << "the files were the new account's already";
    EXPECT_FALSE(adopt());
}

// Emptying the states then would wipe what the next account's load has published since.
TEST_F(CatalogAccountGuardTest, ClearOvertakenByAResetDoesNotAskForEmptyStates)
{
    QPromise<void> gate;
    gate.start();
    QFuture<void> opened = gate.future();
    std::function<QCoro::Task<>()> earlierWrite = [opened]() -> QCoro::Task<> { co_await opened; };
    QCoro::Task<> blocking = m_cache.runSerialized(std::move(earlierWrite));

    QCoro::Task<bool> adopting = m_guard.adoptCurrentAccount();
    m_guard.invalidate();
    gate.finish();
    TestSupport::run(std::move(blocking));

    EXPECT_FALSE(TestSupport::run(std::move(adopting)));
    // The cache itself is still the account's.
    EXPECT_EQ(m_cache.readFingerprint(), QStringLiteral("http://a.example|user"));
}

} // namespace
