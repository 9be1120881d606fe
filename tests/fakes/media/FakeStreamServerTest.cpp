/*
 * Tests the fake stream server from outside: each fixture test starts one, talks to it over real
 * sockets through HttpProbe and compares what arrives with the clips on disk or with fixed
 * expectations. Fault tests set the fault before sending the request, because a fault is meant for
 * answers that begin after it; some then clear it while the answer is still held. Held answers are
 * awaited by polling stalledCount() instead of sleeping. The two LiveHlsWindow tests use no server
 * and check the playlist text and the looping arithmetic directly.
 */
#include "FakeStreamServer.h"
#include "HttpProbe.h"
#include "LiveHlsWindow.h"
#include "TestMediaPaths.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

using TestSupport::waitUntil;

namespace {
// Reads in binary mode so that no byte is translated and the result can be compared with an HTTP
// body. A file that cannot be opened gives an empty string, not an error.
std::string fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

std::string clip(const std::string& name)
{
    return fileBytes(std::string(TestMedia::kDirectory) + "/" + name);
}

// GoogleTest builds a new fixture for each test, so faults, credentials, counts and the live
// offset do not carry over from one test to the next.
class FakeStreamServerTest : public ::testing::Test {
protected:
    void SetUp() override { server.start(); }

    // Opens a new connection on each call, which adds to connectionCount(), and reads the body up
    // to its Content-Length. On a path that stalls it would wait for the held bytes until the
    // probe's read timeout, so the stall tests drive a probe by hand.
    HttpProbe::Answer get(const std::string& path, const std::vector<std::string>& headers = {})
    {
        return HttpProbe::get(server.port(), path, headers);
    }

    // Reads the head of an answer the server then holds, with that many answers held in all.
    HttpProbe::Answer headBeforeStall(HttpProbe& probe, int stalled = 1)
    {
        const HttpProbe::Answer head = probe.readHead();
        EXPECT_EQ(head.status, 200);
        // The head can arrive before the server has counted the answer as held, so the count is
        // polled. It is a total for the server: with one answer already held, the second caller
        // passes 2.
        EXPECT_TRUE(waitUntil([&] { return server.stalledCount() == stalled; }));
        return head;
    }

    FakeStreamServer server;
};

// --- byte ranges -------------------------------------------------------------------------------

struct RangeCase {
    const char* header;
    int status;
    long long first; // -1: no Content-Range expected
    long long length;
};

// GoogleTest finds this overload through the type's namespace and uses it to name the case in a
// failure; without it the struct would print as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << (*c.header ? c.header : "none");
}

// The base fixture is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FakeStreamServerRangeTest : public FakeStreamServerTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(FakeStreamServerRangeTest, AnswersTheAskedBytes)
{
    const RangeCase& c = GetParam();
    const std::string whole = clip("vod.mp4");
    const long long size = (long long)whole.size();
    // With a file of 10000 bytes, "bytes=-500" has first -500 and length 500: first becomes 9500,
    // and the expected Content-Range is "bytes 9500-9999/10000". For "bytes=1000-" the length -1
    // becomes 9000.
    const long long first = c.first < 0 ? size + c.first : c.first;
    const long long length = c.length < 0 ? size - first : c.length;
    std::vector<std::string> headers;
    if (*c.header)
        headers.push_back(std::string("Range: ") + c.header);

    const HttpProbe::Answer answer = get(FakeStreamServer::kVodPath, headers);

    ASSERT_EQ(answer.status, c.status);
    // A 416 reports only the size, so the first and length of such a case are not used.
    if (c.status == 416) {
        EXPECT_EQ(answer.header("content-range"), "bytes */" + std::to_string(size));
        EXPECT_TRUE(answer.body.empty());
        return;
    }
    EXPECT_EQ(answer.header("accept-ranges"), "bytes");
    EXPECT_EQ(answer.header("content-type"), "video/mp4");
    EXPECT_EQ(answer.body, whole.substr(size_t(first), size_t(length)));
    // The last position is inclusive, hence the minus one below: first 100 and length 100 give
    // 100-199.
    if (c.status == 206)
        EXPECT_EQ(answer.header("content-range"), "bytes " + std::to_string(first) + "-" +
                                                      std::to_string(first + length - 1) + "/" +
                                                      std::to_string(size));
    else
        EXPECT_EQ(answer.header("content-range"), "");
}

