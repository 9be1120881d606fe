// Decoding speed of what providers send: a 100,000-item movie list into models, and an M3U
// playlist of 100,000 entries. Reports MB/s, items/s, peak RSS, the resident size of the decoded
// models and the page faults per run. BM_FreshProcessDecode decodes the three lists of a
// 100,000-item provider and the M3U each once in a process of its own, read from a file as the
// body arrives from the network: the figure a user meets (target: 250 MB/s), beside the warm one;
// huge_pages 1 starts it with the memory setting the player's host starts with, 0 without.
#include "FakeCatalogue.h"
#include "HugePagesEnvironment.h"
#include "ProcessMemory.h"

#include "data/models/CatalogCodec.h"
#include "data/provider/M3uPlaylist.h"

#include "platform/json/JsonFields.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string_view>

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
constexpr char kFreshChildFlag[] = "--decode-fresh";
// Writes the inputs of the fresh decode into a folder and stops, so that the child can be run
// under a profiler: provider_bench --write-fresh-inputs DIR; perf record provider_bench --decode-fresh DIR.
constexpr char kWriteInputsFlag[] = "--write-fresh-inputs";

// The 100,000 items of one provider: 70,000 movies, 15,000 series, 15,000 channels, and a
// playlist of 100,000 entries.
struct FreshInputs {
    QTemporaryDir temporary;
    QString folder = temporary.path();
    qint64 bytes = 0;
    FreshInputs() { writeAll(); }
    explicit FreshInputs(const QString& into) : folder(into) { writeAll(); }
    void writeAll()
    {
        FakeCatalogueOptions options;
        options.movieCount = 70'000;
        options.seriesCount = 15'000;
        options.liveCount = 15'000;
        options.categoryCount = 300;
        const FakeCatalogue catalogue(options);
        write("movies", catalogue.vodStreams());
        write("series", catalogue.series());
        write("live", catalogue.liveStreams());
        FakeCatalogueOptions playlistOptions;
        playlistOptions.liveCount = kItems;
        playlistOptions.categoryCount = 120;
        write("m3u",
              FakeCatalogue(playlistOptions).m3u("http://provider.example.test:8080/", "someuser", "somepass"));
    }
    void write(const char* name, const std::string& body)
    {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(body.data(), qint64(body.size()));
        bytes += qint64(body.size());
    }
};

QByteArray readPadded(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    reserveJsonPadding(bytes);
    return bytes;
}

// In the child: reads the four bodies, then decodes each once; prints the decoding time in ms,
// the items decoded, the peak resident size and the page faults of the decoding.
int decodeFresh(const QString& folder)
{
    const QByteArray movies = readPadded(folder + QStringLiteral("/movies"));
    const QByteArray series = readPadded(folder + QStringLiteral("/series"));
    const QByteArray live = readPadded(folder + QStringLiteral("/live"));
    const QByteArray m3u = readPadded(folder + QStringLiteral("/m3u"));
    const long faultsBefore = minorFaults();
    QElapsedTimer timer;
    timer.start();
    qsizetype items = decodeMovieList(movies).size();
    items += decodeSeriesList(series).size();
    items += decodeLiveChannelList(live).size();
    items += parseM3uPlaylist(QByteArrayView(m3u), QStringLiteral("http://lists.example.test/list.m3u"))
                 .channels.size();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%.3f %lld %.1f %ld\n", ms, (long long)items, peakRssMb(), minorFaults() - faultsBefore);
    return 0;
}

void BM_FreshProcessDecode(benchmark::State& state)
{
    static FreshInputs inputs;
    double ms = 0;
    double peak = 0;
    double faults = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(hugePagesEnvironment(state.range(0) != 0));
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kFreshChildFlag), inputs.folder});
        const QList<QByteArray> fields = child.waitForFinished(120'000)
                                             ? child.readAllStandardOutput().trimmed().split(' ')
                                             : QList<QByteArray>();
        if (fields.size() != 4 || fields[1].toLongLong() != 2 * kItems) {
            state.SkipWithError("the decoding process failed");
            return;
        }
        ms = fields[0].toDouble();
        peak = fields[2].toDouble();
        faults = fields[3].toDouble();
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["inputMB"] = double(inputs.bytes) / (1024.0 * 1024.0);
    state.counters["freshMBps"] = double(inputs.bytes) / (1024.0 * 1024.0) / (ms / 1000.0);
    state.counters["childPeakRssMB"] = peak;
    state.counters["childFaults"] = faults;
}
} // namespace

BENCHMARK(BM_FreshProcessDecode)
    ->ArgName("huge_pages")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();
BENCHMARK(BM_MovieListFirstDecode)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MovieListToModels)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_M3uPlaylistToModels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == kFreshChildFlag)
        return decodeFresh(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::string_view(argv[1]) == kWriteInputsFlag)
        return FreshInputs(QString::fromLocal8Bit(argv[2])).bytes > 0 ? 0 : 1;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
