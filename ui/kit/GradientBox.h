#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A box with rounded corners filled with a gradient of two colours from its top-left to its
// bottom-right corner. It is one node of coloured vertices, drawn by the shader every rectangle
// uses; a gradient effect masked to a rounded shape cost a shader pass and two offscreen layers,
// which a software renderer compiles and draws on the first frame of every page that shows one.
class GradientBox : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY startColorChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY endColorChanged)
public:
    explicit GradientBox(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor& color);

Q_SIGNALS:
    void radiusChanged();
    void startColorChanged();
    void endColorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal m_radius = 0;
    QColor m_startColor = Qt::black;
    QColor m_endColor = Qt::black;
};
