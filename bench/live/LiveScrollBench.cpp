// Frame times of the live TV page while its channel list of 50,000 channels scrolls, on a real
// display (Xvfb under scripts/test). Target: no frame over 33 ms.
#include "LargeLiveCatalogue.h"
#include "ScrollFrames.h"
#include "ui/live/LiveTvController.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {
// About three rows a frame: a held arrow key scrolls slower than this.
constexpr qreal kStepPerFrame = 170;

void BM_ScrollChannelList(benchmark::State& state)
{
    LiveTvController controller;
    // Made after the controller, so the page goes before it.
    ScrollFrames::PageWindow page;
    controller.applyCatalogState(LargeLiveCatalogue::state());
    // The index is built on a worker; the page opens on the listed channels.
    while (controller.channelModel()->count() != LargeLiveCatalogue::kChannels)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    page.show(QStringLiteral("qrc:/Brelt/ui/live/LiveTvScreen.qml"), &controller);
    ScrollFrames::measure(state, page.window(), page.waitForItem(QStringLiteral("channelList")), kStepPerFrame);
}
} // namespace

BENCHMARK(BM_ScrollChannelList)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return ScrollFrames::runBenchmarks(argc, argv);
}
