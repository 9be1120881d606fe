/*
 * Decides after each rebuild which tile gets focus, using the controller's remembered item and its
 * focus request serial. Focus moves wait for the next frame and check again that the panel, view
 * and controller are still there.
 */
#include "ui/vod/VodGridPanelState.h"

#include "ui/vod/VodBrowseController.h"

#include "ui/kit/FrameCallback.h"

bool VodGridPanelState::viewShown() const
{
    return m_view && m_view->isVisible() && m_view->window();
}

void VodGridPanelState::rebuilt()
{
    if (!m_controller || !m_view)
        return;
    const VodItemRows& list = m_controller->gridModel()->rows();
    const bool searching = m_controller->searching();
    const std::optional<qint64> remembered = m_controller->rememberedItemId();
    const bool rememberedPresent = remembered && list.rowOf(*remembered) >= 0;
    const bool restoreNow = rememberedPresent && !m_focusRestored;
    // Set even when nothing was restored, so a remembered item that turns up in a later rebuild
    // does not pull focus back.
    m_focusRestored = true;
    const QPointer<VodGridPanelState> self = this;
    if (restoreNow) {
        FrameCallback::afterNextFrame(m_view, [self] {
            if (self && self->viewShown() && self->m_controller)
                self->m_controller->focusRememberedItem();
        });
    }
    const int serial = m_controller->focusGridSerial();
    if (m_controller->focusGridPending() && serial != m_lastFocusSerial) {
        m_lastFocusSerial = serial;
        // The request is used up even if no move follows, so it cannot fire on a later rebuild.
        m_controller->clearFocusGridPending();
        if (!rememberedPresent && !searching && !list.isEmpty()) {
            const qint64 first = list.at(0).id;
            FrameCallback::afterNextFrame(m_view, [self, serial, first] {
                if (self && self->viewShown() && self->m_controller &&
                    self->m_controller->focusGridSerial() == serial)
                    self->m_controller->focusItem(first);
            });
        }
    }
    qint64 autofocus = -1;
    if (restoreNow)
        autofocus = *remembered;
    else if (!searching && !rememberedPresent && !list.isEmpty())
        autofocus = list.at(0).id;
    if (autofocus != m_autofocusItemId) {
        m_autofocusItemId = autofocus;
        Q_EMIT autofocusItemIdChanged();
    }
}
