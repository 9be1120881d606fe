#pragma once

#include "platform/storage/BoxFile.h"
#include "platform/storage/BoxSlot.h"

#include <QFuture>
#include <QMap>
#include <QPromise>
#include <QVariant>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// What opening a box found on disk.
struct BoxLoad {
    QMap<QString, BoxSlot> entries;
    // Set when the file could not be read: why, and where the damaged file was moved.
    QString damage;
    QString movedTo;
};

// The thread that owns one box's file. Jobs run in the order they were submitted; writes waiting
// together go to disk in one transaction, and each one's future finishes once it is durable.
class BoxWriter {
public:
    explicit BoxWriter(QString path);
    // Finishes every submitted job before it returns.
    ~BoxWriter();
    BoxWriter(const BoxWriter&) = delete;
    BoxWriter& operator=(const BoxWriter&) = delete;

    QFuture<BoxLoad> open();
    QFuture<void> submit(std::vector<BoxChange> changes);
    // Runs after every job submitted before it.
    QFuture<void> compact();

private:
    struct Job {
        bool isOpen = false;
        bool isCompact = false;
        std::vector<BoxChange> changes;
        QPromise<void> written;
        QPromise<BoxLoad> loaded;
    };

    void enqueue(Job job);
    QFuture<void> enqueueWrite(Job job);
    void run();
    void runOpen(Job& job);
    void runCompact(Job& job);
    void runWrites(std::vector<Job>& jobs);
    BoxLoad load();
    QString moveAside();

    BoxFile m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};
