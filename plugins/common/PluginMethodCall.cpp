/*
 * Takes one plug-in method call from encoded bytes to sent reply, all before answer() returns, and
 * offers builders for the results a method hands back. Bytes that do not decode get a
 * malformed_call error, and the method is not run.
 */
#include "PluginMethodCall.h"

namespace PluginMethodCall {

namespace {
void send(BreltMessageResponseRef response, const QByteArray& reply)
{
    brelt_message_response_send(response, reinterpret_cast<const uint8_t*>(reply.constData()),
                                static_cast<size_t>(reply.size()));
}

} // namespace

void answer(const uint8_t* message, size_t size, BreltMessageResponseRef response, const Method& method)
{
    // The array borrows the message's memory instead of copying it, so the bytes must stay valid
    // while they are decoded.
    const auto call = MethodCodec::decodeMethodCall(
        QByteArray::fromRawData(reinterpret_cast<const char*>(message), static_cast<qsizetype>(size)));
    if (!call) {
        send(response,
             MethodCodec::encodeError(QStringLiteral("malformed_call"), QStringLiteral("not a method call")));
        return;
    }
    send(response, MethodCodec::encodeResult(method(*call)));
}

MethodCodec::MethodResult success(const QVariant& value)
{
    MethodCodec::MethodResult result;
    result.kind = MethodCodec::MethodResult::Kind::success;
    result.value = value;
    return result;
}

MethodCodec::MethodResult error(const QString& code, const QString& message)
{
    MethodCodec::MethodResult result;
    result.kind = MethodCodec::MethodResult::Kind::error;
    result.errorCode = code;
    result.errorMessage = message;
    return result;
}

MethodCodec::MethodResult notImplemented()
{
    // Relies on a default-constructed MethodResult standing for a method that is not there.
    return {};
}

MethodCodec::MethodResult badArguments(const QString& message)
{
    return error(QStringLiteral("bad_arguments"), message);
}

MethodCodec::MethodResult noWindow()
{
    return error(QStringLiteral("no_window"), QStringLiteral("the engine has no view yet"));
}

} // namespace PluginMethodCall
