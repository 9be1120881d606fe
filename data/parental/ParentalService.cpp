/*
 * Keeps PINs and category locks in one JSON document in memory, backed by a single secure storage
 * entry, and decides whether a category may open. PIN and lock queries find the active profile and
 * load the document on first need; a change to the document edits memory, then storage, and is
 * announced last. Session unlocks sit beside the document and are not stored. closedKeys answers
 * without waiting, so it sees only what an earlier awaited call has loaded. The access gate joins
 * all this with an installable PIN dialog.
 */
#include "data/parental/ParentalService.h"

#include "data/session/ProfileStore.h"

#include "platform/registry/ServiceRegistry.h"
#include "platform/storage/SecureStorage.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const QString kPin = QStringLiteral("pin");
const QString kLocked = QStringLiteral("locked");

ParentalPinDialog& installedDialog()
{
    static ParentalPinDialog dialog;
    return dialog;
}

// Takes the entered text by value, so the coroutine owns its copy while it waits, whatever happens
// to the caller's string.
QCoro::Task<bool> verifyWith(ParentalService* service, QString entered)
{
    co_return co_await service->verifyPin(entered);
}
} // namespace

ParentalService::ParentalService(ProfileStore& profiles, SecureStorage& storage, QObject* parent)
    : LifecycleObject(parent), m_profiles(profiles), m_storage(storage)
{
}

QCoro::Task<> ParentalService::deleteAllEntries()
{
    m_document = {};
    // Marked as loaded so that a later query uses the empty document instead of reading storage
    // again.
    m_loaded = true;
    m_unlocked.clear();
    co_await m_storage.remove(QString::fromLatin1(kDocumentKey));
    Q_EMIT locksChanged(QString());
}

QCoro::Task<> ParentalService::ensureLoaded()
{
    if (m_loaded)
        co_return;
    const std::optional<QString> text = co_await m_storage.read(QString::fromLatin1(kDocumentKey));
    m_document = {};
    // Missing text, or text that is not a JSON object, leaves an empty document: no PIN and no
    // locks for any profile.
    if (text && !text->isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
        if (document.isObject())
            m_document = document.object();
    }
    m_loaded = true;
}

QCoro::Task<QString> ParentalService::profileKey()
{
    const std::optional<Profile> active = co_await m_profiles.activeProfile();
    co_return active ? active->id : QString::fromLatin1(kDefaultProfileKey);
}

QCoro::Task<QJsonObject> ParentalService::profileEntry(QString key)
{
    co_await ensureLoaded();
    co_return m_document.value(key).toObject();
}

// The document must be loaded before this runs, or the whole-document write would drop the other
// profiles; callers ensure it by fetching the entry first. Memory changes before the write is
// awaited, so closedKeys sees the new entry at once.
QCoro::Task<> ParentalService::saveProfileEntry(QString key, QJsonObject entry)
{
    m_document.insert(key, entry);
    co_await writeDocument();
}

QCoro::Task<> ParentalService::writeDocument()
{
    const QString text = QString::fromUtf8(QJsonDocument(m_document).toJson(QJsonDocument::Compact));
    co_await m_storage.write(QString::fromLatin1(kDocumentKey), text);
}

QCoro::Task<bool> ParentalService::hasPin()
{
    const QString key = co_await profileKey();
    const QJsonObject entry = co_await profileEntry(key);
    co_return entry.value(kPin).isString();
}

QCoro::Task<bool> ParentalService::verifyPin(QString entered)
{
    const QString key = co_await profileKey();
    const QJsonObject entry = co_await profileEntry(key);
    const QJsonValue pin = entry.value(kPin);
    // Without a stored PIN every entry fails, an empty one included.
    co_return pin.isString() && pin.toString() == entered;
}

QCoro::Task<QSet<QString>> ParentalService::lockedKeys()
{
    const QString key = co_await profileKey();
    const QJsonObject entry = co_await profileEntry(key);
    QSet<QString> keys;
    for (const QJsonValue& value : entry.value(kLocked).toArray()) {
        if (value.isString())
            keys.insert(value.toString());
    }
    co_return keys;
}

