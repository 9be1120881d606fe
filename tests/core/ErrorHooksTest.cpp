/*
 * Checks that errors go to the diagnostics log while capture is on and otherwise take their former
 * way. The fixture first sets a counting handler, and the hooks installed over it must pass
 * reports on to it only with capture off. AsyncErrors and DiagnosticsLog are process-wide, so
 * TearDown resets the handler and the switch.
 */
#include "core/ErrorHooks.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace {
class ErrorHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AsyncErrors::setHandler([this](const QString&, const QString&) {
            ++previousCalls;
            return false;
        });
    }
    void TearDown() override
    {
        DiagnosticsLog::setEnabled(false);
        // The handler captures this fixture, so it must not outlast it.
        AsyncErrors::setHandler(nullptr);
    }
    int previousCalls = 0;
};
} // namespace

TEST_F(ErrorHooksTest, AsyncErrorsAreCapturedOnlyWhileCaptureIsOnAndHooksWrapOnce)
{
    QQmlEngine engine;
    installErrorHooks(&engine);
    // The second install must add no further layer; the single entries expected below depend on
    // that.
    installErrorHooks(&engine);

    AsyncErrors::report("boom at https://h.example/live/u/p/3.ts", "trail");
    EXPECT_EQ(previousCalls, 1);
    EXPECT_TRUE(DiagnosticsLog::instance().entries().isEmpty());

    DiagnosticsLog::setEnabled(true);
    AsyncErrors::report("boom at https://h.example/live/u/p/3.ts", "trail");
    // Still 1: the captured report did not reach the earlier handler.
    EXPECT_EQ(previousCalls, 1);
    const QList<DiagnosticsEntry> entries = DiagnosticsLog::instance().entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().tag(), "async");
    EXPECT_FALSE(entries.first().message().contains("/u/p/"));

    // A view error reported by the toolkit lands once, however often the hooks were installed.
    QQmlComponent broken(&engine);
    // The unknown name fails only when the width binding is evaluated, so the component still
    // compiles and the error comes from a running view.
    broken.setData("import QtQuick\nItem { width: undefinedThing.width }", QUrl("qrc:/Broken.qml"));
    std::unique_ptr<QObject> item(broken.create());
    int qmlEntries = 0;
    for (const DiagnosticsEntry& entry : DiagnosticsLog::instance().entries())
        qmlEntries += entry.tag() == "qml";
    EXPECT_EQ(qmlEntries, 1);
}

TEST_F(ErrorHooksTest, AFailedPageBecomesAnErrorBoxOnlyWithCaptureOn)
{
    const RouteEntry route{"/movies", QUrl("qrc:/Movies.qml"), RouteEntry::BackGuard::guarded, {}, {}};
    const Navigator::PageRequest plain = buildErrorPage(route, "failed at http://h.example/movie/u/p/9.mp4");
    EXPECT_EQ(plain.page, ErrorHookUrls::kEmptyPage);
    EXPECT_TRUE(DiagnosticsLog::instance().entries().isEmpty());

    DiagnosticsLog::setEnabled(true);
    const Navigator::PageRequest captured = buildErrorPage(route, "failed at http://h.example/movie/u/p/9.mp4");
    EXPECT_EQ(captured.page, ErrorHookUrls::kErrorCapturePage);
    // The scheme and host are expected to be replaced by a mark starting with "srv#" in the text
    // shown.
    EXPECT_TRUE(captured.properties.value("details").toString().startsWith("failed at srv#"));
    ASSERT_EQ(DiagnosticsLog::instance().entries().size(), 1);
    EXPECT_EQ(DiagnosticsLog::instance().entries().first().tag(), "widget");
}
