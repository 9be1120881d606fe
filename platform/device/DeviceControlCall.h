#pragma once

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

// Calls on the device-control plug-ins (volume, brightness). A control the plug-in reports
// unavailable, or a platform without the plug-in, gives none or false.
namespace DeviceControlCall {
QCoro::Task<std::optional<QVariant>> invoke(QString channel, QString method, QVariantMap arguments = {});
QCoro::Task<std::optional<double>> readNumber(QString channel, QString method);
QCoro::Task<std::optional<bool>> readFlag(QString channel, QString method);
// Whether the plug-in did it.
QCoro::Task<bool> apply(QString channel, QString method, QVariantMap arguments);
} // namespace DeviceControlCall
