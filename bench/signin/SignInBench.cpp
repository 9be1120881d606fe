// Signing in to a provider as large as they come (60,000 channels, 100,000 movies, 20,000 series,
// the lists served at once from memory), as a user meets it on the real program:
// - frame gaps: the window is asked for a frame as soon as one is shown (the program's frame
//   trace); the longest and the 99th percentile while the lists are asked for, arrive, are
//   decoded, published and cached (target: none over 100 ms), and, beside them, over the whole
//   sign-in from the key that signs in. Beside the frames' gaps, those of the event loop's 10 ms
//   beat in the same trace over the same time: a frame gap the beats do not share is the drawing
//   held up (the render thread kept from the processor), not the event loop; one they share is the
//   event loop held, by its own work or waiting for the render thread to take a frame;
// - memory: the resident peak of that sign-in, standing on the home page, against the resident
//   size of a restart from the cache with the same catalogue in the same run (target: at most
//   1.15 times);
// - the movies: the time from the provider's last byte (the last list taken in by the program) to
//   the home page's movies tile ready, and, with the hub opened by keys as soon as it is, to the
//   movies hub browsable, its rails and first grid drawn (target: under 1.2 s).
// The software renderer compiles each shader the first time a page needs it, a third of a second
// for the home page's, and keeps them in the user's cache folder. So the frame gaps are measured
// twice: on a machine the program never ran on (a fresh cache folder: the first sign-in), and with
// the shaders of a sign-in before (every later one: another account, another playlist).
// Times come from the program's own traces, in milliseconds since it began.
#include "DisplayBench.h"
#include "ProgramDriver.h"
#include "ProgramTrace.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using ProgramTrace::statusMb;
using ProgramTrace::traceMs;

using DisplayBench::hasDisplay;
using DisplayBench::turnEventLoop;

