/*
 * Serves test media over HTTP as live playlists, segments, raw streams and films, and spoils
 * chosen responses on request. handle() counts the request and looks up its fault in admit(),
 * resolve() turns the path into a body, and answer() applies the range before sendBody() plays out
 * the fault. Handlers and tests share the tables under m_mutex, which is released before data is
 * sent. Changing a fault raises a generation number for its path, and that is how a response
 * already stalled or dripping learns to go on.
 */
#include "FakeStreamServer.h"

#include "ByteRange.h"
#include "TestMediaPaths.h"
#include "TsTimestampShift.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {
// The longest a stalled response goes before it looks again for a departed client.
constexpr auto kHoldPoll = std::chrono::milliseconds(50);
constexpr const char* kHtmlPage =
    "<!DOCTYPE html>\n<html><head><title>Account suspended</title></head>"
    "<body><h1>Your subscription has expired</h1><p>Please renew.</p></body></html>\n";

// Bodies are shared and constant, so copying an Answer does not copy the media, and a cached file
// can be sent without holding the lock.
std::shared_ptr<const std::string> text(std::string body)
{
    return std::make_shared<const std::string>(std::move(body));
}

std::string contentTypeOf(const std::string& name)
{
    if (name.ends_with(".mp4"))
        return "video/mp4";
    if (name.ends_with(".ts"))
        return "video/mp2t";
    if (name.ends_with(".m3u8"))
        return "application/vnd.apple.mpegurl";
    return "application/octet-stream";
}
} // namespace

FakeStreamServer::FakeStreamServer()
    : m_http([this](StreamExchange& exchange) { handle(exchange); }),
      m_liveWindow(TestMedia::kLiveSegmentCount, TestMedia::kLiveSegmentSeconds),
      m_liveStart(std::chrono::steady_clock::now())
{
}

FakeStreamServer::~FakeStreamServer()
{
    stop();
}

void FakeStreamServer::start(int port, const std::string& host)
{
    {
        std::lock_guard lock(m_mutex);
        // Cleared before listening; a flag left over from an earlier stop() would end new stalls
        // at once.
        m_stopping = false;
    }
    m_http.start(host, port);
}

void FakeStreamServer::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // Raised and announced before the HTTP server stops, so that handlers held in a stall or
        // drip can finish.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_http.stop();
}

std::string FakeStreamServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port()) + "/";
}

std::string FakeStreamServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

void FakeStreamServer::setCredentials(std::string user, std::string pass)
{
    std::lock_guard lock(m_mutex);
    m_user = std::move(user);
    m_pass = std::move(pass);
}

// Kind "movie", id 7 and suffix ".mp4" give "/movie/", the user, the password and then "/7.mp4".
// Later changes to the credentials do not alter paths already built.
std::string FakeStreamServer::providerPath(const char* kind, long long id, const std::string& suffix) const
{
    std::lock_guard lock(m_mutex);
    return "/" + std::string(kind) + "/" + m_user + "/" + m_pass + "/" + std::to_string(id) + suffix;
}

std::string FakeStreamServer::livePath(long long streamId, const std::string& extension) const
{
    return providerPath("live", streamId, "." + extension);
}

// The closing slash makes this a folder, so a fault set on it covers the segments of the stream
// but not its playlist.
std::string FakeStreamServer::liveSegmentsPath(long long streamId) const
{
    return providerPath("live", streamId, "/");
}

void FakeStreamServer::setVodClip(std::string file)
{
    std::lock_guard lock(m_mutex);
    m_vodClip = std::move(file);
}

std::string FakeStreamServer::moviePath(long long streamId, const std::string& extension) const
{
    return providerPath("movie", streamId, "." + extension);
}

std::string FakeStreamServer::episodePath(long long episodeId, const std::string& extension) const
{
    return providerPath("series", episodeId, "." + extension);
}

void FakeStreamServer::setFault(const std::string& path, StreamFault fault)
{
    {
        std::lock_guard lock(m_mutex);
        m_faults[path] = fault;
        // Releases responses held by the previous fault of this path, even if the new one is of
        // the same kind.
        ++m_faultGenerations[path];
    }
    m_changed.notify_all();
}

