#include "ui/kit/FocusTile.h"

#include "ui/kit/FocusTraversal.h"
#include "ui/kit/KeySets.h"

#include <QMetaMethod>
#include <QTimer>

#include <algorithm>

FocusTile::FocusTile(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
    connect(this, &FocusTile::focusScaleChanged, this, &FocusTile::shownFocusScaleChanged);
    connect(this, &FocusTile::focusRoomChanged, this, &FocusTile::shownFocusScaleChanged);
    connect(this, &FocusTile::glowChanged, this, &FocusTile::shownFocusScaleChanged);
    connect(this, &QQuickItem::widthChanged, this, &FocusTile::shownFocusScaleChanged);
    connect(this, &QQuickItem::heightChanged, this, &FocusTile::shownFocusScaleChanged);
}

qreal FocusTile::fittingScale(qreal wanted, QSizeF size, qreal room, qreal glowReach)
{
    if (room < 0 || wanted <= 1)
        return wanted;
    // Per side the box grows by half its size times (scale - 1), the glow by its reach times scale.
    const qreal half = std::max(size.width(), size.height()) / 2;
    const qreal fitting = (room + half) / (half + glowReach);
    return std::clamp(fitting, 1.0, wanted);
}

qreal FocusTile::shownFocusScale() const
{
    return fittingScale(m_focusScale, size(), m_focusRoom, m_glow ? kGlowReach : 0);
}

void FocusTile::setAutofocus(bool autofocus)
{
    if (m_autofocus == autofocus)
        return;
    m_autofocus = autofocus;
    Q_EMIT autofocusChanged();
    // Turned on while shown (a menu that takes a form's place): the tile takes the focus once the
    // change has settled, and only when no control holds it by then.
    if (autofocus && isComponentComplete() && window()) {
        m_autofocusTaken = false;
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                takeAutofocus();
        });
    }
}

void FocusTile::setSkipFocus(bool skip)
{
    if (m_skipFocus == skip)
        return;
    m_skipFocus = skip;
    setActiveFocusOnTab(!skip);
    if (skip && hasActiveFocus())
        setFocus(false);
    Q_EMIT skipFocusChanged();
}

bool FocusTile::hasTapAction() const
{
    // QML's "onTap:" handlers count as connections too.
    static const QMetaMethod tapSignal = QMetaMethod::fromSignal(&FocusTile::tap);
    return isSignalConnected(tapSignal);
}

void FocusTile::activateByPointer()
{
    if (!m_skipFocus && !hasActiveFocus())
        forceActiveFocus(Qt::MouseFocusReason);
    if (hasTapAction())
        Q_EMIT tap();
}

void FocusTile::componentComplete()
{
    QQuickItem::componentComplete();
    if (window())
        takeAutofocus();
}

void FocusTile::takeAutofocus()
{
    // A tile made out of sight (on a page covered by the next one, which rebuilds its rows as the
    // library changes) waits until it shows: taking the focus now would leave the page in front
    // with none.
    // As the tile enters its parent, its own visibility is not yet its parent's: ask both.
    const bool shown = isVisible() && (!parentItem() || parentItem()->isVisible());
    if (!m_autofocus || m_autofocusTaken || m_skipFocus || !shown)
        return;
    m_autofocusTaken = true;
    // Never from a field the user is typing in, nor from an open dialog over the page.
    if (!FocusTraversal::isFocusHeldAgainst(this))
        forceActiveFocus(Qt::OtherFocusReason);
}

void FocusTile::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window && isComponentComplete())
        takeAutofocus();
    if (change == ItemVisibleHasChanged && value.boolValue && window() && isComponentComplete())
        takeAutofocus();
    if (change != ItemActiveFocusHasChanged || value.boolValue == m_focused)
        return;
    m_focused = value.boolValue;
    Q_EMIT focusedChanged();
    Q_EMIT focusChange(m_focused);
}

void FocusTile::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && hasTapAction() && KeySets::isSelectKey(event->key())) {
        event->accept();
        Q_EMIT tap();
        return;
    }
    event->ignore();
}

void FocusTile::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void FocusTile::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (contains(event->position()))
        activateByPointer();
}
