/*
 * Keeps the profile list as one JSON text and the active id as a separate value in secure storage.
 * A change reads the whole list, alters it in memory and writes it all back, so one change should
 * finish before the next begins. Reading without a stored list first turns the older manual login
 * into a profile. Writing goes through writeProfiles, which sets an unreadable text aside before
 * replacing it; deleteAllProfiles alone goes past that step.
 */
#include "data/session/ProfileStore.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/storage/SecureStorage.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// None when the text is not a JSON array.
std::optional<QJsonArray> decodeList(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array();
}

// Elements that are not objects, or whose source type is not text, are no profile and are left out.
QList<Profile> readElements(const QJsonArray& array)
{
    QList<Profile> profiles;
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            continue;
        const QJsonValue sourceType = element.toObject().value(QLatin1String("sourceType"));
        // A missing key reads as undefined and is let through; an explicit null or a number is
        // not.
        if (!sourceType.isString() && !sourceType.isUndefined())
            continue;
        profiles.append(Profile::fromJson(element.toObject()));
    }
    return profiles;
}
} // namespace

ProfileStore::ProfileStore(SecureStorage& storage, QObject* parent) : LifecycleObject(parent), m_storage(storage)
{
}

QCoro::Task<QList<Profile>> ProfileStore::readProfiles()
{
    const std::optional<QString> text = co_await m_storage.read(key(kProfilesKey));
    // Empty text counts as never stored, while "[]" is a stored empty list and does not start the
    // migration.
    if (!text || text->isEmpty())
        co_return co_await migrateLegacyManualLogin();
    const std::optional<QJsonArray> array = decodeList(*text);
    if (!array)
        co_return QList<Profile>();
    co_return readElements(*array);
}

QCoro::Task<QList<Profile>> ProfileStore::migrateLegacyManualLogin()
{
    const std::optional<QString> base = co_await m_storage.read(key(kManualBaseKey));
    const std::optional<QString> user = co_await m_storage.read(key(kManualUserKey));
    const std::optional<QString> pass = co_await m_storage.read(key(kManualPassKey));
    // All three values must exist, but each may be empty text.
    if (!base || !user || !pass)
        co_return QList<Profile>();
    Profile profile;
    profile.id = Profile::newId();
    profile.name = *user;
    profile.baseUrl = *base;
    profile.user = *user;
    profile.pass = *pass;
    const QList<Profile> profiles{profile};
    // The list goes first: if writing the id then fails, activeProfile still finds this profile as
    // the first one. The stored list also keeps later reads from migrating again under a new id.
    co_await writeProfiles(profiles);
    co_await writeActiveProfileId(profile.id);
    co_return profiles;
}

QCoro::Task<> ProfileStore::writeProfiles(QList<Profile> profiles)
{
    // An unreadable list reads as empty, but it may be the user's only copy of their playlists:
    // keep it before it is written over.
    const std::optional<QString> current = co_await m_storage.read(key(kProfilesKey));
    if (current && !current->isEmpty() && !decodeList(*current)) {
        // Finished before the list is replaced: if the copy cannot be written, the exception
        // leaves the original text where it is.
        co_await m_storage.write(key(kUnreadableProfilesKey), *current);
        DiagnosticsLog::log(QStringLiteral("unreadable profile list kept under %1 before it was replaced")
                                .arg(key(kUnreadableProfilesKey)),
                            QStringLiteral("profiles"), DiagLevel::warn);
    }
    QJsonArray array;
    for (const Profile& profile : profiles)
        array.append(profile.toJson());
    co_await m_storage.write(key(kProfilesKey),
                             QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

QCoro::Task<std::optional<QString>> ProfileStore::readActiveProfileId()
{
    co_return co_await m_storage.read(key(kActiveProfileKey));
}

QCoro::Task<> ProfileStore::writeActiveProfileId(QString id)
{
    co_await m_storage.write(key(kActiveProfileKey), id);
}

QCoro::Task<std::optional<Profile>> ProfileStore::activeProfile()
{
    // Read before the active id, because this call may run the migration, which writes that id.
    const QList<Profile> profiles = co_await readProfiles();
    if (profiles.isEmpty())
        co_return std::nullopt;
    const std::optional<QString> activeId = co_await readActiveProfileId();
    if (activeId) {
        for (const Profile& profile : profiles) {
            if (profile.id == *activeId)
                co_return profile;
        }
    }
    // Reached when no id is stored or it names no listed profile. Only the answer falls back; the
    // stored id is not corrected here.
    co_return profiles.front();
}

QCoro::Task<Profile> ProfileStore::addProfile(QString name, QString baseUrl, QString user, QString pass,
                                              SourceType sourceType, bool fromMagicCode)
{
    Profile profile{Profile::newId(), name, baseUrl, user, pass, sourceType, fromMagicCode};
    QList<Profile> profiles = co_await readProfiles();
    profiles.append(profile);
    co_await writeProfiles(profiles);
    // Activated last, so the active id never names this profile before the list contains it.
    co_await writeActiveProfileId(profile.id);
    co_return profile;
}

QCoro::Task<> ProfileStore::updateProfile(Profile profile)
{
    QList<Profile> profiles = co_await readProfiles();
    for (Profile& stored : profiles) {
        if (stored.id == profile.id) {
            // Replaced in its place, which keeps the stored order and therefore which profile is
            // the first one to fall back to.
            stored = profile;
            co_await writeProfiles(profiles);
            co_return;
        }
    }
}

QCoro::Task<std::optional<QString>> ProfileStore::removeProfileFromList(QString id)
{
    QList<Profile> profiles = co_await readProfiles();
    // An unknown id removes nothing; the list is still written back.
    profiles.removeIf([&id](const Profile& profile) { return profile.id == id; });
    co_await writeProfiles(profiles);
    // The copy holds passwords too: with no profile left, nothing of them stays.
    if (profiles.isEmpty())
        co_await m_storage.remove(key(kUnreadableProfilesKey));
    const std::optional<QString> activeId = co_await readActiveProfileId();
    // Without a stored id the two sides differ as well, so the result is none even though profiles
    // may remain.
    if (activeId != id)
        co_return activeId;
    if (profiles.isEmpty()) {
        co_await m_storage.remove(key(kActiveProfileKey));
        co_return std::nullopt;
    }
    // The first remaining profile takes over: with A, B and C stored and A active, removing A
    // makes B active.
    co_await writeActiveProfileId(profiles.front().id);
    co_return profiles.front().id;
}

// A stored list becomes "[]" and is not removed, because readProfiles takes a missing list as the
// cue to build a profile from the manual login keys.
QCoro::Task<> ProfileStore::deleteAllProfiles()
{
    // Written directly: an unreadable list is not kept when everything is to go.
    if (co_await m_storage.read(key(kProfilesKey)))
        co_await m_storage.write(key(kProfilesKey), QStringLiteral("[]"));
    co_await m_storage.remove(key(kActiveProfileKey));
    co_await m_storage.remove(key(kUnreadableProfilesKey));
}
