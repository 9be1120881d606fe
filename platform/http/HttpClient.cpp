/*
 * Sends HTTP requests through Qt and turns the way each one ends into a response or a thrown
 * HttpError. send checks the request and runs it on the event loop, or hands a bulk one to the
 * network thread. Both ways share the same steps: watch ties the reply's signals and the time-outs
 * to an Exchange, endingOf takes the outcome out of it, and conclude judges it. Time-outs, size
 * limits and cancelling go through stop, which notes the reason before it aborts. A client's
 * m_lifetime token ends its running requests when the client is destroyed.
 */
#include "platform/http/HttpClient.h"

#include "platform/http/HttpWorkerNetwork.h"

#include "platform/json/JsonError.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

namespace {
// Bodies up to this size are decoded on the event loop; larger ones on a worker.
constexpr qsizetype kInlineDecodeLimit = 512 * 1024;
// The parser of large JSON bodies reads a little past the end.
constexpr qsizetype kBodyPadding = 64;

// With none the reply ended by itself, and its own error and status decide; the other values tell
// why this side ended it.
enum class StopReason { none, connectTimeout, receiveTimeout, cancelled, tooLarge, bodyDeclined };

// What the signal handlers of one exchange share with the awaiting coroutine. Handlers hold it by
// shared pointer: the coroutine may finish inside a handler (an abort finishes the reply at once).
struct Exchange {
    QByteArray body;
    StopReason reason = StopReason::none;
    bool certificateFailed = false;
    // Qt may report headers more than once; this keeps the size check and acceptBody to a single
    // run.
    bool headersSeen = false;
    qint64 maxBodyBytes = 0;
    std::function<bool(const HttpResponse&)> acceptBody;
};

int statusOf(const QNetworkReply* reply)
{
    // A reply without an HTTP status lacks this attribute and gives 0, which onHeaders and
    // conclude take as no answer yet or none at all.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

HttpResponse headOf(const QNetworkReply* reply)
{
    HttpResponse head;
    head.url = reply->url();
    head.status = statusOf(reply);
    for (const auto& pair : reply->rawHeaderPairs())
        head.headers.append({pair.first, pair.second});
    return head;
}

void stop(QNetworkReply* reply, Exchange& exchange, StopReason reason)
{
    // The first reason stays. It is set before the abort, because abort can emit finished at once
    // and the code resumed by that reads the reason.
    if (exchange.reason == StopReason::none)
        exchange.reason = reason;
    reply->abort();
}

void onHeaders(QNetworkReply* reply, Exchange& exchange)
{
    const int status = statusOf(reply);
    // A redirect about to be followed is not the answer: a 302 with a target is passed over, while
    // a 304 without one is handled.
    if (exchange.headersSeen || status == 0 ||
        (status >= 300 && status < 400 && reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()))
        return;
    exchange.headersSeen = true;
    // Without a Content-Length this is 0: there is no early size check and no reserve, and the
    // limit is left to onData.
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (exchange.maxBodyBytes > 0 && length > exchange.maxBodyBytes) {
        stop(reply, exchange, StopReason::tooLarge);
        return;
    }
    if (exchange.acceptBody && !exchange.acceptBody(headOf(reply))) {
        stop(reply, exchange, StopReason::bodyDeclined);
        return;
    }
    if (length > 0)
        exchange.body.reserve(length + kBodyPadding);
}

void onData(QNetworkReply* reply, Exchange& exchange)
{
    exchange.body.append(reply->readAll());
    if (exchange.maxBodyBytes > 0 && exchange.body.size() > exchange.maxBodyBytes)
        stop(reply, exchange, StopReason::tooLarge);
}

QTimer* makeTimer(QNetworkReply* reply, std::chrono::milliseconds interval)
{
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(interval);
    return timer;
}

// Wires the reply's signals to the exchange and arms the time-outs.
void stopOnCancel(QNetworkReply* reply, const std::shared_ptr<Exchange>& exchange, const HttpCancelToken& cancel)
{
    // With the reply as context the connection ends with it, though the token may live on.
    QObject::connect(cancel.state(), &HttpCancelState::cancelRequested, reply,
                     [reply, exchange] { stop(reply, *exchange, StopReason::cancelled); });
}

// Time runs in two stages: connectTimer until the request is sent, then receiveTimer, started
// afresh by headers and by each piece of the body. The second limits silence, not the whole
// duration: with 90 s allowed, a piece every 60 s never times out.
void watch(QNetworkReply* reply, const std::shared_ptr<Exchange>& exchange, const HttpClientOptions& options,
           const std::optional<HttpCancelToken>& cancel)
{
    QTimer* connectTimer = makeTimer(reply, options.connectTimeout);
    QTimer* receiveTimer = makeTimer(reply, options.receiveTimeout);
    QObject::connect(connectTimer, &QTimer::timeout, reply,
                     [reply, exchange] { stop(reply, *exchange, StopReason::connectTimeout); });
    QObject::connect(receiveTimer, &QTimer::timeout, reply,
                     [reply, exchange] { stop(reply, *exchange, StopReason::receiveTimeout); });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [connectTimer, receiveTimer] {
        connectTimer->stop();
        receiveTimer->start();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, exchange, receiveTimer] {
        // Restarted before the headers are handled: onHeaders may abort, and the finished handler
        // has to be the last to touch the timer.
        receiveTimer->start();
        onHeaders(reply, *exchange);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, exchange, receiveTimer] {
        receiveTimer->start();
        onData(reply, *exchange);
    });
    // Only notes the failure. Since ignoreSslErrors is not called, Qt refuses the connection by
    // itself.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [exchange](const QList<QSslError>&) { exchange->certificateFailed = true; });
    QObject::connect(reply, &QNetworkReply::finished, reply, [connectTimer, receiveTimer] {
        connectTimer->stop();
        receiveTimer->stop();
    });
    if (cancel)
        stopOnCancel(reply, exchange, *cancel);
    connectTimer->start();
}

QString networkErrorName(QNetworkReply::NetworkError error)
{
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

bool defaultAcceptStatus(int status)
{
    return status >= 200 && status <= 299;
}

// What an exchange ended with, as plain data: it may end on the network thread and be concluded on
// the event loop, where the caller's status check may run.
struct Ending {
    StopReason reason = StopReason::none;
    bool certificateFailed = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // The head, and the body when it was read to the end.
    HttpResponse response;
};

Ending endingOf(QNetworkReply* reply, Exchange& exchange)
{
    Ending ending{exchange.reason, exchange.certificateFailed, reply->error(), headOf(reply)};
    // The head is enough here: a declined body is reported without its bytes, and the other
    // reasons become errors.
    if (exchange.reason != StopReason::none)
        return ending;
    exchange.body.append(reply->readAll());
    // Makes room past the end for the JSON parser: a 100-byte body with 20 bytes to spare is under
    // the 64 needed, so 164 are reserved.
    if (exchange.body.data_ptr().freeSpaceAtEnd() < kBodyPadding)
        exchange.body.reserve(exchange.body.size() + kBodyPadding);
    ending.response.body = std::move(exchange.body);
    return ending;
}

// Turns the exchange's ending into its response, or throws its error.
HttpResponse conclude(Ending ending, const HttpClientOptions& options, const QString& address)
{
    // Reasons come first, since the reply reports an abort as an error of its own, which would
    // pass for a lost connection below.
    switch (ending.reason) {
    case StopReason::connectTimeout:
        throw HttpError(HttpErrorKind::connectTimeout, QStringLiteral("Connecting to %1 timed out after %2 ms")
                                                           .arg(address)
                                                           .arg(options.connectTimeout.count()));
    case StopReason::receiveTimeout:
        throw HttpError(
            HttpErrorKind::receiveTimeout,
            QStringLiteral("No answer from %1 within %2 ms").arg(address).arg(options.receiveTimeout.count()));
    case StopReason::cancelled:
        throw HttpError(HttpErrorKind::cancelled, QStringLiteral("Request to %1 cancelled").arg(address));
    case StopReason::tooLarge:
        throw HttpError(
            HttpErrorKind::tooLarge,
            QStringLiteral("Answer from %1 is larger than %2 bytes").arg(address).arg(options.maxBodyBytes));
    // Declining is no failure: the head is returned and acceptStatus is not asked.
    case StopReason::bodyDeclined:
        ending.response.bodySkipped = true;
        return std::move(ending.response);
    case StopReason::none:
        break;
    }
    const QNetworkReply::NetworkError error = ending.error;
    // Tested before the connection errors, because a failed handshake is numbered among them.
    if (ending.certificateFailed || error == QNetworkReply::SslHandshakeFailedError)
        throw HttpError(HttpErrorKind::certificate,
                        QStringLiteral("Secure connection to %1 failed verification").arg(address));
    // Qt also sets an error for HTTP failures, numbered from ContentAccessDenied (201) up. A 404
    // gives 203 and goes on to the status check; a connection closed by the server gives 2 and
    // throws here, even after a 200.
    HttpResponse& response = ending.response;
    // Transport and proxy failures; a status with such an error is an answer cut short.
    if (response.status == 0 || (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied))
        throw HttpError(HttpErrorKind::connection,
                        QStringLiteral("Connection to %1 failed (%2)").arg(address, networkErrorName(error)));
    const auto& accept = options.acceptStatus ? options.acceptStatus : defaultAcceptStatus;
    if (!accept(response.status)) {
        const int status = response.status;
        throw HttpError(HttpErrorKind::status, QStringLiteral("HTTP %1 from %2").arg(status).arg(address),
                        std::move(response));
    }
    return std::move(response);
}

QNetworkRequest makeRequest(const HttpRequest& request, const HttpClientOptions& options)
{
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::NoLessSafeRedirectPolicy);
    // Switches off Qt's own limit, so the timers in watch decide and a time-out keeps its reason.
    networkRequest.setTransferTimeout(0);
    // setRawHeader replaces a header of the same name, so the request's value wins over the
    // client's; swapping the two loops would turn that round.
    for (const auto& [name, value] : options.headers)
        networkRequest.setRawHeader(name, value);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    return networkRequest;
}

QNetworkReply* startExchange(QNetworkAccessManager& network, const QNetworkRequest& networkRequest,
                             const QByteArray& method, const QByteArray& body)
{
    return method == "GET" ? network.get(networkRequest) : network.sendCustomRequest(networkRequest, method, body);
}

// One request taken in on the network thread. Set up on the event loop before it is posted; from
// then on only its promise is shared between the two threads.
struct WorkerExchange {
    QNetworkRequest networkRequest;
    QByteArray method;
    QByteArray body;
    // Only the time limits: the caller's status check stays on the event loop.
    HttpClientOptions limits;
    std::shared_ptr<Exchange> exchange = std::make_shared<Exchange>();
    QPointer<QNetworkReply> reply;
    QPromise<Ending> promise;

