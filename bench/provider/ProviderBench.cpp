// Decoding speed of what providers send: a 100,000-item movie list into models, and an M3U
// playlist of 100,000 entries. Reports MB/s, items/s, peak RSS, the resident size of the decoded
// models and the page faults per run.
#include "FakeCatalogue.h"
#include "ProcessMemory.h"

#include "data/models/CatalogCodec.h"
#include "data/provider/M3uPlaylist.h"

#include "platform/json/JsonFields.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

using namespace ProcessMemory;

namespace {
constexpr int kItems = 100'000;

const QByteArray& movieList()
{
    static const QByteArray body = [] {
        FakeCatalogueOptions options;
        options.movieCount = kItems;
        options.categoryCount = 300;
        // Padded like the bodies the HTTP client hands over.
        QByteArray bytes = QByteArray::fromStdString(FakeCatalogue(options).vodStreams());
        reserveJsonPadding(bytes);
        return bytes;
    }();
    return body;
}

const QByteArray& playlist()
{
    static const QByteArray body = [] {
        FakeCatalogueOptions options;
        options.liveCount = kItems;
        options.categoryCount = 120;
        return QByteArray::fromStdString(
            FakeCatalogue(options).m3u("http://provider.example.test:8080/", "someuser", "somepass"));
    }();
    return body;
}

template <typename Decode> void runDecode(benchmark::State& state, const QByteArray& body, Decode decode)
{
    double modelsMb = 0;
    long faults = 0;
    for (auto _ : state) {
        const double before = residentMb();
        const long faultsBefore = minorFaults();
        auto decoded = decode(body);
        benchmark::DoNotOptimize(decoded);
        modelsMb = residentMb() - before;
        faults = minorFaults() - faultsBefore;
        if (decoded.size() != kItems)
            state.SkipWithError("wrong item count");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
    state.counters["inputMB"] = double(body.size()) / (1024.0 * 1024.0);
    state.counters["modelsMB"] = modelsMb;
    state.counters["faultsPerRun"] = double(faults);
    state.counters["peakRssMB"] = peakRssMb();
}

// The first decode of a process: fresh memory everywhere, as in the app. modelsMB is what the list
// and the kept parser buffers add to the resident size.
void BM_MovieListFirstDecode(benchmark::State& state)
{
    movieList();
    runDecode(state, movieList(), [](const QByteArray& body) { return decodeMovieList(body); });
}

void BM_MovieListToModels(benchmark::State& state)
{
    runDecode(state, movieList(), [](const QByteArray& body) { return decodeMovieList(body); });
}

void BM_M3uPlaylistToModels(benchmark::State& state)
{
    runDecode(state, playlist(), [](const QByteArray& body) {
        return parseM3uPlaylist(QByteArrayView(body), QStringLiteral("http://lists.example.test/list.m3u"))
            .channels;
    });
}
} // namespace

BENCHMARK(BM_MovieListFirstDecode)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MovieListToModels)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_M3uPlaylistToModels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
