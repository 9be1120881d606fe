// The live TV screen's lists at the size of a large provider: 50,000 channels in 500 categories.
// Applying a catalogue (index, counts, category list), switching category and searching must each
// fit in a frame; so must moving a row's selected or favourite mark in the list of all channels.
#include "LargeLiveCatalogue.h"
#include "ProcessMemory.h"
#include "ui/live/LiveChannelListModel.h"
#include "ui/live/LiveTvController.h"

#include "platform/registry/ServiceRegistry.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {
using LargeLiveCatalogue::kCategories;

const LiveCatalogState& catalogue()
{
    return LargeLiveCatalogue::state();
}

void BM_ApplyCatalogue(benchmark::State& state)
{
    LiveTvController controller;
    for (auto _ : state)
        controller.applyCatalogState(catalogue());
    state.counters["peakRssMB"] = ProcessMemory::peakRssMb();
}

void BM_SwitchCategory(benchmark::State& state)
{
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
    LiveTvController controller;
    controller.applyCatalogState(catalogue());
    controller.setSortMode(SortMode::az);
    for (auto _ : state)
        controller.showCategory(LiveCategory{});
}

void BM_SearchWholeCatalogue(benchmark::State& state)
{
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

BENCHMARK(BM_ApplyCatalogue)->Unit(benchmark::kMillisecond);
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
