// Opens the media library in a process of its own and says whether it can be used, so the
// program's start can check for it without waiting: opening it maps and relocates some two
// hundred shared objects, and the dynamic loader that does so is the one the window's graphics
// stack needs meanwhile. Uses nothing but the C library.
//
// Usage: BreltMediaProbe <library file name>
// Answers on standard output: nothing when the library opens and is recent enough; otherwise the
// loader's reason, or the client API version found. Exit status: see MediaLibraryProbeAnswer.h.
#include "player/media/MediaLibraryProbeAnswer.h"

#include <mpv/client.h>

#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return MediaLibraryProbeAnswer::kUsage;
    // The same way the program opens it, so the answer holds for the program.
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        std::fputs(reason ? reason : "the library cannot be opened", stdout);
        return MediaLibraryProbeAnswer::kCannotOpen;
    }
    using VersionFunction = unsigned long (*)();
    auto version = reinterpret_cast<VersionFunction>(dlsym(library, "mpv_client_api_version"));
    if (!version) {
        std::fputs("the library has no mpv_client_api_version", stdout);
        return MediaLibraryProbeAnswer::kCannotOpen;
    }
    const unsigned long found = version();
    if (found < MPV_MAKE_VERSION(2, 0)) {
        std::printf("client API %lu.%lu", found >> 16, found & 0xffff);
        return MediaLibraryProbeAnswer::kTooOld;
    }
    return MediaLibraryProbeAnswer::kUsable;
}
