#pragma once

#include "ui/settings/CategoryChecklistModel.h"

#include "data/library/MediaKind.h"
#include "platform/registry/Controller.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class LocalStore;
class ProviderService;

// The hidden-categories page of one kind: the provider's categories of that kind, each with its
// hidden mark, and the active playlist's whole hidden set (all kinds), stored only on save.
class CategoryVisibilityController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the hidden-categories route")
    // "live", "movie" or "series".
    Q_PROPERTY(QString kind READ kindName CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(CategoryChecklistModel* categories READ categories CONSTANT)
public:
    explicit CategoryVisibilityController(QObject* parent = nullptr);

    MediaKind kind() const { return m_kind; }
    QString kindName() const { return mediaKindName(m_kind); }
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    CategoryChecklistModel* categories() { return &m_categories; }
    const QSet<QString>& hiddenKeys() const { return m_hiddenKeys; }

    QCoro::Task<> load();
    Q_INVOKABLE void toggle(const QString& key);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void unselectAll();
    // Stores the hidden set; true when it was written.
    QCoro::Task<bool> save();
    // The save button: stores, then leaves the page.
    Q_INVOKABLE void startSave();

Q_SIGNALS:
    void loadingChanged();
    void savingChanged();

protected:
    void onInit() override;

private:
    QCoro::Task<QList<KeyedCategory>> fetchCategories();
    QCoro::Task<> saveAndLeave();
    void setHiddenKeys(QSet<QString> keys);
    void setLoading(bool loading);
    void setSaving(bool saving);

    LocalStore* m_store;
    ProviderService* m_provider;
    MediaKind m_kind = MediaKind::live;
    bool m_loading = true;
    bool m_saving = false;
    CategoryChecklistModel m_categories;
    QSet<QString> m_hiddenKeys;
};
