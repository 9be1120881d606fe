/*
 * Reads and writes one key in the system keychain by sending requests over a method channel. Both
 * calls name the entry by the same service and entry pair, and the key travels as base64 text in
 * each direction. A channel error leaves either call as a SecureStorageError through raise().
 */
#include "platform/storage/SecureStorageKeychain.h"

#include "platform/channels/MethodChannel.h"
#include "platform/storage/SecureStorageError.h"

#include <QVariantMap>

namespace {
const QString kChannel = QStringLiteral("brelt/secure_storage");

QVariantMap entryArguments(const QString& service, const QString& entry)
{
    return {{QStringLiteral("service"), service}, {QStringLiteral("entry"), entry}};
}

// The plug-in's messages are written for people; a missing plug-in gets one of the same kind.
[[noreturn]] void raise(const MethodChannelError& error)
{
    if (error.code() == QLatin1String(MethodChannelError::kNotImplemented))
        throw SecureStorageError(QStringLiteral("The system keychain cannot be reached, so secrets cannot be "
                                                "stored safely: no secure storage plug-in answers"));
    throw SecureStorageError(QString::fromUtf8(error.what()));
}
} // namespace

SecureStorageKeychain::SecureStorageKeychain(QString service, QString entry)
    : m_service(std::move(service)), m_entry(std::move(entry))
{
}

QCoro::Task<std::optional<QByteArray>> SecureStorageKeychain::readKey() const
{
    const MethodChannel channel(kChannel);
    QVariant key;
    try {
        key = co_await channel.invoke(QStringLiteral("readKey"), entryArguments(m_service, m_entry));
    } catch (const MethodChannelError& error) {
        // raise() does not return, so the code below runs only with an answer in hand.
        raise(error);
    }
    // A null answer means no entry and is kept apart from a failure, which throws.
    if (key.isNull())
        co_return std::nullopt;
    co_return QByteArray::fromBase64(key.toString().toLatin1());
}

QCoro::Task<> SecureStorageKeychain::writeKey(const QByteArray& key) const
{
    const MethodChannel channel(kChannel);
    QVariantMap arguments = entryArguments(m_service, m_entry);
    // Base64 turns arbitrary key bytes into plain ASCII text; readKey() decodes the same form.
    arguments.insert(QStringLiteral("key"), QString::fromLatin1(key.toBase64()));
    try {
        co_await channel.invoke(QStringLiteral("writeKey"), arguments);
    } catch (const MethodChannelError& error) {
        raise(error);
    }
}
