#pragma once

#include <QColor>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A line icon (an SVG of one colour) drawn in a colour of its own, the colour's alpha included.
// The tinted picture is made once per window for each icon, size and colour and shared by every
// item that shows it, so an icon costs one textured node where an image under a colour effect
// cost a shader pass and half a dozen objects: lists make their rows' icons as they scroll in.
class TintedIcon : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit TintedIcon(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

Q_SIGNALS:
    void sourceChanged();
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QUrl m_source;
    QColor m_color = Qt::white;
};