QCoro::Task<bool> ParentalService::isLocked(QString categoryKey)
{
    const QSet<QString> locked = co_await lockedKeys();
    co_return locked.contains(categoryKey);
}

QCoro::Task<> ParentalService::setPin(QString pin)
{
    const QString key = co_await profileKey();
    // The entry is a copy; changing one key and storing it back keeps the profile's locked list.
    QJsonObject entry = co_await profileEntry(key);
    entry.insert(kPin, pin);
    co_await saveProfileEntry(key, entry);
    Q_EMIT locksChanged(key);
}

QCoro::Task<> ParentalService::setLockedKeys(QStringList keys)
{
    const QString key = co_await profileKey();
    QJsonObject entry = co_await profileEntry(key);
    entry.insert(kLocked, QJsonArray::fromStringList(keys));
    co_await saveProfileEntry(key, entry);
    Q_EMIT locksChanged(key);
}

QCoro::Task<> ParentalService::clearPinAndLocks()
{
    const QString key = co_await profileKey();
    QJsonObject entry = co_await profileEntry(key);
    entry.remove(kPin);
    entry.insert(kLocked, QJsonArray());
    co_await saveProfileEntry(key, entry);
    // Without this, a category opened earlier would stay open if the profile set a new PIN and
    // locked it again during the same run.
    m_unlocked.remove(key);
    Q_EMIT locksChanged(key);
}

QCoro::Task<> ParentalService::forgetProfile(QString profileId)
{
    co_await ensureLoaded();
    // Session unlocks go even when the profile has no stored entry; in that case nothing is
    // written or signalled.
    m_unlocked.remove(profileId);
    if (!m_document.contains(profileId))
        co_return;
    m_document.remove(profileId);
    co_await writeDocument();
    Q_EMIT locksChanged(profileId);
}

bool ParentalService::isUnlockedForSession(const QString& key, const QString& categoryKey) const
{
    return m_unlocked.value(key).contains(categoryKey);
}

QSet<QString> ParentalService::closedKeys(const QString& key) const
{
    QSet<QString> closed;
    const QJsonObject entry = m_document.value(key).toObject();
    if (!entry.value(kPin).isString())
        return closed;
    // With "live:12" and "live:15" locked and "live:12" opened in this run, only "live:15" is
    // returned.
    for (const QJsonValue& value : entry.value(kLocked).toArray()) {
        if (value.isString() && !isUnlockedForSession(key, value.toString()))
            closed.insert(value.toString());
    }
    return closed;
}

void ParentalService::unlockForSession(const QString& key, const QString& categoryKey)
{
    // Opening the same category twice does not signal again, which spares the listeners a needless
    // update.
    if (isUnlockedForSession(key, categoryKey))
        return;
    m_unlocked[key].insert(categoryKey);
    // The category's items come back into the open screens' other lists at once.
    Q_EMIT locksChanged(key);
}

void setParentalPinDialog(ParentalPinDialog dialog)
{
    installedDialog() = std::move(dialog);
}

QCoro::Task<bool> showParentalPinDialog(PinVerifier verifier)
{
    // With no dialog installed the answer is false, so a locked category stays shut.
    if (!installedDialog())
        co_return false;
    auto showing = installedDialog()(std::move(verifier));
    co_return co_await showing;
}

QCoro::Task<bool> requestCategoryAccess(QString categoryKey)
{
    ParentalService& service = ServiceRegistry::instance().get<ParentalService>();
    const QString profile = co_await service.profileKey();
    const bool locked = co_await service.isLocked(categoryKey);
    // The cheap answers come first: the dialog appears only for a category that is locked, not yet
    // opened in this run and covered by a PIN.
    if (!locked || service.isUnlockedForSession(profile, categoryKey))
        co_return true;
    const bool hasPin = co_await service.hasPin();
    if (!hasPin)
        co_return true;
    ParentalService* target = &service;
    const PinVerifier verifier = [target](const QString& entered) { return verifyWith(target, entered); };
    const bool granted = co_await showParentalPinDialog(verifier);
    // Only a verified PIN records the unlock; a cancelled dialog leaves the state alone, and the
    // next request asks again.
    if (granted)
        service.unlockForSession(profile, categoryKey);
    co_return granted;
}
