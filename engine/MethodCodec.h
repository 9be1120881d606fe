#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// The wire form of method calls on named channels, shared by the application module and the
// native plug-ins: CBOR maps, so typed values (integers, booleans, maps, lists) survive the trip.
namespace MethodCodec {

struct MethodCall {
    QString method;
    QVariant arguments;
};

struct MethodResult {
    enum class Kind { success, error, notImplemented };
    Kind kind = Kind::notImplemented;
    QVariant value;
    QString errorCode;
    QString errorMessage;
};

QByteArray encodeMethodCall(const MethodCall& call);
std::optional<MethodCall> decodeMethodCall(const QByteArray& message);

QByteArray encodeSuccess(const QVariant& value);
QByteArray encodeError(const QString& code, const QString& message);
// An empty reply stands for "not implemented".
QByteArray encodeResult(const MethodResult& result);
MethodResult decodeResult(const QByteArray& reply);

} // namespace MethodCodec
