#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One section of a page (a tile row, a pane, a panel), built from its own QML file so that its
// failure to build leaves the rest of the page on screen: the error box stands where the section
// would have been (while error capture is on; otherwise the place stays empty). A size given to the
// section is its view's; without one the section takes the view's size. `properties` are handed to the view when
// it is built (its required properties among them) and written again whenever the map changes, so
// a binding of the map keeps the view's values current. Unlike a Loader it is no focus scope: the
// arrow-key traversal sees the section's controls as the page's own.
class PageSection : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QVariantMap properties READ properties WRITE setProperties NOTIFY propertiesChanged)
    Q_PROPERTY(QQuickItem* item READ item NOTIFY itemChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY itemChanged)
public:
    static const QUrl kErrorBox;

    explicit PageSection(QQuickItem* parent = nullptr);
    ~PageSection() override;

    QUrl view() const { return m_view; }
    void setView(const QUrl& view);
    QVariantMap properties() const { return m_properties; }
    void setProperties(const QVariantMap& properties);
    QQuickItem* item() const { return m_failed ? nullptr : m_item.data(); }
    bool failed() const { return m_failed; }

Q_SIGNALS:
    void viewChanged();
    void propertiesChanged();
    void itemChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void build();
    void clear();
    // The built item, or null with the error text set.
    QQuickItem* create(const QUrl& url, const QVariantMap& properties, QString& error);
    void showFailure(const QString& error);
    void adopt(QQuickItem* item);
    void fitItem();
    void followItemSize();

    QUrl m_view;
    QVariantMap m_properties;
    QPointer<QQuickItem> m_item;
    bool m_failed = false;
};