    WorkerExchange() { promise.start(); }
    // A request whose manager went away with the application still answers, so nothing waits on a
    // result that never comes.
    ~WorkerExchange()
    {
        if (promise.future().isFinished())
            return;
        Ending abandoned;
        abandoned.reason = StopReason::cancelled;
        settle(std::move(abandoned));
    }
    void settle(Ending ending)
    {
        // The result goes in before finish, which wakes the waiting side.
        promise.addResult(std::move(ending));
        promise.finish();
    }
};

void beginOnNetworkThread(const std::shared_ptr<WorkerExchange>& job, QNetworkAccessManager& network)
{
    QNetworkReply* reply = startExchange(network, job->networkRequest, job->method, job->body);
    job->reply = reply;
    // No token is passed: tokens live on the event loop, and cancelOnNetworkThread brings their
    // signal over.
    watch(reply, job->exchange, job->limits, std::nullopt);
    // Connected after watch's own handler, so the timers are already stopped. The capture keeps
    // job alive while the reply exists; job points back only through a QPointer, so neither holds
    // the other for good.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, job] {
        job->settle(endingOf(reply, *job->exchange));
        reply->deleteLater();
    });
}

void cancelOnNetworkThread(const std::shared_ptr<WorkerExchange>& job)
{
    if (HttpWorkerNetwork* worker = HttpWorkerNetwork::existing()) {
        // The reply is looked at inside the posted function, because it belongs to that thread and
        // may be gone by then.
        worker->post([job](QNetworkAccessManager&) {
            if (job->reply)
                stop(job->reply, *job->exchange, StopReason::cancelled);
        });
    }
}

