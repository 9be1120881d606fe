// Frame times of the movie hub while its grid of 100,000 movies scrolls, on a real display (Xvfb
// under scripts/test), with the same frame report as the live list's benchmark. Target: the 99th
// percentile under 33 ms on a quiet machine. The memory of the hub with the catalogue shown is
// reported too.
#include "LargeVodCatalogue.h"
#include "ProcessMemory.h"
#include "ScrollFrames.h"
#include "ui/vod/MoviesBrowseController.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

namespace {
// About half a row of tiles a frame: a held arrow key scrolls slower than this.
constexpr qreal kStepPerFrame = 140;

void BM_ScrollMovieGrid(benchmark::State& state)
{
    // Every movie in the grid.
    MoviesBrowseController controller;
    // Made after the controller, so the page goes before it.
    ScrollFrames::PageWindow page;
    controller.applyCatalogState(LargeVodCatalogue::movies());
    // The index is built on a worker; the page opens on the listed movies.
    while (controller.indexing())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    QCoro::waitFor(controller.refreshLocks());
    controller.showCategory(VodCategoryRow{VodCategory{QStringLiteral("__recent__"), {}, 0}, false});
    page.show(QStringLiteral("qrc:/Brelt/ui/vod/MoviesScreen.qml"), &controller);
    ScrollFrames::measure(state, page.window(), page.waitForItem(QStringLiteral("vodGrid")), kStepPerFrame);
    state.counters["peakRssMB"] = ProcessMemory::peakRssMb();
    state.counters["residentMB"] = ProcessMemory::residentMb();
}
} // namespace

BENCHMARK(BM_ScrollMovieGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return ScrollFrames::runBenchmarks(argc, argv);
}
