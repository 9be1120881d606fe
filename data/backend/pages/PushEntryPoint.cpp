/*
 * Finishes at once without reading the message it is handed.
 */
#include "data/backend/pages/PushEntryPoint.h"

QCoro::Task<> handleBackgroundPushMessage(QVariantMap)
{
    co_return;
}
