// The live TV screen's lists at the size of a large provider: 50,000 channels in 500 categories.
// Opening the screen with the catalogue in memory, switching category and searching must each fit
// in a frame; so must moving a row's selected or favourite mark in the list of all channels. The
// channel index is built once per catalogue on a worker (BM_BuildIndex) and kept for every opening
// (BM_OpenWithIndexKept); BM_OpenIndexingOnTheUiThread is the opening as it was before, building
// the index on the user-interface thread each time.
#include "LargeLiveCatalogue.h"
#include "ProcessMemory.h"
#include "ui/live/LiveChannelIndexCache.h"
#include "ui/live/LiveChannelListModel.h"
#include "ui/live/LiveTvController.h"

#include "platform/registry/ServiceRegistry.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

namespace {
using LargeLiveCatalogue::kCategories;

const LiveCatalogState& catalogue()
{
    return LargeLiveCatalogue::state();
}

// The shared cache holding the index of the large catalogue, as the program keeps it.
void keepIndex()
{
    ServiceRegistry& services = ServiceRegistry::instance();
    LiveChannelIndexCache* cache = services.find<LiveChannelIndexCache>();
    if (!cache)
        cache = &services.put(std::make_unique<LiveChannelIndexCache>());
    QCoro::waitFor(cache->index(catalogue().channels));
}

// A new controller lists the catalogue: categories, counts, all channels in the default order.
void openScreen(benchmark::State& state)
{
    state.PauseTiming();
    auto controller = std::make_unique<LiveTvController>();
    state.ResumeTiming();
    controller->applyCatalogState(catalogue());
    if (controller->channelModel()->count() != catalogue().channels.size())
        state.SkipWithError("the channels were not listed at once");
    state.PauseTiming();
    controller.reset();
    state.ResumeTiming();
}

void BM_BuildIndex(benchmark::State& state)
{
    for (auto _ : state) {
        LiveChannelIndex index(catalogue().channels);
        benchmark::DoNotOptimize(index);
    }
    state.counters["peakRssMB"] = ProcessMemory::peakRssMb();
}

void BM_OpenWithIndexKept(benchmark::State& state)
{
    keepIndex();
    for (auto _ : state)
        openScreen(state);
}

void BM_OpenIndexingOnTheUiThread(benchmark::State& state)
{
    keepIndex();
    for (auto _ : state) {
        LiveChannelIndex index(catalogue().channels);
        benchmark::DoNotOptimize(index);
        openScreen(state);
    }
}

void BM_SwitchCategory(benchmark::State& state)
{
    keepIndex();
    LiveTvController controller;
    controller.applyCatalogState(catalogue());
    int category = 0;
    for (auto _ : state) {
        controller.showCategory(LiveCategory{QString::number(category), {}, {}});
        category = (category + 37) % kCategories;
    }
}

void BM_ShowAllChannelsSortedByName(benchmark::State& state)
{
    keepIndex();
    LiveTvController controller;
    controller.applyCatalogState(catalogue());
    controller.setSortMode(SortMode::az);
    for (auto _ : state)
        controller.showCategory(LiveCategory{});
}

void BM_SearchWholeCatalogue(benchmark::State& state)
{
    keepIndex();
    LiveTvController controller;
    controller.applyCatalogState(catalogue());
    const QStringList queries = {QStringLiteral("channel 12"), QStringLiteral("9 4"), QStringLiteral("x")};
    int next = 0;
    for (auto _ : state) {
        controller.setSearchText(queries[next]);
        next = (next + 1) % queries.size();
    }
}

void BM_MoveSelectedMark(benchmark::State& state)
{
    LiveChannelListModel model;
    model.setChannels(catalogue().channels);
    qsizetype next = 0;
    for (auto _ : state) {
        model.setSelectedId(catalogue().channels[next].id);
        next = (next + 7919) % catalogue().channels.size();
    }
}

void BM_ToggleFavouriteMark(benchmark::State& state)
{
    LiveChannelListModel model;
    model.setChannels(catalogue().channels);
    QSet<qint64> favourites;
    for (int i = 0; i < 100; ++i)
        favourites.insert(catalogue().channels[i * 400].id);
    model.setFavouriteIds(favourites);
    const qint64 toggled = catalogue().channels[LargeLiveCatalogue::kChannels / 2 + 1].id;
    for (auto _ : state) {
        if (!favourites.remove(toggled))
            favourites.insert(toggled);
        model.setFavouriteIds(favourites);
    }
}
} // namespace

BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithIndexKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenIndexingOnTheUiThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAllChannelsSortedByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWholeCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSelectedMark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToggleFavouriteMark)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ServiceRegistry::instance().clear();
    return 0;
}
