/*
 * Prints one line per start-up step with the time since the process began, memory sizes and page
 * faults. mark gathers the figures when it is called and writes them to Qt's log or to a file;
 * markNextFrame puts that call off until a window has shown a frame. The environment setting and
 * the process start are read once and kept, so all marks share one zero point.
 */
#include "platform/diagnostics/StartupTrace.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtGlobal>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace StartupTrace {
namespace {
// When the process began, in the kernel's boot-time clock: field 22 of /proc/self/stat, in clock
// ticks. It covers the dynamic loading before main, which a clock started in main would miss.
double processStartMs()
{
    FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat)
        return 0;
    char line[1024] = {};
    const size_t length = std::fread(line, 1, sizeof(line) - 1, stat);
    std::fclose(stat);
    line[length] = '\0';
    // The command name in parentheses may hold spaces: the fields are counted after it.
    const char* field = nullptr;
    for (const char* p = line; *p; ++p)
        if (*p == ')')
            field = p + 2;
    if (!field)
        return 0;
    // The first field after the name is number 3 and each space passed moves on by one, so the
    // loop stops at the start of field 22. With 100 ticks a second, 12345 ticks become 123450 ms.
    for (int index = 3; index < 22 && *field; ++field)
        if (*field == ' ')
            ++index;
    unsigned long long ticks = 0;
    if (std::sscanf(field, "%llu", &ticks) != 1)
        return 0;
    return double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double bootClockMs()
{
    // Has to be the clock the kernel counts process starts on, time asleep included, or
    // subtracting the two would mean nothing.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

double residentMb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    // Bytes handed out from the heap plus the blocks malloc mapped on their own, which the first
    // figure leaves out.
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}
} // namespace

bool isEnabled()
{
    static const bool enabled = [] {
        const QByteArray value = qgetenv("BRELT_STARTUP_TRACE");
        return !value.isEmpty() && value != "0";
    }();
    return enabled;
}

double sinceStartMs()
{
    static const double startMs = processStartMs();
    return bootClockMs() - startMs;
}

void mark(const char* step)
{
    if (!isEnabled())
        return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char line[256];
    std::snprintf(line, sizeof(line),
                  "startup-trace %8.1f ms  %-28s rss %6.1f MB  heap %6.1f MB  faults %ld minor %ld major",
                  sinceStartMs(), step, residentMb(), heapMb(), usage.ru_minflt, usage.ru_majflt);
    static const QByteArray file = qgetenv("BRELT_STARTUP_TRACE");
    if (!file.startsWith('/')) {
        qInfo("%s", line);
        return;
    }
    if (FILE* out = std::fopen(file.constData(), "a")) {
        std::fprintf(out, "%s\n", line);
        std::fclose(out);
    }
}

void markNextFrame(const char* step)
{
    if (!isEnabled())
        return;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quickWindow = qobject_cast<QQuickWindow*>(window);
        if (!quickWindow)
            continue;
        // Swapped on the render thread; the mark is made on ours.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(
            quickWindow, &QQuickWindow::frameSwapped, quickWindow,
            [connection, step] {
                // Disconnects on the first frame, or later frames would go on marking the step.
                QObject::disconnect(*connection);
                mark(step);
            },
            Qt::QueuedConnection);
        // An idle window draws nothing, so a frame is asked for; only the first Quick window found
        // is followed.
        quickWindow->update();
        return;
    }
}

} // namespace StartupTrace
