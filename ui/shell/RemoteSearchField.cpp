/*
 * Switches a search box between a focusable pill and a text field that share one query. Key
 * presses and clicks end in expandSearch or collapseSearch, and so do the edit item losing focus
 * and the keyboard closing. The expanded flag changes at once while focus moves a frame later, so
 * each deferred step checks the flag and the items again. The query is compared before it is
 * written, which stops text echoing between the view's field and this object.
 */
#include "ui/shell/RemoteSearchField.h"

#include "ui/kit/FocusTraversal.h"
#include "ui/kit/FrameCallback.h"
#include "ui/kit/KeySets.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QMetaMethod>

RemoteSearchField::RemoteSearchField(QQuickItem* parent) : QQuickItem(parent)
{
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this,
            &RemoteSearchField::onMetricsChanged);
}

void RemoteSearchField::setBrowseItem(QQuickItem* item)
{
    if (m_browse == item)
        return;
    // Drops every connection from the old item to this object, so a replaced item can no longer
    // change the pill's state.
    if (m_browse)
        disconnect(m_browse, nullptr, this, nullptr);
    m_browse = item;
    if (m_browse) {
        connect(m_browse, &QQuickItem::activeFocusChanged, this, [this](bool focused) {
            if (m_pillFocused == focused)
                return;
            m_pillFocused = focused;
            Q_EMIT pillFocusedChanged();
        });
    }
    Q_EMIT browseItemChanged();
}

void RemoteSearchField::setEditItem(QQuickItem* item)
{
    if (m_edit == item)
        return;
    if (m_edit)
        disconnect(m_edit, nullptr, this, nullptr);
    m_edit = item;
    if (m_edit)
        connect(m_edit, &QQuickItem::activeFocusChanged, this, &RemoteSearchField::onEditFocusChange);
    Q_EMIT editItemChanged();
}

bool RemoteSearchField::hasBackHandler() const
{
    static const QMetaMethod backSignal = QMetaMethod::fromSignal(&RemoteSearchField::back);
    return isSignalConnected(backSignal);
}

void RemoteSearchField::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    Q_EMIT expandedChanged();
}

void RemoteSearchField::expandSearch()
{
    if (m_expanded)
        return;
    // Forgets the keyboard of the previous expansion; a stale true would let a zero height,
    // reported before the new keyboard is up, collapse the field.
    m_keyboardSeen = false;
    setExpanded(true);
    FrameCallback::afterNextFrame(this, [this] {
        if (!m_expanded || !m_edit)
            return;
        m_edit->forceActiveFocus(Qt::OtherFocusReason);
        QGuiApplication::inputMethod()->show();
    });
}

void RemoteSearchField::collapseSearch(bool refocus, int directionKey)
{
    if (!m_expanded)
        return;
    // Cleared before the edit item gives up focus: onEditFocusChange then finds the field
    // collapsed and does not collapse it a second time.
    setExpanded(false);
    m_keyboardSeen = false;
    if (m_edit)
        m_edit->setFocus(false);
    if (!refocus)
        return;
    FrameCallback::afterNextFrame(this, [this, directionKey] {
        if (m_expanded || !m_browse)
            return;
        m_browse->forceActiveFocus(Qt::OtherFocusReason);
        const auto direction = directionOfKey(directionKey);
        if (!direction)
            return;
        // The move starts from the pill, so it waits one more frame after the pill took focus.
        // With Qt::Key_Down, the first frame focuses the pill and the second moves down from it.
        FrameCallback::afterNextFrame(this, [this, direction] {
            if (!m_expanded && m_browse)
                FocusTraversal::instance().move(m_browse, *direction);
        });
    });
}

void RemoteSearchField::clearText()
{
    if (m_query.isEmpty())
        return;
    // Emptied before the signals: when the view clears its field and reports "", onTextChanged
    // sees no difference and searchChanged is not sent twice.
    m_query.clear();
    Q_EMIT clearRequested();
    Q_EMIT queryChanged();
    Q_EMIT searchChanged(QString());
}

void RemoteSearchField::showQuery(const QString& text)
{
    if (text == m_query)
        return;
    m_query = text;
    Q_EMIT textRequested(text);
    Q_EMIT queryChanged();
}

void RemoteSearchField::onTextChanged(const QString& text)
{
    if (text == m_query)
        return;
    m_query = text;
    Q_EMIT queryChanged();
    Q_EMIT searchChanged(m_query);
}

bool RemoteSearchField::handlePillKey(int key, bool autoRepeat)
{
    if (autoRepeat)
        return false;
    if (KeySets::isSelectKey(key)) {
        expandSearch();
        return true;
    }
    if (!KeySets::isBackKey(key))
        return false;
    if (hasBackHandler())
        Q_EMIT back();
    else
        FocusTraversal::instance().move(m_browse, FocusDirection::down);
    return true;
}

bool RemoteSearchField::handleExpandedKey(int key, bool autoRepeat)
{
    if (autoRepeat)
        return false;
    if (KeySets::isBackKey(key)) {
        collapseSearch(true);
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        collapseSearch(true, key);
        return true;
    }
    return false;
}

void RemoteSearchField::activatePill()
{
    if (m_browse && !m_browse->hasActiveFocus())
        m_browse->forceActiveFocus(Qt::MouseFocusReason);
    expandSearch();
}

void RemoteSearchField::onEditFocusChange()
{
    // No refocus here, because focus has already gone elsewhere and pulling it back to the pill
    // would undo that move.
    if (m_edit && !m_edit->hasActiveFocus() && m_expanded)
        collapseSearch(false);
}

void RemoteSearchField::onMetricsChanged()
{
    if (!m_expanded)
        return;
    FrameCallback::afterNextFrame(this, [this] {
        if (!m_expanded)
            return;
        // Heights of 0, 300 and 0 in turn do nothing, set the flag, then collapse to the pill.
        if (QGuiApplication::inputMethod()->keyboardRectangle().height() > 0)
            m_keyboardSeen = true;
        else if (m_keyboardSeen)
            collapseSearch(true);
    });
}
