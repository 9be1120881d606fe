/*
 * Checks the encrypted key and value file together with the keychain entry that holds its key.
 * Each storage is made anew over the same folder, so a second one has to find the key under the
 * service name and decrypt what the first one wrote. The tests cover reopening, the order of
 * overlapping calls, a missing key, an altered file, and a child process that has no keychain to
 * talk to.
 */
#include "platform/storage/SecureStorage.h"
#include "platform/storage/SecureStorageError.h"

#include "support/StorageTestSupport.h"
#include "support/SecureStoragePluginMessenger.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using StorageTestSupport::run;

namespace {
// Runs against the session's real keychain daemon (the test script starts an unlocked one),
// through the real plug-in.
class SecureStorageTest : public ::testing::Test {
protected:
    // Storages made with the same service name share both file and key; another name keeps the
    // file but looks for a different key.
    std::unique_ptr<SecureStorage> make(const QString& service) const
    {
        return std::make_unique<SecureStorage>(m_dir.path(), service);
    }
    std::unique_ptr<SecureStorage> make() const { return make(m_service); }

    // Reads the raw file past the storage; a file that cannot be opened gives empty bytes.
    QByteArray fileBytes() const
    {
        QFile file(make()->filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Lives for the whole test, so that each storage made in it can reach the plug-in.
    SecureStoragePluginMessenger m_plugin;
    QTemporaryDir m_dir;
    // Each test has its own keychain entry, so runs never see each other's keys.
    QString m_service = QStringLiteral("Brelt test ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(SecureStorageTest, ValuesSurviveAReopenAndAreNotInClear)
{
    {
        auto storage = make();
        // An absent key reads as nullopt, which keeps it apart from a key stored with an empty
        // value, as written below.
        EXPECT_EQ(run(storage->read(QStringLiteral("absent"))), std::nullopt);
        run(storage->write(QStringLiteral("kavren_profiles"), QStringLiteral("[{\"pass\":\"hunter2-secret\"}]")));
        run(storage->write(QStringLiteral("kavren_session_type"), QStringLiteral("manual")));
        run(storage->write(QStringLiteral("empty"), QString()));
        run(storage->remove(QStringLiteral("kavren_session_type")));
        // Removing a key that was never stored is not an error.
        run(storage->remove(QStringLiteral("never there")));
    }
    EXPECT_FALSE(fileBytes().contains("hunter2-secret"));
    // The names of the entries must be hidden as well, not just their values.
    EXPECT_FALSE(fileBytes().contains("kavren_profiles"));

    auto storage = make();
    EXPECT_EQ(run(storage->read(QStringLiteral("kavren_profiles"))),
              QStringLiteral("[{\"pass\":\"hunter2-secret\"}]"));
    EXPECT_EQ(run(storage->read(QStringLiteral("kavren_session_type"))), std::nullopt);
    // An optional without a value never equals a string, so this passes only if the empty entry
    // was really stored.
    EXPECT_EQ(run(storage->read(QStringLiteral("empty"))), QString());
}

TEST_F(SecureStorageTest, WritesMadeTogetherLandInCallOrder)
{
    {
        auto storage = make();
        // Opens up front, so that the writes below compete with each other and not with the
        // opening.
        run(storage->open());
        std::vector<QCoro::Task<>> writes;
        for (int i = 0; i < 50; ++i)
            writes.push_back(storage->write(QStringLiteral("counter"), QString::number(i)));
        // The 50 writes all go to one key. If any of them landed after this removal, the reopened
        // storage would find a number instead of nothing.
        writes.push_back(storage->remove(QStringLiteral("counter")));
        writes.push_back(storage->write(QStringLiteral("last"), QStringLiteral("yes")));
        for (auto& write : writes)
            run(std::move(write));
    }
    auto storage = make();
    EXPECT_EQ(run(storage->read(QStringLiteral("counter"))), std::nullopt);
    EXPECT_EQ(run(storage->read(QStringLiteral("last"))), QStringLiteral("yes"));
}

TEST_F(SecureStorageTest, FileWithoutItsKeyIsReportedAndKept)
{
    run(make()->write(QStringLiteral("k"), QStringLiteral("v")));
    const QByteArray before = fileBytes();

    // Another keychain entry stands for a locked keyring: it answers "no such entry" too.
    auto storage = make(m_service + QStringLiteral(" elsewhere"));
    try {
        run(storage->read(QStringLiteral("k")));
        // FAIL returns from the test without throwing, so the handler below sees only what the
        // storage threw.
        FAIL() << "read without the key succeeded";
    } catch (const SecureStorageError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("locked")));
    }
    // Not a byte may change: writing a fresh file under a new key would destroy data that can be
    // read again once the keyring is unlocked.
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(SecureStorageTest, TamperedFileIsAnError)
{
    run(make()->write(QStringLiteral("k"), QStringLiteral("value")));
    QByteArray data = fileBytes();
    // Flips one bit near the end, so the length stays the same and only the content is wrong;
    // reading must throw and not return an altered value.
    data[data.size() - 20] = char(data[data.size() - 20] ^ 0x01);
    QFile file(make()->filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
    file.close();

    EXPECT_THROW(run(make()->read(QStringLiteral("k"))), SecureStorageError);
}

TEST_F(SecureStorageTest, ConcurrentFirstCallsShareOneOpening)
{
    auto storage = make();
    // None of the three is awaited before the next is made, so all of them meet a storage that is
    // not open yet. They still take effect in call order: the first read finds nothing, the second
    // finds the written 1.
    auto first = storage->read(QStringLiteral("a"));
    auto second = storage->write(QStringLiteral("a"), QStringLiteral("1"));
    auto third = storage->read(QStringLiteral("a"));
    EXPECT_EQ(run(std::move(first)), std::nullopt);
    run(std::move(second));
    EXPECT_EQ(run(std::move(third)), QStringLiteral("1"));
}

TEST(SecureStorageWithoutKeychain, OpeningFailsWithAClearMessageAndWritesNothing)
{
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Names a socket that does not exist in the new folder. Only the child gets this environment,
    // so the session bus of the test process stays usable.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + dir.filePath("no-bus"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(STORAGE_CHILD_PATH), {QStringLiteral("secure-open"), dir.path()});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_TRUE(output.startsWith(QStringLiteral("error: The system keychain cannot be reached")))
        << output.toStdString();
    // A file left behind here would be one whose key was never stored.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}
} // namespace