// Negative first: counted from the end; negative length: to the end.
INSTANTIATE_TEST_SUITE_P(Ranges, FakeStreamServerRangeTest,
                         ::testing::Values(RangeCase{"", 200, 0, -1},                   //
                                           RangeCase{"bytes=0-0", 206, 0, 1},           //
                                           RangeCase{"bytes=100-199", 206, 100, 100},   //
                                           RangeCase{"bytes=1000-", 206, 1000, -1},     //
                                           RangeCase{"bytes=-500", 206, -500, 500},     //
                                           RangeCase{"bytes=-99999999", 206, 0, -1},    // longer than the file
                                           RangeCase{"bytes=-1", 206, -1, 1},           //
                                           RangeCase{"bytes=10-99999999", 206, 10, -1}, // end past the file
                                           RangeCase{"bytes=99999999-", 416, 0, 0},     //
                                           RangeCase{"bytes=-0", 416, 0, 0},            //
                                           RangeCase{"bytes=5-2", 200, 0, -1},          // malformed: ignored
                                           RangeCase{"bytes=0-1,5-6", 200, 0, -1},      // several: the whole
                                           RangeCase{"items=0-1", 200, 0, -1}));

// Offsets start at zero, so size - 1 asks for exactly one byte, while size is the first offset
// with nothing behind it.
TEST_F(FakeStreamServerTest, RangeAtTheLastByteIsSatisfiableAndOnePastIsNot)
{
    const std::size_t size = clip("stream.ts").size();
    EXPECT_EQ(get(FakeStreamServer::kStreamTsPath, {"Range: bytes=" + std::to_string(size - 1) + "-"}).status,
              206);
    EXPECT_EQ(get(FakeStreamServer::kStreamTsPath, {"Range: bytes=" + std::to_string(size) + "-"}).status, 416);
}

// Stray body bytes would sit in front of the second answer, and readHead() would take them for its
// status line. That is why the probe sends another request on the same connection.
TEST_F(FakeStreamServerTest, HeadGivesTheLengthWithoutABody)
{
    HttpProbe probe(server.port());
    probe.send(FakeStreamServer::kVodPath, {}, "HEAD");
    const HttpProbe::Answer head = probe.readHead();
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.contentLength(), clip("vod.mp4").size());
    // The same connection answers the next request at once: no body was sent.
    probe.send(FakeStreamServer::kHlsVodPath);
    EXPECT_EQ(probe.readHead().status, 200);
}

// --- paths -------------------------------------------------------------------------------------

struct PathCase {
    const char* path;
    int status;
    const char* clip; // the file served, "" for none
    const char* contentType;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.path;
}

class FakeStreamServerPathTest : public FakeStreamServerTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FakeStreamServerPathTest, ServesTheClipOfTheAddress)
{
    const PathCase& c = GetParam();
    const HttpProbe::Answer answer = get(c.path);
    EXPECT_EQ(answer.status, c.status);
    if (*c.clip) {
        EXPECT_EQ(answer.body, clip(c.clip));
        EXPECT_EQ(answer.header("content-type"), c.contentType);
    }
}

