#include "LiveChannelIndex.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
struct SortKey {
    qint64 number = 0;
    QString lowerName;
};

SortKey keyFor(const LiveChannel& channel, SortMode mode)
{
    SortKey key;
    switch (mode) {
    case SortMode::latest:
    case SortMode::oldest:
        key.number = channel.added;
        break;
    case SortMode::az:
    case SortMode::za:
        key.lowerName = channel.name.toLower();
        break;
    default:
        key.number = channel.num.value_or(0);
        break;
    }
    return key;
}

bool comesBefore(const SortKey& a, const SortKey& b, SortMode mode)
{
    switch (mode) {
    case SortMode::latest:
        return a.number > b.number;
    case SortMode::az:
        return a.lowerName < b.lowerName;
    case SortMode::za:
        return b.lowerName < a.lowerName;
    default:
        return a.number < b.number;
    }
}
} // namespace

LiveChannelIndex::LiveChannelIndex(QList<LiveChannel> channels) : m_channels(std::move(channels))
{
    m_lowerNames.reserve(m_channels.size());
    for (const LiveChannel& channel : std::as_const(m_channels)) {
        m_lowerNames.append(channel.name.toLower());
        if (channel.categoryId && !channel.categoryId->isEmpty())
            ++m_counts[*channel.categoryId];
    }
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

QList<LiveChannel> LiveChannelIndex::sorted(const QList<LiveChannel>& channels, SortMode mode)
{
    // The keys are worked out once, not in every comparison.
    std::vector<SortKey> keys;
    keys.reserve(size_t(channels.size()));
    for (const LiveChannel& channel : channels)
        keys.push_back(keyFor(channel, mode));
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys, mode](qsizetype a, qsizetype b) { return comesBefore(keys[a], keys[b], mode); });
    QList<LiveChannel> result;
    result.reserve(channels.size());
    for (qsizetype index : order)
        result.append(channels[index]);
    return result;
}
