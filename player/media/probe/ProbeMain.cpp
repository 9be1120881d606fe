// Opens the media library in a process of its own and says whether it can be used, so the
// program's start can check for it without waiting: opening it maps and relocates some two
// hundred shared objects, and the dynamic loader that does so is the one the window's graphics
// stack needs meanwhile. Uses nothing but the C library.
//
// Usage: BreltMediaProbe <library file name>
// Answers on standard output with its status (MediaLibraryProbeAnswer) on the first line, then the
// loader's reason or the client API version found when the library cannot be used; the exit
// status is the same. Standard output is closed before the end: unmapping two hundred shared
// objects takes a while, and the answer need not wait for it.
#include "player/media/MediaLibraryProbeAnswer.h"

#include <mpv/client.h>

#include <dlfcn.h>

#include <cstdio>
#include <unistd.h>

namespace {
int answer(int status, const char* text)
{
    std::printf("%d\n%s", status, text);
    std::fclose(stdout);
    return status;
}

int check(const char* library)
{
    // The same way the program opens it, so the answer holds for the program.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        return answer(MediaLibraryProbeAnswer::kCannotOpen, reason ? reason : "the library cannot be opened");
    }
    using VersionFunction = unsigned long (*)();
    auto version = reinterpret_cast<VersionFunction>(dlsym(handle, "mpv_client_api_version"));
    if (!version)
        return answer(MediaLibraryProbeAnswer::kCannotOpen, "the library has no mpv_client_api_version");
    const unsigned long found = version();
    if (found < MPV_MAKE_VERSION(2, 0)) {
        char text[64];
        std::snprintf(text, sizeof text, "client API %lu.%lu", found >> 16, found & 0xffff);
        return answer(MediaLibraryProbeAnswer::kTooOld, text);
    }
    return answer(MediaLibraryProbeAnswer::kUsable, "");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return MediaLibraryProbeAnswer::kUsage;
    // Its constructors and destructors have nothing this answer needs.
    _exit(check(argv[1]));
}
