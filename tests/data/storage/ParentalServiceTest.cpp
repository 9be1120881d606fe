/*
 * Tests the parental locks: which categories ask for a PIN, for which profile, and for how long a
 * right answer counts. The PINs and locked keys live in one JSON document in secure storage, with
 * an object per profile id, and the service also remembers which categories were opened in this
 * session. requestCategoryAccess() is a free function that finds the service through the registry
 * and asks through an installed dialog hook, so the fixture sets up both and takes them down
 * again. The active profile in the profile store decides whose PIN and locks a call works on, with
 * "_default" standing in before there is one.
 */
#include "data/parental/ParentalService.h"
#include "data/session/ProfileStore.h"

#include "platform/registry/ServiceRegistry.h"
#include "platform/storage/SecureStorage.h"

#include "support/SecureStoragePluginMessenger.h"
#include "support/StorageTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using StorageTestSupport::run;

namespace {
// The PIN dialog as the user would work it: types the given text (none: cancels).
struct FakeDialog {
    std::optional<QString> typed;
    // Counts cancelled dialogs too. A count that does not move shows that access was decided
    // without asking.
    int shown = 0;
};

// Cancelling answers false without calling the verifier. Otherwise the verifier's verdict is the
// dialog's answer, so the typed text goes through the service's own PIN check.
QCoro::Task<bool> answerDialog(FakeDialog* dialog, PinVerifier verifier)
{
    ++dialog->shown;
    if (!dialog->typed)
        co_return false;
    auto checking = verifier(*dialog->typed);
    co_return co_await checking;
}

// Against the real keychain daemon of the test session, through the real plug-in.
class ParentalServiceTest : public ::testing::Test {
protected:
    ParentalServiceTest()
    {
        // The registry owns the service and m_service just points at it, so the pointer is good
        // until clear() in the destructor.
        m_service = &ServiceRegistry::instance().put(std::make_unique<ParentalService>(m_profiles, m_storage));
        FakeDialog* dialog = &m_dialog;
        // The hook is global and holds a pointer to this fixture's m_dialog, which is why the
        // destructor has to remove it before the members go.
        setParentalPinDialog([dialog](PinVerifier verifier) { return answerDialog(dialog, std::move(verifier)); });
    }
    ~ParentalServiceTest() override
    {
        setParentalPinDialog({});
        // Destroys the service here, while the profile store and storage it was built with still
        // exist.
        ServiceRegistry::instance().clear();
    }

    // Returns the new profile's id. The tests count on the added profile becoming the active one,
    // as a PIN set before the call is no longer seen after it.
    QString addProfile(const QString& name)
    {
        return run(m_profiles.addProfile(name, QStringLiteral("http://srv"), name, QStringLiteral("pw"),
                                         SourceType::xtream, false))
            .id;
    }
    bool request(const char* key) { return run(requestCategoryAccess(QString::fromLatin1(key))); }
    // Reads the document straight from storage, past the service, so the tests see what was really
    // written. A missing or malformed document gives an empty object.
    QJsonObject storedDocument()
    {
        const auto text = run(m_storage.read(QString::fromLatin1(ParentalService::kDocumentKey)));
        return QJsonDocument::fromJson(text.value_or(QString()).toUtf8()).object();
    }

