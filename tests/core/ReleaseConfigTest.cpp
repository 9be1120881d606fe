/*
 * Checks that checkReleaseConfig accepts a production address and throws a std::logic_error naming
 * the value for an emulator address.
 */
#include "core/ReleaseConfig.h"

#include <gtest/gtest.h>

TEST(ReleaseConfig, AnEmulatorAddressStopsTheBuildWithTheValueNamed)
{
    EXPECT_NO_THROW(checkReleaseConfig("https://api.breltplayer.com"));
    EXPECT_NO_THROW(checkReleaseConfig()); // the origin this build was configured with
    try {
        checkReleaseConfig("http://10.0.2.2:8080");
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        const std::string text = error.what();
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test.
        EXPECT_EQ(text.rfind("Invalid release configuration — build via ", 0), 0u) << text;
        EXPECT_NE(text.find(":\n- KAVREN_BACKEND_URL must be a production URL (got \"http://10.0.2.2:8080\")"),
                  std::string::npos)
            << text;
    }
}
