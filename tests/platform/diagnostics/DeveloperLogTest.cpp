#include "platform/diagnostics/DeveloperLog.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/diagnostics/LogCategories.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
const char* const kChildMarker = "BRELT_DEVELOPER_LOG_CHILD";
const QString kStream = QStringLiteral("http://streams.test/live/someone/secretpass/5.m3u8");

// Run by the test below in a process of its own, where QT_LOGGING_RULES is read at the start.
TEST(DeveloperLogChild, WritesThroughTheHandler)
{
    if (!qEnvironmentVariableIsSet(kChildMarker))
        GTEST_SKIP() << "run by DeveloperLogTest in a process of its own";
    DiagnosticsLog::setEnabled(true);
    DeveloperLog::install();
    qCDebug(lcHttp).noquote() << "fetching" << kStream;
    qCDebug(lcCatalog).noquote() << "catalogue detail";
    qCWarning(lcCatalog).noquote() << "catalogue warning";
    // The overlay gets the same redacted lines.
    QStringList overlay;
    for (const DiagnosticsEntry& entry : DiagnosticsLog::instance().entries())
        overlay.append(entry.tag() + QLatin1Char('|') + entry.message());
    const QString joined = overlay.join(QLatin1Char('\n'));
    EXPECT_TRUE(joined.contains(QStringLiteral("http|fetching"))) << joined.toStdString();
    EXPECT_TRUE(joined.contains(QStringLiteral("catalog|catalogue warning"))) << joined.toStdString();
    EXPECT_FALSE(joined.contains(QStringLiteral("secretpass"))) << joined.toStdString();
    EXPECT_FALSE(joined.contains(QStringLiteral("someone"))) << joined.toStdString();
    DiagnosticsLog::setEnabled(false);
}

// A category switched on by QT_LOGGING_RULES writes its debug lines, the others keep theirs back,
// and no line carries the credentials of an address.
TEST(DeveloperLogTest, ACategorySwitchedOnByTheRulesWritesItsLinesWithoutCredentials)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brelt.http.debug=true"));
    environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DeveloperLogChild.*")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("brelt.http: fetching srv#"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("brelt.catalog: catalogue warning"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("catalogue detail"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("secretpass"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("someone"))) << errors.toStdString();
}
} // namespace
