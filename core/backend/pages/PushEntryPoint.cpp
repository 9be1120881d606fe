/*
 * Accepts a background push message and completes at once, without reading its content.
 */
#include "PushEntryPoint.h"

QCoro::Task<> handleBackgroundPushMessage(QVariantMap)
{
    co_return;
}
