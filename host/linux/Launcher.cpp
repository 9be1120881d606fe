// The program as it is started: it only asks glibc for transparent huge pages and becomes the
// player's host, which lies beside it. Start-up reads catalogues of 100,000 items into fresh
// memory; on 4 KiB pages every first touch is a page fault, which on virtual machines costs more
// than the decoding itself. glibc reads that setting only when a program starts, so one start has to
// hand it to the next; this one links nothing but the C library, so the hand-over costs a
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
constexpr char kTunable[] = "glibc.malloc.hugetlb=1";

// Kept when the user set the tunable already; added to the other tunables they set.
void askForHugePages()
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb"))
        return;
    const std::string value = tunables && *tunables ? std::string(tunables) + ":" + kTunable : kTunable;
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
}
} // namespace

int main(int /*argc*/, char** argv)
{
    askForHugePages();
    const std::string host = programFolder() + "/" + kHostName;
    execv(host.c_str(), argv);
    std::fprintf(stderr, "Brelt Player: cannot start %s: %s\n", host.c_str(), std::strerror(errno));
    return 1;
}
