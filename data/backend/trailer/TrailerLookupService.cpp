/*
 * Answers a trailer lookup from the cache, from a request already in flight or by a new request,
 * in that order. trailerFor hands out a future, and runLookup settles it with what fetchTrailer
 * yields. The cache and the table of running lookups are shared between calls without a lock.
 */
#include "data/backend/trailer/TrailerLookupService.h"

#include "data/backend/BackendClient.h"

#include "platform/async/Spawn.h"

#include <QPromise>

TrailerLookupService::TrailerLookupService(BackendClient& backend, QObject* parent)
    : LifecycleObject(parent), m_backend(backend)
{
}

QFuture<TrailerLookupService::Result> TrailerLookupService::trailerFor(qint64 tmdbId)
{
    // Answered with a future that is already finished, without a request; a cached none counts as
    // an answer too.
    if (tmdbId < 1 || m_cache.contains(tmdbId)) {
        QPromise<Result> ready;
        ready.start();
        ready.addResult(tmdbId < 1 ? Result() : m_cache.value(tmdbId));
        ready.finish();
        return ready.future();
    }
    if (auto pending = m_inFlight.find(tmdbId); pending != m_inFlight.end())
        return *pending;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    // Entered before the lookup starts: if it finished at once, the remove in runLookup would come
    // first and leave a finished future here for good.
    m_inFlight.insert(tmdbId, future);
    spawn(runLookup(tmdbId, promise), QStringLiteral("trailer lookup"));
    return future;
}

QCoro::Task<> TrailerLookupService::runLookup(qint64 tmdbId, std::shared_ptr<QPromise<Result>> promise)
{
    Result result;
    try {
        result = co_await fetchTrailer(tmdbId);
    } catch (...) {
        // Never fails: whoever waits on the shared lookup gets none, and the next visit asks again.
    }
    // Removed before the promise finishes, so that a caller reacting to the result does not find
    // this finished lookup still listed.
    m_inFlight.remove(tmdbId);
    promise->addResult(result);
    promise->finish();
}

QCoro::Task<TrailerLookupService::Result> TrailerLookupService::fetchTrailer(qint64 tmdbId)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("tmdb_id"), QString::number(tmdbId));
    std::optional<BackendResponse> response;
    try {
        response = co_await m_backend.get(QStringLiteral("/metadata/videos"), query);
    } catch (const std::exception&) {
        co_return Result();
    }
    if (response->status >= 400)
        co_return Result();
    const JsonValue& body = response->body;
    const JsonValue& data = body.isObject() ? body["data"] : JsonValue::absent();
    // A body or data that is not an object reads as no trailer, and that none is cached as well.
    const Result trailer = Trailer::fromJson(data.isObject() ? data["trailer"] : JsonValue::absent());
    m_cache.insert(tmdbId, trailer);
    co_return trailer;
}
