/*
 * Keeps a box as a table of keys and values in a SQLite file. open() has to come first: it creates
 * or checks the file and returns its rows, after which apply() commits groups of changes and
 * compact() shrinks the file, both over the same connection, m_db. SQLite errors become BoxError,
 * mostly through fail(), which adds the path and the connection's own message. The connection is
 * opened without SQLite's mutex, so calls must not overlap.
 */
#include "platform/storage/BoxFile.h"

#include "platform/storage/BoxError.h"
#include "platform/storage/OwnerOnly.h"

#include <sqlite3.h>

namespace {
// Finalises a prepared statement however the scope is left.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        // A failed prepare leaves a null statement, which callers test through operator bool;
        // finalising null does nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// A key is bound as UTF-8 text; SQLite copies it before the call returns.
int bindKey(sqlite3_stmt* stmt, int index, const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}
} // namespace

BoxFile::BoxFile(QString path) : m_path(std::move(path)) {}

BoxFile::~BoxFile()
{
    close();
}

void BoxFile::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void BoxFile::fail(const QString& what) const
{
    const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no connection");
    throw BoxError(QStringLiteral("%1 (%2): %3").arg(what, m_path, detail));
}

void BoxFile::exec(const char* sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("box statement failed"));
}

// Gives the first column of the first row. Setting journal_mode answers with the mode actually in
// force, so a refusal shows as a different word and not as an error; the caller has to compare the
// text.
QString BoxFile::pragmaText(const char* sql)
{
    Statement stmt(m_db, sql);
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW)
        fail(QStringLiteral("box check failed"));
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
}

std::vector<BoxRow> BoxFile::open()
{
    // Dropping an earlier connection first lets open() be called again on the same object, as
    // BoxWriter::load() does after moving a damaged file away.
    close();
    const QByteArray path = m_path.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.constData(), &m_db, flags, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot open box"));
    // SQLite gives the log and index files the mode of the database file.
    OwnerOnly::restrictFile(m_path);
    // WAL with a sync at every commit: a write that was reported done survives a crash and a
    // power cut.
    if (pragmaText("PRAGMA journal_mode=WAL") != QLatin1String("wal"))
        fail(QStringLiteral("box cannot use a write-ahead log"));
    OwnerOnly::restrictFile(m_path + QStringLiteral("-wal"));
    OwnerOnly::restrictFile(m_path + QStringLiteral("-shm"));
    exec("PRAGMA synchronous=FULL");
    // The whole file is read at opening: map it rather than copy it page by page.
    exec("PRAGMA mmap_size=268435456");
    if (pragmaText("PRAGMA quick_check") != QLatin1String("ok"))
        fail(QStringLiteral("box file is damaged"));
    exec("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) "
         "WITHOUT ROWID");

    std::vector<BoxRow> rows;
    Statement select(m_db, "SELECT key, value FROM entries");
    if (!select)
        fail(QStringLiteral("cannot read box"));
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        // Text is fetched before its size so that the size counts UTF-8 bytes. Both pointers last
        // only until the next step, so the row is copied at once; an empty blob comes back as null
        // with size 0, which gives an empty QByteArray.
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const int keySize = sqlite3_column_bytes(select.get(), 0);
        const auto* value = static_cast<const char*>(sqlite3_column_blob(select.get(), 1));
        const int valueSize = sqlite3_column_bytes(select.get(), 1);
        rows.push_back({QString::fromUtf8(key, keySize), QByteArray(value, valueSize)});
    }
    // The loop ends on an error as well as after the last row; without this test a partial read
    // would pass for the whole box.
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("cannot read box"));
    return rows;
}

void BoxFile::compact()
{
    if (!m_db)
        fail(QStringLiteral("box is not open"));
    // The free pages still hold deleted rows; the log holds earlier copies of every page it wrote.
    exec("VACUUM");
    Statement checkpoint(m_db, "PRAGMA wal_checkpoint(TRUNCATE)");
    // A blocked checkpoint is reported in the row, not by the step's result: the first column is 0
    // only when nothing held it up.
    if (!checkpoint || sqlite3_step(checkpoint.get()) != SQLITE_ROW ||
        sqlite3_column_int(checkpoint.get(), 0) != 0)
        fail(QStringLiteral("box log not emptied"));
}

void BoxFile::apply(const std::vector<const std::vector<BoxChange>*>& batches)
{
    if (!m_db)
        fail(QStringLiteral("box is not open"));
    exec("BEGIN IMMEDIATE");
    Statement put(m_db, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)");
    Statement remove(m_db, "DELETE FROM entries WHERE key = ?1");
    Statement clear(m_db, "DELETE FROM entries");
    bool ok = put && remove && clear;
    for (const auto* batch : batches) {
        for (const BoxChange& change : *batch) {
            // After the first failure ok stays false, so the remaining changes are skipped and the
            // transaction ends in ROLLBACK.
            if (!ok)
                break;
            sqlite3_stmt* stmt = nullptr;
            switch (change.kind) {
            case BoxChange::Kind::put:
                stmt = put.get();
                // The value is bound without a copy: the batches outlive the step, and the binding
                // is cleared before the next change.
                ok = bindKey(stmt, 1, change.key) == SQLITE_OK &&
                     sqlite3_bind_blob(stmt, 2, change.value.constData(), int(change.value.size()),
                                       SQLITE_STATIC) == SQLITE_OK;
                break;
            case BoxChange::Kind::remove:
                stmt = remove.get();
                ok = bindKey(stmt, 1, change.key) == SQLITE_OK;
                break;
            case BoxChange::Kind::clear:
                stmt = clear.get();
                break;
            }
            ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
    if (ok && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    // The message is saved before ROLLBACK, which would replace it.
    const QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw BoxError(QStringLiteral("box write failed (%1): %2").arg(m_path, detail));
}
