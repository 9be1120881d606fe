// The live TV screen's lists at the size of a large provider: 50,000 channels in 500 categories.
// Applying a catalogue (index, counts, category list), switching category and searching must each
// fit in a frame.
#include "LargeLiveCatalogue.h"
#include "ProcessMemory.h"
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
} // namespace

BENCHMARK(BM_ApplyCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAllChannelsSortedByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWholeCatalogue)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ServiceRegistry::instance().clear();
    return 0;
}
