// The real program ended by a signal, as logging out of the session, kill or Ctrl+C in a terminal
// end it: it closes as its window's close button does and ends with 0, its boxes written out and
// closed. SQLite folds a box's write-ahead log back into the file and removes it only when the box
// is closed, so a log still there afterwards means the close never ran.
#include "BoxFileProbe.h"
#include "ProgramDriver.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {
const char* const kBoxes[] = {"kavren_favorites", "kavren_progress", "kavren_meta"};
// The start fetches the backend's welcome panel and keeps a copy in the meta box.
const char kHomePanelKey[] = "home_panel";

QString boxFile(const ProgramDriver& driver, const char* box)
{
    return QDir(driver.documentsFolder()).filePath(QString::fromLatin1(box) + QStringLiteral(".sqlite"));
}
} // namespace

TEST(SignalEndRun, TermAndInterruptCloseTheProgramAsItsCloseButtonDoes)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    struct Case {
        const char* name;
        std::function<bool(ProgramDriver&)> end;
    };
    const Case cases[] = {
        {"close button", [](ProgramDriver& driver) { return driver.closeWindow(); }},
        {"SIGTERM", [](ProgramDriver& driver) { return driver.endWithSignal(SIGTERM); }},
        {"SIGINT", [](ProgramDriver& driver) { return driver.endWithSignal(SIGINT); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ProgramDriver driver;
        driver.backend().setAnswer("GET /home-panel", R"({"data":{"title":"Brelt","highlight":"Player"}})");
        std::string error;
        ASSERT_TRUE(driver.start(&error)) << error;
        const QString metaBox = boxFile(driver, "kavren_meta");
        ASSERT_TRUE(driver.waitForSignInPage(nullptr));
        ASSERT_TRUE(driver.waitUntil([&] {
            return BoxFileProbe::holdsKey(metaBox, QString::fromLatin1(kHomePanelKey));
        })) << "the welcome panel was never stored";
        // The open boxes have their logs beside them.
        for (const char* box : kBoxes)
            ASSERT_TRUE(QFile::exists(BoxFileProbe::writeAheadLog(boxFile(driver, box)))) << box;

        ASSERT_TRUE(testCase.end(driver)) << "no clean end (exit " << driver.exitCode() << ")";
        for (const char* box : kBoxes)
            EXPECT_FALSE(QFile::exists(BoxFileProbe::writeAheadLog(boxFile(driver, box)))) << box << " not closed";
        EXPECT_TRUE(BoxFileProbe::holdsKey(metaBox, QString::fromLatin1(kHomePanelKey)));
    }
}
