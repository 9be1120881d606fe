// The generated clips are what they claim, read back by ffprobe from disk and through the server.
#include "FakeStreamServer.h"
#include "MediaProbe.h"
#include "TestMediaPaths.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace {
// One generated clip and what ffprobe should find in it; the name becomes the test's suffix.
struct ClipCase {
    const char* name;
    const char* file;
    QStringList streams;
    double seconds;
};

// GoogleTest finds this by argument lookup and prints the clip's name in place of a dump of the
// struct's bytes.
void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.name;
}

class TestMediaClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(TestMediaClipTest, HoldsItsStreams)
{
    const ClipCase& c = GetParam();
    const MediaProbe probe = MediaProbe::of(c.file);
    // Stops here when the file cannot be read, since the empty defaults would only add misleading
    // failures below.
    ASSERT_TRUE(probe.ok) << c.file;
    // The lists compare in order, so a stream that moved fails as well as one that is missing.
    EXPECT_EQ(probe.streams, c.streams) << probe.streams.join(' ').toStdString();
    EXPECT_NEAR(probe.seconds, c.seconds, 0.5);
}

// The last argument names each test after its clip; GoogleTest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Clips, TestMediaClipTest,
    ::testing::Values(
        ClipCase{"Vod",
                 TestMedia::kVodMp4,
                 {"video:h264", "audio:aac:eng", "audio:aac:ara", "subtitle:mov_text:eng"},
                 double(TestMedia::kVodSeconds)},
        ClipCase{
            "LongVod", TestMedia::kLongVodMp4, {"video:h264", "audio:aac"}, double(TestMedia::kLongVodSeconds)},
        ClipCase{"Vod720p", TestMedia::kVod720pMp4, {"video:h264", "audio:aac"}, 10},
        ClipCase{"RawTs", TestMedia::kStreamTs, {"video:h264", "audio:aac"}, 10},
        ClipCase{"HlsVod", TestMedia::kHlsVodPlaylist, {"video:h264", "audio:aac"}, TestMedia::kHlsVodSeconds}),
    [](const auto& info) { return std::string(info.param.name); });

// Relies on ffprobe ending with an error code, but a missing ffprobe would leave ok false too; the
// other tests tell the two apart.
TEST(TestMediaTest, TheCorruptClipOpensNowhere)
{
    EXPECT_FALSE(MediaProbe::of(TestMedia::kCorruptMp4).ok);
}

TEST(TestMediaTest, TheHdClipIs720p)
{
    QProcess process;
    // "p=0" drops the section name from the CSV line, leaving just width and height.
    process.start("ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries", "stream=width,height", "-of",
                              "csv=p=0", TestMedia::kVod720pMp4});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.readAllStandardOutput().trimmed(), "1280,720");
}

TEST(TestMediaTest, EveryLiveSegmentIsOneSecondOfPicture)
{
    // Samples every seventh segment (0, 7, 14 and so on), each of which costs an ffprobe run.
    for (int i = 0; i < TestMedia::kLiveSegmentCount; i += 7) {
        const std::string file =
            std::string(TestMedia::kLiveSegmentDirectory) + "/seg" + std::to_string(i) + ".ts";
        const MediaProbe probe = MediaProbe::of(file);
        ASSERT_TRUE(probe.ok) << file;
        EXPECT_EQ(probe.streams, QStringList({"video:h264", "audio:aac"}));
        EXPECT_NEAR(probe.seconds, TestMedia::kLiveSegmentSeconds, 0.15) << file;
    }
}

// ffmpeg reads through the server as a player does: the live window, ranges into the MP4.
TEST(TestMediaTest, FfprobeReadsTheServedStreams)
{
    FakeStreamServer server;
    server.start();
    const MediaProbe live = MediaProbe::of(server.url(server.livePath(1000)));
    ASSERT_TRUE(live.ok);
    EXPECT_EQ(live.streams, QStringList({"video:h264", "audio:aac"}));
    // Shows that the probe really went through the server, at least once for the playlist.
    EXPECT_GE(server.requestCount(server.livePath(1000)), 1);

    const MediaProbe movie = MediaProbe::of(server.url(server.moviePath(50001, "mkv")));
    ASSERT_TRUE(movie.ok);
    // The same count as the Vod clip: one video, two audio and one subtitle stream.
    EXPECT_EQ(movie.streams.size(), 4);
    EXPECT_NEAR(movie.seconds, TestMedia::kVodSeconds, 0.5);
}

// A segment's second pass over the files carries timestamps one loop later than the file's own.
TEST(TestMediaTest, LiveSegmentsOfALaterPassPlayLater)
{
    FakeStreamServer server;
    server.start();
    // Two whole loops plus 5: the remainder picks seg5.ts, and the loops before it make up the
    // expected offset.
    const int sequence = TestMedia::kLiveSegmentCount * 2 + 5;
    const MediaProbe file = MediaProbe::of(std::string(TestMedia::kLiveSegmentDirectory) + "/seg5.ts");
    const MediaProbe served =
        MediaProbe::of(server.url("/live/user/pass/1000/" + std::to_string(sequence) + ".ts"));
    ASSERT_TRUE(file.ok && served.ok);
    EXPECT_EQ(served.streams, file.streams);
    // Shifting the clocks must leave the length alone; only the start may move.
    EXPECT_NEAR(served.seconds, file.seconds, 0.01);
    // Two loops of segments times the seconds in each, within a millisecond, so an offset wrong by
    // even one segment fails.
    EXPECT_NEAR(served.startSeconds - file.startSeconds,
                2.0 * TestMedia::kLiveSegmentCount * TestMedia::kLiveSegmentSeconds, 0.001);
}

} // namespace
