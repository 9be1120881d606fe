#include "platform/diagnostics/DiagnosticsLog.h"

#include "BuildSettings.h"
#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Puts the process-wide log into a known state (on, empty) and captures what it prints.
class DiagnosticsLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DiagnosticsLog::setEnabled(false);
        DiagnosticsLog::setEnabled(true);
        DiagnosticsLog::instance().setConsole(
            DebugPrintThrottle(1'000'000, [this](const QString& line) { m_printed.append(line); }));
    }

    void TearDown() override
    {
        DiagnosticsLog::instance().setConsole(DebugPrintThrottle());
        DiagnosticsLog::setEnabled(false);
    }

    static QStringList messages()
    {
        QStringList result;
        for (const DiagnosticsEntry& entry : DiagnosticsLog::instance().entries())
            result.append(entry.message());
        return result;
    }

    QStringList m_printed;
};

struct LabelCase {
    const char* address;
    const char* label;
};

// example.com hashes to 431ceb26, example.com:8080 to 9afb1c14, 2001:db8::1:8000 to 62d1ab9f.
const LabelCase kLabelCases[] = {
    {"http://example.com/live/alice/s3cret/123.ts", "srv#431ceb26/123.ts"},
    {"HTTPS://EXAMPLE.com/live/alice/s3cret/123.ts", "srv#431ceb26/123.ts"},
    {"http://example.com:80/live/alice/s3cret/123.ts", "srv#431ceb26/123.ts"},
    {"https://example.com:443/movie/alice/s3cret/9.mkv", "srv#431ceb26/9.mkv"},
    {"http://example.com:443/a", "srv#b949e49d/a"},
    {"http://example.com:8080/a", "srv#9afb1c14/a"},
    {"http://alice:s3cret@example.com/a", "srv#431ceb26/a"},
    {"http://example.com/player_api.php?username=alice&password=s3cret", "srv#431ceb26/player_api.php"},
    {"http://example.com/get.php?username=alice&password=s3cret&type=m3u#x", "srv#431ceb26/get.php"},
    {"http://[2001:DB8::1]:8000/x", "srv#62d1ab9f/x"},
    {"http://example.com/movie/a/b/My%20Film%C3%A9.mkv", "srv#431ceb26/My Film\xC3\xA9.mkv"},
    {"http://example.com/live/", "srv#431ceb26/"},
    {"http://example.com/", "srv#431ceb26/"},
    {"http://example.com", "srv#431ceb26"},
    // Every stream scheme the program takes, with its own default port folded in like http's.
    {"rtmp://example.com/live/alice/s3cret/123", "srv#431ceb26/123"},
    {"RTMP://example.com:1935/live/alice/s3cret/123", "srv#431ceb26/123"},
    {"rtmp://alice:s3cret@example.com:8080/live/stream", "srv#9afb1c14/stream"},
    {"rtmp://example.com:443/a", "srv#b949e49d/a"},
    {"rtmps://example.com:443/live/alice/s3cret/7", "srv#431ceb26/7"},
    {"rtmps://alice:s3cret@example.com/live/7", "srv#431ceb26/7"},
    {"rtsp://alice:s3cret@example.com:554/cam/alice/s3cret/1", "srv#431ceb26/1"},
    {"rtsp://example.com:8080/live/alice/s3cret/1?token=s3cret", "srv#9afb1c14/1"},
    {"rtp://239.0.0.1:5004", "srv#0c9cd563"},
    {"rtp://alice:s3cret@239.0.0.1:5004/s3cret/x", "srv#0c9cd563/x"},
    {"udp://@239.0.0.1:1234", "srv#0fbb22fe"},
    {"udp://alice:s3cret@239.0.0.1:1234/", "srv#0fbb22fe/"},
    {"http:///live/a.ts", "stream"},
    {"http://[::1/x", "stream"},
    {"", "stream"},
};

} // namespace

TEST(StreamLabel, LabelsTableOfAddresses)
{
    for (const LabelCase& c : kLabelCases) {
        EXPECT_EQ(streamLabel(QString::fromUtf8(c.address)), QString::fromUtf8(c.label)) << c.address;
    }
}

TEST(StreamLabel, HashesUtf16CodeUnits)
{
    EXPECT_EQ(fnv1a32Hex(QStringLiteral("abc")), QStringLiteral("1a47e90b"));
    EXPECT_EQ(fnv1a32Hex(QString()), QStringLiteral("811c9dc5"));
    // A code unit above 255 is mixed in whole, not byte by byte.
    EXPECT_EQ(fnv1a32Hex(QString(QChar(0x0639))), QStringLiteral("3c098db4"));
}