// The less obvious cases: "%65" decodes to "e", so "us%65r" is the accepted user; the query after
// "5.ts" is dropped; an empty extension still gets the VOD clip. A wrong user or password gives
// 401, but a bad id, an unsupported live extension or an extra path level gives 404. So do a
// folder and a path that climbs out of /media/ with "..".
INSTANTIATE_TEST_SUITE_P(
    Paths, FakeStreamServerPathTest,
    ::testing::Values(PathCase{"/media/vod.mp4", 200, "vod.mp4", "video/mp4"},
                      PathCase{"/media/vod-long.mp4", 200, "vod-long.mp4", "video/mp4"},
                      PathCase{"/media/vod-720p.mp4", 200, "vod-720p.mp4", "video/mp4"},
                      PathCase{"/media/stream.ts", 200, "stream.ts", "video/mp2t"},
                      PathCase{"/media/hls/index.m3u8", 200, "hls/index.m3u8", "application/vnd.apple.mpegurl"},
                      PathCase{"/media/hls/seg3.ts", 200, "hls/seg3.ts", "video/mp2t"},
                      PathCase{"/media/corrupt.mp4", 200, "corrupt.mp4", "video/mp4"},
                      PathCase{"/live/user/pass/1000.ts", 200, "stream.ts", "video/mp2t"},
                      PathCase{"/live/user/pass/1000/1.ts", 200, "live/seg1.ts", "video/mp2t"},
                      PathCase{"/live/user/pass/1000/5.ts?token=1", 200, "live/seg5.ts", "video/mp2t"},
                      PathCase{"/movie/user/pass/50001.mkv", 200, "vod.mp4", "video/mp4"},
                      PathCase{"/movie/user/pass/50003.", 200, "vod.mp4", "video/mp4"},
                      PathCase{"/series/user/pass/70010101.mp4", 200, "vod.mp4", "video/mp4"},
                      PathCase{"/movie/us%65r/pass/1.mp4", 200, "vod.mp4", "video/mp4"},
                      PathCase{"/live/user/wrong/1000.m3u8", 401, "", ""},
                      PathCase{"/movie/other/pass/1.mp4", 401, "", ""},
                      PathCase{"/live/user/pass/abc.m3u8", 404, "", ""},
                      PathCase{"/live/user/pass/1000.mp4", 404, "", ""},
                      PathCase{"/movie/user/pass/1/2.mp4", 404, "", ""},
                      PathCase{"/media/missing.mp4", 404, "", ""}, PathCase{"/media/hls", 404, "", ""},
                      PathCase{"/media/../CMakeCache.txt", 404, "", ""}, PathCase{"/elsewhere", 404, "", ""}));

// The slash in the user name gives these paths one more level than usual, so the server cannot
// find the id by counting levels. The path builders insert credentials unencoded, and a client
// that sends "%40" for "@" must still match. Setting new credentials ends the old ones, hence the
// 401.
TEST_F(FakeStreamServerTest, AcceptsTheCredentialsItIsGiven)
{
    server.setCredentials("a/b", "p@ss");
    EXPECT_EQ(server.moviePath(5, "mkv"), "/movie/a/b/p@ss/5.mkv");
    EXPECT_EQ(get(server.moviePath(5, "mkv")).status, 200);
    EXPECT_EQ(get("/movie/a/b/p%40ss/5.mkv").status, 200);
    EXPECT_EQ(get("/movie/user/pass/5.mkv").status, 401);
    EXPECT_EQ(server.url(server.livePath(9)),
              "http://127.0.0.1:" + std::to_string(server.port()) + "/live/a/b/p@ss/9.m3u8");
    EXPECT_EQ(server.episodePath(3, "avi"), "/series/a/b/p@ss/3.avi");
}

// --- live window -------------------------------------------------------------------------------

TEST(LiveHlsWindowTest, ListsTheNewestSegmentsWithoutAnEnd)
{
    const LiveHlsWindow window(30, 1);
    EXPECT_EQ(window.playlist(58, "7/"), "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n"
                                         "#EXT-X-MEDIA-SEQUENCE:58\n"
                                         "#EXTINF:1.000000,\n7/58.ts\n#EXTINF:1.000000,\n7/59.ts\n"
                                         "#EXTINF:1.000000,\n7/60.ts\n#EXTINF:1.000000,\n7/61.ts\n"
                                         "#EXTINF:1.000000,\n7/62.ts\n");
}

