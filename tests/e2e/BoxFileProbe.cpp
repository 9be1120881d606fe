#include "BoxFileProbe.h"

#include <sqlite3.h>

namespace BoxFileProbe {

bool holdsKey(const QString& path, const QString& key)
{
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool found = false;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM entries WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
        const QByteArray text = key.toUtf8();
        sqlite3_bind_text(select, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        found = sqlite3_step(select) == SQLITE_ROW;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return found;
}

QString writeAheadLog(const QString& path)
{
    return path + QStringLiteral("-wal");
}

} // namespace BoxFileProbe
