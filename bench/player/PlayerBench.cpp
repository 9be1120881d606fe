// Player figures on this machine, from the loopback stream server: open to first frame for an HLS
// video on demand and for the live playlist, a preview switch to another channel, and the resident
// memory one 720p player adds. Players are headless (no window): the first frame is the engine's
// playback restart, when the first picture has been decoded and handed to its output.
#include "FakeStreamServer.h"

#include "player/EngineOptions.h"
#include "player/media/MpvMediaPlayer.h"

#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <functional>

namespace {
// The second static starts the server once, on the first call, and after instance is constructed;
// later calls return the same running server.
FakeStreamServer& server()
{
    static FakeStreamServer instance;
    static const bool started = (instance.start(), true);
    Q_UNUSED(started);
    return instance;
}

QString url(const std::string& path)
{
    return QString::fromStdString(server().url(path));
}

// Runs the event loop on the calling thread between checks, so the player's events and coroutines
// can advance. The condition is tested before the deadline, so one that already holds succeeds
// even with a timeout of 0.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Makes an asynchronous player call look blocking. An exception from the task is swallowed, so a
// failed open shows up only later, when firstFrame does not come true.
void runTask(QCoro::Task<> task)
{
    bool done = false;
    // The lambda captures nothing on purpose: the closure is gone after this statement while the
    // coroutine may still be suspended, so task and flag are passed as parameters, which live in
    // the coroutine's own frame.
    auto waiting = [](QCoro::Task<> inner, bool& flag) -> QCoro::Task<> {
        try {
            co_await inner;
        } catch (...) {
        }
        flag = true;
    }(std::move(task), done);
    waitFor([&done] { return done; });
}

std::unique_ptr<MpvMediaPlayer> makePlayer(bool live)
{
    MediaPlayerSettings settings = EngineOptions::previewPlayerSettings();
    settings.video = MediaPlayerSettings::Video::none;
    settings.audio = false;
    auto player = std::make_unique<MpvMediaPlayer>(settings);
    applyMpvOptions(*player, live, true);
    return player;
}

// Can still hold for the old media just after a switch, which is why BM_PreviewSwitch first waits
// for buffering or a stop.
bool firstFrame(MpvMediaPlayer& player)
{
    return player.isPlaying() && !player.isBuffering() && player.videoWidth() > 0;
}

void openToFirstFrame(benchmark::State& state, const QString& address, bool live)
{
    for (auto _ : state) {
        // A new player for each round, made before the clock starts: the time covers open up to
        // the first frame, without construction or disposal.
        auto player = makePlayer(live);
        QElapsedTimer clock;
        clock.start();
        runTask(player->open(address, EngineOptions::mediaHeaders()));
        if (!waitFor([&] { return firstFrame(*player); })) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        runTask(player->dispose());
    }
}

void BM_FirstFrameHlsVod(benchmark::State& state)
{
    openToFirstFrame(state, url(FakeStreamServer::kHlsVodPath), false);
}

void BM_FirstFrameLiveHls(benchmark::State& state)
{
    openToFirstFrame(state, url(server().livePath(1)), true);
}

// One preview player switched between two channels, as the live screen does.
void BM_PreviewSwitch(benchmark::State& state)
{
    auto player = makePlayer(true);
    runTask(player->open(url(server().livePath(1)), EngineOptions::mediaHeaders()));
    waitFor([&] { return firstFrame(*player); });
    // Channel 1 is already playing, so the rounds open 2, 1, 2, 1 and each one is a real change of
    // channel.
    long long channel = 2;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        runTask(player->open(url(server().livePath(channel)), EngineOptions::mediaHeaders()));
        // The new media reports buffering first; its first frame follows.
        waitFor([&] { return player->isBuffering() || !player->isPlaying(); }, 2000);
        if (!waitFor([&] { return firstFrame(*player); })) {
            state.SkipWithError("no first frame after the switch");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        channel = channel == 2 ? 1 : 2;
    }
    runTask(player->dispose());
}

void BM_Rss720pPlayer(benchmark::State& state)
{
    for (auto _ : state) {
        const double before = ProcessMemory::residentMb();
        auto player = makePlayer(false);
        runTask(player->open(url(FakeStreamServer::kVod720pPath), EngineOptions::mediaHeaders()));
        // Measures after more than three seconds of playback instead of at the first frame, so
        // memory taken while playing is counted too.
        waitFor([&] { return firstFrame(*player) && player->position() > std::chrono::seconds(3); });
        const double playing = ProcessMemory::residentMb();
        state.counters["player_rss_mb"] = playing - before;
        // The peak belongs to the whole process, so it includes whatever benchmarks ran before
        // this one, while player_rss_mb is only the growth since before.
        state.counters["peak_rss_mb"] = ProcessMemory::peakRssMb();
        runTask(player->dispose());
    }
}

BENCHMARK(BM_FirstFrameHlsVod)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstFrameLiveHls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PreviewSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
// One round, with its result in the counters; the time shown is mostly the wait for playback.
BENCHMARK(BM_Rss720pPlayer)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Must follow the application object, whose constructor sets the locale from the environment.
    // libmpv needs LC_NUMERIC to be "C", and a locale with a decimal comma would break that.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
