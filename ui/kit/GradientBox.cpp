#include "ui/kit/GradientBox.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
// Half a pixel on either side of the outline: the edge fades over one pixel, as a smooth rectangle's
// does.
constexpr float kFringe = 0.5F;

struct OutlinePoint {
    QPointF at;
    QPointF outward;
};

// The outline of the rounded box, clockwise from the top-left corner's arc, each point with its
// outward normal. A corner of radius 0 is one place with normals turning through the quarter, so
// its fringe still rounds off the one pixel at the tip.
std::vector<OutlinePoint> roundedOutline(qreal width, qreal height, qreal radius)
{
    const int steps = std::clamp(int(std::ceil(radius / 2)), 2, 24);
    const QPointF centres[] = {{radius, radius}, {width - radius, radius}, {width - radius, height - radius},
                               {radius, height - radius}};
    std::vector<OutlinePoint> outline;
    outline.reserve(4 * (steps + 1));
    for (int corner = 0; corner < 4; ++corner) {
        const qreal from = std::numbers::pi * (1 + corner * 0.5);
        for (int step = 0; step <= steps; ++step) {
            const qreal angle = from + std::numbers::pi / 2 * step / steps;
            const QPointF outward(std::cos(angle), std::sin(angle));
            outline.push_back({centres[corner] + outward * radius, outward});
        }
    }
    return outline;
}

// The colour at a place: its share of the way from the top-left corner to the bottom-right one,
// measured along that diagonal, premultiplied with the coverage of the place.
QSGGeometry::ColoredPoint2D vertexAt(QPointF at, QSizeF size, const QColor& start, const QColor& end, float coverage)
{
    const qreal length = size.width() * size.width() + size.height() * size.height();
    const qreal share = std::clamp((at.x() * size.width() + at.y() * size.height()) / length, 0.0, 1.0);
    const auto mix = [share](float from, float to) { return from + (to - from) * float(share); };
    const float alpha = mix(start.alphaF(), end.alphaF()) * coverage;
    const auto channel = [alpha](float value) { return uchar(std::lround(value * alpha * 255)); };
    QSGGeometry::ColoredPoint2D vertex;
    vertex.set(float(at.x()), float(at.y()), channel(mix(start.redF(), end.redF())),
               channel(mix(start.greenF(), end.greenF())), channel(mix(start.blueF(), end.blueF())),
               uchar(std::lround(alpha * 255)));
    return vertex;
}

// A fan from the centre to the outline drawn half a pixel inside, and around it a fringe out to half
// a pixel outside that fades to nothing. The colour is a plane over the box, so colours at the
// vertices blend into it exactly.
void fill(QSGGeometry& geometry, QSizeF size, qreal radius, const QColor& start, const QColor& end)
{
    const std::vector<OutlinePoint> outline = roundedOutline(size.width(), size.height(), radius);
    const int count = int(outline.size());
    geometry.allocate(1 + 2 * count, 9 * count);
    QSGGeometry::ColoredPoint2D* vertices = geometry.vertexDataAsColoredPoint2D();
    vertices[0] = vertexAt(QPointF(size.width() / 2, size.height() / 2), size, start, end, 1);
    for (int i = 0; i < count; ++i) {
        vertices[1 + 2 * i] = vertexAt(outline[i].at - outline[i].outward * kFringe, size, start, end, 1);
        vertices[2 + 2 * i] = vertexAt(outline[i].at + outline[i].outward * kFringe, size, start, end, 0);
    }
    quint16* indices = geometry.indexDataAsUShort();
    for (int i = 0; i < count; ++i) {
        const auto inner = quint16(1 + 2 * i);
        const auto outer = quint16(inner + 1);
        const auto nextInner = quint16(1 + 2 * ((i + 1) % count));
        const auto nextOuter = quint16(nextInner + 1);
        const quint16 triangles[] = {0, inner, nextInner, inner, outer, nextInner, nextInner, outer, nextOuter};
        std::copy(std::begin(triangles), std::end(triangles), indices + 9 * i);
    }
}
} // namespace

GradientBox::GradientBox(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void GradientBox::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void GradientBox::setStartColor(const QColor& color)
{
    if (m_startColor == color)
        return;
    m_startColor = color;
    Q_EMIT startColorChanged();
    update();
}

void GradientBox::setEndColor(const QColor& color)
{
    if (m_endColor == color)
        return;
    m_endColor = color;
    Q_EMIT endColorChanged();
    update();
}

void GradientBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* GradientBox::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* /*data*/)
{
    if (width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    const qreal radius = std::clamp(m_radius, 0.0, std::min(width(), height()) / 2);
    fill(*node->geometry(), size(), radius, m_startColor, m_endColor);
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
