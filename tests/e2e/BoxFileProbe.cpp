/*
 * Opens a box's SQLite file read-only for a single lookup, closes it again and decodes the bytes
 * found. The public functions differ only in the query they pass and in whether they decode. A
 * failure at any stage ends as "not there" rather than as an error.
 */
#include "BoxFileProbe.h"

#include <QCborValue>

#include <sqlite3.h>

#include <optional>

namespace BoxFileProbe {

namespace {
// The stored bytes of the key; nullopt while it is not there or the file cannot be read.
std::optional<QByteArray> storedBytes(const QString& path, const QString& key, const char* query)
{
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed too.
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<QByteArray> found;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, query, -1, &select, nullptr) == SQLITE_OK) {
        const QByteArray text = key.toUtf8();
        sqlite3_bind_text(select, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(select) == SQLITE_ROW)
            found = QByteArray(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                               sqlite3_column_bytes(select, 0));
    }
    // The statement goes first, as sqlite3_close refuses while one is still open.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return found;
}

constexpr char kByKey[] = "SELECT value FROM entries WHERE key = ?1";
// A profile's entries are named "<profile>::<key>".
constexpr char kByProfileKey[] = "SELECT value FROM entries WHERE substr(key, -length(?1) - 2) = '::' || ?1";

QVariant decoded(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return {};
    // Boxes keep each value as the CBOR form of its QVariant.
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(*bytes, &error);
    return error.error == QCborError::NoError ? value.toVariant() : QVariant();
}
} // namespace

bool holdsKey(const QString& path, const QString& key)
{
    return storedBytes(path, key, kByKey).has_value();
}

QVariant storedValue(const QString& path, const QString& key)
{
    return decoded(storedBytes(path, key, kByKey));
}

QVariant profileValue(const QString& path, const QString& key)
{
    // The query compares the key's tail: for "volume" it takes the last 6 + 2 characters, so
    // "demo::volume" matches through "::volume".
    return decoded(storedBytes(path, key, kByProfileKey));
}

QString writeAheadLog(const QString& path)
{
    return path + QStringLiteral("-wal");
}

} // namespace BoxFileProbe
