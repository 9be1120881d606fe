#pragma once

#include "platform/channels/BinaryMessenger.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <stdexcept>

// A failure reported by the plug-in behind a channel, or no plug-in at all.
class MethodChannelError : public std::runtime_error {
public:
    MethodChannelError(QString code, const QString& message)
        : std::runtime_error(message.toStdString()), m_code(std::move(code))
    {
    }
    const QString& code() const { return m_code; }

    static constexpr char kNotImplemented[] = "not_implemented";

private:
    QString m_code;
};

// Calls methods of a native plug-in by channel name. App code uses the small typed wrapper of each
// plug-in rather than this directly, so method names and argument keys live in one place.
class MethodChannel {
public:
    explicit MethodChannel(QString name, BinaryMessenger* messenger = nullptr);

    // The method's result; throws MethodChannelError when the plug-in fails or does not answer.
    QCoro::Task<QVariant> invoke(const QString& method, const QVariant& arguments = {}) const;

    const QString& name() const { return m_name; }

    // Installs a handler of decoded calls on an in-process messenger (fake plug-ins in tests).
    // The handler returns the result or throws MethodChannelError.
    using MethodHandler = std::function<QVariant(const QString& method, const QVariant& arguments)>;
    static void setMethodHandler(InProcessMessenger& messenger, const QString& channel, MethodHandler handler);

private:
    QString m_name;
    BinaryMessenger* m_messenger;
};
