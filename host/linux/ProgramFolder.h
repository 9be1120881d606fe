#pragma once

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

// The running program's own folder, wherever it was started from. Header-only: the launcher links
// nothing but the C library.
inline std::string programFolder()
{
    std::vector<char> path(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", path.data(), PATH_MAX);
    if (length <= 0)
        return ".";
    const std::string program(path.data(), static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string(".") : program.substr(0, slash);
}
