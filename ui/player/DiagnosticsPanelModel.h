#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include "platform/diagnostics/DiagnosticsLog.h"

// What the diagnostics panel shows of the log: the newest seven entries as rows, the line count of
// the header and the summary of the older ones.
class DiagnosticsPanelModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString lineCountText READ lineCountText NOTIFY summaryChanged)
    Q_PROPERTY(QString olderLinesText READ olderLinesText NOTIFY summaryChanged)
public:
    static constexpr int kShownRows = 7;
    enum Role { headlineRole = Qt::UserRole + 1, detailsRole, levelRole };

    explicit DiagnosticsPanelModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "12 lines"; empty without entries.
    QString lineCountText() const;
    // "+ 5 older lines"; empty up to seven entries.
    QString olderLinesText() const;

    // "09:05:03 [tag] message".
    static QString headline(const DiagnosticsEntry& entry);
    // The first two lines of the details that are not blank, joined by a line feed.
    static QString detailLines(const QString& details);

Q_SIGNALS:
    void summaryChanged();

private:
    void reload();

    QList<DiagnosticsEntry> m_rows;
    int m_total = 0;
};
