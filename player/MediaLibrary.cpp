#include "player/MediaLibrary.h"

#include <mpv/client.h>

#include <clocale>
#include <cstdio>
#include <stdexcept>

namespace MediaLibrary {

void ensureInitialized()
{
    // mpv refuses to create players under a locale whose decimal point is not '.'.
    std::setlocale(LC_NUMERIC, "C");
    const unsigned long version = mpv_client_api_version();
    if (version >= MPV_MAKE_VERSION(2, 0))
        return;
    std::fputs("Brelt Player needs the mpv media library (libmpv, client API 2.0 or newer).\n"
               "On Debian or Ubuntu install it with: sudo apt-get install libmpv2\n",
               stderr);
    throw std::runtime_error("the mpv media library is too old");
}

} // namespace MediaLibrary