// With 30 files of 2 seconds a pass lasts 60 seconds. Segment 61 is in the third pass, as 61 = 2 *
// 30 + 1, so it uses file 1 shifted by 2 * 60 = 120 seconds.
TEST(LiveHlsWindowTest, EachPassOverTheFilesPlaysLater)
{
    const LiveHlsWindow window(30, 2);
    EXPECT_EQ(window.fileIndex(29), 29);
    EXPECT_EQ(window.loopOffsetSeconds(29), 0);
    EXPECT_EQ(window.fileIndex(30), 0);
    EXPECT_EQ(window.loopOffsetSeconds(30), 60);
    EXPECT_EQ(window.fileIndex(61), 1);
    EXPECT_EQ(window.loopOffsetSeconds(61), 120);
}

// The playlist must hold the tag. std::stoll stops at the line end, so the rest of the text does
// not matter.
long long mediaSequence(const std::string& playlist)
{
    const std::string tag = "#EXT-X-MEDIA-SEQUENCE:";
    return std::stoll(playlist.substr(playlist.find(tag) + tag.size()));
}

TEST_F(FakeStreamServerTest, LiveHlsWindowMovesOnAndNeverEnds)
{
    const std::string path = server.livePath(1000);
    const HttpProbe::Answer before = get(path);
    // Stops the test here on failure, since mediaSequence() needs a real playlist.
    ASSERT_EQ(before.status, 200);
    EXPECT_EQ(before.header("content-type"), "application/vnd.apple.mpegurl");
    EXPECT_EQ(before.body.find("#EXT-X-ENDLIST"), std::string::npos);
    EXPECT_NE(before.body.find("\n1000/"), std::string::npos);

    server.advanceLive(3);
    const HttpProbe::Answer after = get(path);
    // Real time may add a segment between the two requests.
    EXPECT_GE(mediaSequence(after.body) - mediaSequence(before.body), 3);
    EXPECT_LE(mediaSequence(after.body) - mediaSequence(before.body), 4);
    EXPECT_EQ(server.requestCount(path), 2);
}

// Nothing calls advanceLive() here, so only passing time can raise the sequence.
TEST_F(FakeStreamServerTest, LiveHlsWindowFollowsTheClock)
{
    const long long start = server.liveSequence();
    EXPECT_TRUE(waitUntil([&] { return server.liveSequence() > start; }, 3000));
}

// --- faults ------------------------------------------------------------------------------------

struct StatusFaultCase {
    StreamFaultKind kind;
    int status;
};

void PrintTo(const StatusFaultCase& c, std::ostream* os)
{
    *os << c.status;
}

class FakeStreamServerStatusFaultTest : public FakeStreamServerTest,
                                        public ::testing::WithParamInterface<StatusFaultCase> {};

// The last number of the fault is how many requests it strikes, here two, so the third gets the
// normal answer. The request with a query uses up the second strike and is counted under the same
// path, because queries are ignored for both faults and counts.
TEST_P(FakeStreamServerStatusFaultTest, ReplacesTheAnswerForAsManyRequestsAsAsked)
{
    const std::string path = server.livePath(1000);
    server.setFault(path, {GetParam().kind, 0, 0, 2});
    EXPECT_EQ(get(path).status, GetParam().status);
    EXPECT_EQ(get(path + "?again=1").status, GetParam().status);
    EXPECT_EQ(get(path).status, 200);
    // Only that path.
    EXPECT_EQ(server.requestCount(path), 3);
}

INSTANTIATE_TEST_SUITE_P(Faults, FakeStreamServerStatusFaultTest,
                         ::testing::Values(StatusFaultCase{StreamFaultKind::NotFound, 404},
                                           StatusFaultCase{StreamFaultKind::ServerError, 500},
                                           StatusFaultCase{StreamFaultKind::Forbidden, 403}));

