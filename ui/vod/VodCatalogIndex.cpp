#include "ui/vod/VodCatalogIndex.h"

#include <algorithm>
#include <numeric>

VodCatalogIndex::VodCatalogIndex(QList<VodItem> items) : m_items(std::move(items))
{
    const qsizetype count = m_items.size();
    m_lowerTitles.reserve(count);
    m_ratings.reserve(size_t(count));
    m_categoryOf.reserve(size_t(count));
    m_positions.reserve(count);
    for (qint32 position = 0; position < qint32(count); ++position) {
        // at(): the list is shared with the published catalogue and must not be copied.
        const VodItem& item = m_items.at(position);
        m_positions.insert(item.id, position);
        m_lowerTitles.append(item.title.toLower());
        m_ratings.push_back(item.rating10.value_or(0.0));
        qint32 number = -1;
        if (item.categoryId && !item.categoryId->isEmpty()) {
            const auto known = m_categoryNumbers.constFind(*item.categoryId);
            number = known != m_categoryNumbers.cend() ? *known : qint32(m_categoryNumbers.size());
            if (known == m_categoryNumbers.cend())
                m_categoryNumbers.insert(*item.categoryId, number);
            ++m_counts[*item.categoryId];
        }
        m_categoryOf.push_back(number);
    }
    buildOrders();
}

void VodCatalogIndex::buildOrders()
{
    std::vector<qint32> provider(size_t(m_items.size()));
    std::iota(provider.begin(), provider.end(), 0);
    const auto sortedBy = [&provider](auto before) {
        std::vector<qint32> order = provider;
        std::stable_sort(order.begin(), order.end(), before);
        return order;
    };
    const auto added = [this](qint32 position) { return m_items.at(position).added; };
    m_orders[size_t(SortMode::defaultOrder)] = provider;
    m_orders[size_t(SortMode::latest)] = sortedBy([&](qint32 a, qint32 b) { return added(a) > added(b); });
    m_orders[size_t(SortMode::oldest)] = sortedBy([&](qint32 a, qint32 b) { return added(a) < added(b); });
    // QString's operator< compares UTF-16 code units, without collation.
    m_orders[size_t(SortMode::az)] =
        sortedBy([this](qint32 a, qint32 b) { return m_lowerTitles.at(a) < m_lowerTitles.at(b); });
    m_orders[size_t(SortMode::za)] =
        sortedBy([this](qint32 a, qint32 b) { return m_lowerTitles.at(b) < m_lowerTitles.at(a); });
    m_orders[size_t(SortMode::highestRating)] =
        sortedBy([this](qint32 a, qint32 b) { return m_ratings[size_t(a)] > m_ratings[size_t(b)]; });
}

const VodItem* VodCatalogIndex::find(qint64 id) const
{
    const auto found = m_positions.constFind(id);
    return found == m_positions.cend() ? nullptr : &m_items.at(*found);
}
