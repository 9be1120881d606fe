#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

// Carries encoded messages on named channels between the application and the native plug-ins.
// Every message gets exactly one reply, always later on the event loop; an empty reply means that
// nobody handles the channel or the method.
class BinaryMessenger {
public:
    using Reply = std::function<void(const QByteArray& reply)>;
    using Handler = std::function<void(const QByteArray& message, Reply reply)>;

    virtual ~BinaryMessenger() = default;
    virtual void send(const QString& channel, const QByteArray& message, Reply reply) = 0;

    // The messenger of the running application: the engine's once the module is loaded, an
    // in-process one before that and in tests.
    static BinaryMessenger& current();
    static void setCurrent(BinaryMessenger* messenger);
};

// Handlers registered in this process; what tests install their fake plug-ins on.
class InProcessMessenger : public BinaryMessenger {
public:
    void send(const QString& channel, const QByteArray& message, Reply reply) override;
    // A null handler removes the channel's handler.
    void setHandler(const QString& channel, Handler handler);

private:
    QHash<QString, Handler> m_handlers;
    QObject m_context;  // deliveries still queued when the messenger goes are dropped with it
};
