#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

struct sqlite3;

// One change to a box as it goes to disk: the value already in its stored (CBOR) form.
struct BoxChange {
    enum class Kind { put, remove, clear };
    Kind kind = Kind::put;
    QString key;
    QByteArray value;
};

struct BoxRow {
    QString key;
    QByteArray value;
};

// The SQLite file of one box. Used by one thread at a time (the box's writer); every method throws
// BoxError on failure.
class BoxFile {
public:
    explicit BoxFile(QString path);
    ~BoxFile();
    BoxFile(const BoxFile&) = delete;
    BoxFile& operator=(const BoxFile&) = delete;

    // Opens (creating when absent), checks the file's integrity and gives every stored row.
    std::vector<BoxRow> open();
    void close();
    // Applies the changes in one transaction; nothing of them is kept when one fails.
    void apply(const std::vector<const std::vector<BoxChange>*>& batches);

    // Rewrites the file without free pages and truncates the write-ahead log to nothing.
    void compact();
    const QString& path() const { return m_path; }

private:
    void exec(const char* sql);
    [[noreturn]] void fail(const QString& what) const;
    QString pragmaText(const char* sql);

    QString m_path;
    sqlite3* m_db = nullptr;
};