    SecureStoragePluginMessenger m_plugin;
    QTemporaryDir m_dir;
    // The random part of the name keeps the entries of one run apart from those of another in the
    // shared keychain. Storage comes before m_profiles because the profile store is built on it.
    SecureStorage m_storage{m_dir.path(), QStringLiteral("Brelt test ") + QUuid::createUuid().toString()};
    ProfileStore m_profiles{m_storage};
    ParentalService* m_service = nullptr;
    FakeDialog m_dialog;
};

TEST_F(ParentalServiceTest, NothingStoredOpensEverything)
{
    EXPECT_FALSE(run(m_service->hasPin()));
    EXPECT_FALSE(run(m_service->verifyPin(QString())));
    EXPECT_TRUE(run(m_service->lockedKeys()).isEmpty());
    EXPECT_TRUE(request("live:12"));
    EXPECT_EQ(m_dialog.shown, 0);
}

// A lock and its effect are separate: isLocked() reports the lock, yet access is granted without a
// dialog because there is no PIN to check against.
TEST_F(ParentalServiceTest, LockedWithoutPinStaysOpen)
{
    run(m_service->setLockedKeys({QStringLiteral("live:12")}));
    EXPECT_TRUE(run(m_service->isLocked(QStringLiteral("live:12"))));
    EXPECT_TRUE(request("live:12"));
    EXPECT_EQ(m_dialog.shown, 0);
}

TEST_F(ParentalServiceTest, RightPinOpensTheCategoryForTheRestOfTheRun)
{
    run(m_service->setPin(QStringLiteral("1234")));
    run(m_service->setLockedKeys({QStringLiteral("live:12"), QStringLiteral("movie:3")}));
    // A key outside the locked set passes without a dialog, so it adds nothing to the count of
    // three below: one cancelled, one wrong and one right.
    EXPECT_TRUE(request("live:7"));

    m_dialog.typed = std::nullopt;
    EXPECT_FALSE(request("live:12"));
    m_dialog.typed = QStringLiteral("0000");
    EXPECT_FALSE(request("live:12"));
    m_dialog.typed = QStringLiteral("1234");
    EXPECT_TRUE(request("live:12"));
    EXPECT_EQ(m_dialog.shown, 3);
    // The category is already open in this session, so the count stays at three.
    EXPECT_TRUE(request("live:12"));
    EXPECT_EQ(m_dialog.shown, 3);

    // Clearing must also forget the opened categories. With the same PIN and lock set again, the
    // request asks once more, and the cancelled dialog refuses it.
    run(m_service->clearPinAndLocks());
    EXPECT_FALSE(run(m_service->hasPin()));
    run(m_service->setPin(QStringLiteral("1234")));
    run(m_service->setLockedKeys({QStringLiteral("live:12")}));
    m_dialog.typed = std::nullopt;
    EXPECT_FALSE(request("live:12"));
}

TEST_F(ParentalServiceTest, EachProfileHasItsOwnPinLocksAndOpenedCategories)
{
    run(m_service->setPin(QStringLiteral("1111")));
    const QString first = addProfile(QStringLiteral("a"));
    // The PIN set before any profile belongs to "_default" only.
    EXPECT_FALSE(run(m_service->hasPin()));
    run(m_service->setPin(QStringLiteral("2222")));
    run(m_service->setLockedKeys({QStringLiteral("live:12")}));
    m_dialog.typed = QStringLiteral("2222");
    EXPECT_TRUE(request("live:12"));

    const QString second = addProfile(QStringLiteral("b"));
    run(m_service->setPin(QStringLiteral("3333")));
    run(m_service->setLockedKeys({QStringLiteral("live:12")}));
    // Opened under the first profile, still locked under the second.
    m_dialog.typed = std::nullopt;
    EXPECT_FALSE(request("live:12"));

    // Back under the first profile the category is still open. The dialog was shown twice in all:
    // for the right PIN under the first profile and the cancelled try under the second.
    run(m_profiles.writeActiveProfileId(first));
    EXPECT_TRUE(request("live:12"));
    EXPECT_EQ(m_dialog.shown, 2);

    const QJsonObject document = storedDocument();
    EXPECT_EQ(document.value(QStringLiteral("_default")).toObject().value(QStringLiteral("pin")).toString(),
              QStringLiteral("1111"));
    EXPECT_EQ(document.value(first).toObject().value(QStringLiteral("pin")).toString(), QStringLiteral("2222"));
    EXPECT_EQ(document.value(second).toObject().value(QStringLiteral("pin")).toString(), QStringLiteral("3333"));
}

// What an open screen applies on a change: the profile's locks not opened in this run, none
// without a PIN, and each change names the profile it was made for.
TEST_F(ParentalServiceTest, EachChangeNamesItsProfileAndClosedKeysFollowIt)
{
    QStringList changed;
    QObject::connect(m_service, &ParentalService::locksChanged,
                     [&changed](const QString& profile) { changed.append(profile); });
    const QString profile = addProfile(QStringLiteral("a"));
    run(m_service->setLockedKeys({QStringLiteral("live:1"), QStringLiteral("movie:2")}));
    EXPECT_TRUE(m_service->closedKeys(profile).isEmpty()) << "locks without a PIN close nothing";
    run(m_service->setPin(QStringLiteral("1234")));
    EXPECT_EQ(m_service->closedKeys(profile), (QSet<QString>{"live:1", "movie:2"}));
    // Asking for another profile's closed keys must not return those of the active one.
    EXPECT_TRUE(m_service->closedKeys(QStringLiteral("_default")).isEmpty());

    m_dialog.typed = QStringLiteral("1234");
    EXPECT_TRUE(request("movie:2"));
    EXPECT_EQ(m_service->closedKeys(profile), (QSet<QString>{"live:1"})) << "opened in this run";

    run(m_service->clearPinAndLocks());
    EXPECT_TRUE(m_service->closedKeys(profile).isEmpty());
    run(m_service->setPin(QStringLiteral("1234")));
    run(m_service->forgetProfile(profile));
    run(m_service->deleteAllEntries());
    // The six entries come from locking, setting the PIN, opening the category, clearing, setting
    // the PIN again and forgetting the profile. Deleting all entries belongs to no single profile
    // and is reported with a null name.
    EXPECT_EQ(changed, (QStringList{profile, profile, profile, profile, profile, profile, QString()}));
}

// A document that cannot be parsed counts as having no PIN and no locks, and the next write
// replaces it with a valid one instead of failing.
TEST_F(ParentalServiceTest, UnreadableDocumentReadsEmpty)
{
    run(m_storage.write(QString::fromLatin1(ParentalService::kDocumentKey), QStringLiteral("{not json")));
    EXPECT_FALSE(run(m_service->hasPin()));
    run(m_service->setLockedKeys({QStringLiteral("series:1")}));
    EXPECT_EQ(
        storedDocument().value(QStringLiteral("_default")).toObject().value(QStringLiteral("locked")).toArray(),
        QJsonArray{QStringLiteral("series:1")});
}
} // namespace