namespace {
constexpr int kCatalogueWaitMs = 300'000;
constexpr int kSettleMs = 2000;
constexpr const char* kReceived[] = {"live list received", "movie list received", "series list received"};
constexpr const char* kCached[] = {"live cached", "movies cached", "series cached"};
constexpr const char* kRequested[] = {"live list requested", "movie list requested", "series list requested"};
constexpr const char* kCacheRead[] = {"live cache read", "movies cache read", "series cache read"};

FakeCatalogueOptions largeCatalogue()
{
    FakeCatalogueOptions options;
    options.liveCount = 60'000;
    options.movieCount = 100'000;
    options.seriesCount = 20'000;
    options.categoryCount = 500;
    return options;
}

// The lists made once and handed out as they stand, so the provider's side costs nothing: with a
// charset in their type the server does not compress them for every request either.
void serveFromMemory(FakeProvider& provider)
{
    const FakeCatalogue& catalogue = provider.catalogue();
    const auto asIs = [](std::string body) {
        return FakeRule{.body = std::move(body), .contentType = "application/json; charset=utf-8"};
    };
    provider.script("get_live_streams", asIs(catalogue.liveStreams()));
    provider.script("get_live_categories", asIs(catalogue.liveCategories()));
    provider.script("get_vod_streams", asIs(catalogue.vodStreams()));
    provider.script("get_vod_categories", asIs(catalogue.vodCategories()));
    provider.script("get_series", asIs(catalogue.series()));
    provider.script("get_series_categories", asIs(catalogue.seriesCategories()));
}

// The earliest or the latest of these marks; none while one is missing.
std::optional<double> boundOf(const QString& trace, const char* const (&steps)[3], bool latest)
{
    std::optional<double> bound;
    for (const char* step : steps) {
        const std::optional<double> ms = traceMs(trace, step);
        if (!ms)
            return std::nullopt;
        bound = !bound ? *ms : (latest ? std::max(*bound, *ms) : std::min(*bound, *ms));
    }
    return bound;
}

// The times of the trace's lines of one kind: "frame " (a frame shown) or "beat " (the event
// loop's pulse).
std::vector<double> traceTimes(const QString& file, const QByteArray& kind)
{
    std::vector<double> times;
    QFile frames(file);
    if (!frames.open(QIODevice::ReadOnly))
        return times;
    for (const QByteArray& line : frames.readAll().split('\n')) {
        if (line.startsWith(kind))
            times.push_back(line.mid(kind.size()).toDouble());
    }
    return times;
}

struct Gaps {
    double longest = 0;
    double p99 = 0;
    int frames = 0;
};

// The gaps between frames shown from `from` to `to`, the gap across each end included.
Gaps gapsBetween(const std::vector<double>& frames, double from, double to)
{
    std::vector<double> gaps;
    double last = from;
    int count = 0;
    for (double frame : frames) {
        if (frame <= from)
            continue;
        gaps.push_back(std::min(frame, to) - last);
        last = frame;
        ++count;
        if (frame >= to)
            break;
    }
    if (gaps.empty())
        return {to - from, to - from, 0};
    std::sort(gaps.begin(), gaps.end());
    const auto at = std::min(gaps.size() - 1, size_t(std::ceil(0.99 * double(gaps.size()))) - 1);
    return {gaps.back(), gaps[at], count};
}

bool waitForMarks(ProgramDriver& driver, const QString& trace, const char* const (&steps)[3])
{
    return driver.waitUntil([&] { return boundOf(trace, steps, true).has_value(); }, kCatalogueWaitMs);
}

// The large provider serving from memory, and the program's cache folder and start-up trace.
void prepare(ProgramDriver& driver, const QString& cacheFolder, const QString& trace)
{
    serveFromMemory(driver.provider());
    driver.setEnvironment(QStringLiteral("XDG_CACHE_HOME"), cacheFolder);
    driver.setEnvironment(QStringLiteral("BRELT_STARTUP_TRACE"), trace);
}

// Types the account on the sign-in page and signs in.
bool signInAsDemo(ProgramDriver& driver)
{
    driver.provider().setAccount("demo", "demo");
    return driver.typeSignIn("demo", "demo") && driver.press(XcbKeyboard::kReturn);
}

// A whole sign-in with that cache folder, which leaves the shaders of the sign-in, splash and home
// pages compiled in it. To the same large provider: with a small one the lists are there before
// the home page has drawn all it draws while it waits.
bool compileShadersInto(const QString& cacheFolder)
{
    QTemporaryDir folder;
    const QString trace = folder.filePath(QStringLiteral("trace.txt"));
    ProgramDriver driver(largeCatalogue());
    prepare(driver, cacheFolder, trace);
    std::string error;
    QImage shown;
    if (!driver.start(&error) || !driver.waitForSignInPage(&shown))
        return false;
    const bool signedIn = signInAsDemo(driver) && waitForMarks(driver, trace, kCached);
    return driver.closeWindow() && signedIn;
}

// open_movies_hub 0: stays on the home page (frame gaps, memory against a restart from the
// cache); 1: opens the movies hub as soon as its tile is ready (the time to a browsable hub).
// shaders_cached 1: the cache folder holds the shaders of a sign-in before.
void BM_SignInToLargeProvider(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    const bool openHub = state.range(0) != 0;
    const bool shadersCached = state.range(1) != 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString trace = folder.filePath(QStringLiteral("trace.txt"));
        const QString frames = folder.filePath(QStringLiteral("frames.txt"));
        const QString cacheFolder = folder.filePath(QStringLiteral("cache"));
        if (shadersCached && !compileShadersInto(cacheFolder)) {
            state.SkipWithError("the sign-in that compiles the shaders did not finish");
            return;
        }
        ProgramDriver driver(largeCatalogue());
        prepare(driver, cacheFolder, trace);
        driver.setEnvironment(QStringLiteral("BRELT_FRAME_TRACE"), frames);
        std::string error;
        QImage signIn;
        if (!driver.start(&error) || !driver.waitForSignInPage(&signIn)) {
            state.SkipWithError(("the program did not start: " + error).c_str());
            return;
        }
        const std::vector<double> framesBefore = traceTimes(frames, "frame ");
        const double signInPressed = framesBefore.empty() ? 0 : framesBefore.back();
        if (!signInAsDemo(driver)) {
            state.SkipWithError("could not type the sign-in");
            return;
        }
        if (openHub) {
            if (!driver.waitUntil([&] { return traceMs(trace, "movies tile ready").has_value(); },
                                  kCatalogueWaitMs) ||
                !driver.press(XcbKeyboard::kRight) || !driver.press(XcbKeyboard::kReturn) ||
                !driver.waitUntil([&] { return traceMs(trace, "movies hub browsable").has_value(); },
                                  kCatalogueWaitMs)) {
                state.SkipWithError("the movies hub did not open");
                return;
            }
        }
        if (!waitForMarks(driver, trace, kCached)) {
            state.SkipWithError("the catalogue was not cached");
            return;
        }
        turnEventLoop(kSettleMs);
        const double lastByte = boundOf(trace, kReceived, true).value_or(0);
        const double requested = boundOf(trace, kRequested, false).value_or(0);
        const double cached = boundOf(trace, kCached, true).value_or(0);
        const std::vector<double> shown = traceTimes(frames, "frame ");
        const Gaps loading = gapsBetween(shown, requested, cached);
        const Gaps beats = gapsBetween(traceTimes(frames, "beat "), requested, cached);
        const Gaps whole = gapsBetween(shown, signInPressed, cached);
        state.counters["loading_longest_gap_ms"] = loading.longest;
        state.counters["loading_p99_gap_ms"] = loading.p99;
        state.counters["loading_frames"] = loading.frames;
        state.counters["loading_longest_beat_gap_ms"] = beats.longest;
        state.counters["loading_p99_beat_gap_ms"] = beats.p99;
        state.counters["sign_in_longest_gap_ms"] = whole.longest;
        state.counters["sign_in_p99_gap_ms"] = whole.p99;
        state.counters["lists_received_to_cached_ms"] = cached - lastByte;
        state.counters["requested_to_last_byte_ms"] = lastByte - requested;
        state.counters["last_byte_to_movies_tile_ms"] = traceMs(trace, "movies tile ready").value_or(0) - lastByte;
        if (openHub) {
            state.counters["last_byte_to_movies_hub_ms"] =
                traceMs(trace, "movies hub browsable").value_or(0) - lastByte;
            driver.closeWindow();
            continue;
        }
        const double peak = statusMb(driver.processId(), "VmHWM:");
        state.counters["sign_in_peak_MB"] = peak;
        state.counters["sign_in_resident_MB"] = statusMb(driver.processId(), "VmRSS:");
        if (const QString keep = qEnvironmentVariable("BRELT_BENCH_KEEP_TRACE"); !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(trace, keep);
            QFile::remove(keep + QStringLiteral(".frames"));
            QFile::copy(frames, keep + QStringLiteral(".frames"));
        }

        QFile::remove(trace);
        if (!driver.restart(&error) || !waitForMarks(driver, trace, kCacheRead)) {
            state.SkipWithError(("no restart from the cache: " + error).c_str());
            return;
        }
        turnEventLoop(kSettleMs);
        const double restarted = statusMb(driver.processId(), "VmRSS:");
        state.counters["restart_resident_MB"] = restarted;
        state.counters["restart_peak_MB"] = statusMb(driver.processId(), "VmHWM:");
        state.counters["sign_in_peak_vs_restart"] = peak / restarted;
        driver.closeWindow();
    }
}
} // namespace

BENCHMARK(BM_SignInToLargeProvider)
    ->ArgNames({"open_movies_hub", "shaders_cached"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
