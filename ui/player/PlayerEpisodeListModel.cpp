/*
 * Presents the controller's playlist as list rows without copying it; only the current index is
 * cached. A new controller resets the whole model, while an index change refreshes just the rows
 * that lose and gain the mark.
 */
#include "ui/player/PlayerEpisodeListModel.h"

#include "player/MpvPlayerController.h"
#include "ui/player/PlayerLabels.h"

void PlayerEpisodeListModel::setController(MpvPlayerController* controller)
{
    if (m_controller == controller)
        return;
    beginResetModel();
    // Without this the previous controller's index changes would still reach onIndexChanged().
    disconnect(m_indexWatch);
    m_controller = controller;
    m_current = controller ? controller->index() : -1;
    if (controller)
        m_indexWatch =
            connect(controller, &MpvPlayerController::indexChanged, this, &PlayerEpisodeListModel::onIndexChanged);
    endResetModel();
    Q_EMIT controllerChanged();
}

void PlayerEpisodeListModel::onIndexChanged()
{
    // Saved before it is overwritten because both rows need a refresh: going from 2 to 3 clears
    // row 2 and marks row 3. An index of -1 is skipped by the range check.
    const int previous = m_current;
    m_current = m_controller ? m_controller->index() : -1;
    for (int row : {previous, m_current}) {
        if (row >= 0 && row < rowCount())
            Q_EMIT dataChanged(index(row), index(row), {currentRole});
    }
}

int PlayerEpisodeListModel::rowCount(const QModelIndex& parent) const
{
    // The QPointer turns null when the controller is destroyed; the count is then 0, which also
    // makes data() return before it uses the pointer.
    return parent.isValid() || !m_controller ? 0 : int(m_controller->playlist().size());
}

QVariant PlayerEpisodeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const PlayRequest& entry = m_controller->playlist()[size_t(row)];
    switch (role) {
    case numberTextRole:
        return QString::number(PlayerLabels::episodeNumber(entry, row));
    case titleRole:
        return PlayerLabels::episodeRowTitle(entry, row);
    case plotRole:
        return entry.description.value_or(QString()).trimmed();
    case currentRole:
        return row == m_current;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlayerEpisodeListModel::roleNames() const
{
    return {{numberTextRole, "numberText"}, {titleRole, "title"}, {plotRole, "plot"}, {currentRole, "current"}};
}