void FakeStreamServer::clearFault(const std::string& path)
{
    {
        std::lock_guard lock(m_mutex);
        m_faults.erase(path);
        ++m_faultGenerations[path];
    }
    m_changed.notify_all();
}

void FakeStreamServer::clearFaults()
{
    {
        std::lock_guard lock(m_mutex);
        m_faults.clear();
        // Generations are raised rather than erased, also for faults already used up, since a
        // response may still be held by one of them.
        for (auto& [path, generation] : m_faultGenerations)
            ++generation;
    }
    m_changed.notify_all();
}

int FakeStreamServer::requestCount(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_requestCounts.find(path);
    return found == m_requestCounts.end() ? 0 : found->second;
}

int FakeStreamServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requestTotal;
}

// How many responses are held right now, not how many ever were; a test can wait for this before
// it lifts the fault.
int FakeStreamServer::stalledCount() const
{
    std::lock_guard lock(m_mutex);
    return m_stalled;
}

void FakeStreamServer::resetRequestCounts()
{
    std::lock_guard lock(m_mutex);
    m_requestCounts.clear();
    m_requestTotal = 0;
}

// The segment number that the live window stands at. With 2-second segments, 7 seconds after
// construction and an offset of 3, it is 7 / 2 + 3 = 6. It takes m_mutex, so callers must not hold
// it.
long long FakeStreamServer::liveSequence() const
{
    const auto elapsed = std::chrono::steady_clock::now() - m_liveStart;
    std::lock_guard lock(m_mutex);
    return std::chrono::duration_cast<std::chrono::seconds>(elapsed).count() / m_liveWindow.segmentSeconds() +
           m_liveOffset;
}

// Moves the live window on without waiting for the clock.
void FakeStreamServer::advanceLive(int segments)
{
    std::lock_guard lock(m_mutex);
    m_liveOffset += segments;
}

// Counts the request, whatever its answer will be, and takes one use of the fault that applies. A
// fault on the exact path wins over one on a folder.
std::optional<FakeStreamServer::ActiveFault> FakeStreamServer::admit(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    ++m_requestCounts[path];
    ++m_requestTotal;
    auto found = m_faults.find(path);
    // Else the fault of the nearest folder above the path ("/live/u/p/7/" covers its segments).
    for (std::size_t slash = path.rfind('/'); found == m_faults.end() && slash != std::string::npos;
         slash = slash == 0 ? std::string::npos : path.rfind('/', slash - 1))
        found = m_faults.find(path.substr(0, slash + 1));
    if (found == m_faults.end())
        return std::nullopt;
    // A copy, because the entry may be erased below. It keeps the key the fault was found under,
    // which may be a folder, and the generation at this moment.
    ActiveFault active{found->second, found->first, m_faultGenerations[found->first]};
    // Using up the last turn leaves the generation alone, so the response that took it is still
    // held until the fault is changed or cleared.
    if (found->second.times > 0 && --found->second.times == 0)
        m_faults.erase(found);
    return active;
}

void FakeStreamServer::handle(StreamExchange& exchange)
{
    const StreamRequest& request = exchange.request();
    if (request.method != "GET" && request.method != "HEAD") {
        answer(exchange, {405, text("method not allowed")}, std::nullopt);
        return;
    }
    // Other methods were refused above, so they are neither counted nor use up a fault.
    const std::optional<ActiveFault> fault = admit(request.path);
    // These four kinds replace the answer completely, so no fault is passed on. The others need
    // the real content and act while its body is sent.
    if (fault && fault->fault.kind == StreamFaultKind::NotFound)
        answer(exchange, {404, text("not found")}, std::nullopt);
    else if (fault && fault->fault.kind == StreamFaultKind::ServerError)
        answer(exchange, {500, text("server error")}, std::nullopt);
    else if (fault && fault->fault.kind == StreamFaultKind::Forbidden)
        answer(exchange, {403, text("forbidden")}, std::nullopt);
    else if (fault && fault->fault.kind == StreamFaultKind::HtmlPage)
        answer(exchange, {200, text(kHtmlPage), "text/html; charset=utf-8"}, std::nullopt);
    else
        answer(exchange, resolve(request.path), fault);
}