TEST(RedactUrls, ReplacesOnlyTheAddresses)
{
    const struct {
        const char* text;
        const char* redacted;
    } cases[] = {
        {"no address here", "no address here"},
        {"ftp://example.com/a and file:///home/a are not stream addresses",
         "ftp://example.com/a and file:///home/a are not stream addresses"},
        {"open rtmp://example.com/live/alice/s3cret/1 failed", "open srv#431ceb26/1 failed"},
        {"[ffmpeg] RTMPS://alice:s3cret@example.com/live/1: error", "[ffmpeg] srv#431ceb26/1: error"},
        {"rtsp://alice:s3cret@example.com/cam/alice/s3cret/1,rtp://alice:s3cret@239.0.0.1:5004/s3cret/x",
         "srv#431ceb26/1,srv#0c9cd563/x"},
        {"(udp://alice:s3cret@239.0.0.1:1234/s3cret/feed)", "(srv#0fbb22fe/feed)"},
        {"open HTTP://Example.com/live/u/p/1.ts now", "open srv#431ceb26/1.ts now"},
        {"failed (http://example.com/a/1.ts), retry", "failed (srv#431ceb26/1.ts), retry"},
        {"'http://example.com/a' and \"https://example.com:8080/b\"", "'srv#431ceb26/a' and \"srv#9afb1c14/b\""},
        {"a http://example.com/x,http://example.com/y end", "a srv#431ceb26/x,srv#431ceb26/y end"},
        {"<http://example.com/x>[http://example.com/y]{http://example.com/z}",
         "<srv#431ceb26/x>[srv#431ceb26/y]{srv#431ceb26/z}"},
        {"line one\nhttp:///empty-host\tnext", "line one\nstream\tnext"},
        {"GET http://example.com:8080/player_api.php?username=alice&password=s3cret&action=get_live_streams "
         "failed",
         "GET srv#9afb1c14/player_api.php failed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiagnosticsLog::redactUrls(QString::fromUtf8(c.text)), QString::fromUtf8(c.redacted)) << c.text;
    }
}

TEST_F(DiagnosticsLogTest, DisabledLogRecordsAndPrintsNothing)
{
    DiagnosticsLog::setEnabled(false);
    int changes = 0;
    QObject::connect(&DiagnosticsLog::instance(), &DiagnosticsLog::entriesChanged, [&changes] { ++changes; });
    QObject::connect(&DiagnosticsLog::instance(), &DiagnosticsLog::statusLineChanged, [&changes] { ++changes; });

    DiagnosticsLog::log(QStringLiteral("hello"), QStringLiteral("mpv"));
    DiagnosticsLog::error(QStringLiteral("boom"), QStringLiteral("stack"), QStringLiteral("async"));
    DiagnosticsLog::setStatus(QStringLiteral("mpv - texture"));

    EXPECT_TRUE(DiagnosticsLog::instance().entries().isEmpty());
    EXPECT_TRUE(DiagnosticsLog::instance().statusLine().isEmpty());
    EXPECT_TRUE(m_printed.isEmpty());
    EXPECT_EQ(changes, 0);
    QObject::disconnect(&DiagnosticsLog::instance(), nullptr, nullptr, nullptr);
}

TEST_F(DiagnosticsLogTest, StoresAndPrintsRedactedTexts)
{
    DiagnosticsLog::error(QStringLiteral("open failed: http://example.com/live/alice/s3cret/7.ts"),
                          QStringLiteral("at http://alice:s3cret@example.com/player_api.php?password=s3cret"),
                          QStringLiteral("player/mpv"));

    const QList<DiagnosticsEntry> entries = DiagnosticsLog::instance().entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].tag(), QStringLiteral("player/mpv"));
    EXPECT_EQ(entries[0].level(), DiagLevel::error);
    EXPECT_EQ(entries[0].message(), QStringLiteral("open failed: srv#431ceb26/7.ts"));
    EXPECT_EQ(entries[0].details(), QStringLiteral("at srv#431ceb26/player_api.php"));
    EXPECT_EQ(m_printed, QStringList({QStringLiteral("=== ErrorCapture[player/mpv] ==="),
                                      QStringLiteral("open failed: srv#431ceb26/7.ts"),
                                      QStringLiteral("at srv#431ceb26/player_api.php")}));
    EXPECT_FALSE(m_printed.join(QLatin1Char('\n')).contains(QStringLiteral("s3cret")));
}

