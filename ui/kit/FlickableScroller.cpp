/*
 * Works out where a Flickable should scroll and animates it there. A scroller holds only the item
 * pointer, so short-lived ones can be made freely: the running animation and the object that
 * follows size changes live as named children of the Flickable, where a later scroller finds them.
 * Centring picks the axis, computes an offset and passes it to animateTo, which clamps it to the
 * range.
 */
#include "ui/kit/FlickableScroller.h"

#include <QPointer>
#include <QPropertyAnimation>

#include <algorithm>

namespace {
constexpr char kAnimationName[] = "kitScrollAnimation";
constexpr char kCentringFollowerName[] = "kitCentringFollower";
} // namespace

bool FlickableScroller::isFlickable(const QObject* object)
{
    return object && object->inherits("QQuickFlickable");
}

QQuickItem* FlickableScroller::enclosing(const QQuickItem* item)
{
    // The search starts at the parent, so passing a Flickable gives the one around it. FocusInView
    // relies on this to walk outwards through nested areas.
    for (QQuickItem* it = item ? item->parentItem() : nullptr; it; it = it->parentItem()) {
        if (isFlickable(it))
            return it;
    }
    return nullptr;
}

QEasingCurve FlickableScroller::easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

qreal FlickableScroller::read(const char* property) const
{
    // A property the item doesn't have reads as 0.
    return m_flickable->property(property).toReal();
}

bool FlickableScroller::isVertical() const
{
    const bool overflowsAcross = read("contentWidth") > m_flickable->width();
    const bool overflowsDown = read("contentHeight") > m_flickable->height();
    return !(overflowsAcross && !overflowsDown);
}

qreal FlickableScroller::offset(bool vertical) const
{
    return read(vertical ? "contentY" : "contentX");
}

// The offset at which the content starts need not be 0, so both ends are counted from the origin.
// With origin 0, a top margin of 20, content of 1000, no bottom margin and a view of 600, the
// range is -20 to 400. Content that fits gives two equal ends, so clamping stays valid.
FlickableScroller::Range FlickableScroller::range(bool vertical) const
{
    const qreal origin = read(vertical ? "originY" : "originX");
    const qreal content = read(vertical ? "contentHeight" : "contentWidth");
    const qreal view = vertical ? m_flickable->height() : m_flickable->width();
    // The margins are scrollable room before and after the content (a grid's room for the grown
    // tile of its first row).
    const qreal before = read(vertical ? "topMargin" : "leftMargin");
    const qreal after = read(vertical ? "bottomMargin" : "rightMargin");
    return Range{origin - before, origin - before + std::max<qreal>(0, before + content + after - view)};
}

void FlickableScroller::stop() const
{
    auto* animation =
        m_flickable->findChild<QPropertyAnimation*>(QLatin1String(kAnimationName), Qt::FindDirectChildrenOnly);
    if (animation)
        animation->stop();
}

void FlickableScroller::animateTo(bool vertical, qreal offset, int durationMs) const
{
    const Range limits = range(vertical);
    const qreal target = std::clamp(offset, limits.minimum, limits.maximum);
    auto* animation =
        m_flickable->findChild<QPropertyAnimation*>(QLatin1String(kAnimationName), Qt::FindDirectChildrenOnly);
    if (animation) {
        // One animation object serves both axes, so it is stopped before its property and values
        // change.
        animation->stop();
    } else {
        animation = new QPropertyAnimation(m_flickable);
        animation->setObjectName(QLatin1String(kAnimationName));
        animation->setTargetObject(m_flickable);
    }
    animation->setPropertyName(vertical ? "contentY" : "contentX");
    // Starting from the present offset lets a replaced scroll continue from where it stood,
    // without a jump.
    animation->setStartValue(this->offset(vertical));
    animation->setEndValue(target);
    animation->setDuration(durationMs);
    animation->setEasingCurve(easeOut());
    // The view can be laid out while the animation runs (a pane that only now gets its height):
    // the offset aimed at before may then lie past the end, where a view that is not dragged would
    // stay, its first rows cut off. It ends within the range as it is then.
    QObject::disconnect(animation, &QAbstractAnimation::finished, nullptr, nullptr);
    // The object is reused, so without the disconnect before this, handlers would pile up with
    // each call, and old ones could check the other axis.
    QObject::connect(animation, &QAbstractAnimation::finished, m_flickable,
                     [flickable = m_flickable, vertical] { FlickableScroller(flickable).keepInRange(vertical); });
    animation->start();
}

// The centre is mapped into the content item, whose coordinates don't depend on the scroll offset.
// A centre at y 500 in a view 600 high gives 200; one at 100 gives -200, which is outside the
// usual range and left for animateTo to clamp.
qreal FlickableScroller::centringOffset(QQuickItem* item, bool vertical) const
{
    auto* content = m_flickable->property("contentItem").value<QQuickItem*>();
    const QPointF centre =
        (content ? content : m_flickable)->mapFromItem(item, QPointF(item->width() / 2, item->height() / 2));
    return vertical ? centre.y() - m_flickable->height() / 2 : centre.x() - m_flickable->width() / 2;
}

void FlickableScroller::centreOn(QQuickItem* item, int durationMs) const
{
    const bool vertical = isVertical();
    animateTo(vertical, centringOffset(item, vertical), durationMs);
    followSizeFor(item, durationMs);
}

void FlickableScroller::followSizeFor(QQuickItem* item, int durationMs) const
{
    // One item is followed at a time: the last one centred.
    delete m_flickable->findChild<QObject*>(QLatin1String(kCentringFollowerName), Qt::FindDirectChildrenOnly);
    // Serves as the context of both connections below, so deleting it ends the following.
    auto* follower = new QObject(m_flickable);
    follower->setObjectName(QLatin1String(kCentringFollowerName));
    const auto recentre = [flickable = m_flickable, follower, item = QPointer<QQuickItem>(item), durationMs] {
        // The item may be destroyed before the view, hence the guarded pointer. Once it is gone or
        // has lost the focus, the follower removes itself, deferred because this code runs from
        // one of its own connections.
        if (!item || !item->hasActiveFocus()) {
            follower->deleteLater();
            return;
        }
        const FlickableScroller scroller(flickable);
        // Asked again on each change, as a new size can alter which way the content overflows.
        const bool vertical = scroller.isVertical();
        scroller.animateTo(vertical, scroller.centringOffset(item, vertical), durationMs);
    };
    QObject::connect(m_flickable, &QQuickItem::heightChanged, follower, recentre);
    QObject::connect(m_flickable, &QQuickItem::widthChanged, follower, recentre);
}

void FlickableScroller::keepInRange(bool vertical) const
{
    const Range limits = range(vertical);
    const qreal now = offset(vertical);
    const qreal inRange = std::clamp(now, limits.minimum, limits.maximum);
    // Written only when outside the range, and at once, without an animation.
    if (inRange != now)
        m_flickable->setProperty(vertical ? "contentY" : "contentX", inRange);
}
