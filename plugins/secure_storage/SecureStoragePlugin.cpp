/*
 * Serves reads and writes of keys in the system keychain as asynchronous jobs. A message is
 * decoded and its arguments checked, then run() starts a job whose finished signal encodes the
 * outcome and calls the reply. The reply function is moved along until one branch uses it: at once
 * for bad input, otherwise when the job ends. PluginMethodCall::answer() needs its result before
 * it returns, so the handler does its own decoding and sending.
 */
#include "SecureStoragePlugin.h"

#include "PluginMethodCall.h"

#include <qt6keychain/keychain.h>

#include <memory>
#include <optional>

namespace {
using PluginMethodCall::badArguments;
using PluginMethodCall::success;
using Reply = std::function<void(const QByteArray& reply)>;
using Finish = std::function<MethodCodec::MethodResult(const QKeychain::Job& job)>;

constexpr char kKeychainUnavailable[] = "keychain_unavailable";
constexpr char kKeychainAccessDenied[] = "keychain_access_denied";

// The keychain names a key by its service and entry.
struct EntryName {
    QString service;
    QString entry;
};

// Accepts a non-empty string and nothing else: a missing argument, an empty string or a number
// such as 42 gives none rather than being converted.
std::optional<QString> text(const QVariantMap& arguments, const char* name)
{
    const QVariant value = arguments.value(QString::fromLatin1(name));
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// None when the call does not name a key.
std::optional<EntryName> entryName(const QVariantMap& arguments)
{
    const auto service = text(arguments, "service");
    const auto entry = text(arguments, "entry");
    if (!service || !entry)
        return std::nullopt;
    return EntryName{*service, *entry};
}

// Separates a refusal by the keychain or the user from the remaining errors, which are all
// reported as an unreachable keychain. The action completes the sentence "refused to ...", so it
// must be a verb phrase such as "give the storage key".
MethodCodec::MethodResult failure(const QKeychain::Job& job, const QString& action)
{
    if (job.error() == QKeychain::AccessDenied || job.error() == QKeychain::AccessDeniedByUser)
        return PluginMethodCall::error(
            QString::fromLatin1(kKeychainAccessDenied),
            QStringLiteral("The system keychain refused to %1: %2").arg(action, job.errorString()));
    return PluginMethodCall::error(
        QString::fromLatin1(kKeychainUnavailable),
        QStringLiteral("The system keychain cannot be reached, so secrets cannot be stored safely: %1")
            .arg(job.errorString()));
}

// Runs a job and replies with what finish makes of it; the job deletes itself afterwards.
void run(std::unique_ptr<QKeychain::Job> job, const EntryName& name, Finish finish, Reply reply)
{
    // The finished handler below deletes the job, so the library is told not to.
    job->setAutoDelete(false);
    // A secret written to a plain file is no secret: without a keychain the job must fail.
    job->setInsecureFallback(false);
    // The service was already given to the job's constructor, so just the entry is set here.
    job->setKey(name.entry);
    // Ownership leaves the unique_ptr here; from now on the finished handler is what disposes of
    // the job.
    QKeychain::Job* running = job.release();
    // Connected before start(), so a job that finishes inside start() is answered too.
    QObject::connect(running, &QKeychain::Job::finished, running,
                     [running, finish = std::move(finish), reply = std::move(reply)] {
                         reply(MethodCodec::encodeResult(finish(*running)));
                         // Deferred, because this code runs inside a signal emitted by the very
                         // job it deletes.
                         running->deleteLater();
                     });
    running->start();
}

// A missing entry counts as success without a value, so a read before the first write is not an
// error for the caller.
MethodCodec::MethodResult finishRead(const QKeychain::Job& job)
{
    // A locked keyring answers "no such entry" as well; the caller tells the two apart.
    if (job.error() == QKeychain::EntryNotFound)
        return success();
    if (job.error() != QKeychain::NoError)
        return failure(job, QStringLiteral("give the storage key"));
    // The cast holds because readKey() pairs this function with a ReadPasswordJob.
    return success(static_cast<const QKeychain::ReadPasswordJob&>(job).textData());
}

MethodCodec::MethodResult finishWrite(const QKeychain::Job& job)
{
    if (job.error() != QKeychain::NoError)
        return failure(job, QStringLiteral("keep the storage key"));
    return success();
}

void readKey(const QVariantMap& arguments, Reply reply)
{
    const auto name = entryName(arguments);
    if (!name) {
        reply(MethodCodec::encodeResult(badArguments(QStringLiteral("readKey needs a service and an entry"))));
        return;
    }
    run(std::make_unique<QKeychain::ReadPasswordJob>(name->service), *name, &finishRead, std::move(reply));
}

void writeKey(const QVariantMap& arguments, Reply reply)
{
    const auto name = entryName(arguments);
    const auto key = text(arguments, "key");
    // An empty key is refused as well, since text() gives none for it.
    if (!name || !key) {
        reply(MethodCodec::encodeResult(
            badArguments(QStringLiteral("writeKey needs a service, an entry and a key"))));
        return;
    }
    auto job = std::make_unique<QKeychain::WritePasswordJob>(name->service);
    job->setTextData(*key);
    run(std::move(job), *name, &finishWrite, std::move(reply));
}

void handleEngineMessage(const uint8_t* message, size_t size, BreltMessageResponseRef response, void*)
{
    // The reply may come after this function has returned, so the lambda captures the response
    // handle, which has to remain usable until then.
    SecureStoragePlugin::handleMessage(
        QByteArray(reinterpret_cast<const char*>(message), static_cast<qsizetype>(size)),
        [response](const QByteArray& reply) {
            brelt_message_response_send(response, reinterpret_cast<const uint8_t*>(reply.constData()),
                                        static_cast<size_t>(reply.size()));
        });
}
} // namespace

namespace SecureStoragePlugin {

void handleMessage(const QByteArray& message, std::function<void(const QByteArray& reply)> reply)
{
    const auto call = MethodCodec::decodeMethodCall(message);
    if (!call) {
        reply(MethodCodec::encodeError(QStringLiteral("malformed_call"), QStringLiteral("not a method call")));
        return;
    }
    // Arguments that are not a map become an empty one, which readKey() and writeKey() then reject
    // as bad_arguments.
    const QVariantMap arguments = call->arguments.toMap();
    // A method name matching neither branch gets an empty reply instead of an encoded result.
    if (call->method == QLatin1String("readKey"))
        readKey(arguments, std::move(reply));
    else if (call->method == QLatin1String("writeKey"))
        writeKey(arguments, std::move(reply));
    else
        reply({});
}

} // namespace SecureStoragePlugin

void brelt_secure_storage_plugin_register(BreltPluginRegistrarRef registrar)
{
    brelt_registrar_set_message_handler(registrar, SecureStoragePlugin::kChannel, handleEngineMessage, nullptr);
}
