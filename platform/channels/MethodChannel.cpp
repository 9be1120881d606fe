/*
 * Turns a method call into an encoded message on a named channel, and the reply back into a value
 * or an exception. invoke() suspends its coroutine until the reply arrives. setMethodHandler() is
 * the other end: it decodes the call, runs the handler and encodes what it returns or throws, with
 * an empty reply for a method it does not implement.
 */
#include "platform/channels/MethodChannel.h"

#include "engine/MethodCodec.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <memory>

MethodChannel::MethodChannel(QString name, BinaryMessenger* messenger)
    : m_name(std::move(name)), m_messenger(messenger)
{
}

// The method name is a reference that is read again after the wait, so it and the channel must
// outlive the task; awaiting the call in the same expression ensures that.
QCoro::Task<QVariant> MethodChannel::invoke(const QString& method, const QVariant& arguments) const
{
    // Shared because the reply callback is a std::function, which must be copyable, and QPromise
    // can only be moved.
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    QFuture<QByteArray> future = promise->future();
    // Looked up on each call, so a later setCurrent() also reaches channels that already exist.
    BinaryMessenger& messenger = m_messenger ? *m_messenger : BinaryMessenger::current();
    messenger.send(m_name, MethodCodec::encodeMethodCall({method, arguments}), [promise](const QByteArray& reply) {
        promise->addResult(reply);
        promise->finish();
    });
    const QByteArray reply = co_await future;

    const MethodCodec::MethodResult result = MethodCodec::decodeResult(reply);
    switch (result.kind) {
    case MethodCodec::MethodResult::Kind::success:
        co_return result.value;
    case MethodCodec::MethodResult::Kind::error:
        throw MethodChannelError(result.errorCode, result.errorMessage);
    case MethodCodec::MethodResult::Kind::notImplemented:
        break;
    }
    throw MethodChannelError(QString::fromLatin1(MethodChannelError::kNotImplemented),
                             QStringLiteral("no implementation of %1 on channel %2").arg(method, m_name));
}

void MethodChannel::setMethodHandler(InProcessMessenger& messenger, const QString& channel, MethodHandler handler)
{
    if (!handler) {
        messenger.setHandler(channel, nullptr);
        return;
    }
    messenger.setHandler(channel, [handler](const QByteArray& message, BinaryMessenger::Reply reply) {
        const auto call = MethodCodec::decodeMethodCall(message);
        if (!call) {
            reply(MethodCodec::encodeError(QStringLiteral("malformed_call"), QStringLiteral("not a method call")));
            return;
        }
        try {
            reply(MethodCodec::encodeSuccess(handler(call->method, call->arguments)));
        } catch (const MethodChannelError& error) {
            if (error.code() == QLatin1String(MethodChannelError::kNotImplemented))
                reply({});
            else
                reply(MethodCodec::encodeError(error.code(), QString::fromUtf8(error.what())));
        }
    });
}