TEST_F(ParentalServiceTest, AForgottenProfileLeavesNothingBehindAndTheOthersStay)
{
    const QString kept = addProfile(QStringLiteral("kept"));
    const QString removed = addProfile(QStringLiteral("removed"));
    run(m_profiles.writeActiveProfileId(removed));
    run(m_service->setPin(QStringLiteral("1234")));
    run(m_service->setLockedKeys({QStringLiteral("live:1")}));
    // Opens the category first, so that there is session state to forget as well as the stored
    // entry.
    m_dialog.typed = QStringLiteral("1234");
    ASSERT_TRUE(request("live:1"));
    run(m_profiles.writeActiveProfileId(kept));
    // Gives the remaining profile an entry of its own, and leaves it active, so the removal works
    // on a profile that is not the current one.
    run(m_service->setPin(QStringLiteral("5678")));

    run(m_service->forgetProfile(removed));
    EXPECT_FALSE(storedDocument().contains(removed));
    EXPECT_TRUE(storedDocument().contains(kept));
    EXPECT_FALSE(m_service->isUnlockedForSession(removed, QStringLiteral("live:1")));
    EXPECT_TRUE(run(m_service->verifyPin(QStringLiteral("5678"))));
    // Forgetting one that was never stored writes nothing and fails nothing.
    run(m_service->forgetProfile(QStringLiteral("never")));
    EXPECT_TRUE(storedDocument().contains(kept));
}