TEST_F(DiagnosticsLogTest, DropsOnlyImmediateRepeatsOfTagAndMessage)
{
    DiagnosticsLog::log(QStringLiteral("A"), QStringLiteral("mpv"));
    DiagnosticsLog::log(QStringLiteral("A"), QStringLiteral("mpv"), DiagLevel::warn);
    DiagnosticsLog::error(QStringLiteral("A"), QStringLiteral("other details"), QStringLiteral("mpv"));
    EXPECT_EQ(messages(), QStringList({QStringLiteral("A")}));
    EXPECT_EQ(DiagnosticsLog::instance().entries()[0].level(), DiagLevel::info);
    EXPECT_EQ(m_printed.count(QStringLiteral("=== ErrorCapture[mpv] ===")), 1);

    DiagnosticsLog::log(QStringLiteral("A"), QStringLiteral("live")); // another tag is another key
    DiagnosticsLog::log(QStringLiteral("B"), QStringLiteral("mpv"));
    DiagnosticsLog::log(QStringLiteral("A"), QStringLiteral("mpv"));
    EXPECT_EQ(messages(),
              QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("A")}));
}

TEST_F(DiagnosticsLogTest, RepeatKeyComparesRedactedMessages)
{
    // Two addresses on the same server and stream give the same label, so the second is a repeat.
    DiagnosticsLog::log(QStringLiteral("open http://example.com/live/a/b/1.ts"), QStringLiteral("mpv"));
    DiagnosticsLog::log(QStringLiteral("open http://example.com:80/live/c/d/1.ts"), QStringLiteral("mpv"));
    EXPECT_EQ(messages(), QStringList({QStringLiteral("open srv#431ceb26/1.ts")}));
}

TEST_F(DiagnosticsLogTest, KeepsTheNewestSixtyEntries)
{
    int changes = 0;
    QObject::connect(&DiagnosticsLog::instance(), &DiagnosticsLog::entriesChanged, [&changes] { ++changes; });
    for (int i = 1; i <= 61; ++i)
        DiagnosticsLog::log(QString::number(i), QStringLiteral("mpv"));
    QObject::disconnect(&DiagnosticsLog::instance(), nullptr, nullptr, nullptr);

    const QStringList stored = messages();
    ASSERT_EQ(stored.size(), DiagnosticsLog::kMaxEntries);
    EXPECT_EQ(stored.first(), QStringLiteral("61"));
    EXPECT_EQ(stored.last(), QStringLiteral("2"));
    EXPECT_EQ(changes, 61);
}

TEST_F(DiagnosticsLogTest, SwitchingOffClearsEntriesAndStatusButKeepsVersion)
{
    TestSupport::run(DiagnosticsLog::recordAppVersion());
    DiagnosticsLog::log(QStringLiteral("same"), QStringLiteral("mpv"));
    DiagnosticsLog::setStatus(QStringLiteral("mpv - texture - http://example.com/a/1.ts"));
    EXPECT_EQ(DiagnosticsLog::instance().statusLine(), QStringLiteral("mpv - texture - srv#431ceb26/1.ts"));

    DiagnosticsLog::setEnabled(false);
    EXPECT_FALSE(DiagnosticsLog::isEnabled());
    EXPECT_TRUE(DiagnosticsLog::instance().entries().isEmpty());
    EXPECT_TRUE(DiagnosticsLog::instance().statusLine().isEmpty());
    const QString expectedVersion = QStringLiteral("v%1+%2").arg(QString::fromUtf8(BuildSettings::kAppVersion),
                                                                 QString::fromUtf8(BuildSettings::kBuildNumber));
    EXPECT_EQ(DiagnosticsLog::instance().versionLine(), expectedVersion);

    DiagnosticsLog::setEnabled(true);
    EXPECT_TRUE(DiagnosticsLog::instance().entries().isEmpty());
    DiagnosticsLog::log(QStringLiteral("same"), QStringLiteral("mpv"));
    EXPECT_EQ(messages(), QStringList({QStringLiteral("same")}));
}

TEST_F(DiagnosticsLogTest, StatusNoneEmptiesTheLine)
{
    DiagnosticsLog::setStatus(QStringLiteral("mpv - texture"));
    DiagnosticsLog::setStatus(std::nullopt);
    EXPECT_TRUE(DiagnosticsLog::instance().statusLine().isEmpty());
}

TEST(ComposeStatusLine, JoinsNonEmptyPartsInOrder)
{
    EXPECT_EQ(composeStatusLine(QStringLiteral("hw:vaapi"), QStringLiteral("mpv"), true, QStringLiteral("texture"),
                                QStringLiteral("1920x1080"), QStringLiteral("playing")),
              QStringLiteral("mpv - texture - hw:vaapi - live - 1920x1080 - playing"));
    EXPECT_EQ(composeStatusLine(QString(), QStringLiteral("mpv"), false, QStringLiteral("texture"),
                                QStringLiteral("no frame yet"), QString()),
              QStringLiteral("mpv - texture - vod - no frame yet"));
}
