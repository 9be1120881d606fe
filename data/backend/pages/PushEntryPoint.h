#pragma once

#include <QVariantMap>

#include <qcoro/qcorotask.h>

// The background push-message entry point. No push messaging is set up, so it does nothing.
QCoro::Task<> handleBackgroundPushMessage(QVariantMap message);
