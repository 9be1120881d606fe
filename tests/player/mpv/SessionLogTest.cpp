#include "RealPlayerFixture.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

using TestSupport::waitUntil;

namespace {
// Sends the process's standard error (Qt's default message output and anything libmpv writes
// there) to a temporary file for as long as it lives.
class StderrCapture {
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }

    // Gives standard error back and returns what was written meanwhile.
    QString restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        QFile written(m_file.fileName());
        written.open(QIODevice::ReadOnly);
        return QString::fromUtf8(written.readAll());
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A loopback port where nothing listens.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// A whole session with diagnostics on: opens, a fallback, failures, a retry, addresses of other
// stream schemes that cannot be opened, and engine log lines at "info". No password may reach the
// log, its console, the status line or standard error.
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
    StderrCapture stderrCapture;
    QStringList otherSchemes;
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

        // Credentials in the user part and in the path, as providers put them; nothing listens there.
        const QString hostAndPort = QStringLiteral("127.0.0.1:%1").arg(closedPort());
        otherSchemes = {QStringLiteral("rtmp://alice:%1@%2/live/alice/%1/7").arg(password, hostAndPort),
                        QStringLiteral("rtsp://alice:%1@%2/live/alice/%1/8").arg(password, hostAndPort)};
        for (const QString& address : std::as_const(otherSchemes)) {
            SCOPED_TRACE(address.left(4).toStdString());
            session.closeController();
            PlayRequest request;
            request.url = address;
            request.title = QStringLiteral("Other scheme");
            request.isLive = true;
            MpvPlayerController& refused = session.start(request);
            ASSERT_TRUE(waitUntil([&] { return refused.hasError(); }, 15000));
        }
    }
    DiagnosticsLog::instance().setConsole(DebugPrintThrottle());
    QStringList standardError = stderrCapture.restore().split(QLatin1Char('\n'));
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_FALSE(printed.filter(QStringLiteral("libmpv playback failed")).isEmpty());
    // The failed opens of the other schemes were logged, under their labels.
    for (const QString& address : std::as_const(otherSchemes))
        EXPECT_FALSE(entries.filter(streamLabel(address)).isEmpty()) << streamLabel(address).toStdString();
    for (const QStringList* lines : {&printed, &statusLines, &entries, &standardError}) {
        for (const QString& line : *lines)
            EXPECT_FALSE(line.contains(password)) << line.toStdString();
    }
}
} // namespace
