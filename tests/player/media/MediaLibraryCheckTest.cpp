// The start's check of the media library, made by the probe program in a process of its own, and
// the library's opening in this process when players are about to be made.
#include "player/MediaLibrary.h"
#include "player/media/MediaPlayerFactory.h"

#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {
bool mediaLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libmpv.so");
}

struct CheckCase {
    const char* what;
    std::string program;
    std::string library;
    // Empty when the check passes.
    std::string refusal;
};

TEST(MediaLibraryCheck, StopsTheStartWithInstallationHelpWhenTheLibraryCannotBeUsed)
{
    const CheckCase cases[] = {
        {"the installed library", BRELT_MEDIA_PROBE, "libmpv.so.2", ""},
        {"a library that is not there", BRELT_MEDIA_PROBE, "libbrelt-missing.so.1",
         "the mpv media library cannot be opened: libbrelt-missing.so.1: cannot open shared object file"},
        {"a library that is not mpv", BRELT_MEDIA_PROBE, "libz.so.1",
         "the mpv media library cannot be opened: the library has no mpv_client_api_version"},
        // Without its probe the program opens the library it plays with itself.
        {"no probe program", "/nonexistent/BreltMediaProbe", "libbrelt-missing.so.1", ""},
    };
    for (const CheckCase& check : cases) {
        SCOPED_TRACE(check.what);
        MediaLibrary::beginCheck(check.program, check.library);
        testing::internal::CaptureStderr();
        std::string error;
        try {
            MediaLibrary::ensureInitialized();
        } catch (const std::runtime_error& refused) {
            error = refused.what();
        }
        const std::string printed = testing::internal::GetCapturedStderr();
        if (check.refusal.empty()) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(error.substr(0, check.refusal.size()), check.refusal);
            EXPECT_NE(printed.find("sudo apt-get install libmpv2"), std::string::npos) << printed;
        }
    }
}

TEST(MediaLibraryCheck, LeavesTheLibraryOutOfThisProcessUntilPlayersAreAboutToBeMade)
{
    // Run alone (as ctest runs each test), nothing has opened it yet.
    const bool mappedBefore = mediaLibraryMapped();
    MediaLibrary::beginCheck(BRELT_MEDIA_PROBE, "libmpv.so.2");
    MediaLibrary::ensureInitialized();
    EXPECT_EQ(mediaLibraryMapped(), mappedBefore);

    TestSupport::run(MediaPlayerFactory::ready());
    EXPECT_TRUE(mediaLibraryMapped());
}
} // namespace
