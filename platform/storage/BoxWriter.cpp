/*
 * Runs the work on a BoxFile on one background thread, so that submitting it does not wait for the
 * disk. open(), submit() and compact() put their request in a Job with its promise, queue it under
 * m_mutex and return the future at once; run() takes jobs from the front and settles their
 * promises. m_jobs and m_stopping are shared between threads under the mutex, while the open file
 * is used by the worker alone.
 */
#include "platform/storage/BoxWriter.h"

#include "platform/storage/BoxError.h"

#include <QDateTime>
#include <QFile>

// m_thread is declared last, so the queue, mutex and file exist before run() starts using them.
BoxWriter::BoxWriter(QString path) : m_file(std::move(path)), m_thread([this] { run(); }) {}

BoxWriter::~BoxWriter()
{
    {
        // The flag is set under the lock: the worker could otherwise test it, miss the change and
        // sleep through the notification.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

QFuture<BoxLoad> BoxWriter::open()
{
    Job job;
    job.isOpen = true;
    job.loaded.start();
    QFuture<BoxLoad> future = job.loaded.future();
    enqueue(std::move(job));
    return future;
}

QFuture<void> BoxWriter::submit(std::vector<BoxChange> changes)
{
    Job job;
    job.changes = std::move(changes);
    return enqueueWrite(std::move(job));
}

QFuture<void> BoxWriter::compact()
{
    Job job;
    job.isCompact = true;
    return enqueueWrite(std::move(job));
}

QFuture<void> BoxWriter::enqueueWrite(Job job)
{
    job.written.start();
    QFuture<void> future = job.written.future();
    enqueue(std::move(job));
    return future;
}

void BoxWriter::enqueue(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void BoxWriter::run()
{
    for (;;) {
        std::vector<Job> writes;
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // The queue is empty here only when stopping, so jobs submitted before destruction are
        // still carried out.
        if (m_jobs.empty())
            break;
        if (m_jobs.front().isOpen || m_jobs.front().isCompact) {
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            if (job.isOpen)
                runOpen(job);
            else
                runCompact(job);
            continue;
        }
        // Takes the writes up to the next open or compact. With write, write, compact, write
        // queued, the first two share a transaction, then the compact runs, then the last write
        // goes alone.
        while (!m_jobs.empty() && !m_jobs.front().isOpen && !m_jobs.front().isCompact) {
            writes.push_back(std::move(m_jobs.front()));
            m_jobs.pop_front();
        }
        // The lock is released during disk work, so new writes can gather for the next batch.
        lock.unlock();
        runWrites(writes);
    }
    m_file.close();
}

void BoxWriter::runOpen(Job& job)
{
    try {
        job.loaded.addResult(load());
    } catch (...) {
        job.loaded.setException(std::current_exception());
    }
    job.loaded.finish();
}

void BoxWriter::runCompact(Job& job)
{
    try {
        m_file.compact();
    } catch (const BoxError&) {
        job.written.setException(std::current_exception());
    }
    job.written.finish();
}

BoxLoad BoxWriter::load()
{
    BoxLoad result;
    std::vector<BoxRow> rows;
    try {
        rows = m_file.open();
    } catch (const BoxError& error) {
        // A damaged file must not keep the application from starting: keep it aside for
        // inspection and begin this box empty. A failure of the fresh file goes to the caller.
        m_file.close();
        // A nonempty damage text is how BoxDatabase knows that the box was replaced.
        result.damage = QString::fromUtf8(error.what());
        result.movedTo = moveAside();
        rows = m_file.open();
    }
    // Rows come in key order, so each insert lands at the end.
    for (BoxRow& row : rows)
        result.entries.insert(result.entries.cend(), row.key, BoxSlot{std::move(row.value), {}, false});
    return result;
}

QString BoxWriter::moveAside()
{
    const QString path = m_file.path();
    const QString aside = path + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QFile::rename(path, aside);
    // The log and index of the damaged file belong to it, never to the fresh one.
    QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (QFile::exists(path))
        throw BoxError(QStringLiteral("cannot move damaged box aside: %1").arg(path));
    return aside;
}

void BoxWriter::runWrites(std::vector<Job>& jobs)
{
    // The batches point into jobs, which must not grow or move until apply() returns.
    std::vector<const std::vector<BoxChange>*> batches;
    batches.reserve(jobs.size());
    for (const Job& job : jobs)
        batches.push_back(&job.changes);
    try {
        m_file.apply(batches);
        for (Job& job : jobs)
            job.written.finish();
        return;
    } catch (const BoxError&) {
        if (jobs.size() == 1) {
            jobs.front().written.setException(std::current_exception());
            jobs.front().written.finish();
            return;
        }
    }
    // One bad write must not fail the others that shared its transaction: retry them one by one.
    for (Job& job : jobs) {
        // apply() rolled the shared transaction back, so nothing is written twice. With three jobs
        // and a bad second one, the first and third are committed and only the second's future
        // carries the error.
        try {
            m_file.apply({&job.changes});
        } catch (const BoxError&) {
            job.written.setException(std::current_exception());
        }
        job.written.finish();
    }
}
