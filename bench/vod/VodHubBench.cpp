// The movie hub's lists at the size of a large provider: 100,000 movies in 500 categories (and
// 20,000 series). Switching category, changing the sort, the rating filter and the search must each
// fit in a frame (99th percentile under 16 ms); applying a catalogue is reported too, with the
// memory of the hub holding the catalogue.
#include "LargeVodCatalogue.h"
#include "ProcessMemory.h"
#include "TimeReport.h"
#include "ui/vod/MoviesBrowseController.h"
#include "ui/vod/SeriesBrowseController.h"

#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"
#include "platform/registry/ServiceRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

namespace {
using LargeVodCatalogue::kCategories;

template <typename T> T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

void wait(QCoro::Task<>&& task)
{
    QCoro::waitFor(std::move(task));
}

VodCategoryRow providerRow(int category)
{
    return VodCategoryRow{VodCategory{QString::number(category), {}, 0}, true};
}

// Times each run of the step, in milliseconds.
template <typename Step> std::vector<double> timed(benchmark::State& state, Step step)
{
    std::vector<double> times;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.restart();
        step();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return times;
}

// Hands the hub the catalogue and waits until it lists it (a large one is indexed on a worker).
void show(VodBrowseController& hub, const VodCatalogState& catalogue)
{
    hub.applyCatalogState(catalogue);
    while (hub.indexing())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

// What applying a new catalogue costs the user-interface thread (handing it over), and how long
// until the hub lists it (the index is built on a worker meanwhile).
void applyCatalogue(benchmark::State& state, VodKind kind, int count)
{
    std::vector<double> handOver;
    std::vector<double> listed;
    QElapsedTimer clock;
    for (auto _ : state) {
        state.PauseTiming();
        // A catalogue of its own each run: the same lists again would keep the index.
        const VodCatalogState catalogue = LargeVodCatalogue::make(kind, count);
        std::unique_ptr<VodBrowseController> hub;
        if (kind == VodKind::movie)
            hub = std::make_unique<MoviesBrowseController>();
        else
            hub = std::make_unique<SeriesBrowseController>();
        state.ResumeTiming();
        clock.restart();
        hub->applyCatalogState(catalogue);
        handOver.push_back(double(clock.nsecsElapsed()) / 1e6);
        while (hub->indexing())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        listed.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    reportTimes(state, "apply", handOver, 16);
    reportTimes(state, "listed", listed, 1000);
}

void BM_ApplyMovieCatalogue(benchmark::State& state)
{
    applyCatalogue(state, VodKind::movie, LargeVodCatalogue::kMovies);
    state.counters["peakRssMB"] = ProcessMemory::peakRssMb();
}

void BM_ApplySeriesCatalogue(benchmark::State& state)
{
    applyCatalogue(state, VodKind::series, LargeVodCatalogue::kSeries);
}

void BM_SwitchCategory(benchmark::State& state)
{
    MoviesBrowseController hub;
    show(hub, LargeVodCatalogue::movies());
    int category = 0;
    reportTimes(state, "switch",
                timed(state,
                      [&] {
                          hub.showCategory(providerRow(category));
                          category = (category + 37) % kCategories;
                      }),
                16);
}

void BM_ChangeSortOfAllItems(benchmark::State& state)
{
    MoviesBrowseController hub;
    show(hub, LargeVodCatalogue::movies());
    hub.showCategory(VodCategoryRow{VodCategory{QStringLiteral("__recent__"), {}, 0}, false});
    const QList<SortMode> modes = allSortModes();
    int next = 0;
    reportTimes(state, "sort",
                timed(state,
                      [&] {
                          hub.setSort(modes[next]);
                          next = (next + 1) % modes.size();
                      }),
                16);
}

void BM_RatingFilterOfAllItems(benchmark::State& state)
{
    MoviesBrowseController hub;
    // Following the preference is part of the hub's start.
    hub.start();
    show(hub, LargeVodCatalogue::movies());
    hub.showCategory(VodCategoryRow{VodCategory{QStringLiteral("__recent__"), {}, 0}, false});
    const RatingFilter filters[] = {RatingFilter::r6, RatingFilter::r7, RatingFilter::r8, RatingFilter::off};
    int next = 0;
    // The choice as the menu makes it: the grid is filtered at once, the preference reaches the
    // disk on the store's writer thread afterwards.
    reportTimes(state, "filter",
                timed(state,
                      [&] {
                          hub.setMinRatingValue(int(filters[next]));
                          next = (next + 1) % 4;
                      }),
                16);
    wait(ServiceRegistry::instance().get<LocalStore>().metaBox().flush());
}

void BM_SearchWholeCatalogue(benchmark::State& state)
{
    MoviesBrowseController hub;
    show(hub, LargeVodCatalogue::movies());
    const QStringList queries = {QStringLiteral("title 12"), QStringLiteral("part 9"), QStringLiteral("x"),
                                 QStringLiteral("t")};
    int next = 0;
    reportTimes(state, "search",
                timed(state,
                      [&] {
                          hub.setSearch(queries[next]);
                          next = (next + 1) % queries.size();
                      }),
                16);
}
} // namespace

BENCHMARK(BM_ApplyMovieCatalogue)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ApplySeriesCatalogue)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SwitchCategory)->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(BM_ChangeSortOfAllItems)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_RatingFilterOfAllItems)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SearchWholeCatalogue)->Unit(benchmark::kMillisecond)->Iterations(300);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The rating filter lives in the preferences; they sit on a store of their own.
    QTemporaryDir folder;
    ServiceRegistry& services = ServiceRegistry::instance();
    LocalStore& store = services.put(wait(openLocalBoxes(folder.path())));
    services.put(std::make_unique<PreferencesService>(store));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ServiceRegistry::instance().clear();
    return 0;
}
