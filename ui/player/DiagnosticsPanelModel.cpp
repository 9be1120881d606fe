/*
 * Keeps a copy of the front of the diagnostics log for a list view, plus the total for two summary
 * texts. The constructor subscribes to the log and loads once; after that each change signal runs
 * reload(), which replaces the copy. The rows and texts are answered from that copy, not from the
 * log.
 */
#include "ui/player/DiagnosticsPanelModel.h"

#include "platform/diagnostics/DiagnosticsLog.h"

namespace {
QString countedLines(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
}
} // namespace

DiagnosticsPanelModel::DiagnosticsPanelModel(QObject* parent) : QAbstractListModel(parent)
{
    connect(&DiagnosticsLog::instance(), &DiagnosticsLog::entriesChanged, this, &DiagnosticsPanelModel::reload);
    reload();
}

void DiagnosticsPanelModel::reload()
{
    const QList<DiagnosticsEntry> entries = DiagnosticsLog::instance().entries();
    beginResetModel();
    // Takes the front of the list, so the log has to hand out its newest entries first. mid()
    // returns fewer rows when the log is shorter.
    m_rows = entries.mid(0, kShownRows);
    m_total = int(entries.size());
    endResetModel();
    Q_EMIT summaryChanged();
}

int DiagnosticsPanelModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DiagnosticsPanelModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DiagnosticsEntry& entry = m_rows[index.row()];
    switch (role) {
    case headlineRole:
        return headline(entry);
    case detailsRole:
        return detailLines(entry.details());
    case levelRole:
        return int(entry.level());
    default:
        return {};
    }
}

QHash<int, QByteArray> DiagnosticsPanelModel::roleNames() const
{
    return {{headlineRole, "headline"}, {detailsRole, "details"}, {levelRole, "level"}};
}

QString DiagnosticsPanelModel::lineCountText() const
{
    return m_total == 0 ? QString() : countedLines(m_total);
}

QString DiagnosticsPanelModel::olderLinesText() const
{
    // With 12 entries, 12 - 7 leaves "+ 5 older lines"; with 8 it is "+ 1 older line". The
    // replacement fits both forms because " lines" starts with " line" too.
    const int older = m_total - kShownRows;
    return older <= 0 ? QString()
                      : QStringLiteral("+ ") +
                            countedLines(older).replace(QStringLiteral(" line"), QStringLiteral(" older line"));
}

QString DiagnosticsPanelModel::headline(const DiagnosticsEntry& entry)
{
    return entry.time().toLocalTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" [") + entry.tag() +
           QStringLiteral("] ") + entry.message();
}

QString DiagnosticsPanelModel::detailLines(const QString& details)
{
    // Blank lines do not use up the limit of two: "a", "", "b", "c" gives "a" and "b". The lines
    // kept are not trimmed, so their indentation stays.
    QStringList lines;
    for (const QString& line : details.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        lines.append(line);
        if (lines.size() == 2)
            break;
    }
    return lines.join(QLatin1Char('\n'));
}
