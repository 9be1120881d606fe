#include "platform/video/VideoExtractorClient.h"

#include "support/StandInExtractor.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::run;
using namespace std::chrono_literals;

namespace {
const QString kKey = QStringLiteral("abcdefghijk");

QStringList urls(const QList<MuxedStream>& streams)
{
    QStringList result;
    for (const MuxedStream& stream : streams)
        result.append(stream.url);
    return result;
}
} // namespace

TEST(VideoExtractorClientTest, OnlyWellFormedKeysAreVideoKeys)
{
    // A key has exactly 11 characters from ASCII letters, digits, hyphen and underscore. The cases
    // with 10 and 12 fail on length; those with spaces, a semicolon or an accented letter have 11
    // and fail on the characters.
    const std::pair<const char*, bool> cases[] = {
        {"abcdefghijk", true},  {"A-b_C9d-E_f", true},  {"abcdefghij", false},  {"abcdefghijkl", false},
        {"-- --exec x", false}, {"abcdefghij;", false}, {"abcdéfghijk", false}, {"", false},
    };
    for (const auto& [key, valid] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(VideoExtractorClient::isVideoKey(QString::fromUtf8(key)), valid);
    }
}

TEST(VideoExtractorClientTest, TheProgramGetsTheBuiltAddressAfterTheOptions)
{
    StandInExtractor extractor;
    // Two of the five pass: the first has no picture, the second no sound, and the last is a local
    // file, which is dropped although its rate is the highest.
    extractor.answer(StandInExtractor::formats({
        {"http://127.0.0.1:1/audio", "none", "opus", 130},
        {"http://127.0.0.1:1/video", "vp9", "none", 2500},
        {"http://127.0.0.1:1/low", "avc1", "mp4a", 300},
        {"https://127.0.0.1:1/high", "avc1", "mp4a", 900},
        {"file:///etc/passwd", "avc1", "mp4a", 9000},
    }));
    VideoExtractorClient client;
    const QList<MuxedStream> streams = run(client.muxedStreams(kKey));
    EXPECT_EQ(urls(streams), (QStringList{"http://127.0.0.1:1/low", "https://127.0.0.1:1/high"}));
    // Both have picture and sound, so the higher rate decides: 900 over 300.
    EXPECT_EQ(VideoExtractorClient::best(streams).url, "https://127.0.0.1:1/high");
    const QStringList arguments = extractor.lastArguments();
    ASSERT_GE(arguments.size(), 3);
    EXPECT_TRUE(arguments.contains("-J"));
    // The address comes last, after the double hyphen that ends the options, so it cannot be taken
    // for one.
    EXPECT_EQ(arguments.mid(arguments.size() - 2), (QStringList{"--", "https://www.youtube.com/watch?v=" + kKey}));
}

TEST(VideoExtractorClientTest, FailuresThrowAndInvalidKeysNeverRun)
{
    StandInExtractor extractor;
    extractor.fail();
    {
        VideoExtractorClient client;
        EXPECT_THROW(run(client.muxedStreams(kKey)), VideoExtractionError);
    }
    // Wipes the arguments recorded by the failed run above; otherwise the check that nothing was
    // started would find them.
    extractor.forgetRuns();
    // The last key has the right length, but ends in a space.
    for (const char* key : {"", "short", "--exec=rm -rf", "abcdefghij "}) {
        VideoExtractorClient client;
        EXPECT_THROW(run(client.muxedStreams(QString::fromUtf8(key))), VideoExtractionError);
    }
    EXPECT_TRUE(extractor.lastArguments().isEmpty());

    extractor.script("echo 'not json'");
    VideoExtractorClient garbled;
    EXPECT_THROW(run(garbled.muxedStreams(kKey)), VideoExtractionError);
    // Only separate picture and sound streams: nothing to play.
    EXPECT_THROW(
        VideoExtractorClient::best(VideoExtractorClient::muxedStreamsOf(
            StandInExtractor::formats({{"http://h/a", "none", "opus", 1}, {"http://h/v", "vp9", "none", 9}})
                .c_str())),
        VideoExtractionError);
}

TEST(VideoExtractorClientTest, AHangingRunIsStoppedByCloseOrTheLimit)
{
    StandInExtractor extractor;
    extractor.hang();
    auto client = std::make_shared<VideoExtractorClient>();
    bool failed = false;
    // The lambda object is gone after this statement, so the coroutine takes the client and the
    // flag as parameters and captures nothing. Its own shared pointer keeps the client alive while
    // it is suspended.
    auto waiting = [](std::shared_ptr<VideoExtractorClient> c, bool& failed) -> QCoro::Task<> {
        try {
            co_await c->muxedStreams(kKey);
        } catch (const VideoExtractionError&) {
            failed = true;
        }
    }(client, failed);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return client->isRunning(); }));
    client->close();
    // The run has ended by the time close returns, while the waiting coroutine may get its
    // exception only on a later turn of the event loop.
    EXPECT_FALSE(client->isRunning());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failed; }));

    VideoExtractorClient limited;
    // Nobody closes this client, so only the limit of 300 ms can end the hanging run.
    limited.setRunLimit(300ms);
    EXPECT_THROW(run(limited.muxedStreams(kKey)), VideoExtractionError);
    EXPECT_FALSE(limited.isRunning());
}
