// The program as it is started: it only sets two of glibc's memory tunables and becomes the
// player's host, which lies beside it. Start-up reads catalogues of 100,000 items into fresh
// memory; on 4 KiB pages every first touch is a page fault, which on virtual machines costs more
// than the decoding itself: hence transparent huge pages. And a frame drawn by a software OpenGL
// allocates and frees buffers of a few MB; with glibc's default trimming the freed top of the
// render thread's heap goes back to the system after each frame and is faulted in again for the
// next, which on such machines cost the render thread half a core at 14 frames a second: hence a
// trim threshold of 32 MB. glibc reads tunables only when a program starts, so one start has to
// hand them to the next; this one links nothing but the C library, so the hand-over costs a
// millisecond where the host's own restart loaded all of Qt twice.
#include "ProgramFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
constexpr char kHostName[] = "BreltPlayerHost";
struct Tunable {
    const char* name;
    const char* value;
};
constexpr Tunable kTunables[] = {{"glibc.malloc.hugetlb", "1"}, {"glibc.malloc.trim_threshold", "33554432"}};

// Each tunable the user set already is kept; the others are added to theirs.
void setMemoryTunables()
{
    const char* given = std::getenv("GLIBC_TUNABLES");
    std::string value = given ? given : "";
    for (const Tunable& tunable : kTunables) {
        if (given && std::strstr(given, tunable.name))
            continue;
        value += (value.empty() ? "" : ":") + std::string(tunable.name) + "=" + tunable.value;
    }
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
}
} // namespace

int main(int /*argc*/, char** argv)
{
    setMemoryTunables();
    const std::string host = programFolder() + "/" + kHostName;
    execv(host.c_str(), argv);
    std::fprintf(stderr, "Brelt Player: cannot start %s: %s\n", host.c_str(), std::strerror(errno));
    return 1;
}
