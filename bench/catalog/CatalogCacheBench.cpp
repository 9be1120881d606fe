// The encrypted catalogue cache at full size: 100,000 movies, 20,000 series and 30,000 live
// channels written to their three files and read back into models. Reports each direction's time,
// the resident peak while it runs, and each file's size against the gzip of the provider's JSON.
#include "FakeCatalogue.h"
#include "HugePagesEnvironment.h"
#include "ProcessMemory.h"

#include "data/catalog/CatalogCacheFile.h"
#include "data/models/CatalogCodec.h"
#include "platform/json/JsonFields.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFuture>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <string_view>
#include <thread>

namespace {
// The three counts add up to 150,000, the total BM_ReadAllThreeFiles expects from its child
// process. Parent and child run the same executable, so both sides hold the same numbers.
constexpr int kMovies = 100'000;
constexpr int kSeries = 20'000;
constexpr int kChannels = 30'000;
constexpr int kCategories = 300;

// Built from constants alone, so the child process that reads the files has the same key as the
// parent that wrote them, and no key goes over the command line.
const QByteArray kKey(CatalogCacheFile::kKeyLength, '\x5a');

// The highest resident size seen while it lives, sampled every millisecond.
class ResidentPeakSampler {
public:
    // The thread starts in the initialiser list and uses m_stop and m_peak at once. Members are
    // initialised in the order they are declared, so m_thread has to stay declared last.
    ResidentPeakSampler()
        : m_thread([this] {
              while (!m_stop) {
                  // Only this thread stores to m_peak, so a separate load and store lose no
                  // update.
                  m_peak = std::max(m_peak.load(), ProcessMemory::residentMb());
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    // Must be called exactly once before the sampler goes: destroying a thread that is still
    // joinable ends the program, and a second join throws.
    double stop()
    {
        m_stop = true;
        m_thread.join();
        // One more sample after the join covers growth since the thread's last one, and the case
        // where it was stopped before it took any.
        return std::max(m_peak.load(), ProcessMemory::residentMb());
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_peak{0};
    std::thread m_thread;
};

struct Catalogues {
    QList<VodItem> movies;
    QList<VodItem> series;
    QList<LiveChannel> channels;
    QList<VodCategory> vodCategories;
    QList<LiveCategory> liveCategories;
    // gzip of the provider's list bodies, the yardstick of the file sizes.
    qint64 moviesGzip = 0;
    qint64 seriesGzip = 0;
    qint64 channelsGzip = 0;
};

QByteArray padded(const std::string& body)
{
    QByteArray bytes = QByteArray::fromStdString(body);
    reserveJsonPadding(bytes);
    return bytes;
}

// Decodes the fake provider's JSON with the program's own decoders, so the models written are what
// a real download would give. The JSON bodies are local and end with this call; only their gzip
// sizes are kept.
Catalogues makeCatalogues()
{
    FakeCatalogueOptions options;
    options.movieCount = kMovies;
    options.seriesCount = kSeries;
    options.liveCount = kChannels;
    options.categoryCount = kCategories;
    const FakeCatalogue fake(options);
    Catalogues result;
    const QByteArray movies = padded(fake.vodStreams());
    const QByteArray series = padded(fake.series());
    const QByteArray channels = padded(fake.liveStreams());
    result.movies = decodeMovieList(movies);
    result.series = decodeSeriesList(series);
    result.channels = decodeLiveChannelList(channels);
    result.moviesGzip = CatalogCacheFile::gzipBytes(movies).size();
    result.seriesGzip = CatalogCacheFile::gzipBytes(series).size();
    result.channelsGzip = CatalogCacheFile::gzipBytes(channels).size();
    // Categories are made by hand instead of decoded; movies and series share one list, while live
    // gets its own type with the same ids and names, "0" to "299".
    for (int i = 0; i < kCategories; ++i) {
        VodCategory vod;
        vod.id = QString::number(i);
        vod.name = QStringLiteral("Category %1").arg(i);
        result.vodCategories.append(vod);
        LiveCategory live;
        live.id = vod.id;
        live.name = vod.name;
        result.liveCategories.append(live);
    }
    return result;
}

struct CacheFiles {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
};

// The folder is made at the first call and removed when the static is destroyed at normal exit.
// Every round writes over the same three files.
CacheFiles& files()
{
    static CacheFiles cacheFiles;
    return cacheFiles;
}

// The default directory is evaluated only when the argument is left out, so a run with kWriteFlag,
// which names its folder, makes no temporary one.
void writeAll(const Catalogues& catalogues, const QString& directory = files().dir.path())
{
    using namespace CatalogCacheFile;
    const auto path = [&directory](const char* name) {
        return directory + QLatin1Char('/') + QLatin1String(name);
    };
    writeCatalogCacheFile(path("movies.bin"), kKey, catalogues.movies, catalogues.vodCategories, 1,
                          &encodeVodItems, &encodeVodCategories);
    writeCatalogCacheFile(path("series.bin"), kKey, catalogues.series, catalogues.vodCategories, 1,
                          &encodeVodItems, &encodeVodCategories);
    writeCatalogCacheFile(path("live.bin"), kKey, catalogues.channels, catalogues.liveCategories, 1,
                          &encodeLiveChannels, &encodeLiveCategories);
}

// Below 1 the cache file is smaller than the gzip of the JSON: 30 MB against 40 MB gives 0.75.
// Call it after writeAll, since a missing file has size 0 and would give 0.
double sizeRatio(const char* name, qint64 gzipOfJson)
{
    return double(QFileInfo(files().path(name)).size()) / double(gzipOfJson);
}

void BM_WriteAllThreeFiles(benchmark::State& state)
{
    // Made outside the timed loop, but held throughout it, so the reported peak includes the
    // models as well as what writing them takes.
    const Catalogues catalogues = makeCatalogues();
    double peak = 0;
    for (auto _ : state) {
        ResidentPeakSampler sampler;
        writeAll(catalogues);
        // Overwritten in each round: the counter shows the last round's peak, not the highest of
        // all.
        peak = sampler.stop();
    }
    state.counters["peakResidentMB"] = peak;
    state.counters["moviesVsGzip"] = sizeRatio("movies.bin", catalogues.moviesGzip);
    state.counters["seriesVsGzip"] = sizeRatio("series.bin", catalogues.seriesGzip);
    state.counters["liveVsGzip"] = sizeRatio("live.bin", catalogues.channelsGzip);
    state.counters["filesMB"] =
        double(QFileInfo(files().path("movies.bin")).size() + QFileInfo(files().path("series.bin")).size() +
               QFileInfo(files().path("live.bin")).size()) /
        (1024.0 * 1024.0);
}

struct ReadFigures {
    double milliseconds = 0;
    double peakRssMb = 0;
    // With the models read still held: what the process keeps once the read is over.
    double residentMb = 0;
    qsizetype items = 0;
};

// As at start-up: each catalogue service reads its file on a worker of its own.
ReadFigures readAllThreeFiles(const QString& directory)
{
    using namespace CatalogCacheFile;
    const auto path = [&directory](const char* name) {
        return directory + QLatin1Char('/') + QLatin1String(name);
    };
    QElapsedTimer timer;
    timer.start();
    // The three decodes run side by side on the global thread pool, so with three free threads the
    // time is about that of the slowest file: 80, 30 and 40 ms give about 80, not 150. With fewer
    // threads some of them queue.
    auto movies = QtConcurrent::run(&decodeCatalogCacheFile, path("movies.bin"), kKey, &decodeVodCacheContent);
    auto series = QtConcurrent::run(&decodeCatalogCacheFile, path("series.bin"), kKey, &decodeVodCacheContent);
    auto live = QtConcurrent::run(&decodeCatalogCacheFile, path("live.bin"), kKey, &decodeLiveCacheContent);
    const std::optional<CatalogCacheContent> movieContent = movies.result();
    const std::optional<CatalogCacheContent> seriesContent = series.result();
    const std::optional<CatalogCacheContent> liveContent = live.result();
    ReadFigures figures;
    // Taken before the memory figures, so reading those adds nothing to the time.
    figures.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    figures.peakRssMb = ProcessMemory::residentHighWaterMb();
    figures.residentMb = ProcessMemory::residentMb();
    // If one file fails to decode, items stays 0 and the parent reports a wrong item count.
    if (movieContent && seriesContent && liveContent)
        figures.items = movieContent->items.size() + seriesContent->items.size() + liveContent->channels.size();
    return figures;
}

constexpr char kReadChildFlag[] = "--read-cache-files";
// Leaves the three files in a folder, for reading them under a profiler with the flag above.
constexpr char kWriteFlag[] = "--write-cache-files";

// Each read runs in a process of its own, started from this one: a fresh process is what the
// player is at start-up, and its peak resident size is then the read's alone. huge_pages 1 is the
// memory setting the player's host starts with; 0 shows what it buys.
void BM_ReadAllThreeFiles(benchmark::State& state)
{
    writeAll(makeCatalogues());
    ReadFigures last;
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(hugePagesEnvironment(state.range(0) != 0));
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kReadChildFlag), files().dir.path()});
        // waitForFinished is false both when the child cannot start and when it runs over a
        // minute; in the second case the destructor of child kills it.
        if (!child.waitForFinished(60'000) || child.exitCode() != 0) {
            state.SkipWithError("the reading process failed");
            break;
        }
        // The child prints one line such as "812.345 410.2 388.0 150000": milliseconds, peak,
        // resident size after the read, items. The order must match the printf in main, and
        // trimming drops the newline from the last field.
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 4) {
            state.SkipWithError("the reading process gave no figures");
            break;
        }
        last =
            ReadFigures{fields[0].toDouble(), fields[1].toDouble(), fields[2].toDouble(), fields[3].toLongLong()};
        // The child's own measurement in seconds, 250 ms becoming 0.25, so starting the process is
        // not counted.
        state.SetIterationTime(last.milliseconds / 1000.0);
    }
    if (last.items != kMovies + kSeries + kChannels)
        state.SkipWithError("wrong item count");
    state.counters["peakRssMB"] = last.peakRssMb;
    state.counters["residentAfterMB"] = last.residentMb;
}
} // namespace

BENCHMARK(BM_WriteAllThreeFiles)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The iteration count is fixed, so each huge_pages value starts at most eight child processes.
BENCHMARK(BM_ReadAllThreeFiles)
    ->ArgName("huge_pages")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->UseManualTime();

int main(int argc, char** argv)
{
    // Tested before the benchmark library starts: a child that went on to run the benchmarks would
    // start children of its own. Returning before QCoreApplication exists also keeps that object
    // out of the child's memory figures.
    if (argc == 3 && std::string_view(argv[1]) == kReadChildFlag) {
        const ReadFigures figures = readAllThreeFiles(QString::fromLocal8Bit(argv[2]));
        std::printf("%.3f %.1f %.1f %lld\n", figures.milliseconds, figures.peakRssMb, figures.residentMb,
                    (long long)figures.items);
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == kWriteFlag) {
        writeAll(makeCatalogues(), QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    // BM_ReadAllThreeFiles needs this object, as applicationFilePath gives it the program to
    // start.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
