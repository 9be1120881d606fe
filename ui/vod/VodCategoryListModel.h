#pragma once

#include "ui/vod/VodCategoryRow.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The category panel's rows with what each shows: its label (the translated text of a hub row,
// the folder's or provider's name otherwise), its icon, the count shown (0: none) and whether it is
// the selected one.
class VodCategoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the hub's controller fills its category list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, LabelRole, IconRole, CountRole, SelectedRole, ProviderRole };

    // allLabelKey: the label of the "all" row ("vod.all_movies" or "vod.all_series").
    explicit VodCategoryListModel(QString allLabelKey, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<VodCategoryRow>& rows() const { return m_rows; }
    void setRows(QList<VodCategoryRow> rows);
    void setSelected(const VodCategoryRow& selected);
    // The counts of the favourites and continue-watching rows, which follow the library.
    void setLiveCounts(int favourites, int continueEntries);
    QString labelOf(const VodCategoryRow& row) const;
    static QString iconOf(const VodCategoryRow& row);

Q_SIGNALS:
    void countChanged();

private:
    int shownCount(const VodCategoryRow& row) const;
    void removeRowsNotIn(const QSet<QString>& kept);
    void insertRowsOf(const QList<VodCategoryRow>& rows, const QSet<QString>& existing);
    void reportRow(const QString& pseudoId, int role);

    QString m_allLabelKey;
    QList<VodCategoryRow> m_rows;
    VodCategoryRow m_selected;
    int m_favouriteCount = 0;
    int m_continueCount = 0;
};
