/*
 * Sets the shared flag before emitting, so listeners already see it.
 */
#include "platform/http/HttpCancelToken.h"

void HttpCancelToken::cancel()
{
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    Q_EMIT m_state->cancelRequested();
}
