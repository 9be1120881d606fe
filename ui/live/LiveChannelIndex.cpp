#include "ui/live/LiveChannelIndex.h"

#include <algorithm>
#include <numeric>
#include <vector>

LiveChannelIndex::LiveChannelIndex(QList<LiveChannel> channels) : m_channels(std::move(channels))
{
    m_lowerNames.reserve(m_channels.size());
    m_positions.reserve(m_channels.size());
    for (qsizetype position = 0; position < m_channels.size(); ++position) {
        // at(): the list is shared with the published catalogue and must not be copied.
        const LiveChannel& channel = m_channels.at(position);
        // The first of channels that share an id stands for them, as a search from the top would.
        if (!m_positions.contains(channel.id))
            m_positions.insert(channel.id, position);
        m_lowerNames.append(channel.name.toLower());
        if (channel.categoryId && !channel.categoryId->isEmpty())
            ++m_counts[*channel.categoryId];
    }
    std::vector<qsizetype> byName(size_t(m_channels.size()));
    std::iota(byName.begin(), byName.end(), 0);
    std::stable_sort(byName.begin(), byName.end(),
                     [this](qsizetype a, qsizetype b) { return m_lowerNames[a] < m_lowerNames[b]; });
    m_nameRanks.reserve(m_channels.size());
    for (size_t rank = 0; rank < byName.size(); ++rank)
        m_nameRanks.insert(m_channels.at(byName[rank]).id, qint64(rank));
}

qint64 LiveChannelIndex::sortKey(const LiveChannel& channel, SortMode mode) const
{
    switch (mode) {
    case SortMode::latest:
        return -channel.added;
    case SortMode::oldest:
        return channel.added;
    case SortMode::az:
    case SortMode::za: {
        // A channel from outside the catalogue (a recent or favourite record) ranks after it.
        const qint64 rank = m_nameRanks.value(channel.id, m_channels.size());
        return mode == SortMode::az ? rank : -rank;
    }
    default:
        return channel.num.value_or(0);
    }
}

const LiveChannel* LiveChannelIndex::find(qint64 id) const
{
    const auto found = m_positions.constFind(id);
    return found == m_positions.cend() ? nullptr : &m_channels[*found];
}

QList<LiveChannel> LiveChannelIndex::channelsOfCategory(const QString& categoryId) const
{
    QList<LiveChannel> result;
    result.reserve(m_counts.value(categoryId));
    for (const LiveChannel& channel : m_channels) {
        if (channel.categoryId == categoryId)
            result.append(channel);
    }
    return result;
}

QList<LiveChannel> LiveChannelIndex::search(const QString& query, SortMode mode) const
{
    const QString needle = query.trimmed().toLower();
    QList<LiveChannel> result;
    for (qsizetype i = 0; i < m_channels.size(); ++i) {
        if (m_lowerNames[i].contains(needle))
            result.append(m_channels[i]);
    }
    return sorted(result, mode);
}

QList<LiveChannel> LiveChannelIndex::sorted(const QList<LiveChannel>& channels, SortMode mode) const
{
    // The keys are worked out once, not in every comparison.
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(size_t(channels.size()));
    for (qsizetype i = 0; i < channels.size(); ++i)
        keys.emplace_back(sortKey(channels[i], mode), i);
    // Ties keep the given order: the pair's second half is the position.
    std::sort(keys.begin(), keys.end());
    QList<LiveChannel> result;
    result.reserve(channels.size());
    for (const auto& key : keys)
        result.append(channels[key.second]);
    return result;
}
