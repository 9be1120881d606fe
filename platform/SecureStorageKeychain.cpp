/*
 * Keeps one binary key as Base64 text in the system keychain, under a fixed service and entry.
 * Reading and writing each build a job, await it in runJob and then check its error themselves,
 * since runJob reports none. A missing entry reads as an empty optional; other failures become a
 * SecureStorageError in raise.
 */
#include "SecureStorageKeychain.h"

#include "SecureStorageError.h"

#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace {
// Deletion waits for the event loop, so a job still emitting its finished signal is not destroyed
// in the middle of it.
struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};

template <typename JobType>
std::unique_ptr<JobType, LaterDeleter> makeJob(const QString& service, const QString& entry)
{
    std::unique_ptr<JobType, LaterDeleter> job(new JobType(service));
    // The unique_ptr owns the job; with auto-delete it could vanish before its error and data are
    // read.
    job->setAutoDelete(false);
    // A secret written to a plain file is no secret: without a keychain the job must fail.
    job->setInsecureFallback(false);
    job->setKey(entry);
    return job;
}

QCoro::Task<> runJob(QKeychain::Job* job)
{
    // A job may finish inside start(); the awaited signal would then never come.
    bool finished = false;
    const auto early = QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    // The lambda refers to a local flag, so it is needed only while start() runs.
    QObject::disconnect(early);
    if (!finished)
        co_await qCoro(job, &QKeychain::Job::finished);
}

[[noreturn]] void raise(const QKeychain::Job& job, const QString& action)
{
    if (job.error() == QKeychain::AccessDenied || job.error() == QKeychain::AccessDeniedByUser)
        throw SecureStorageError(
            QStringLiteral("The system keychain refused to %1: %2").arg(action, job.errorString()));
    throw SecureStorageError(
        QStringLiteral("The system keychain cannot be reached, so secrets cannot be stored safely: %1")
            .arg(job.errorString()));
}
} // namespace

SecureStorageKeychain::SecureStorageKeychain(QString service, QString entry)
    : m_service(std::move(service)), m_entry(std::move(entry))
{
}

QCoro::Task<std::optional<QByteArray>> SecureStorageKeychain::readKey() const
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, m_entry);
    co_await runJob(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        raise(*job, QStringLiteral("give the storage key"));
    co_return QByteArray::fromBase64(job->textData().toLatin1());
}

QCoro::Task<> SecureStorageKeychain::writeKey(const QByteArray& key) const
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, m_entry);
    // Base64 carries arbitrary bytes through a text field: 00 FF is stored as "AP8=".
    job->setTextData(QString::fromLatin1(key.toBase64()));
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError)
        raise(*job, QStringLiteral("keep the storage key"));
}
