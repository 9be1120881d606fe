#pragma once

#include "platform/storage/BoxSlot.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>

class BoxWriter;

// A named store of typed values (maps, lists, texts, integers, doubles, booleans, null) by text key.
// Reads answer at once from memory. A write changes memory at once, and its task completes when
// the change is durable on disk; writes reach the disk in the order they were made, so the last
// write to a key wins. A failed write is raised by its task; memory keeps the change.
class Box {
public:
    ~Box();
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    const QString& name() const { return m_name; }

    bool containsKey(const QString& key) const { return m_entries.contains(key); }
    QVariant get(const QString& key, const QVariant& defaultValue = {}) const;
    // In key order.
    QStringList keys() const { return m_entries.keys(); }
    QStringList keysWithPrefix(const QString& prefix) const;
    qsizetype size() const { return m_entries.size(); }

    QCoro::Task<> put(const QString& key, const QVariant& value);
    QCoro::Task<> putAll(const QList<std::pair<QString, QVariant>>& entries);
    QCoro::Task<> remove(const QString& key);
    // All in one write.
    QCoro::Task<> removeAll(const QStringList& keys);
    QCoro::Task<> clear();
    // Completes when every write made so far is durable.
    QCoro::Task<> flush();
    // After the writes made so far, rewrites the file without the free pages and empties its
    // write-ahead log, so no deleted value can be read back from the disk.
    QCoro::Task<> compact();

private:
    friend class BoxDatabase;
    Box(QString name, QMap<QString, BoxSlot> entries, std::unique_ptr<BoxWriter> writer);
    void setValue(const QString& key, const QByteArray& stored);

    QString m_name;
    QMap<QString, BoxSlot> m_entries;
    std::unique_ptr<BoxWriter> m_writer;
};
