#pragma once

#include "ui/vod/VodCatalogIndex.h"

#include <QList>

#include <memory>
#include <vector>

// A list the hub shows: either positions in a catalogue index (no item is copied, whatever the
// length) or a short list of its own (favourites, continue watching), built from library records.
class VodItemRows {
public:
    VodItemRows() = default;
    VodItemRows(std::shared_ptr<const VodCatalogIndex> index, std::vector<qint32> positions)
        : m_index(std::move(index)), m_positions(std::move(positions))
    {
    }
    explicit VodItemRows(QList<VodItem> own) : m_own(std::move(own)) {}

    qsizetype size() const { return m_index ? qsizetype(m_positions.size()) : m_own.size(); }
    bool isEmpty() const { return size() == 0; }
    const VodItem& at(qsizetype row) const
    {
        return m_index ? m_index->at(m_positions[size_t(row)]) : m_own.at(row);
    }
    // The row of the first item with this id; -1 when none.
    qsizetype rowOf(qint64 id) const
    {
        for (qsizetype row = 0; row < size(); ++row) {
            if (at(row).id == id)
                return row;
        }
        return -1;
    }
    QList<VodItem> toList() const
    {
        if (!m_index)
            return m_own;
        QList<VodItem> result;
        result.reserve(size());
        for (qsizetype row = 0; row < size(); ++row)
            result.append(at(row));
        return result;
    }

private:
    std::shared_ptr<const VodCatalogIndex> m_index;
    std::vector<qint32> m_positions;
    QList<VodItem> m_own;
};
