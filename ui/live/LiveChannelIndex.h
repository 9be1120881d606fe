#pragma once

#include "data/models/LiveChannel.h"
#include "ui/kit/SortMode.h"

#include <QHash>
#include <QList>
#include <QString>

// The live catalogue prepared for the channel pane: lower-cased names and channel counts worked out
// once per catalogue, so that switching category, sorting and searching 50,000 channels stays
// within a frame.
class LiveChannelIndex {
public:
    LiveChannelIndex() = default;
    explicit LiveChannelIndex(QList<LiveChannel> channels);

    const QList<LiveChannel>& channels() const { return m_channels; }
    // Channels per category id; channels without one are not counted.
    const QHash<QString, int>& categoryCounts() const { return m_counts; }

    // The catalogue's channel with this id; null when there is none.
    const LiveChannel* find(qint64 id) const;
    // The channels of a category id, in provider order.
    QList<LiveChannel> channelsOfCategory(const QString& categoryId) const;
    // Every channel whose lower-cased name holds the trimmed, lower-cased query, sorted.
    QList<LiveChannel> search(const QString& query, SortMode mode) const;

    // A new list in the mode's order; the channel number (none counting as 0) keeps provider
    // order among equals; names compare by character codes after lower-casing, without collation.
    QList<LiveChannel> sorted(const QList<LiveChannel>& channels, SortMode mode) const;

private:
    qint64 sortKey(const LiveChannel& channel, SortMode mode) const;

    QList<LiveChannel> m_channels;
    QList<QString> m_lowerNames;
    QHash<QString, int> m_counts;
    // By channel id: its position in the catalogue, and its place in the whole catalogue ordered
    // by name, so that ordering any list by name compares numbers instead of texts.
    QHash<qint64, qsizetype> m_positions;
    QHash<qint64, qint64> m_nameRanks;
};