FakeStreamServer::Answer FakeStreamServer::resolve(const std::string& path) const
{
    static const std::regex kVodTail(R"(\d+\.[^/]*)");
    if (path.starts_with("/media/"))
        return fileAnswer(path.substr(7));
    for (const char* kind : {"live", "movie", "series"}) {
        const std::string prefix = "/" + std::string(kind) + "/";
        if (!path.starts_with(prefix))
            continue;
        std::string credentials;
        std::string clip;
        {
            // Copied in a short scope, because liveAnswer() and fileAnswer() lock the same mutex.
            std::lock_guard lock(m_mutex);
            credentials = m_user + "/" + m_pass + "/";
            clip = m_vodClip;
        }
        const std::string rest = path.substr(prefix.size());
        // Checked before the rest of the path, so wrong credentials give 401 even for a stream
        // that does not exist.
        if (!rest.starts_with(credentials))
            return {401, text("unauthorized")};
        const std::string tail = rest.substr(credentials.size());
        if (prefix == "/live/")
            return liveAnswer(tail);
        // Any numeric id with any extension plays the one configured clip, so "50001.mkv" may be
        // answered with an MP4 and its content type.
        return std::regex_match(tail, kVodTail) ? fileAnswer(clip) : Answer{404, text("not found")};
    }
    return {404, text("not found")};
}

FakeStreamServer::Answer FakeStreamServer::liveAnswer(const std::string& tail) const
{
    static const std::regex kPlaylist(R"((\d+)\.m3u8)");
    static const std::regex kRawStream(R"(\d+\.ts)");
    static const std::regex kSegment(R"(\d+/(\d+)\.ts)");
    std::smatch match;
    // The number becomes the segment folder: "1000.m3u8" passes "1000/" to the playlist, the form
    // that the segment pattern below accepts.
    if (std::regex_match(tail, match, kPlaylist))
        return {200, text(m_liveWindow.playlist(liveSequence(), match[1].str() + "/")), contentTypeOf(tail)};
    if (std::regex_match(tail, kRawStream))
        return fileAnswer("stream.ts");
    if (std::regex_match(tail, match, kSegment)) {
        const long long sequence = std::stoll(match[1].str());
        Answer segment = fileAnswer("live/seg" + std::to_string(m_liveWindow.fileIndex(sequence)) + ".ts");
        // The few segment files repeat for ever-growing sequence numbers. Later rounds get their
        // timestamps moved on by the loop offset, as they would otherwise jump back at each
        // repeat.
        const long long offset = m_liveWindow.loopOffsetSeconds(sequence);
        if (segment.status == 200 && offset > 0)
            segment.body =
                text(TsTimestampShift::shifted(*segment.body, offset * TsTimestampShift::kTicksPerSecond));
        return segment;
    }
    return {404, text("not found")};
}

FakeStreamServer::Answer FakeStreamServer::fileAnswer(const std::string& name) const
{
    if (name.empty() || name.find("..") != std::string::npos)
        return {404, text("not found")};
    std::lock_guard lock(m_mutex);
    // A file that cannot be read leaves an empty entry, so the next request tries the disk again.
    auto& cached = m_files[name];
    if (!cached) {
        const std::filesystem::path path = std::filesystem::path(TestMedia::kDirectory) / name;
        std::ifstream file(path, std::ios::binary);
        if (!std::filesystem::is_regular_file(path) || !file)
            return {404, text("not found")};
        std::ostringstream bytes;
        bytes << file.rdbuf();
        cached = text(std::move(bytes).str());
    }
    return {200, cached, contentTypeOf(name)};
}

