/*
 * Presents the category rows to the view and keeps two things beside them: the selected row and
 * the live counts of favourites and continue-watching entries. data() combines these with the
 * stored rows on demand, so a change of selection, count or language needs a dataChanged for the
 * affected rows but no new list. setRows() replaces the rows by comparing identities, removing and
 * inserting around those that stay where their order allows it. A row's identity is its category
 * id together with its provider flag, since both kinds share one list.
 */
#include "ui/vod/VodCategoryListModel.h"

#include "ui/vod/VodPseudoCategories.h"

#include "platform/i18n/Translator.h"

#include <QSet>

#include <utility>

using namespace VodPseudoCategories;

VodCategoryListModel::VodCategoryListModel(QString allLabelKey, QObject* parent)
    : QAbstractListModel(parent), m_allLabelKey(std::move(allLabelKey))
{
    connect(&Translator::instance(), &Translator::languageChanged, this, [this] {
        // An empty list has no last row to name in the range, so nothing is sent for it.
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
        return row.sameAs(m_selected);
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
    // Provider rows are settled first, so a provider category whose id equals a pseudo id still
    // shows its own name. Folder names are also shown untranslated.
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

// Favourites and continue watching take their numbers from setLiveCounts(), not from the row, so
// they stay current between rebuilds. Recently added and top rated report 0. Other rows use their
// stored count, with a negative one raised to 0.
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

namespace {
QString identityOf(const VodCategoryRow& row)
{
    // The prefix keeps the two kinds apart: id 5 is "p:5" as a provider row and "h:5" otherwise.
    return (row.provider ? QStringLiteral("p:") : QStringLiteral("h:")) + row.category.id;
}

QSet<QString> identitiesOf(const QList<VodCategoryRow>& rows)
{
    QSet<QString> result;
    for (const VodCategoryRow& row : rows)
        result.insert(identityOf(row));
    return result;
}

// The identities of the rows that are in both lists, in the order of the first.
QStringList sharedOrder(const QList<VodCategoryRow>& rows, const QSet<QString>& others)
{
    QStringList result;
    for (const VodCategoryRow& row : rows) {
        if (others.contains(identityOf(row)))
            result.append(identityOf(row));
    }
    return result;
}
} // namespace

void VodCategoryListModel::setRows(QList<VodCategoryRow> rows)
{
    // Both sets are taken before m_rows changes, because insertRowsOf() needs to know which rows
    // existed before the removals. A set smaller than its list reveals a repeated identity, which
    // rules out the step-by-step path.
    const QSet<QString> before = identitiesOf(m_rows);
    const QSet<QString> after = identitiesOf(rows);
    // A row that stays is the same delegate afterwards, so the row holding the focus keeps it:
    // rows come and go (a folder created or deleted) by removals and insertions around the rest.
    // Only a list whose remaining rows change their order (or repeat an id) is rebuilt whole.
    const bool orderKept = before.size() == m_rows.size() && after.size() == rows.size() &&
                           sharedOrder(m_rows, after) == sharedOrder(rows, before);
    const int oldCount = count();
    if (!orderKept) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else {
        // Removals come first so that insertions can use the final positions. Going from [all, f1,
        // a] to [all, f2, a], the first step leaves [all, a] and the second puts f2 at index 1.
        // From [a, b] to [b, a] the shared orders differ, so the list is reset instead.
        removeRowsNotIn(after);
        insertRowsOf(rows, before);
        // The identities now match in order, but the rows that stayed still hold their old names
        // and counts. The assignment brings in the new contents and the signal below announces
        // them; icon, id and provider flag follow from the identity and can't have changed.
        m_rows = std::move(rows);
        if (count() > 0)
            Q_EMIT dataChanged(index(0), index(count() - 1), {LabelRole, CountRole, SelectedRole});
    }
    // The signal follows the total, so one row removed and another added in the same call doesn't
    // raise it.
    if (count() != oldCount)
        Q_EMIT countChanged();
}

void VodCategoryListModel::removeRowsNotIn(const QSet<QString>& kept)
{
    // Walking from the back means a removal shifts only rows already handled. For [A, x, y, B]
    // with A and B kept, the run is 1 to 2 and goes in one removal; the loop then continues at A.
    for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
        if (kept.contains(identityOf(m_rows[last])))
            continue;
        qsizetype first = last;
        while (first > 0 && !kept.contains(identityOf(m_rows[first - 1])))
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
}

// The rows listed so far are the kept rows of `rows` in its order; each run of new rows goes in
// where `rows` has it.
void VodCategoryListModel::insertRowsOf(const QList<VodCategoryRow>& rows, const QSet<QString>& existing)
{
    // Going from the front, the rows before `first` are already final, so an index in `rows` is
    // also the right index in m_rows. With [A, B] listed and [A, x, y, B] wanted, x and y go in at
    // 1 and 2 as one announced run, and the loop continues at B.
    for (qsizetype first = 0; first < rows.size(); ++first) {
        if (existing.contains(identityOf(rows[first])))
            continue;
        qsizetype end = first;
        while (end < rows.size() && !existing.contains(identityOf(rows[end])))
            ++end;
        beginInsertRows({}, int(first), int(end - 1));
        for (qsizetype at = first; at < end; ++at)
            m_rows.insert(at, rows[at]);
        endInsertRows();
        first = end - 1;
    }
}

void VodCategoryListModel::setSelected(const VodCategoryRow& selected)
{
    // The new value is stored even when it counts as the same row. The previous one is needed
    // below, because the row losing the selection has to be repainted as well as the row gaining
    // it.
    const VodCategoryRow previous = std::exchange(m_selected, selected);
    if (selected.sameAs(previous))
        return;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].sameAs(previous) || m_rows[row].sameAs(selected))
            Q_EMIT dataChanged(index(int(row)), index(int(row)), {SelectedRole});
    }
}

void VodCategoryListModel::setLiveCounts(int favourites, int continueEntries)
{
    // Each count is compared on its own, and the new value is stored before the row is reported,
    // since a view may read it back during the signal.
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
        // A provider category with the same id is passed over, as its count doesn't come from the
        // live numbers. If the pseudo row isn't listed, nothing is sent and the stored count is
        // used once it appears.
        if (!m_rows[row].provider && m_rows[row].category.id == pseudoId)
            Q_EMIT dataChanged(index(int(row)), index(int(row)), {role});
    }
}
