#pragma once

#include "data/SourceType.h"

#include <qcoro/qcorotask.h>

// Force-reloads the movie, series and live catalogues together and waits for all three; true
// only when every catalogue ended ready without an error (a failed one becomes its error state,
// it does not throw). Catalogue services that are not registered are skipped.
QCoro::Task<bool> forceRefreshEveryCatalog();

// The one-button refresh of every catalogue: ignored while one runs; CatalogRefreshState is running
// for its whole run. The update time is stamped only when every catalogue refreshed.
QCoro::Task<> refreshAllCatalogs();

// Stamps the catalogue update time when every catalogue of the source (a playlist has only the live
// one) has been downloaded since the last stamp, whatever load downloaded it. The catalogue services
// call it after each download; a service that is not registered counts as done, and without the
// preferences nothing is stamped.
QCoro::Task<> stampIfEveryCatalogueDownloaded(SourceType source);
