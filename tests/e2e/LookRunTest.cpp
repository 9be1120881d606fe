// The real program as installed in the build (its fonts from the data folder beside it), in
// English and in Arabic: the sign-in page, home, the movies hub and live TV, photographed into
// <build>/screenshots as look-<language>-<page>.png for review.
#include "ProgramDriver.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

namespace {
class LookRun : public ::testing::TestWithParam<const char*> {};

TEST_P(LookRun, SignInHomeAndLiveTv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    const QString language = QString::fromLatin1(GetParam());
    const QString prefix = QStringLiteral("look-%1-").arg(language);
    ProgramDriver driver;
    ASSERT_TRUE(driver.setLanguage(language));
    std::string error;
    ASSERT_TRUE(driver.start(&error)) << error;

    QImage signIn;
    ASSERT_TRUE(driver.waitForSignInPage(&signIn))
        << driver.saveScreenshot(prefix + "sign-in-missing").toStdString();
    driver.saveScreenshot(prefix + "sign-in");
    QImage home;
    ASSERT_TRUE(driver.signInToHome("demo", "demo", &home))
        << driver.saveScreenshot(prefix + "home-missing").toStdString();
    driver.saveScreenshot(prefix + "home");

    // Along to the movies tile and into its hub, photographed once it stands still; back home.
    constexpr double kNewScreenShare = 0.2;
    const bool mirrored = language == QLatin1String("ar");
    const uint32_t endward = mirrored ? XcbKeyboard::kLeft : XcbKeyboard::kRight;
    const uint32_t startward = mirrored ? XcbKeyboard::kRight : XcbKeyboard::kLeft;
    ASSERT_TRUE(driver.press(endward) && driver.press(XcbKeyboard::kReturn));
    ASSERT_TRUE(driver.waitForChangeFrom(home, kNewScreenShare))
        << driver.saveScreenshot(prefix + "movies-missing").toStdString();
    QImage movies;
    EXPECT_TRUE(driver.waitForScreen([&](const QImage& image) {
        constexpr double kStillShare = 0.002;
        const bool still = !movies.isNull() && WindowCapture::differenceFraction(image, movies) < kStillShare;
        movies = image;
        return still;
    }));
    driver.saveScreenshot(prefix + "movies");
    ASSERT_TRUE(driver.press(XcbKeyboard::kEscape));
    ASSERT_TRUE(driver.waitForChangeFrom(movies, kNewScreenShare, ProgramDriver::kStepTimeoutMs, &home))
        << driver.saveScreenshot(prefix + "home-again-missing").toStdString();
    ASSERT_TRUE(driver.press(startward));

    // Live TV is the home page's first tile.
    ASSERT_TRUE(driver.press(XcbKeyboard::kReturn));
    QImage live;
    ASSERT_TRUE(driver.waitForLivePage(home, &live))
        << driver.saveScreenshot(prefix + "live-missing").toStdString();
    driver.saveScreenshot(prefix + "live");
    EXPECT_TRUE(driver.closeWindow());
}

INSTANTIATE_TEST_SUITE_P(Languages, LookRun, ::testing::Values("en", "ar"));
} // namespace
