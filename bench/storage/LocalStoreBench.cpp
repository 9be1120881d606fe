// Opening a favourites and a progress box of 20,000 entries each and listing one profile's
// favourites, and the latency of one durable write.
#include "data/storage/LocalStore.h"

#include "ProcessMemory.h"
#include "platform/storage/BoxDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int kEntries = 20'000;
// Entries are dealt out by index modulo this, so each profile gets 5,000 favourites and 5,000
// progress records.
constexpr int kProfiles = 4;

// Turns a local event loop until the task finishes, so a QCoreApplication must exist before the
// first call.
template <typename T> T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

void wait(QCoro::Task<>&& task)
{
    QCoro::waitFor(std::move(task));
}

// Both figures cover the whole process since its start: the peak never falls, so a later benchmark
// also carries what filling the boxes and earlier benchmarks used.
void reportMemory(benchmark::State& state)
{
    state.counters["peak_rss_mb"] = ProcessMemory::peakRssMb();
    state.counters["minor_faults"] = double(ProcessMemory::minorFaults());
}

// Entries spread over a few profiles, as on a device shared by a family.
void fill(const QString& directory)
{
    auto store = wait(openLocalBoxes(directory));
    QList<std::pair<QString, QVariant>> favourites;
    QList<std::pair<QString, QVariant>> progress;
    for (int i = 0; i < kEntries; ++i) {
        const QString profile = QStringLiteral("profile-%1").arg(i % kProfiles);
        FavouriteEntry entry;
        entry.kind = i % 3 == 0 ? MediaKind::live : MediaKind::movie;
        entry.id = i;
        entry.title = QStringLiteral("Favourite title number %1").arg(i);
        entry.posterUrl = QStringLiteral("http://img.example.net/posters/%1.jpg").arg(i);
        entry.updatedAt = 1'765'000'000'000 + i;
        // The profile is part of the key, which lets one box hold all four: entry 5 goes under
        // "profile-1::" followed by its own key.
        favourites.append({profile + QStringLiteral("::") + entry.key(), entry.toJson()});
        WatchProgress watched;
        watched.id = i;
        watched.playableId = i;
        watched.title = entry.title;
        watched.positionMs = 1000 * i;
        watched.durationMs = 5'400'000;
        progress.append({profile + QStringLiteral("::") + watched.key(), watched.toJson()});
    }
    wait(store->favouritesBox().putAll(favourites));
    wait(store->progressBox().putAll(progress));
}

// The library may call a benchmark function several times while it settles the iteration count;
// the static flag keeps the costly fill to the first call, and both benchmarks share the folder.
QTemporaryDir& filledDirectory()
{
    static QTemporaryDir dir;
    static bool filled = false;
    if (!filled) {
        fill(dir.path());
        filled = true;
    }
    return dir;
}

void BM_OpenAndListFavourites(benchmark::State& state)
{
    // Asked for ahead of the loop, so a first-time fill stays out of the measured time.
    const QString directory = filledDirectory().path();
    qsizetype listed = 0;
    for (auto _ : state) {
        auto store = wait(openLocalBoxes(directory));
        store->setProfileNamespace(QStringLiteral("profile-1"));
        listed = store->getFavouriteEntries().size();
        benchmark::DoNotOptimize(listed);
        // Closing is left out of the time, but must happen here so that the next pass opens the
        // folder afresh.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["listed"] = double(listed);
    reportMemory(state);
}
// Wall-clock time, because CPU time would leave out the waiting inside wait().
BENCHMARK(BM_OpenAndListFavourites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SingleDurableWrite(benchmark::State& state)
{
    auto store = wait(openLocalBoxes(filledDirectory().path()));
    store->setProfileNamespace(QStringLiteral("profile-1"));
    FavouriteEntry entry;
    entry.id = 1;
    for (auto _ : state) {
        // The id stays the same while the timestamp moves, so no two saves carry identical
        // contents.
        entry.updatedAt += 1;
        wait(store->saveFavourite(entry));
    }
    reportMemory(state);
}
BENCHMARK(BM_SingleDurableWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