// The body is taken in on the network thread; the event loop sees only the finished answer.
QCoro::Task<HttpResponse> sendOnNetworkThread(HttpRequest request, HttpClientOptions options,
                                              HttpCancelToken lifetime, QString address)
{
    auto job = std::make_shared<WorkerExchange>();
    job->networkRequest = makeRequest(request, options);
    job->method = request.method;
    job->body = request.body;
    job->limits.connectTimeout = options.connectTimeout;
    job->limits.receiveTimeout = options.receiveTimeout;
    job->exchange->maxBodyBytes = options.maxBodyBytes;
    job->exchange->acceptBody = std::move(request.acceptBody);
    const QFuture<Ending> ending = job->promise.future();
    HttpWorkerNetwork::instance().post(
        [job](QNetworkAccessManager& network) { beginOnNetworkThread(job, network); });
    // Cancelling is heard here, where the tokens live, and passed on to the network thread.
    QObject relay;
    // Either token stops the same job; the second pointer is null when the request carries none.
    // relay lives in the coroutine, so its connections end with the request and a later cancel
    // posts nothing.
    for (const HttpCancelToken* token : {&lifetime, request.cancel ? &*request.cancel : nullptr}) {
        if (token)
            QObject::connect(token->state(), &HttpCancelState::cancelRequested, &relay,
                             [job] { cancelOnNetworkThread(job); });
    }
    Ending result = co_await ending;
    if (lifetime.isCancelled())
        throw HttpError(HttpErrorKind::cancelled, QStringLiteral("Request to %1 cancelled").arg(address));
    co_return conclude(std::move(result), options, address);
}

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        // Disconnects first, so the abort wakes no handler. deleteLater is needed because the
        // coroutine may be running inside the reply's own finished signal, where a direct delete
        // would destroy the object still emitting.
        reply->disconnect();
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
};
} // namespace