// A fault set without a request count does not wear out, as the two 500 answers in a row show.
// Clearing one path leaves the fault on the other in place.
TEST_F(FakeStreamServerTest, FaultStaysUntilCleared)
{
    server.setFault(FakeStreamServer::kVodPath, {StreamFaultKind::ServerError});
    server.setFault(FakeStreamServer::kStreamTsPath, {StreamFaultKind::NotFound});
    EXPECT_EQ(get(FakeStreamServer::kVodPath).status, 500);
    EXPECT_EQ(get(FakeStreamServer::kVodPath).status, 500);
    EXPECT_EQ(get(FakeStreamServer::kHlsVodPath).status, 200);
    server.clearFault(FakeStreamServer::kVodPath);
    EXPECT_EQ(get(FakeStreamServer::kVodPath).status, 200);
    EXPECT_EQ(get(FakeStreamServer::kStreamTsPath).status, 404);
    server.clearFaults();
    EXPECT_EQ(get(FakeStreamServer::kStreamTsPath).status, 200);
}

// The fault on the exact path wins over the one on its folder, so segment 3 answers 500 and
// segment 12 answers 404. The closing slash keeps the folder from matching "/live/user/pass/77/"
// or the playlist "7.m3u8" beside it. A fault on "/" reaches paths in other folders too.
TEST_F(FakeStreamServerTest, FaultOnAFolderCoversThePathsBelowIt)
{
    server.setFault(server.liveSegmentsPath(7), {StreamFaultKind::NotFound});
    server.setFault("/live/user/pass/7/3.ts", {StreamFaultKind::ServerError});
    EXPECT_EQ(server.liveSegmentsPath(7), "/live/user/pass/7/");
    EXPECT_EQ(get("/live/user/pass/7/12.ts").status, 404);
    EXPECT_EQ(get("/live/user/pass/7/3.ts").status, 500);
    EXPECT_EQ(get(server.livePath(7)).status, 200);
    EXPECT_EQ(get("/live/user/pass/8/12.ts").status, 200);
    EXPECT_EQ(get("/live/user/pass/77/12.ts").status, 200);
    server.setFault("/", {StreamFaultKind::ServerError});
    EXPECT_EQ(get(FakeStreamServer::kVodPath).status, 500);
}

// A provider that refuses with a web page answers 200, so only the type and body tell it apart.
TEST_F(FakeStreamServerTest, AnHtmlPageFaultAnswersAWebPageInsteadOfTheMedia)
{
    server.setFault(server.livePath(9), {StreamFaultKind::HtmlPage});
    const HttpProbe::Answer page = get(server.livePath(9));
    EXPECT_EQ(page.status, 200);
    // rfind with position 0 only tests the start, so a charset may follow the type.
    EXPECT_EQ(page.header("content-type").rfind("text/html", 0), 0u);
    EXPECT_EQ(page.body.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(page.contentLength(), page.body.size());
    EXPECT_EQ(get(server.livePath(9, "ts")).header("content-type"), "video/mp2t");
}

// A stalled answer holds exactly the bytes before the stall, then the rest once released.
struct StallCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    StreamFaultKind kind;
    std::size_t afterBytes;
    std::size_t expectedBeforeStall; // kHalf: half the body
};
// The largest size_t, which no clip can reach, so it cannot be mistaken for a real byte count.
constexpr std::size_t kHalf = std::size_t(-1);

void PrintTo(const StallCase& c, std::ostream* os)
{
    *os << c.name;
}

class FakeStreamServerStallTest : public FakeStreamServerTest, public ::testing::WithParamInterface<StallCase> {};

// The head promises the full Content-Length although part of the body is withheld. The probe first
// reads just what is expected and then looks for leftovers without blocking. Clearing the faults
// releases the held answer, which must go on from where it stopped, with no byte lost or repeated.
TEST_P(FakeStreamServerStallTest, HoldsTheBodyUntilReleased)
{
    const StallCase& c = GetParam();
    const std::string whole = clip("stream.ts");
    server.setFault(FakeStreamServer::kStreamTsPath, {c.kind, c.afterBytes});
    HttpProbe probe(server.port());
    probe.send(FakeStreamServer::kStreamTsPath);
    EXPECT_EQ(headBeforeStall(probe).contentLength(), whole.size());
    // The server sent what comes before the stall, then stopped: that much arrives and no more.
    const std::size_t expected = c.expectedBeforeStall == kHalf ? whole.size() / 2 : c.expectedBeforeStall;
    const std::string before = probe.readBody(expected);
    EXPECT_EQ(before, whole.substr(0, expected));
    EXPECT_EQ(probe.pendingBytes(), 0u);

    server.clearFaults();
    const std::string rest = probe.readBody(whole.size() - before.size());
    EXPECT_EQ(before + rest, whole);
    // The last bytes can reach the probe before the server lowers its count, so this polls as
    // well.
    EXPECT_TRUE(waitUntil([&] { return server.stalledCount() == 0; }));
}

