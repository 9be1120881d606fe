#include "ui/shell/BackPressGuard.h"

#include "ui/shell/ShellActions.h"

#include "ui/shell/RouteNames.h"
#include "platform/async/Clock.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "ui/kit/KeySets.h"

BackPressGuard::BackPressGuard(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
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
