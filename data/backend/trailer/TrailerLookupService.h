#pragma once

#include "data/backend/trailer/Trailer.h"

#include "platform/registry/LifecycleObject.h"

#include <QFuture>
#include <QHash>

#include <qcoro/qcorotask.h>

#include <optional>

class BackendClient;

// Trailer keys from the backend by TMDB id, cached for the process after each successful answer
// (also an answer without a trailer); lookups for the same id in flight share one request.
class TrailerLookupService : public LifecycleObject {
    Q_OBJECT
public:
    using Result = std::optional<Trailer>;

    explicit TrailerLookupService(BackendClient& backend, QObject* parent = nullptr);

    // Never fails; none for an id below 1, a failed lookup or no trailer.
    QFuture<Result> trailerFor(qint64 tmdbId);

private:
    // Yields none when the request failed or was refused; caches only a successful answer.
    QCoro::Task<Result> fetchTrailer(qint64 tmdbId);
    QCoro::Task<> runLookup(qint64 tmdbId, std::shared_ptr<QPromise<Result>> promise);

    BackendClient& m_backend;
    QHash<qint64, Result> m_cache;
    QHash<qint64, QFuture<Result>> m_inFlight;
};
