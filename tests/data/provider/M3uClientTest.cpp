/*
 * Runs the playlist client against a local fake provider and covers a normal download, an address
 * that is itself a stream, and failures. Expected counts come from the fake catalogue's own
 * options, so the tests follow it when its size changes.
 */
#include "support/ProviderTestSupport.h"

#include "data/provider/M3uClient.h"

namespace {
class M3uClientTest : public FakeProviderTest {};

TEST_F(M3uClientTest, DownloadsAndParsesAPlaylist)
{
    const M3uPlaylist playlist = TestSupport::run(M3uClient().fetchPlaylist(baseUrl() + "get.php?type=m3u_plus"));
    const FakeCatalogueOptions& options = m_provider.catalogue().options();
    // Asserted, not just expected, because the lines below index the first channel.
    ASSERT_EQ(playlist.channels.size(), options.liveCount);
    EXPECT_EQ(playlist.categories.size(), options.categoryCount);
    EXPECT_EQ(playlist.channels[0].name, "Channel 1");
    EXPECT_EQ(playlist.channels[0].categoryId, QString("Group 1"));
    EXPECT_EQ(playlist.channels[0].url, baseUrl() + "live/user/pass/1000.ts");
}

TEST_F(M3uClientTest, AStreamAddressIsOneDirectStreamWithoutDownloadingIt)
{
    // Far more than the client would ever read of a live stream.
    m_provider.addFile("/live.ts", std::string(8 << 20, 'G'), "video/mp2t");
    // The address is kept in a variable because the one resulting channel must carry exactly the
    // same text.
    const QString address = baseUrl() + "live.ts";
    const M3uPlaylist playlist = TestSupport::run(M3uClient().fetchPlaylist(address));
    ASSERT_EQ(playlist.channels.size(), 1);
    EXPECT_EQ(playlist.channels[0].name, "Direct Stream");
    EXPECT_EQ(playlist.channels[0].url, address);
    EXPECT_TRUE(playlist.categories.isEmpty());
}

TEST_F(M3uClientTest, DownloadFailuresPropagate)
{
    EXPECT_EQ(httpFailure(M3uClient().fetchPlaylist(baseUrl() + "nothing.m3u")), HttpErrorKind::status);
    // The scripted answer stalls, so the shortened timeout of 150 ms is what ends the request.
    m_provider.script("/playlist.m3u", {.stall = true});
    HttpClientOptions options = M3uClient::defaultHttpOptions();
    options.receiveTimeout = std::chrono::milliseconds(150);
    EXPECT_EQ(httpFailure(M3uClient(options).fetchPlaylist(baseUrl() + "playlist.m3u")),
              HttpErrorKind::receiveTimeout);
}
} // namespace
