/*
 * Turns a catalogue list into arrays that share one key, the item's position in provider order,
 * plus one ready list of positions per sort mode. The constructor fills titles, ratings and
 * category numbers in a single pass, then calls buildOrders(), which reads those finished arrays.
 * The queries are const and answer with positions or with a pointer into the item list.
 */
#include "ui/vod/VodCatalogIndex.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr QChar kTitleEnd = QChar(0);
} // namespace

VodCatalogIndex::VodCatalogIndex(QList<VodItem> items) : m_items(std::move(items))
{
    const qsizetype count = m_items.size();
    m_titleStarts.reserve(size_t(count) + 1);
    m_ratings.reserve(size_t(count));
    m_categoryOf.reserve(size_t(count));
    m_positions.reserve(count);
    qsizetype titleLength = 0;
    for (const VodItem& item : std::as_const(m_items))
        titleLength += item.title.size() + 1;
    // This is a size hint only: lower-casing can change a title's length, so the starts below are
    // taken from the text as it grows.
    m_lowerTitles.reserve(titleLength);
    for (qint32 position = 0; position < qint32(count); ++position) {
        // at(): the list is shared with the published catalogue and must not be copied.
        const VodItem& item = m_items.at(position);
        m_positions.insert(item.id, position);
        m_titleStarts.push_back(m_lowerTitles.size());
        m_lowerTitles.append(item.title.toLower());
        m_lowerTitles.append(kTitleEnd);
        m_ratings.push_back(item.rating10.value_or(0.0));
        qint32 number = -1;
        if (item.categoryId && !item.categoryId->isEmpty()) {
            const auto known = m_categoryNumbers.constFind(*item.categoryId);
            // Numbers are handed out in order of first appearance: categories b, a, b become 0, 1,
            // 0. The map's size is read before the insert, so numbering stays gapless from 0.
            number = known != m_categoryNumbers.cend() ? *known : qint32(m_categoryNumbers.size());
            if (known == m_categoryNumbers.cend())
                m_categoryNumbers.insert(*item.categoryId, number);
            ++m_counts[*item.categoryId];
        }
        m_categoryOf.push_back(number);
    }
    // The closing entry must exist before buildOrders(), because lowerTitle() of the last item
    // reads the start after its own.
    m_titleStarts.push_back(m_lowerTitles.size());
    buildOrders();
}

QStringView VodCatalogIndex::lowerTitle(qint32 position) const
{
    // With the titles "Up" and "Alien" the text is "up", NUL, "alien", NUL and the starts are 0,
    // 3, 9; position 1 gives 9 - 3 - 1 = 5 characters from 3.
    const qsizetype start = m_titleStarts[size_t(position)];
    // Without the closing NUL.
    return QStringView(m_lowerTitles).sliced(start, m_titleStarts[size_t(position) + 1] - start - 1);
}

void VodCatalogIndex::buildOrders()
{
    std::vector<qint32> provider(size_t(m_items.size()));
    std::iota(provider.begin(), provider.end(), 0);
    // Each order starts from a fresh copy of provider order, and the stable sort leaves ties in
    // it: ratings 7, 9, 7 give positions 1, 0, 2.
    const auto sortedBy = [&provider](auto before) {
        std::vector<qint32> order = provider;
        std::stable_sort(order.begin(), order.end(), before);
        return order;
    };
    const auto added = [this](qint32 position) { return m_items.at(position).added; };
    m_orders[size_t(SortMode::defaultOrder)] = provider;
    m_orders[size_t(SortMode::latest)] = sortedBy([&](qint32 a, qint32 b) { return added(a) > added(b); });
    m_orders[size_t(SortMode::oldest)] = sortedBy([&](qint32 a, qint32 b) { return added(a) < added(b); });
    // QStringView's operator< compares UTF-16 code units, without collation.
    m_orders[size_t(SortMode::az)] =
        sortedBy([this](qint32 a, qint32 b) { return lowerTitle(a) < lowerTitle(b); });
    // The operands are swapped instead of reversing the az order, which would also reverse equal
    // titles.
    m_orders[size_t(SortMode::za)] =
        sortedBy([this](qint32 a, qint32 b) { return lowerTitle(b) < lowerTitle(a); });
    m_orders[size_t(SortMode::highestRating)] =
        sortedBy([this](qint32 a, qint32 b) { return m_ratings[size_t(a)] > m_ratings[size_t(b)]; });
}

std::vector<qint32> VodCatalogIndex::titleMatches(QStringView lowerNeedle) const
{
    std::vector<qint32> result;
    if (lowerNeedle.isEmpty()) {
        result.resize(size_t(size()));
        std::iota(result.begin(), result.end(), 0);
        return result;
    }
    if (lowerNeedle.contains(kTitleEnd)) {
        // Such a needle could match across two titles in the joined text.
        for (qint32 position = 0; position < qint32(size()); ++position) {
            if (titleContains(position, lowerNeedle))
                result.push_back(position);
        }
        return result;
    }
    const QStringView all(m_lowerTitles);
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = all.indexOf(lowerNeedle, from);
        if (found < 0)
            break;
        // The title the hit starts in; the scan goes on after it, so each title is listed once.
        const auto after = std::upper_bound(m_titleStarts.cbegin(), m_titleStarts.cend(), found);
        // upper_bound finds the first start beyond the hit, so the entry before it is the title:
        // with starts 0, 3, 9 a hit at 5 gives position 1, and the scan resumes at 9.
        const auto position = qint32(std::distance(m_titleStarts.cbegin(), after) - 1);
        result.push_back(position);
        from = *after;
    }
    return result;
}

// The result keeps the order of `among` and can't contain anything outside it, so `among` must
// already hold every possible match.
std::vector<qint32> VodCatalogIndex::titleMatches(QStringView lowerNeedle, const std::vector<qint32>& among) const
{
    std::vector<qint32> result;
    for (const qint32 position : among) {
        if (titleContains(position, lowerNeedle))
            result.push_back(position);
    }
    return result;
}

const VodItem* VodCatalogIndex::find(qint64 id) const
{
    const auto found = m_positions.constFind(id);
    return found == m_positions.cend() ? nullptr : &m_items.at(*found);
}
