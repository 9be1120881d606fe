#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>

class QNetworkAccessManager;

// A network access manager on a thread of its own, for answers too large to take in on the event
// loop: a catalogue list of tens of megabytes arrives in thousands of pieces, each copied out of
// Qt's buffers as it comes, and three of them at once held the window's frames for a third of a
// second. Created with the first request that asks for it; ends with the application, its running
// requests aborted.
class HttpWorkerNetwork : public QObject {
    Q_OBJECT
public:
    static HttpWorkerNetwork& instance();
    // Only where one exists already, so closing idle connections never starts the thread.
    static HttpWorkerNetwork* existing();

    ~HttpWorkerNetwork() override;

    // Runs work on the network thread, after what was posted before it, with the manager of that
    // thread.
    void post(std::function<void(QNetworkAccessManager&)> work);
    // Closes idle keep-alive connections; returns when they are closed.
    void clearConnectionCache();

private:
    explicit HttpWorkerNetwork(QObject* parent);

    QThread m_thread;
    // Lives on the network thread: the context work is posted to.
    QObject* m_context = nullptr;
    QNetworkAccessManager* m_network = nullptr;
};
