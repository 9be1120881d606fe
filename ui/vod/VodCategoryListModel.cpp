#include "ui/vod/VodCategoryListModel.h"

#include "ui/vod/VodPseudoCategories.h"

#include "platform/i18n/Translator.h"

#include <algorithm>

using namespace VodPseudoCategories;

VodCategoryListModel::VodCategoryListModel(QString allLabelKey, QObject* parent)
    : QAbstractListModel(parent), m_allLabelKey(std::move(allLabelKey))
{
    connect(&Translator::instance(), &Translator::languageChanged, this, [this] {
        if (count() > 0)
            Q_EMIT dataChanged(index(0), index(count() - 1), {LabelRole});
    });
}

int VodCategoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant VodCategoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const VodCategoryRow& row = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return row.category.id;
    case LabelRole:
    case Qt::DisplayRole:
        return labelOf(row);
    case IconRole:
        return iconOf(row);
    case CountRole:
        return shownCount(row);
    case SelectedRole:
        return row == m_selected;
    case ProviderRole:
        return row.provider;
    default:
        return {};
    }
}

QHash<int, QByteArray> VodCategoryListModel::roleNames() const
{
    return {{IdRole, "categoryId"},    {LabelRole, "label"},       {IconRole, "icon"},
            {CountRole, "shownCount"}, {SelectedRole, "selected"}, {ProviderRole, "provider"}};
}

QString VodCategoryListModel::labelOf(const VodCategoryRow& row) const
{
    const QString& id = row.category.id;
    if (row.provider || isFolderId(id))
        return row.category.name;
    // The pseudo rows are named by key here (not by the name they were built with), so a language
    // switch renames them in place.
    Translator& translator = Translator::instance();
    if (id == kFavouriteEpisodesId)
        return translator.tr(QStringLiteral("vod.favorite_episodes"));
    if (id == kManageFoldersId)
        return translator.tr(QStringLiteral("vod.manage_folders"));
    if (id == kAllId)
        return translator.tr(m_allLabelKey);
    if (id == kFavouritesId)
        return translator.tr(QStringLiteral("vod.favorites"));
    if (id == kRecentId)
        return translator.tr(QStringLiteral("vod.recently_added"));
    if (id == kTopId)
        return translator.tr(QStringLiteral("vod.top_rated"));
    if (id == kContinueId)
        return translator.tr(QStringLiteral("vod.continue_watching"));
    return row.category.name;
}

QString VodCategoryListModel::iconOf(const VodCategoryRow& row)
{
    const QString& id = row.category.id;
    if (row.provider)
        return QStringLiteral("movies");
    if (id == kAllId)
        return QStringLiteral("grid");
    if (id == kFavouritesId)
        return QStringLiteral("heart_filled");
    if (id == kRecentId)
        return QStringLiteral("clock");
    if (id == kTopId)
        return QStringLiteral("star");
    if (id == kContinueId)
        return QStringLiteral("play_circle");
    if (id == kFavouriteEpisodesId)
        return QStringLiteral("playlist");
    if (id == kManageFoldersId)
        return QStringLiteral("settings");
    return isFolderId(id) ? QStringLiteral("folder") : QStringLiteral("movies");
}

int VodCategoryListModel::shownCount(const VodCategoryRow& row) const
{
    if (!row.provider) {
        const QString& id = row.category.id;
        if (id == kRecentId || id == kTopId)
            return 0;
        if (id == kFavouritesId)
            return m_favouriteCount;
        if (id == kContinueId)
            return m_continueCount;
    }
    return int(qMax<qint64>(0, row.category.count));
}

void VodCategoryListModel::setRows(QList<VodCategoryRow> rows)
{
    // The same rows with new names or counts (a favourite moved, a folder renamed) change in place,
    // so the row holding the focus keeps it.
    const bool sameRows = std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), m_rows.cend(),
                                     [](const VodCategoryRow& a, const VodCategoryRow& b) {
                                         return a.provider == b.provider && a.category.id == b.category.id;
                                     });
    if (sameRows) {
        m_rows = std::move(rows);
        if (count() > 0)
            Q_EMIT dataChanged(index(0), index(count() - 1), {LabelRole, CountRole});
        return;
    }
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void VodCategoryListModel::setSelected(const VodCategoryRow& selected)
{
    if (selected == m_selected)
        return;
    const VodCategoryRow previous = m_selected;
    m_selected = selected;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row] == previous || m_rows[row] == selected)
            Q_EMIT dataChanged(index(int(row)), index(int(row)), {SelectedRole});
    }
}

void VodCategoryListModel::setLiveCounts(int favourites, int continueEntries)
{
    if (favourites != m_favouriteCount) {
        m_favouriteCount = favourites;
        reportRow(kFavouritesId, CountRole);
    }
    if (continueEntries != m_continueCount) {
        m_continueCount = continueEntries;
        reportRow(kContinueId, CountRole);
    }
}

void VodCategoryListModel::reportRow(const QString& pseudoId, int role)
{
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (!m_rows[row].provider && m_rows[row].category.id == pseudoId)
            Q_EMIT dataChanged(index(int(row)), index(int(row)), {role});
    }
}