void FakeStreamServer::answer(StreamExchange& exchange, const Answer& answer,
                              const std::optional<ActiveFault>& fault)
{
    const std::string_view whole = *answer.body;
    // Ranges apply to successful answers only; an empty header makes an error page go out whole.
    const ByteRange range = answer.status == 200
                                ? ByteRange::parse(exchange.request().header("range"), whole.size())
                                : ByteRange::parse("", whole.size());
    if (range.kind() == ByteRange::Kind::Unsatisfiable) {
        exchange.sendHead(416, {{"Content-Range", range.contentRange()}, {"Content-Length", "0"}});
        return;
    }
    const bool partial = range.kind() == ByteRange::Kind::Partial;
    // Announces the full length even if a fault will cut the body short, which lets the client
    // notice the missing bytes.
    StreamExchange::Headers headers{{"Content-Type", answer.contentType},
                                    {"Content-Length", std::to_string(range.length())}};
    if (answer.status == 200)
        headers.emplace_back("Accept-Ranges", "bytes");
    if (partial)
        headers.emplace_back("Content-Range", range.contentRange());
    // A HEAD request ends here with the same headers as a GET, and without a fault being played
    // out.
    if (!exchange.sendHead(partial ? 206 : answer.status, headers) || exchange.request().method == "HEAD")
        return;
    sendBody(exchange, whole.substr(range.first(), range.length()), fault);
}

void FakeStreamServer::sendBody(StreamExchange& exchange, std::string_view body,
                                const std::optional<ActiveFault>& fault)
{
    if (!fault) {
        exchange.send(body);
        return;
    }
    const StreamFaultKind kind = fault->fault.kind;
    if (kind == StreamFaultKind::SlowDrip) {
        drip(exchange, body, *fault);
        return;
    }
    // At most half the body goes out before the fault strikes, so small files are interrupted too:
    // afterBytes 800 on 1000 bytes strikes at 500.
    const std::size_t strike =
        kind == StreamFaultKind::StallAfterHeaders ? 0 : std::min(fault->fault.afterBytes, body.size() / 2);
    if (!exchange.send(body.substr(0, strike)))
        return;
    if (kind == StreamFaultKind::CloseMidBody) {
        exchange.closeAfter();
        return;
    }
    // What is left is a stall, after the headers or in the middle.
    if (!stall(exchange, *fault))
        return;
    exchange.send(body.substr(strike));
}

// The caller holds m_mutex. A changed generation means that the fault was replaced or cleared
// since this response took its copy.
bool FakeStreamServer::released(const ActiveFault& fault) const
{
    auto found = m_faultGenerations.find(fault.path);
    return m_stopping || (found != m_faultGenerations.end() && found->second != fault.generation);
}

bool FakeStreamServer::stall(StreamExchange& exchange, const ActiveFault& fault)
{
    std::unique_lock lock(m_mutex);
    ++m_stalled;
    // Polls now and then so a client that gives up frees its connection.
    while (!released(fault) && !exchange.peerClosed())
        m_changed.wait_for(lock, kHoldPoll);
    --m_stalled;
    // False when there is no point in sending more: the server is stopping or the client has gone.
    return !m_stopping && !exchange.peerClosed();
}

void FakeStreamServer::drip(StreamExchange& exchange, std::string_view body, const ActiveFault& fault)
{
    constexpr int kTicksPerSecond = 20;
    // One piece goes out every 50 ms, so 64000 bytes a second means 3200 each. The minimum of one
    // byte keeps the loop moving and makes 20 bytes a second the slowest rate.
    const std::size_t chunk = std::size_t(std::max(1, fault.fault.dripBytesPerSecond / kTicksPerSecond));
    while (!body.empty()) {
        const std::string_view piece = body.substr(0, chunk);
        if (!exchange.send(piece))
            return;
        body.remove_prefix(piece.size());
        std::unique_lock lock(m_mutex);
        // Serves as the pause between pieces and ends early when the fault is lifted or the server
        // stops.
        if (m_changed.wait_for(lock, std::chrono::milliseconds(1000 / kTicksPerSecond),
                               [&] { return released(fault); })) {
            if (m_stopping)
                return;
            break;
        }
    }
    // Whatever is left after a lifted fault goes out at full speed; after a complete drip nothing
    // remains.
    exchange.send(body);
}