// AfterHeaders is given 5000 bytes but expects none, since that kind stops before the body
// whatever the number says.
INSTANTIATE_TEST_SUITE_P(Stalls, FakeStreamServerStallTest,
                         ::testing::Values(StallCase{"AfterHeaders", StreamFaultKind::StallAfterHeaders, 5000, 0},
                                           StallCase{"MidBody", StreamFaultKind::StallMidBody, 5000, 5000},
                                           // Past the body's half: it strikes at the half.
                                           StallCase{"MidBodyOfASmallAnswer", StreamFaultKind::StallMidBody,
                                                     100000000, kHalf}),
                         [](const auto& info) { return std::string(info.param.name); });

// The request for the other clip must finish while the first answer is still held, which shows
// that a stall does not block other connections. The second probe then raises the held count to 2.
TEST_F(FakeStreamServerTest, StallHoldsEveryRequestToItsPathOnly)
{
    server.setFault(FakeStreamServer::kHlsVodPath, {StreamFaultKind::StallMidBody, 20});
    HttpProbe probe(server.port());
    probe.send(FakeStreamServer::kHlsVodPath);
    headBeforeStall(probe);
    EXPECT_EQ(get(FakeStreamServer::kVodPath, {"Range: bytes=0-3"}).status, 206);
    HttpProbe second(server.port());
    second.send(FakeStreamServer::kHlsVodPath);
    headBeforeStall(second, 2);
}

// The probe lives in an inner block so that its destructor closes the socket while the fault is
// still set. Only the client's leaving can then end the stall.
TEST_F(FakeStreamServerTest, StallEndsWhenTheClientLeaves)
{
    server.setFault(FakeStreamServer::kVodPath, {StreamFaultKind::StallAfterHeaders});
    {
        HttpProbe probe(server.port());
        probe.send(FakeStreamServer::kVodPath);
        headBeforeStall(probe);
    }
    EXPECT_TRUE(waitUntil([&] { return server.stalledCount() == 0; }));
}

// The 100 bytes sent before the stall stay readable after the server stops. Asking for 1000 shows
// that nothing follows them, as readBody() returns short when the connection ends.
TEST_F(FakeStreamServerTest, StopEndsAStalledAnswer)
{
    server.setFault(FakeStreamServer::kVodPath, {StreamFaultKind::StallMidBody, 100});
    HttpProbe probe(server.port());
    probe.send(FakeStreamServer::kVodPath);
    headBeforeStall(probe);
    server.stop();
    EXPECT_EQ(probe.readBody(1000).size(), 100u);
}

// The 4096 bytes are counted from the start of the body sent, not of the file: with a range from
// 1000, file bytes 1000 to 5095 arrive. The head still announces the full remaining length, so a
// client can tell that the answer was cut.
TEST_F(FakeStreamServerTest, CloseMidBodyCutsTheAnswerShort)
{
    const std::string whole = clip("vod.mp4");
    server.setFault(FakeStreamServer::kVodPath, {StreamFaultKind::CloseMidBody, 4096, 0, 1});
    HttpProbe probe(server.port());
    probe.send(FakeStreamServer::kVodPath, {"Range: bytes=1000-"});
    const HttpProbe::Answer head = probe.readHead();
    ASSERT_EQ(head.status, 206);
    EXPECT_EQ(head.contentLength(), whole.size() - 1000);
    EXPECT_EQ(probe.readBody(whole.size()), whole.substr(1000, 4096));
    EXPECT_TRUE(probe.endsWithoutMoreData());
    // It was for one request only.
    EXPECT_EQ(get(FakeStreamServer::kVodPath).body, whole);
}

