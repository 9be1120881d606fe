#include "platform/http/HttpWorkerNetwork.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

namespace {
QPointer<HttpWorkerNetwork>& current()
{
    static QPointer<HttpWorkerNetwork> network;
    return network;
}
} // namespace

HttpWorkerNetwork::HttpWorkerNetwork(QObject* parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("http-worker"));
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    // Made on its thread: a manager sets up its internals on the thread it is first used on.
    QMetaObject::invokeMethod(
        m_context, [this] { m_network = new QNetworkAccessManager(m_context); }, Qt::BlockingQueuedConnection);
}

HttpWorkerNetwork::~HttpWorkerNetwork()
{
    // The manager and its replies go on their own thread; the replies' owners hear nothing more.
    QMetaObject::invokeMethod(
        m_context, [this] { delete m_context; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

HttpWorkerNetwork& HttpWorkerNetwork::instance()
{
    QPointer<HttpWorkerNetwork>& network = current();
    if (!network)
        network = new HttpWorkerNetwork(QCoreApplication::instance());
    return *network;
}

HttpWorkerNetwork* HttpWorkerNetwork::existing()
{
    return current().data();
}

void HttpWorkerNetwork::post(std::function<void(QNetworkAccessManager&)> work)
{
    QMetaObject::invokeMethod(
        m_context, [this, work = std::move(work)] { work(*m_network); }, Qt::QueuedConnection);
}

void HttpWorkerNetwork::clearConnectionCache()
{
    QMetaObject::invokeMethod(
        m_context, [this] { m_network->clearConnectionCache(); }, Qt::BlockingQueuedConnection);
}
