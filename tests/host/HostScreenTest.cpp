// The real program on a real X display: its window appears, can be photographed and closes
// politely; without its application module it ends at once without any window.
#include "XcbWindowWatcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
constexpr char kTitle[] = "Brelt Player";
constexpr int kStartTimeoutMs = 60000;
constexpr int kExitTimeoutMs = 20000;

class HostProgram : public ::testing::Test {
protected:
    // One connection for all cases: a display without clients resets, and refuses connections a moment.
    static void SetUpTestSuite()
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            s_watcher = new XcbWindowWatcher;
    }
    static void TearDownTestSuite()
    {
        delete s_watcher;
        s_watcher = nullptr;
    }

    void SetUp() override
    {
        if (!s_watcher)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(s_watcher->isConnected()) << "cannot connect to the X display";
        // Forget what earlier cases mapped.
        s_watcher->mappedSinceLastCheck(kTitle, 0);
    }

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    // Started somewhere else than its own folder: it must find its data beside itself.
    void start(const QString& program, const QString& workingDirectory, const QString& tunables = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (tunables.isEmpty())
            environment.remove(QStringLiteral("GLIBC_TUNABLES"));
        else
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), tunables);
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.setWorkingDirectory(workingDirectory);
        m_program.start(program, {});
        ASSERT_TRUE(m_program.waitForStarted()) << m_program.errorString().toStdString();
    }

    // The running program's GLIBC_TUNABLES, from its environment as the kernel keeps it. The
    // dynamic loader ends each tunable's value with a NUL where it stands as it reads them, so the
    // tunables after the first read back as entries of their own.
    QString runningTunables() const
    {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(m_program.processId()));
        if (!environ.open(QIODevice::ReadOnly))
            return {};
        QByteArrayList tunables;
        for (const QByteArray& entry : environ.readAll().split('\0')) {
            if (entry.startsWith("GLIBC_TUNABLES="))
                tunables.append(entry.mid(int(sizeof("GLIBC_TUNABLES=")) - 1));
            else if (!tunables.isEmpty() && entry.startsWith("glibc."))
                tunables.append(entry);
            else if (!tunables.isEmpty())
                break;
        }
        return QString::fromUtf8(tunables.join(':'));
    }

    inline static XcbWindowWatcher* s_watcher = nullptr;
    QProcess m_program;
    QTemporaryDir m_elsewhere;
};

TEST_F(HostProgram, ShowsItsWindowAndEndsWithZeroWhenClosed)
{
    start(QStringLiteral(BRELT_PLAYER_PATH), m_elsewhere.path());
    const xcb_window_t window = s_watcher->waitForMappedWindow(kTitle, kStartTimeoutMs);
    ASSERT_NE(window, XCB_NONE) << "no window titled " << kTitle << " was mapped";

    EXPECT_TRUE(s_watcher->waitForDrawnContent(window, kStartTimeoutMs)) << "the window shows nothing";
    EXPECT_EQ(runningTunables(), "glibc.malloc.hugetlb=1:glibc.malloc.trim_threshold=33554432")
        << "the launcher asks for huge pages and a heap kept across frames";
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(m_program.processId())).symLinkTarget(),
              QStringLiteral(BRELT_HOST_PATH))
        << "the launcher became the host";
    const QString screenshot = QStringLiteral(BRELT_HOST_SCREENSHOT);
    QFile::remove(screenshot);
    EXPECT_EQ(QProcess::execute(QStringLiteral("import"), {"-window", "root", screenshot}), 0);
    EXPECT_GT(QFileInfo(screenshot).size(), 0);

    ASSERT_TRUE(s_watcher->sendDeleteWindow(window));
    ASSERT_TRUE(m_program.waitForFinished(kExitTimeoutMs)) << "still running after its window was closed";
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
}

TEST_F(HostProgram, EndsWithOneAndNoWindowWithoutApplicationModule)
{
    QTemporaryDir bare;
    ASSERT_TRUE(bare.isValid());
    const QString program = bare.filePath(QStringLiteral("BreltPlayer"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRELT_PLAYER_PATH), program));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRELT_HOST_PATH),
                            bare.filePath(QFileInfo(QStringLiteral(BRELT_HOST_PATH)).fileName())));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRELT_ENGINE_LIBRARY),
                            bare.filePath(QFileInfo(QStringLiteral(BRELT_ENGINE_LIBRARY)).fileName())));
    // From the folder of the complete program, so a data folder looked up from here would be found.
    start(program, QFileInfo(QStringLiteral(BRELT_PLAYER_PATH)).path());

    bool windowSeen = false;
    for (int waited = 0; m_program.state() != QProcess::NotRunning && waited < kExitTimeoutMs; waited += 50) {
        windowSeen = s_watcher->mappedSinceLastCheck(kTitle, 0) || windowSeen;
        m_program.waitForFinished(50);
    }
    windowSeen = s_watcher->mappedSinceLastCheck(kTitle, 0) || windowSeen;
    ASSERT_EQ(m_program.state(), QProcess::NotRunning);
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 1);
    EXPECT_FALSE(windowSeen);
}

// The tunables a user set stay, and one who set a tunable the launcher sets is not overruled.
TEST_F(HostProgram, TheLauncherKeepsTheTunablesTheUserSet)
{
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"glibc.malloc.arena_max=2",
         "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1:glibc.malloc.trim_threshold=33554432"},
        {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0:glibc.malloc.trim_threshold=33554432"},
        {"glibc.malloc.trim_threshold=131072", "glibc.malloc.trim_threshold=131072:glibc.malloc.hugetlb=1"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.given);
        start(QStringLiteral(BRELT_PLAYER_PATH), m_elsewhere.path(), QString::fromLatin1(each.given));
        ASSERT_NE(s_watcher->waitForMappedWindow(kTitle, kStartTimeoutMs), XCB_NONE);
        EXPECT_EQ(runningTunables(), QString::fromLatin1(each.expected));
        m_program.terminate();
        ASSERT_TRUE(m_program.waitForFinished(kExitTimeoutMs));
        s_watcher->mappedSinceLastCheck(kTitle, 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
