#include "player/MediaLibrary.h"

#include "player/media/MpvLibrary.h"

#include <mpv/client.h>

#include <clocale>
#include <cstdio>
#include <stdexcept>

namespace MediaLibrary {
namespace {
constexpr char kInstallHelp[] = "On Debian or Ubuntu install it with: sudo apt-get install libmpv2\n";
} // namespace

void beginInitialization()
{
    MpvLibrary::begin();
}

void ensureInitialized()
{
    // mpv refuses to create players under a locale whose decimal point is not '.'.
    std::setlocale(LC_NUMERIC, "C");
    if (!MpvLibrary::wait()) {
        std::fprintf(stderr, "Brelt Player needs the mpv media library (libmpv, client API 2.0 or newer).\n%s",
                     kInstallHelp);
        throw std::runtime_error("the mpv media library cannot be opened: " + MpvLibrary::error());
    }
    const unsigned long version = mpv_client_api_version();
    if (version >= MPV_MAKE_VERSION(2, 0))
        return;
    std::fputs("Brelt Player needs the mpv media library (libmpv, client API 2.0 or newer).\n", stderr);
    std::fputs(kInstallHelp, stderr);
    throw std::runtime_error("the mpv media library is too old");
}

} // namespace MediaLibrary