HttpClient::HttpClient(HttpClientOptions options) : m_options(std::move(options)) {}

// m_lifetime starts fresh here: with a shared token, destroying one copy would cancel the other's
// requests.
HttpClient::HttpClient(const HttpClient& other) : m_options(other.m_options) {}

HttpClient& HttpClient::operator=(const HttpClient& other)
{
    // Only the options change. Running requests keep the ones they copied, and still end with this
    // client.
    m_options = other.m_options;
    return *this;
}

HttpClient::~HttpClient()
{
    cancelRunningRequests();
}

void HttpClient::cancelRunningRequests()
{
    // Running requests hold copies of the token. They see it cancelled at once, but the abort
    // waits for the event loop: aborting now would resume their callers inside their owner's
    // destructor.
    if (!m_lifetime.isShared())
        return;
    HttpCancelState* state = m_lifetime.state();
    // Sets the flag directly, since cancel would also emit right away. The token captured by the
    // queued call keeps the state alive after the client is gone.
    state->cancelled = true;
    QMetaObject::invokeMethod(
        state, [lifetime = m_lifetime] { Q_EMIT lifetime.state()->cancelRequested(); }, Qt::QueuedConnection);
}

QNetworkAccessManager& HttpClient::network()
{
    // The application owns the manager and deletes it; the pointer then turns null and the next
    // call makes a new one.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

void HttpClient::clearConnectionCache()
{
    network().clearConnectionCache();
    if (HttpWorkerNetwork* worker = HttpWorkerNetwork::existing())
        worker->clearConnectionCache();
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) const
{
    // Nothing of this object is used after the first suspension: a client may go away while its
    // requests run.
    const HttpClientOptions options = m_options;
    // Holding this copy is what marks the request as running: cancelRunningRequests then sees the
    // token as shared.
    const HttpCancelToken lifetime = m_lifetime;
    const QString address = HttpError::safeAddress(request.url);
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw HttpError(HttpErrorKind::unsupportedUrl, QStringLiteral("Unsupported address: %1").arg(address));
    // A token that is already cancelled does not emit again, so its flag is tested before anything
    // connects to it.
    if (request.cancel && request.cancel->isCancelled())
        throw HttpError(HttpErrorKind::cancelled, QStringLiteral("Request to %1 cancelled").arg(address));
    if (request.bulk)
        co_return co_await sendOnNetworkThread(std::move(request), options, lifetime, address);

    auto exchange = std::make_shared<Exchange>();
    exchange->maxBodyBytes = options.maxBodyBytes;
    exchange->acceptBody = request.acceptBody;
    const QNetworkRequest networkRequest = makeRequest(request, options);
    // Cleans up the reply however the coroutine ends: by return, by throw or by being destroyed
    // while it waits.
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        startExchange(network(), networkRequest, request.method, request.body));
    watch(reply.get(), exchange, options, request.cancel);
    stopOnCancel(reply.get(), exchange, lifetime);
    // Waiting for a finished signal that has already been emitted would never end.
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    // The client's destructor sets this flag at once, but its signal is queued. An answer that
    // comes in between would otherwise be given to a caller whose owner is gone.
    if (lifetime.isCancelled())
        throw HttpError(HttpErrorKind::cancelled, QStringLiteral("Request to %1 cancelled").arg(address));
    co_return conclude(endingOf(reply.get(), *exchange), options, address);
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, std::optional<HttpCancelToken> cancel) const
{
    HttpRequest request;
    request.url = std::move(url);
    request.cancel = std::move(cancel);
    return send(std::move(request));
}

