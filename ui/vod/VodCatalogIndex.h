#pragma once

#include "data/models/VodItem.h"
#include "ui/kit/SortMode.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <vector>

// A movie or series catalogue prepared for the hub: lower-cased titles, the category of every item
// as a small number, counts per category and the whole catalogue in every sort order, worked out
// once per catalogue state. Listing a category, a search or a rating filter in any order is then one
// pass over a ready order, so 100,000 items switch within a frame.
class VodCatalogIndex {
public:
    // Ties of every order keep provider order.
    VodCatalogIndex() = default;
    explicit VodCatalogIndex(QList<VodItem> items);

    const QList<VodItem>& items() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    const VodItem& at(qint32 position) const { return m_items.at(position); }
    // Items per category id; items without one are not counted.
    const QHash<QString, int>& categoryCounts() const { return m_counts; }
    // The catalogue item with this id (the last one when several share it); null when none.
    const VodItem* find(qint64 id) const;

    // The positions of every item in the mode's order.
    const std::vector<qint32>& order(SortMode mode) const { return m_orders[size_t(mode)]; }
    // The small number of a category id; -1 when no item has it.
    qint32 categoryNumber(const QString& categoryId) const { return m_categoryNumbers.value(categoryId, -1); }
    qint32 categoryNumberAt(qint32 position) const { return m_categoryOf[size_t(position)]; }
    int categoryNumberCount() const { return int(m_categoryNumbers.size()); }
    const QHash<QString, qint32>& categoryNumbers() const { return m_categoryNumbers; }
    bool titleContains(qint32 position, const QString& lowerNeedle) const
    {
        return m_lowerTitles.at(position).contains(lowerNeedle);
    }
    double ratingAt(qint32 position) const { return m_ratings[size_t(position)]; }

private:
    void buildOrders();

    QList<VodItem> m_items;
    QList<QString> m_lowerTitles;
    std::vector<double> m_ratings; // a missing rating counts as 0
    std::vector<qint32> m_categoryOf;
    QHash<QString, qint32> m_categoryNumbers;
    QHash<QString, int> m_counts;
    QHash<qint64, qint32> m_positions;
    std::array<std::vector<qint32>, 6> m_orders;
};
