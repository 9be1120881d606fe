#include "player/MediaLibrary.h"

#include "player/media/MediaLibraryProbe.h"
#include "player/media/MediaLibraryProbeAnswer.h"
#include "player/media/MpvLibrary.h"

#include <mpv/client.h>

#include <clocale>
#include <cstdio>
#include <stdexcept>

namespace MediaLibrary {
namespace {
constexpr char kNeeds[] = "Brelt Player needs the mpv media library (libmpv, client API 2.0 or newer).\n";
constexpr char kInstallHelp[] = "On Debian or Ubuntu install it with: sudo apt-get install libmpv2\n";

MediaLibraryProbe& probe()
{
    static MediaLibraryProbe current;
    return current;
}

[[noreturn]] void refuse(const std::string& error)
{
    std::fputs(kNeeds, stderr);
    std::fputs(kInstallHelp, stderr);
    throw std::runtime_error(error);
}

// Without the probe program: the library is opened here, as players will need it.
void checkInThisProcess()
{
    if (!MpvLibrary::wait())
        refuse("the mpv media library cannot be opened: " + MpvLibrary::error());
    if (mpv_client_api_version() < MPV_MAKE_VERSION(2, 0))
        refuse("the mpv media library is too old");
}
} // namespace

void beginCheck(const std::string& probeProgram, const std::string& library)
{
    if (probe().started())
        return;
    // Its loading would hold this process's dynamic loader while the window's graphics start.
    if (!probe().start(probeProgram, library))
        MpvLibrary::begin();
}

void beginInitialization()
{
    beginCheck(MediaLibraryProbe::besideThisModule(), MpvLibrary::kSoname);
}

void ensureInitialized()
{
    // mpv refuses to create players under a locale whose decimal point is not '.'.
    std::setlocale(LC_NUMERIC, "C");
    const MediaLibraryProbe::Answer answer = probe().answer();
    switch (answer.status) {
    case MediaLibraryProbeAnswer::kUsable:
        return;
    case MediaLibraryProbeAnswer::kTooOld:
        refuse("the mpv media library is too old: " + answer.text);
    case MediaLibraryProbeAnswer::kCannotOpen:
        refuse("the mpv media library cannot be opened: " + answer.text);
    default:
        checkInThisProcess();
    }
}

} // namespace MediaLibrary
