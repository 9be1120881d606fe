#include "data/catalog/CatalogCacheOpening.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/storage/LocalStore.h"
#include "platform/storage/SecureStorage.h"

#include "support/SecureStoragePluginMessenger.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The permission bits of a path as the system holds them.
int modeOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// The application's data of one user, started the way the application starts it: the local boxes
// in the documents folder, the secure storage file and the catalogue cache in the support folder.
class DataFileModesTest : public ::testing::Test {
protected:
    QString documents() const { return m_root.filePath(QStringLiteral("documents/Brelt Player")); }
    QString support() const { return m_root.filePath(QStringLiteral("support")); }

    // One start and some use: every kind of file is written.
    void startAndUse()
    {
        SecureStorage secure(support(), m_keychainService);
        TestSupport::run(secure.write(QStringLiteral("kavren_profiles"), QStringLiteral("[]")));
        std::unique_ptr<LocalStore> store = TestSupport::run(openLocalBoxes(documents()));
        TestSupport::run(store->setHiddenCategoryKeys({QStringLiteral("live:1")}));
        TestSupport::run(store->pushRecentChannel(1, QStringLiteral("News"), std::nullopt));
        std::unique_ptr<CatalogCacheStore> cache = TestSupport::run(openCatalogCache(secure, support(), documents()));
        TestSupport::run(cache->writeFingerprint(QStringLiteral("account")));
    }
    // Every folder and file of the data, with its mode, as "path mode" lines (octal).
    QStringList modes() const
    {
        QStringList result;
        for (const QString& top : {documents(), support()}) {
            result.append(describe(top));
            QDirIterator entries(top, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDirIterator::Subdirectories);
            while (entries.hasNext())
                result.append(describe(entries.next()));
        }
        return result;
    }
    QString describe(const QString& path) const
    {
        return QStringLiteral("%1 %2").arg(path.mid(m_root.path().size()), QString::number(modeOf(path), 8));
    }
    // What every entry must read: folders 0700, files 0600.
    QStringList ownerOnly() const
    {
        QStringList expected;
        for (const QString& line : modes()) {
            const QString path = m_root.path() + line.section(QLatin1Char(' '), 0, -2);
            expected.append(describe(path).section(QLatin1Char(' '), 0, -2) +
                            (QFileInfo(path).isDir() ? QStringLiteral(" 700") : QStringLiteral(" 600")));
        }
        return expected;
    }
    // An install of an earlier version: everything readable by every user.
    void loosenEverything()
    {
        for (const QString& line : modes()) {
            const QString path = m_root.path() + line.section(QLatin1Char(' '), 0, -2);
            ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644);
        }
    }

    SecureStoragePluginMessenger m_plugin;
    QTemporaryDir m_root;
    const QString m_keychainService = QStringLiteral("Brelt test ") + QUuid::createUuid().toString();
};

TEST_F(DataFileModesTest, AFreshStartMakesEveryFolderAndFileOwnerOnly)
{
    const mode_t before = ::umask(022);
    startAndUse();
    ::umask(before);
    const QStringList found = modes();
    ASSERT_GE(found.size(), 8) << found.join('\n').toStdString();
    EXPECT_EQ(found, ownerOnly());
}

TEST_F(DataFileModesTest, AStartTightensWhatAnEarlierVersionLeftReadable)
{
    startAndUse();
    loosenEverything();
    ASSERT_NE(modes(), ownerOnly());
    {
        // A start reads what is there before anything is written.
        SecureStorage secure(support(), m_keychainService);
        EXPECT_TRUE(TestSupport::run(secure.read(QStringLiteral("kavren_profiles"))));
        std::unique_ptr<LocalStore> store = TestSupport::run(openLocalBoxes(documents()));
        TestSupport::run(openCatalogCache(secure, support(), documents()));
    }
    EXPECT_EQ(modes(), ownerOnly());
}

} // namespace
