#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

// Memory figures of this process that benchmarks report beside their times.
namespace ProcessMemory {

inline double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The resident high-water mark of this program image alone (VmHWM). Unlike peakRssMb, it does not
// carry over what the parent held when a child is started by fork and exec: the kernel keeps the
// larger of the two in ru_maxrss, so a child of a benchmark that holds 200 MB reports 200 MB.
inline double residentHighWaterMb()
{
    double kilobytes = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "VmHWM: %lf kB", &kilobytes) == 1)
                break;
        }
        std::fclose(status);
    }
    return kilobytes / 1024.0;
}

inline long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

inline double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace ProcessMemory
