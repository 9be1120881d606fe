/*
 * Turns method calls and their results into CBOR maps and back. A call carries "method" and
 * "args"; a reply carries "ok" on success, or "code" and "message" on error, and a method that is
 * not implemented is answered with no bytes at all. Both directions share the key constants, so a
 * changed key breaks peers still using the old one.
 */
#include "MethodCodec.h"

#include <QCborMap>
#include <QCborValue>

namespace MethodCodec {

namespace {
const QString kMethod = QStringLiteral("method");
const QString kArguments = QStringLiteral("args");
const QString kResult = QStringLiteral("ok");
const QString kErrorCode = QStringLiteral("code");
const QString kErrorMessage = QStringLiteral("message");

// Gives an empty map both for broken CBOR and for a value that is not a map, so callers notice
// either by a missing key.
QCborMap decodeMap(const QByteArray& bytes)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return {};
    return value.toMap();
}
} // namespace

QByteArray encodeMethodCall(const MethodCall& call)
{
    QCborMap map;
    map.insert(kMethod, call.method);
    map.insert(kArguments, QCborValue::fromVariant(call.arguments));
    return QCborValue(map).toCbor();
}

std::optional<MethodCall> decodeMethodCall(const QByteArray& message)
{
    const QCborMap map = decodeMap(message);
    const QCborValue method = map.value(kMethod);
    if (!method.isString())
        return std::nullopt;
    return MethodCall{method.toString(), map.value(kArguments).toVariant()};
}

QByteArray encodeSuccess(const QVariant& value)
{
    QCborMap map;
    map.insert(kResult, QCborValue::fromVariant(value));
    return QCborValue(map).toCbor();
}

QByteArray encodeError(const QString& code, const QString& message)
{
    QCborMap map;
    map.insert(kErrorCode, code);
    map.insert(kErrorMessage, message);
    return QCborValue(map).toCbor();
}

QByteArray encodeResult(const MethodResult& result)
{
    switch (result.kind) {
    case MethodResult::Kind::success:
        return encodeSuccess(result.value);
    case MethodResult::Kind::error:
        return encodeError(result.errorCode, result.errorMessage);
    case MethodResult::Kind::notImplemented:
        break;
    }
    return {};
}

MethodResult decodeResult(const QByteArray& reply)
{
    MethodResult result;
    if (reply.isEmpty())
        return result;
    const QCborMap map = decodeMap(reply);
    // The key decides, not its value, so a call that succeeded with null still counts as success.
    // Bytes that could not be decoded have neither "ok" nor "code" and end as the error
    // "malformed_reply".
    if (map.contains(kResult)) {
        result.kind = MethodResult::Kind::success;
        result.value = map.value(kResult).toVariant();
    } else {
        result.kind = MethodResult::Kind::error;
        result.errorCode = map.value(kErrorCode).toString(QStringLiteral("malformed_reply"));
        result.errorMessage = map.value(kErrorMessage).toString();
    }
    return result;
}

} // namespace MethodCodec
