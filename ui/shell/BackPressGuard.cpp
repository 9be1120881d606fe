#include "ui/shell/BackPressGuard.h"

#include "ui/shell/ShellActions.h"

#include "platform/async/Clock.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "ui/kit/FocusTraversal.h"
#include "ui/kit/FrameCallback.h"
#include "ui/kit/KeySets.h"
#include "ui/shell/RouteNames.h"

#include <QQuickWindow>

#include <functional>

BackPressGuard::BackPressGuard(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
}

// The item's own destructor, which runs after this one, takes the focus out of the page, and the
// window reports that at once: by then this is no BackPressGuard any more, so nothing of it may be
// called.
BackPressGuard::~BackPressGuard()
{
    disconnect(m_focusWatch);
    disconnect(m_focusedControlWatch);
}

void BackPressGuard::componentComplete()
{
    QQuickItem::componentComplete();
    focusOnceOpened();
}

void BackPressGuard::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    watchFocus(value.window);
    if (value.window)
        focusOnceOpened();
}

bool BackPressGuard::holds(const QQuickItem* item) const
{
    return item && (item == this || isAncestorOf(item));
}

void BackPressGuard::watchFocus(QQuickWindow* window)
{
    disconnect(m_focusWatch);
    disconnect(m_focusedControlWatch);
    m_controlFocused = false;
    if (window)
        m_focusWatch =
            connect(window, &QQuickWindow::activeFocusItemChanged, this, &BackPressGuard::onActiveFocusChanged);
}

// A destroyed control leaves the focus to the scope around it, here the page; a hidden one keeps it
// out of sight. From either no key moves it on.
void BackPressGuard::onActiveFocusChanged()
{
    disconnect(m_focusedControlWatch);
    QQuickWindow* shown = window();
    QQuickItem* active = shown ? shown->activeFocusItem() : nullptr;
    const bool inPage = holds(active);
    const bool control = inPage && FocusTraversal::holdsControlFocus(shown);
    const bool fellBack = inPage && !control && m_controlFocused;
    m_controlFocused = control;
    if (control) {
        m_focusedControlWatch = connect(active, &QQuickItem::visibleChanged, this, [this, active] {
            if (!active->isVisible())
                refocusOnceSettled();
        });
    }
    if (fellBack)
        refocusOnceSettled();
}

// Once the change has settled, and unless a control in sight took the focus meanwhile, the page's
// first control has it.
void BackPressGuard::refocusOnceSettled()
{
    FrameCallback::afterNextFrame(this, [this] {
        QQuickWindow* shown = window();
        if (m_removed || !isVisible() || currentIn(shown) != this)
            return;
        QQuickItem* active = shown->activeFocusItem();
        const bool held = FocusTraversal::holdsControlFocus(shown) && active->isVisible();
        if (holds(active) && !held)
            focusFirstControl();
    });
}

// After the first frame: the page's own autofocus and start-up focus moves have had their turn.
void BackPressGuard::setOpeningFocusHeld(bool held)
{
    if (held == m_openingFocusHeld)
        return;
    m_openingFocusHeld = held;
    Q_EMIT openingFocusHeldChanged();
    if (!held)
        focusOnceOpened();
}

void BackPressGuard::focusOnceOpened()
{
    if (m_openingFocusDone || m_openingFocusHeld || !isComponentComplete() || !window())
        return;
    m_openingFocusDone = true;
    FrameCallback::afterNextFrame(this, [this] {
        if (!m_removed && !FocusTraversal::isFocusHeldAgainst(this))
            focusFirstControl();
    });
}

void BackPressGuard::focusFirstControl()
{
    if (QQuickItem* first = FocusTraversal::firstInReadingOrder(this, m_mirrored))
        FocusTraversal::instance().moveFocusTo(first);
}

BackPressGuard* BackPressGuard::currentIn(QQuickWindow* window)
{
    BackPressGuard* current = nullptr;
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (auto* page = qobject_cast<BackPressGuard*>(item); page && !page->m_removed)
            current = page;
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    if (window)
        visit(window->contentItem());
    return current;
}

void BackPressGuard::keyPressEvent(QKeyEvent* event)
{
    if (!m_guarded || !KeySets::isBackKey(event->key())) {
        event->ignore();
        return;
    }
    event->accept();
    // Holding the key must not count as the second press.
    if (!event->isAutoRepeat())
        onBack();
}

void BackPressGuard::onBack()
{
    if (m_removed)
        return;
    if (m_isRoot)
        confirmExit();
    else
        goHomeInstead();
}

void BackPressGuard::goHomeInstead()
{
    // As everywhere in the application, a showing notice is what a back press dismisses first.
    OverlayHost& overlays = OverlayHost::instance();
    if (overlays.hasNotice()) {
        overlays.dismissNotice();
        return;
    }
    Navigator* navigator = Navigator::instance();
    if (!navigator || navigator->back())
        return;
    if (navigator->currentRoute() != RouteNames::kHome)
        navigator->replaceAll(RouteNames::kHome);
}

void BackPressGuard::confirmExit()
{
    const qint64 now = Clock::current().nowMs();
    if (m_lastBackAt && now - *m_lastBackAt <= kExitWindowMs) {
        ShellActions::instance().closeApplication();
        return;
    }
    m_lastBackAt = now;
    OverlayHost& overlays = OverlayHost::instance();
    overlays.dismissNotice();
    overlays.showNotice(QString(), translate(QStringLiteral("common.press_back_again")), kNoticeMs);
}
