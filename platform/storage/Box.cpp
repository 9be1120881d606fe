/*
 * Keeps each value in memory as CBOR bytes and decodes it on its first read. A write changes
 * m_entries, submits the same change to the writer and returns a task that waits for the writer's
 * future. The writing methods are not coroutines themselves, so memory is changed and the write
 * submitted before they return, whether or not the task is awaited.
 */
#include "platform/storage/Box.h"

#include "platform/storage/BoxWriter.h"

#include <QCborValue>

#include <qcoro/qcorofuture.h>

namespace {
// Takes the future by value so that it lives in the coroutine while suspended; a failure stored in
// it is thrown from here.
QCoro::Task<> awaitDurable(QFuture<void> written)
{
    co_await written;
}

QByteArray encode(const QVariant& value)
{
    return QCborValue::fromVariant(value).toCbor();
}
} // namespace

Box::Box(QString name, QMap<QString, BoxSlot> entries, std::unique_ptr<BoxWriter> writer)
    : m_name(std::move(name)), m_entries(std::move(entries)), m_writer(std::move(writer))
{
}

// Defined here because the header only declares BoxWriter, and deleting it needs the full type.
Box::~Box() = default;

QVariant Box::get(const QString& key, const QVariant& defaultValue) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return defaultValue;
    const BoxSlot& slot = it.value();
    // Even a const read writes to the slot the first time; later reads use the decoded value.
    if (!slot.decoded) {
        // A stored value that does not decode reads as absent.
        QCborParserError error;
        const QCborValue value = QCborValue::fromCbor(slot.stored, &error);
        slot.value = error.error == QCborError::NoError ? value.toVariant() : QVariant();
        slot.decoded = true;
    }
    // A stored null is a valid variant and is returned as such; an invalid one yields the default
    // although containsKey() says true.
    return slot.value.isValid() ? slot.value : defaultValue;
}

// For "b." among a, b.1, b.2, c the walk starts at b.1 and stops at c; an empty prefix gives every
// key.
QStringList Box::keysWithPrefix(const QString& prefix) const
{
    QStringList keys;
    // Keys are sorted: those with the prefix sit together from its lower bound on.
    for (auto it = m_entries.lowerBound(prefix); it != m_entries.cend() && it.key().startsWith(prefix); ++it)
        keys.append(it.key());
    return keys;
}

void Box::setValue(const QString& key, const QByteArray& stored)
{
    // Read back from the stored form, so a value reads the same before and after a reopen (a
    // QStringList comes back as a list of texts, an int as a 64-bit integer).
    m_entries.insert(key, BoxSlot{stored, QVariant(), false});
}

QCoro::Task<> Box::put(const QString& key, const QVariant& value)
{
    const QByteArray stored = encode(value);
    setValue(key, stored);
    return awaitDurable(m_writer->submit({BoxChange{BoxChange::Kind::put, key, stored}}));
}

QCoro::Task<> Box::putAll(const QList<std::pair<QString, QVariant>>& entries)
{
    std::vector<BoxChange> changes;
    changes.reserve(entries.size());
    // For a repeated key the later pair wins in memory, and its change also comes later in the
    // submitted list.
    for (const auto& [key, value] : entries) {
        const QByteArray stored = encode(value);
        changes.push_back(BoxChange{BoxChange::Kind::put, key, stored});
        setValue(key, stored);
    }
    return awaitDurable(m_writer->submit(std::move(changes)));
}

QCoro::Task<> Box::remove(const QString& key)
{
    m_entries.remove(key);
    // Submitted even when the key is not in memory.
    return awaitDurable(m_writer->submit({BoxChange{BoxChange::Kind::remove, key, {}}}));
}

QCoro::Task<> Box::removeAll(const QStringList& keys)
{
    std::vector<BoxChange> changes;
    changes.reserve(keys.size());
    for (const QString& key : keys) {
        m_entries.remove(key);
        changes.push_back(BoxChange{BoxChange::Kind::remove, key, {}});
    }
    return awaitDurable(m_writer->submit(std::move(changes)));
}

QCoro::Task<> Box::clear()
{
    m_entries.clear();
    return awaitDurable(m_writer->submit({BoxChange{BoxChange::Kind::clear, {}, {}}}));
}

QCoro::Task<> Box::flush()
{
    // An empty list changes nothing and serves only to get a future to wait on.
    return awaitDurable(m_writer->submit({}));
}

QCoro::Task<> Box::compact()
{
    return awaitDurable(m_writer->compact());
}
