#pragma once

#include "data/models/VodItem.h"
#include "ui/kit/SortMode.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <vector>

// A movie or series catalogue prepared for the hub: lower-cased titles, the category of every item
// as a small number, counts per category and the whole catalogue in every sort order, worked out
// once per catalogue state. Listing a category, a search or a rating filter in any order is then one
// pass over a ready order, so 100,000 items switch within a frame. Building one takes most of a
// second for a large catalogue: it is plain data, made on a worker thread.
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
    double ratingAt(qint32 position) const { return m_ratings[size_t(position)]; }

    // The lower-cased title of an item.
    QStringView lowerTitle(qint32 position) const;
    bool titleContains(qint32 position, QStringView lowerNeedle) const
    {
        return lowerTitle(position).contains(lowerNeedle);
    }
    // The positions, in provider order, of the items whose lower-cased title holds the needle.
    std::vector<qint32> titleMatches(QStringView lowerNeedle) const;
    // The same among some positions only (the matches of a shorter needle that this one extends).
    std::vector<qint32> titleMatches(QStringView lowerNeedle, const std::vector<qint32>& among) const;

private:
    void buildOrders();

    QList<VodItem> m_items;
    // Every lower-cased title one after the other, each closed by a NUL, so a search is one scan of
    // one text; m_titleStarts holds where each begins, and one more entry for the end.
    QString m_lowerTitles;
    std::vector<qsizetype> m_titleStarts;
    std::vector<double> m_ratings; // a missing rating counts as 0
    std::vector<qint32> m_categoryOf;
    QHash<QString, qint32> m_categoryNumbers;
    QHash<QString, int> m_counts;
    QHash<qint64, qint32> m_positions;
    std::array<std::vector<qint32>, 6> m_orders;
};
