#include "RealPlayerFixture.h"

using TestSupport::waitUntil;

namespace {
// A whole session with diagnostics on: opens, a fallback, failures, a retry and engine log lines
// at "info". No password may reach the log, its console or the status line.
TEST(SessionLogTest, NoPasswordReachesAnyLogLine)
{
    class Session : public RealPlayerFixture {
    public:
        void TestBody() override {}
        using RealPlayerFixture::closeController;
        using RealPlayerFixture::live;
        using RealPlayerFixture::m_server;
        using RealPlayerFixture::start;
        using RealPlayerFixture::waitPlaying;
    };
    const QString password = QStringLiteral("s3cretPw9");
    QStringList printed;
    DiagnosticsLog::instance().setConsole(
        DebugPrintThrottle(100000, [&printed](const QString& line) { printed.append(line); }));
    QStringList statusLines;
    QObject::connect(&DiagnosticsLog::instance(), &DiagnosticsLog::statusLineChanged,
                     [&] { statusLines.append(DiagnosticsLog::instance().statusLine()); });
    QStringList entries;
    QObject::connect(&DiagnosticsLog::instance(), &DiagnosticsLog::entriesChanged, [&] {
        for (const DiagnosticsEntry& entry : DiagnosticsLog::instance().entries())
            entries.append(entry.message() + QLatin1Char('\n') + entry.details());
    });
    {
        Session session;
        // After the preferences, which apply the stored switch (off) when they start.
        DiagnosticsLog::setEnabled(true);
        session.m_server.setCredentials("alice", password.toStdString());
        session.m_server.setFault(session.m_server.livePath(5), StreamFault{StreamFaultKind::NotFound});
        MpvPlayerController& controller = session.start(session.live(5));
        ASSERT_TRUE(session.waitPlaying());
        session.closeController();

        session.m_server.setFault(session.m_server.livePath(6, "ts"), StreamFault{StreamFaultKind::NotFound});
        session.m_server.setFault(session.m_server.livePath(6), StreamFault{StreamFaultKind::ServerError});
        MpvPlayerController& failing = session.start(session.live(6));
        ASSERT_TRUE(waitUntil([&] { return failing.hasError(); }, 15000));
        session.m_server.clearFaults();
        failing.retry();
        ASSERT_TRUE(session.waitPlaying());
        (void)controller;
    }
    DiagnosticsLog::instance().setConsole(DebugPrintThrottle());
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_FALSE(printed.filter(QStringLiteral("libmpv playback failed")).isEmpty());
    for (const QStringList* lines : {&printed, &statusLines, &entries}) {
        for (const QString& line : *lines)
            EXPECT_FALSE(line.contains(password)) << line.toStdString();
    }
}
} // namespace
