// The fake provider's stream addresses lead to media that really plays.
#include "FakeProvider.h"
#include "HttpProbe.h"
#include "MediaProbe.h"

#include <gtest/gtest.h>

namespace {
// Each test gets a fresh provider, so request counts and scripts do not carry over from one test
// to the next.
class FakeProviderStreamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The account must match the user and password in the paths below, or the stream server
        // would answer 401.
        provider.setAccount("demo", "s3cret");
        provider.start();
    }

    FakeProvider provider;
};

TEST_F(FakeProviderStreamsTest, StreamAddressesRedirectToTheStreamServer)
{
    // One address for each kind of stream, and one with a query, which the redirect has to carry
    // over unchanged.
    for (const std::string path : {"/live/demo/s3cret/1000.m3u8", "/live/demo/s3cret/1000.ts?x=1",
                                   "/movie/demo/s3cret/50001.mkv", "/series/demo/s3cret/70000101.mp4"}) {
        const HttpProbe::Answer answer = HttpProbe::get(provider.port(), path);
        EXPECT_EQ(answer.status, 302) << path;
        EXPECT_EQ(answer.header("location"), provider.streams().url(path)) << path;
    }
    // Asks the stream server directly: the right account gets the playlist and another one is
    // refused.
    EXPECT_EQ(HttpProbe::get(provider.streams().port(), "/live/demo/s3cret/1000.m3u8").status, 200);
    EXPECT_EQ(HttpProbe::get(provider.streams().port(), "/live/user/pass/1000.m3u8").status, 401);
    // Just the direct request counts. The earlier one for this path went to the provider, which
    // only answered with a redirect.
    EXPECT_EQ(provider.streams().requestCount("/live/demo/s3cret/1000.m3u8"), 1);
}

// Both paths look like stream addresses, so without this precedence they would be redirected
// instead of giving the test's own content.
TEST_F(FakeProviderStreamsTest, AddedFilesAndScriptsStillComeFirst)
{
    provider.addFile("/live/demo/s3cret/1.m3u8", "#EXTM3U\n");
    FakeRule notFound;
    notFound.status = 404;
    provider.script("/movie/demo/s3cret/2.mp4", notFound);
    EXPECT_EQ(HttpProbe::get(provider.port(), "/live/demo/s3cret/1.m3u8").body, "#EXTM3U\n");
    const HttpProbe::Answer scripted = HttpProbe::get(provider.port(), "/movie/demo/s3cret/2.mp4");
    EXPECT_EQ(scripted.status, 404);
    // An empty location shows that the scripted 404 replaced the redirect rather than merely
    // changing its status.
    EXPECT_EQ(scripted.header("location"), "");
}

TEST_F(FakeProviderStreamsTest, PlaylistChannelsPlay)
{
    // The first channel of the M3U playlist, read by ffmpeg through the provider's redirect.
    const std::string playlist = HttpProbe::get(provider.port(), "/playlist.m3u").body;
    // Searching with the line break finds an address at the start of a line, not one inside a
    // channel's attributes.
    const std::size_t start = playlist.find("\nhttp://");
    ASSERT_NE(start, std::string::npos);
    // Skips the leading line break and stops before the next: with breaks at 10 and 50, it takes
    // 39 characters from 11.
    const std::string channel = playlist.substr(start + 1, playlist.find('\n', start + 1) - start - 1);
    const MediaProbe probe = MediaProbe::of(channel);
    ASSERT_TRUE(probe.ok) << channel;
    EXPECT_EQ(probe.streams, QStringList({"video:h264", "audio:aac"}));
}
} // namespace
