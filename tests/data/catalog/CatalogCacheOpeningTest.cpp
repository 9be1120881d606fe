/*
 * Checks how the catalogue cache is opened: the key is taken from secure storage or created, the
 * folder is made, a former box file is removed and the fingerprint is loaded. Tests open a store,
 * write to it, destroy it and open another over the same folders, as a restart would. The key kept
 * in secure storage is what lets the later store read the earlier one's files.
 */
#include "data/catalog/CatalogCacheOpening.h"

#include "CatalogCacheTestSupport.h"
#include "platform/storage/SecureStorage.h"
#include "support/SecureStoragePluginMessenger.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace CatalogCacheTestSupport;

namespace {

const QString kKeyName = QString::fromLatin1(kCatalogCipherKeyName);

// Runs against the session's real keychain daemon, through the real plug-in.
class CatalogCacheOpeningTest : public ::testing::Test {
protected:
    std::optional<QString> storedKey() { return TestSupport::run(m_secure.read(kKeyName)); }
    void storeKey(const QString& text) { TestSupport::run(m_secure.write(kKeyName, text)); }
    QByteArray loadKey() { return TestSupport::run(loadCatalogCipherKey(m_secure)); }
    // Neither nested nor support exists at first, so opening has to create the missing parents
    // too.
    std::unique_ptr<CatalogCacheStore> open()
    {
        return TestSupport::run(
            openCatalogCache(m_secure, m_support.path() + QStringLiteral("/nested/support"), m_boxes.path()));
    }

    // Must stay ahead of m_secure: members are built in this order and destroyed in reverse.
    SecureStoragePluginMessenger m_plugin;
    QTemporaryDir m_support;
    QTemporaryDir m_boxes;
    // The random name gives each test a storage without a key, which the creation test depends on.
    SecureStorage m_secure{m_support.path(),
                           QStringLiteral("Brelt test ") + QUuid::createUuid().toString(QUuid::WithoutBraces)};
};

TEST_F(CatalogCacheOpeningTest, MissingKeyIsCreatedStoredAndKept)
{
    const QByteArray key = loadKey();
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(storedKey(), QString::fromLatin1(key.toBase64()));
    // A different key on the second call would make files written under the first unreadable.
    EXPECT_EQ(loadKey(), key);
}

TEST_F(CatalogCacheOpeningTest, UnusableStoredKeysAreReplaced)
{
    // Being valid base64 is not enough: the second text decodes to 16 bytes where 32 are needed.
    for (const QString& stored : {QStringLiteral("not base64!"),
                                  QString::fromLatin1(QByteArray(16, 'k').toBase64()), QStringLiteral("")}) {
        storeKey(stored);
        const QByteArray key = loadKey();
        EXPECT_EQ(key.size(), 32) << stored.toStdString();
        // The replacement must be stored as well, or the next start would create yet another key.
        EXPECT_EQ(storedKey(), QString::fromLatin1(key.toBase64())) << stored.toStdString();
    }
}

TEST_F(CatalogCacheOpeningTest, OpeningMakesTheFolderDropsTheFormerBoxAndReadsTheFingerprint)
{
    writeAll(m_boxes.path() + QStringLiteral("/kavren_catalog.sqlite"), "old");
    {
        // The inner scope destroys this store, so the reopened one has to get its data from disk.
        auto store = open();
        EXPECT_TRUE(QDir(store->directory()).exists());
        EXPECT_TRUE(store->directory().endsWith(QStringLiteral("/nested/support/catalog_cache")));
        EXPECT_FALSE(store->fingerprint());
        TestSupport::run(store->writeFingerprint(QStringLiteral("http://a|u")));
        TestSupport::run(store->writeCatalogCache(CatalogKind::movies,
                                                  QList<VodItem>{movie(1, QStringLiteral("A"))},
                                                  QList<VodCategory>{}, 3, &encodeVodItems, &encodeVodCategories));
    }
    // The pattern also catches side files whose names begin alike, such as a database journal.
    const QStringList leftovers = QDir(m_boxes.path()).entryList({QStringLiteral("kavren_catalog*")}, QDir::Files);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(',').toStdString();

    auto reopened = open();
    // The test does not load the fingerprint itself: opening has done so.
    EXPECT_EQ(reopened->fingerprint(), QStringLiteral("http://a|u"));
    EXPECT_TRUE(TestSupport::run(reopened->readCatalogCache(CatalogKind::movies, &decodeVodCacheContent)));
}

TEST_F(CatalogCacheOpeningTest, NewKeyAfterTheOldOneWasDeletedMakesOldFilesUnreadable)
{
    {
        auto store = open();
        TestSupport::run(store->writeFingerprint(QStringLiteral("http://a|u")));
        TestSupport::run(store->writeCatalogCache(CatalogKind::movies,
                                                  QList<VodItem>{movie(1, QStringLiteral("A"))},
                                                  QList<VodCategory>{}, 3, &encodeVodItems, &encodeVodCategories));
    }
    // The files stay in place, but the next opening finds no key and creates one that does not fit
    // them.
    TestSupport::run(m_secure.remove(kKeyName));

    auto reopened = open();
    // Files under a lost key count as absent, and the opening itself still succeeds.
    EXPECT_FALSE(reopened->fingerprint());
    EXPECT_FALSE(TestSupport::run(reopened->readCatalogCache(CatalogKind::movies, &decodeVodCacheContent)));
}

} // namespace
