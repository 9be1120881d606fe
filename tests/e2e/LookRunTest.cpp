// The real program as installed in the build (its fonts from the data folder beside it), in
// English and in Arabic: the sign-in page, home and live TV, photographed into
// <build>/screenshots as look-<language>-<page>.png for review.
#include "ProgramDriver.h"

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
    // Live TV is the home page's first tile and has the focus.
    ASSERT_TRUE(driver.press(XcbKeyboard::kReturn));
    QImage live;
    ASSERT_TRUE(driver.waitForLivePage(home, &live))
        << driver.saveScreenshot(prefix + "live-missing").toStdString();
    driver.saveScreenshot(prefix + "live");
    EXPECT_TRUE(driver.closeWindow());
}

INSTANTIATE_TEST_SUITE_P(Languages, LookRun, ::testing::Values("en", "ar"));
} // namespace