JsonValue HttpClient::decodeBody(const HttpResponse& response, HttpBodyType type)
{
    if (type == HttpBodyType::automatic)
        type = response.isJson() ? HttpBodyType::json : HttpBodyType::text;
    switch (type) {
    case HttpBodyType::bytes:
        return JsonValue::fromUtf8(response.body);
    case HttpBodyType::text:
        return JsonValue(response.text());
    case HttpBodyType::json:
    case HttpBodyType::automatic:
        break;
    }
    // all_of is true for an empty range, so an empty body counts as blank, as does one of spaces
    // and line ends; both give null rather than a parse error.
    const bool blank = std::all_of(response.body.cbegin(), response.body.cend(),
                                   [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (blank)
        return JsonValue::null();
    try {
        return JsonValue::parse(response.body);
    } catch (const JsonParseError& error) {
        throw HttpError(HttpErrorKind::badBody,
                        QStringLiteral("Answer from %1 is not JSON: %2")
                            .arg(HttpError::safeAddress(response.url), QString::fromUtf8(error.what())),
                        response);
    }
}

QCoro::Task<JsonValue> HttpClient::decodeBodyInBackground(HttpResponse response, HttpBodyType type)
{
    // A body of exactly 524288 bytes is still decoded here and one byte more goes to a worker;
    // bytes needs no JSON parsing and stays here at any size.
    if (response.body.size() <= kInlineDecodeLimit || type == HttpBodyType::bytes)
        co_return decodeBody(response, type);
    co_return co_await QtConcurrent::run(&HttpClient::decodeBody, response, type);
}

QCoro::Task<JsonValue> HttpClient::fetch(HttpRequest request, HttpBodyType type) const
{
    // A refused status or a lost connection throws here, before any decoding. The client is not
    // used after this point, so it may be gone when the answer comes.
    HttpResponse response = co_await send(std::move(request));
    co_return co_await decodeBodyInBackground(std::move(response), type);
}
