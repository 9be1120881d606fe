#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Wraps a grid: Down and Up (also held) go to the geometrically nearest control below or above,
// scored by the vertical distance plus twice the horizontal one between centres. On the last row
// Down is taken and focus stays; on the first row Up passes on so focus can leave the grid upwards.
class VerticalFocusSearch : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    using QQuickItem::QQuickItem;

    // The index of the neighbour among the centres, or none; equal distances keep the first met.
    static std::optional<qsizetype> nearestCentre(const QPointF& from, const QList<QPointF>& centres, bool down);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The nearest candidate below or above the focused control; null when there is none.
    QQuickItem* neighbourOf(QQuickItem* focused, bool down);
};
