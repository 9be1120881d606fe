#pragma once

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

// What the benchmarks that draw on an X display (the real program's, a minimal window's) share.
namespace DisplayBench {

// Lets this process's event loop turn for a while, its timers and the fakes' answers with it.
inline void turnEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// False, with the run marked skipped, without an X display.
inline bool hasDisplay(benchmark::State& state)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return true;
    state.SkipWithError("needs an X display (run under xvfb-run)");
    return false;
}

} // namespace DisplayBench