TEST_F(FakeStreamServerTest, SlowDripSendsTheWholeBodyAtItsPace)
{
    const std::string whole = clip("hls/index.m3u8");
    constexpr int kBytesPerSecond = 400;
    server.setFault(FakeStreamServer::kHlsVodPath, {StreamFaultKind::SlowDrip, 0, kBytesPerSecond});
    const auto started = std::chrono::steady_clock::now();
    const HttpProbe::Answer answer = get(FakeStreamServer::kHlsVodPath);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(answer.body, whole);
    // A floor only: the drip cannot be faster than its pace (less the first piece, sent at once).
    const auto floor =
        std::chrono::milliseconds(1000 * (long long)(whole.size() - kBytesPerSecond / 20) / kBytesPerSecond);
    // The first piece is 400 / 20 = 20 bytes and costs no time. A body of 420 bytes would thus
    // need at least 1000 * (420 - 20) / 400 = 1000 ms. There is no upper bound, because a busy
    // machine may take longer.
    EXPECT_GE(took, floor);
}

// At 200 bytes per second a clip of 1,000,000 bytes would need 5000 seconds. The drip must
// therefore notice the cleared fault in the middle of the body; if it did not, the test would drag
// on rather than fail, since the probe's timeout restarts with each piece received.
TEST_F(FakeStreamServerTest, ClearingADripSendsTheRestAtOnce)
{
    const std::string whole = clip("vod.mp4");
    server.setFault(FakeStreamServer::kVodPath, {StreamFaultKind::SlowDrip, 0, 200});
    HttpProbe probe(server.port());
    probe.send(FakeStreamServer::kVodPath);
    ASSERT_EQ(probe.readHead().status, 200);
    const std::string first = probe.readBody(10);
    EXPECT_EQ(first, whole.substr(0, 10));
    server.clearFaults();
    EXPECT_EQ(first + probe.readBody(whole.size() - 10), whole);
}

// --- counts ------------------------------------------------------------------------------------

TEST_F(FakeStreamServerTest, CountsRequestsPerPathAndConnections)
{
    {
        HttpProbe probe(server.port());
        for (int i = 0; i < 2; ++i) {
            probe.send(server.livePath(7));
            const HttpProbe::Answer answer = probe.readHead();
            // The body has to be taken out before the next request, or the next readHead() would
            // start inside it.
            probe.readBody(answer.contentLength());
        }
        probe.send(server.livePath(7, "ts"), {"Range: bytes=0-9"});
        EXPECT_EQ(probe.readHead().status, 206);
        EXPECT_EQ(probe.readBody(10).size(), 10u);
    }
    EXPECT_EQ(get("/nowhere").status, 404);

    EXPECT_EQ(server.requestCount(server.livePath(7)), 2);
    EXPECT_EQ(server.requestCount(server.livePath(7, "ts")), 1);
    EXPECT_EQ(server.requestCount("/nowhere"), 1);
    EXPECT_EQ(server.requestCount(server.livePath(8)), 0);
    EXPECT_EQ(server.requestCount(), 4);
    EXPECT_EQ(server.connectionCount(), 2);

    server.resetRequestCounts();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(server.requestCount(server.livePath(7)), 0);
}

// The body arrives in full before the connection closes, unlike with CloseMidBody.
TEST_F(FakeStreamServerTest, ClosesTheConnectionWhenAsked)
{
    HttpProbe probe(server.port());
    probe.send(FakeStreamServer::kHlsVodPath, {"Connection: close"});
    const HttpProbe::Answer answer = probe.readHead();
    EXPECT_EQ(answer.header("connection"), "close");
    EXPECT_EQ(probe.readBody(answer.contentLength()).size(), answer.contentLength());
    EXPECT_TRUE(probe.endsWithoutMoreData());
}

} // namespace
