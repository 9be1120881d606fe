/*
 * Runs one libmpv core for the player and turns its events into the base class's reports. A
 * request that expects an answer takes a fresh id, leaves a promise under it in m_pending and
 * suspends its coroutine. mpv's wakeup callback only queues a drain on the event loop; the drain
 * reads the events there, finishes the matching promise or updates the flags that playing and
 * buffering are derived from. Playlist entries are tied to the open that made them, so a start is
 * reported for the right one. Teardown gives up m_handle first and ends with destroyCore.
 */
#include "player/media/MpvMediaPlayer.h"

#include "player/media/VideoOutput.h"

#include "platform/async/Spawn.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <mpv/client.h>

#include <clocale>
#include <cmath>
#include <list>
#include <vector>

namespace {
std::atomic<int> g_liveHandles{0};

constexpr std::chrono::milliseconds kRenderContextWait{3000};

enum class Observed : uint64_t {
    pause = 1,
    pausedForCache,
    timePos,
    duration,
    trackList,
    audioId,
    subtitleId,
    videoWidth,
    videoHeight,
    subtitleText,
};

// Subtitle codecs that carry pictures rather than text.
bool isBitmapSubtitle(const QString& codec)
{
    static const QStringList bitmapCodecs{QStringLiteral("hdmv_pgs_subtitle"), QStringLiteral("dvd_subtitle"),
                                          QStringLiteral("dvb_subtitle"), QStringLiteral("dvb_teletext"),
                                          QStringLiteral("xsub")};
    return bitmapCodecs.contains(codec);
}

// ffmpeg's log goes to the first mpv core still alive; while none is, mpv prints ffmpeg's lines
// straight to stderr, stream addresses and the credentials in them included. One idle core kept
// for the life of the process holds the log, and nobody reads it.
void ensureLogAnchor()
{
    // A static is initialised once, even when two threads arrive together, so a null from
    // mpv_create is kept and not retried. The locale change holds for the whole process.
    static mpv_handle* const anchor = [] {
        // mpv refuses to start under a locale whose decimal point is not '.'.
        std::setlocale(LC_NUMERIC, "C");
        mpv_handle* handle = mpv_create();
        if (!handle)
            return handle;
        for (const char* option : {"config", "terminal", "osc", "input-default-bindings"})
            mpv_set_option_string(handle, option, "no");
        mpv_set_option_string(handle, "vo", "null");
        mpv_set_option_string(handle, "ao", "null");
        mpv_set_option_string(handle, "idle", "yes");
        mpv_initialize(handle);
        return handle;
    }();
    Q_UNUSED(anchor);
}

// Replies to observed properties carry ids below this; requests count up from it.
constexpr uint64_t kFirstRequestId = 1000;

// Node trees that own their strings for the length of one call.
class NodeBuilder {
public:
    mpv_node stringList(const QStringList& items)
    {
        auto& nodes = m_lists.emplace_back();
        for (const QString& item : items)
            nodes.push_back(stringNode(item));
        // The array's address is taken only after the last push_back, as a growing vector moves
        // its elements. The node points into this builder, which must therefore outlive the mpv
        // call.
        auto& list =
            m_nodeLists.emplace_back(mpv_node_list{static_cast<int>(nodes.size()), nodes.data(), nullptr});
        mpv_node node{};
        node.format = MPV_FORMAT_NODE_ARRAY;
        node.u.list = &list;
        return node;
    }

    mpv_node stringMap(const QMap<QString, QString>& entries)
    {
        auto& nodes = m_lists.emplace_back();
        auto& keys = m_keys.emplace_back();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            nodes.push_back(stringNode(it.value()));
            keys.push_back(text(it.key()));
        }
        auto& list =
            m_nodeLists.emplace_back(mpv_node_list{static_cast<int>(nodes.size()), nodes.data(), keys.data()});
        mpv_node node{};
        node.format = MPV_FORMAT_NODE_MAP;
        node.u.list = &list;
        return node;
    }

private:
    char* text(const QString& value)
    {
        m_texts.push_back(value.toUtf8());
        return m_texts.back().data();
    }
    mpv_node stringNode(const QString& value)
    {
        mpv_node node{};
        node.format = MPV_FORMAT_STRING;
        node.u.string = text(value);
        return node;
    }

    // Deques would do; lists keep element addresses stable as well and read plainly.
    std::list<QByteArray> m_texts;
    std::list<std::vector<mpv_node>> m_lists;
    std::list<std::vector<char*>> m_keys;
    std::list<mpv_node_list> m_nodeLists;
};

// Integers come back as digits, so entry id 7 gives "7". A missing key, another format or a node
// that is no map gives an empty string, which handleEvent takes as no entry.
QString nodeText(const mpv_node* map, const char* key)
{
    if (!map || map->format != MPV_FORMAT_NODE_MAP)
        return {};
    for (int i = 0; i < map->u.list->num; ++i) {
        if (qstrcmp(map->u.list->keys[i], key) != 0)
            continue;
        const mpv_node& value = map->u.list->values[i];
        if (value.format == MPV_FORMAT_STRING)
            return QString::fromUtf8(value.u.string);
        if (value.format == MPV_FORMAT_INT64)
            return QString::number(value.u.int64);
    }
    return {};
}

MediaTracks readTracks(const mpv_node& node)
{
    MediaTracks tracks;
    if (node.format != MPV_FORMAT_NODE_ARRAY)
        return tracks;
    for (int i = 0; i < node.u.list->num; ++i) {
        const mpv_node* entry = &node.u.list->values[i];
        const QString type = nodeText(entry, "type");
        const MediaTrack track{nodeText(entry, "id"), nodeText(entry, "title"), nodeText(entry, "lang"),
                               type == QLatin1String("sub") && isBitmapSubtitle(nodeText(entry, "codec"))};
        if (type == QLatin1String("audio"))
            tracks.audio.append(track);
        else if (type == QLatin1String("sub"))
            tracks.subtitle.append(track);
    }
    return tracks;
}

MediaTime secondsToTime(double seconds)
{
    // Rounds to the nearest millisecond instead of cutting off: 12.3456 s becomes 12346 ms.
    return MediaTime(static_cast<qint64>(std::llround(seconds * 1000.0)));
}

QString secondsText(MediaTime time)
{
    // 83500 ms becomes "83.500". QString::number writes a '.' whatever the user's locale, which is
    // what mpv parses.
    return QString::number(time.count() / 1000.0, 'f', 3);
}
} // namespace

// Receives the wakeup callback's posts; one post at a time is enough to drain everything.
class MpvMediaPlayer::Relay : public QObject {
public:
    explicit Relay(MpvMediaPlayer* player) : m_player(player) {}

    // mpv may call this from any thread and allows no mpv call inside it, so it only posts.
    // exchange() returns the old value: while a drain is queued, further wakeups find true and add
    // nothing.
    static void wakeup(void* relay)
    {
        auto* self = static_cast<Relay*>(relay);
        if (self->m_scheduled.exchange(true))
            return;
        QMetaObject::invokeMethod(
            self, [self] { self->drain(); }, Qt::QueuedConnection);
    }

private:
    void drain()
    {
        // Cleared before draining, not after: a wakeup that comes while the last event is read
        // must be able to queue another drain, or its event would sit unread until the next
        // wakeup.
        m_scheduled = false;
        m_player->drainEvents();
    }

    MpvMediaPlayer* m_player;
    std::atomic<bool> m_scheduled{false};
};

MpvMediaPlayer::MpvMediaPlayer(const MediaPlayerSettings& settings, QObject* parent)
    : MediaPlayer(parent), m_renderVideo(settings.video == MediaPlayerSettings::Video::render),
      m_nextReplyId(kFirstRequestId)
{
    ensureLogAnchor();
    m_handle = mpv_create();
    if (!m_handle)
        throw MediaPlayerError("the media engine could not be created");
    ++g_liveHandles;
    // Options such as config count only when set before mpv_initialize, so this step stays between
    // create and initialize.
    configure(settings);
    if (const int status = mpv_initialize(m_handle); status < 0) {
        // A constructor that throws gets no destructor call, so the core and its count are undone
        // here.
        mpv_terminate_destroy(m_handle);
        m_handle = nullptr;
        --g_liveHandles;
        throw MediaPlayerError(std::string("the media engine did not start: ") + mpv_error_string(status));
    }
    mpv_request_log_messages(m_handle, settings.logLevel.toUtf8().constData());
    m_videoOutput = std::make_shared<VideoOutput>(m_renderVideo ? m_handle : nullptr);
    observeProperties();
    m_relay = std::make_unique<Relay>(this);
    mpv_set_wakeup_callback(m_handle, &Relay::wakeup, m_relay.get());
}

// After dispose() the handle is null and nothing is left to do. Otherwise a destructor cannot
// await, so the teardown is spawned; destroyCore is static and owns its arguments, so it may
// outlast this object.
MpvMediaPlayer::~MpvMediaPlayer()
{
    if (!m_handle)
        return;
    mpv_handle* handle = m_handle;
    m_handle = nullptr;
    // The callback goes while m_relay still exists, so mpv is not left with a dangling pointer.
    mpv_set_wakeup_callback(handle, nullptr, nullptr);
    failPendingReplies();
    spawn(destroyCore(handle, std::move(m_videoOutput)), QStringLiteral("player/mpv"));
}

int MpvMediaPlayer::liveHandleCount()
{
    return g_liveHandles.load();
}

void MpvMediaPlayer::configure(const MediaPlayerSettings& settings)
{
    const auto option = [this](const char* name, const QString& value) {
        mpv_set_option_string(m_handle, name, value.toUtf8().constData());
    };
    option("config", QStringLiteral("no"));
    option("terminal", QStringLiteral("no"));
    option("load-scripts", QStringLiteral("no"));
    option("osc", QStringLiteral("no"));
    option("input-default-bindings", QStringLiteral("no"));
    option("input-vo-keyboard", QStringLiteral("no"));
    option("idle", QStringLiteral("yes"));
    // At the natural end the file is unloaded and mpv sends the end event that onEndFile handles;
    // idle keeps the core running afterwards, ready for the next open.
    option("keep-open", QStringLiteral("no"));
    // Text subtitles are drawn by the page, over the picture and clear of the controls; mpv draws
    // only bitmap tracks (see updateSubtitleDrawing).
    option("sub-visibility", QStringLiteral("no"));
    option("vo", m_renderVideo ? QStringLiteral("libmpv") : QStringLiteral("null"));
    if (!settings.audio)
        option("ao", QStringLiteral("null"));
    // Without a sound device mpv plays the picture on, but keeps the failed audio output as the
    // file's error and reports the natural end as a failure. Playing into the null output instead
    // keeps the end an end.
    option("audio-fallback-to-null", QStringLiteral("yes"));
    option("ytdl", settings.ytdl ? QStringLiteral("yes") : QStringLiteral("no"));
    // Forward and backward data have separate limits, each given the full size: a setting of
    // 50000000 bytes allows about 100000000 in all.
    option("demuxer-max-bytes", QString::number(settings.demuxerBufferBytes));
    option("demuxer-max-back-bytes", QString::number(settings.demuxerBufferBytes));
    if (!settings.protocolWhitelist.isEmpty()) {
        // Passed as a map, because the option's text form splits at commas: "http,tcp" as one
        // value would be cut in two. An empty list leaves ffmpeg's own choice in place.
        NodeBuilder nodes;
        mpv_node map =
            nodes.stringMap({{QStringLiteral("protocol_whitelist"), settings.protocolWhitelist.join(',')}});
        mpv_set_option(m_handle, "demuxer-lavf-o", MPV_FORMAT_NODE, &map);
    }
}

void MpvMediaPlayer::observeProperties()
{
    // The format fixes the type mpv puts behind the event's data pointer, so each one here must
    // agree with the cast handleProperty makes for the same id.
    const auto observe = [this](Observed id, const char* name, mpv_format format) {
        mpv_observe_property(m_handle, static_cast<uint64_t>(id), name, format);
    };
    observe(Observed::pause, "pause", MPV_FORMAT_FLAG);
    observe(Observed::pausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    observe(Observed::timePos, "time-pos", MPV_FORMAT_DOUBLE);
    observe(Observed::duration, "duration", MPV_FORMAT_DOUBLE);
    observe(Observed::trackList, "track-list", MPV_FORMAT_NODE);
    // Read as text because a selection may also be "no", not just a number.
    observe(Observed::audioId, "aid", MPV_FORMAT_STRING);
    observe(Observed::subtitleId, "sid", MPV_FORMAT_STRING);
    observe(Observed::videoWidth, "video-params/w", MPV_FORMAT_INT64);
    observe(Observed::videoHeight, "video-params/h", MPV_FORMAT_INT64);
    observe(Observed::subtitleText, "sub-text", MPV_FORMAT_STRING);
}

// The callers are coroutines, so the exception is stored in their task and reaches whoever awaits
// it.
void MpvMediaPlayer::ensureAlive(const QString& what) const
{
    if (!m_handle)
        throw MediaPlayerError((what + QStringLiteral(": the player has been disposed")).toStdString());
}

// Must come before the mpv call, so that the reply, or an immediate refusal, finds its promise.
// Ids run 1000, 1001, 1002 and are not reused.
QFuture<MpvMediaPlayer::Reply> MpvMediaPlayer::expectReply(uint64_t& id)
{
    id = m_nextReplyId++;
    auto promise = std::make_shared<QPromise<Reply>>();
    promise->start();
    QFuture<Reply> future = promise->future();
    m_pending.emplace(id, std::move(promise));
    return future;
}

QCoro::Task<> MpvMediaPlayer::awaitReply(QFuture<Reply> future, QString what)
{
    const Reply reply = co_await future;
    if (reply.error < 0)
        throw MediaPlayerError(
            (what + QStringLiteral(": ") + QString::fromUtf8(mpv_error_string(reply.error))).toStdString());
}

void MpvMediaPlayer::completeReply(uint64_t id, Reply reply)
{
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    std::shared_ptr<QPromise<Reply>> promise = std::move(it->second);
    // Taken out before finishing: what resumes from the promise may send requests and change
    // m_pending.
    m_pending.erase(it);
    promise->addResult(std::move(reply));
    promise->finish();
}

void MpvMediaPlayer::failPendingReplies()
{
    // The map is emptied before any promise finishes, for the same reason as in completeReply. The
    // error makes each waiting task throw instead of waiting for replies that will no longer be
    // read.
    auto pending = std::move(m_pending);
    m_pending.clear();
    m_loadRequests.clear();
    for (auto& [id, promise] : pending) {
        promise->addResult(Reply{MPV_ERROR_UNINITIALIZED, {}, {}});
        promise->finish();
    }
}

QCoro::Task<> MpvMediaPlayer::command(QStringList arguments)
{
    QCoro::Task<Reply> done = request(std::move(arguments));
    co_await done;
}

QCoro::Task<MpvMediaPlayer::Reply> MpvMediaPlayer::request(QStringList arguments, std::optional<quint64> open)
{
    ensureAlive(arguments.value(0));
    NodeBuilder nodes;
    mpv_node node = nodes.stringList(arguments);
    uint64_t id = 0;
    QFuture<Reply> reply = expectReply(id);
    if (open)
        m_loadRequests.emplace(id, *open);
    // A negative status means mpv did not queue the command and will send no reply event, so the
    // promise is completed here; otherwise the wait below would never end.
    if (const int status = mpv_command_node_async(m_handle, id, &node); status < 0)
        completeReply(id, Reply{status, {}, {}});
    const Reply result = co_await reply;
    if (result.error < 0)
        throw MediaPlayerError(
            (arguments.value(0) + QStringLiteral(": ") + QString::fromUtf8(mpv_error_string(result.error)))
                .toStdString());
    co_return result;
}

// QCoro tasks run at once up to their first wait, so the value is handed to mpv before this
// returns to its caller, and mpv copies it during the call. That makes the order of calls the
// order in mpv's queue.
QCoro::Task<> MpvMediaPlayer::setNode(const QString& name, mpv_node* node)
{
    ensureAlive(name);
    uint64_t id = 0;
    QFuture<Reply> reply = expectReply(id);
    if (const int status = mpv_set_property_async(m_handle, id, name.toUtf8().constData(), MPV_FORMAT_NODE, node);
        status < 0)
        completeReply(id, Reply{status, {}, {}});
    co_await awaitReply(std::move(reply), name);
}

QCoro::Task<> MpvMediaPlayer::setProperty(const QString& name, const QString& value)
{
    ensureAlive(name);
    const QByteArray text = value.toUtf8();
    mpv_node node{};
    node.format = MPV_FORMAT_STRING;
    // mpv's field is a plain char pointer, but the text is only read. The bytes sit in this
    // coroutine's frame, and mpv parses them into the property's own type.
    node.u.string = const_cast<char*>(text.constData());
    co_await setNode(name, &node);
}

QCoro::Task<QString> MpvMediaPlayer::propertyText(const QString& asked)
{
    // Named again after the wait, when the caller's text may be gone.
    const QString name = asked;
    ensureAlive(name);
    uint64_t id = 0;
    QFuture<Reply> reply = expectReply(id);
    if (const int status = mpv_get_property_async(m_handle, id, name.toUtf8().constData(), MPV_FORMAT_STRING);
        status < 0)
        completeReply(id, Reply{status, {}, {}});
    const Reply result = co_await reply;
    if (result.error < 0)
        throw MediaPlayerError(
            (name + QStringLiteral(": ") + QString::fromUtf8(mpv_error_string(result.error))).toStdString());
    co_return result.text;
}

QCoro::Task<> MpvMediaPlayer::open(const QString& url, const QMap<QString, QString>& headers,
                                   std::optional<MediaTime> start)
{
    ensureAlive(QStringLiteral("loadfile"));
    // Numbered before any wait, so that numbers follow the order of the calls; onOpenAccepted
    // relies on a later open having the larger number.
    const quint64 open = beginOpen();
    // The caller's address and headers may be temporaries: copied before the first suspension.
    const QString target = url;
    QStringList fields;
    for (auto it = headers.begin(); it != headers.end(); ++it)
        fields.append(it.key() + QStringLiteral(": ") + it.value());
    // A picture can only be set up once the output has its render context.
    if (m_renderVideo) {
        // The local copy keeps the output alive during the wait. If the player is disposed
        // meanwhile, ensureAlive in setNode makes the open fail.
        std::shared_ptr<VideoOutput> output = m_videoOutput;
        co_await output->waitForRenderContext(kRenderContextWait);
    }
    NodeBuilder nodes;
    mpv_node headerList = nodes.stringList(fields);
    // Queued in order with the open behind it, so they hold for this media.
    QCoro::Task<> headersSet = setNode(QStringLiteral("http-header-fields"), &headerList);
    QStringList arguments{QString::fromLatin1("loadfile"), target, QString::fromLatin1("replace")};
    if (start)
        arguments.append(QStringLiteral("start=") + secondsText(*start));
    QCoro::Task<Reply> opened = request(arguments, open);
    co_await headersSet;
    co_await opened;
}

void MpvMediaPlayer::onOpenAccepted(quint64 open, std::optional<int64_t> entryId)
{
    // Without an entry to go by, the open counts as started once mpv has taken it.
    if (!entryId) {
        reportMediaOf(open);
        return;
    }
    // Entries of older opens are done with: only the latest open's count.
    std::erase_if(m_entryOpens, [open](const auto& entry) { return entry.second < open; });
    // With open 4 accepted as entry 8, entries of open 3 are gone and 8 maps to 4.
    m_entryOpens[*entryId] = open;
    // The start event may have come before this reply. onStartFile then knew no open for the entry
    // and reported 0; this reports the right one.
    if (m_startedEntry == entryId)
        reportMediaOf(open);
}

void MpvMediaPlayer::onRedirect(const mpv_event_end_file& end)
{
    // An address that turned out to be a playlist (a web page read as one, say) is replaced by the
    // entries it lists: they are still the media of the same open.
    const auto found = m_entryOpens.find(end.playlist_entry_id);
    if (found == m_entryOpens.end())
        return;
    const quint64 open = found->second;
    // With an insert id of 12 and 3 entries, 12, 13 and 14 join the open. This is done on the end
    // event, before the start of the first of them looks itself up.
    for (int i = 0; i < end.playlist_insert_num_entries; ++i)
        m_entryOpens[end.playlist_insert_id + i] = open;
}

QCoro::Task<> MpvMediaPlayer::stop()
{
    QCoro::Task<> done = command(QStringList{QString::fromLatin1("stop")});
    co_await done;
}

QCoro::Task<> MpvMediaPlayer::play()
{
    co_await setProperty(QStringLiteral("pause"), QStringLiteral("no"));
}

QCoro::Task<> MpvMediaPlayer::playOrPause()
{
    QCoro::Task<> done = command(QStringList{QString::fromLatin1("cycle"), QString::fromLatin1("pause")});
    co_await done;
}

QCoro::Task<> MpvMediaPlayer::seek(MediaTime position)
{
    QCoro::Task<> done =
        command(QStringList{QString::fromLatin1("seek"), secondsText(position), QString::fromLatin1("absolute")});
    co_await done;
}

QCoro::Task<> MpvMediaPlayer::setVolume(double volume)
{
    co_await setProperty(QStringLiteral("volume"), QString::number(volume, 'f', 2));
}

QCoro::Task<> MpvMediaPlayer::setRate(double rate)
{
    co_await setProperty(QStringLiteral("speed"), QString::number(rate, 'f', 3));
}

QCoro::Task<> MpvMediaPlayer::setAudioTrack(const QString& id)
{
    co_await setProperty(QStringLiteral("aid"), id);
}

QCoro::Task<> MpvMediaPlayer::setSubtitleTrack(const QString& id)
{
    co_await setProperty(QStringLiteral("sid"), id);
}

QCoro::Task<> MpvMediaPlayer::dispose()
{
    // A second call returns at once, without waiting for the first to finish ending the core.
    if (!m_handle)
        co_return;
    mpv_handle* handle = m_handle;
    m_handle = nullptr;
    mpv_set_wakeup_callback(handle, nullptr, nullptr);
    // Deleting the relay also drops a drain still queued for it, as Qt discards calls posted to a
    // destroyed object.
    m_relay.reset();
    failPendingReplies();
    // Nothing of this object is used past the first wait: the owner may let it go meanwhile.
    co_await destroyCore(handle, m_videoOutput);
}

// mpv needs a render context freed before its core ends, so the output is released first.
QCoro::Task<> MpvMediaPlayer::destroyCore(mpv_handle* handle, std::shared_ptr<VideoOutput> output)
{
    try {
        if (output)
            co_await output->release();
    } catch (...) {
        // The core goes all the same.
    }
    // mpv_terminate_destroy blocks until the core has shut down, so it runs on a pool thread. The
    // count falls only afterwards: liveHandleCount() still includes cores that are ending.
    auto destroyed = QtConcurrent::run([handle] {
        mpv_terminate_destroy(handle);
        --g_liveHandles;
    });
    co_await destroyed;
}

void MpvMediaPlayer::drainEvents()
{
    // Checked before each event, because handling one may lead to dispose(), which clears the
    // handle.
    while (m_handle) {
        // A timeout of 0 returns NONE instead of waiting. The event belongs to mpv and holds only
        // until the next call, so the handlers copy what they keep.
        mpv_event* event = mpv_wait_event(m_handle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        handleEvent(*event);
    }
}

void MpvMediaPlayer::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(event);
        break;
    case MPV_EVENT_START_FILE:
        onStartFile(event);
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // Sent when a loaded file or a seek begins to play. If the cache is still filling,
        // buffering stays on until paused-for-cache falls.
        m_restarted = true;
        if (!m_waitingForCache)
            reportBuffering(false);
        break;
    case MPV_EVENT_END_FILE:
        onEndFile(event);
        break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* message = static_cast<const mpv_event_log_message*>(event.data);
        reportLogLine({QString::fromUtf8(message->prefix), QString::fromUtf8(message->level),
                       QString::fromUtf8(message->text)});
        break;
    }
    case MPV_EVENT_COMMAND_REPLY: {
        const auto* command = static_cast<const mpv_event_command*>(event.data);
        std::optional<int64_t> entryId;
        if (event.error >= 0 && command) {
            const QString entry = nodeText(&command->result, "playlist_entry_id");
            if (!entry.isEmpty())
                entryId = entry.toLongLong();
        }
        // Here, not where the open is awaited: the entry's start and end follow in this same drain.
        if (const auto load = m_loadRequests.find(event.reply_userdata); load != m_loadRequests.end()) {
            if (event.error >= 0)
                onOpenAccepted(load->second, entryId);
            m_loadRequests.erase(load);
        }
        completeReply(event.reply_userdata, Reply{event.error, {}, entryId});
        break;
    }
    case MPV_EVENT_SET_PROPERTY_REPLY:
        completeReply(event.reply_userdata, Reply{event.error, {}, {}});
        break;
    case MPV_EVENT_GET_PROPERTY_REPLY: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        QString text;
        if (event.error >= 0 && property->format == MPV_FORMAT_STRING)
            text = QString::fromUtf8(*static_cast<char**>(property->data));
        completeReply(event.reply_userdata, Reply{event.error, text, {}});
        break;
    }
    default:
        break;
    }
}

void MpvMediaPlayer::handleProperty(const mpv_event& event)
{
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    // NONE means the property has no value now, as when no file is loaded; the readers below then
    // give false, 0 or an empty string without touching the data.
    const bool present = property->format != MPV_FORMAT_NONE;
    const auto flag = [&] { return present && *static_cast<int*>(property->data) != 0; };
    const auto number = [&] { return present ? *static_cast<double*>(property->data) : 0.0; };
    const auto integer = [&] { return present ? int(*static_cast<int64_t*>(property->data)) : 0; };
    const auto text = [&] {
        return present ? QString::fromUtf8(*static_cast<char**>(property->data)) : QString();
    };
    switch (static_cast<Observed>(event.reply_userdata)) {
    case Observed::pause:
        m_paused = flag();
        updatePlaying();
        break;
    case Observed::pausedForCache:
        m_waitingForCache = flag();
        // Until the new media has data, only its playback restart ends the buffering.
        if (m_fileActive && (m_waitingForCache || m_restarted))
            reportBuffering(m_waitingForCache);
        updatePlaying();
        break;
    case Observed::timePos:
        if (present)
            reportPosition(secondsToTime(number()));
        break;
    case Observed::duration:
        if (present)
            reportDuration(secondsToTime(number()));
        break;
    case Observed::trackList:
        if (present)
            reportTracks(readTracks(*static_cast<mpv_node*>(property->data)));
        updateSubtitleDrawing();
        break;
    case Observed::audioId:
        reportSelectedTracks(text(), subtitleTrackId());
        break;
    case Observed::subtitleId:
        reportSelectedTracks(audioTrackId(), text());
        updateSubtitleDrawing();
        break;
    case Observed::subtitleText:
        reportSubtitleText(m_engineDrawsSubtitles ? QString() : text());
        break;
    case Observed::videoWidth:
        // Width and height come as separate events, each sent on with the other's present value; 0
        // or absent is skipped.
        if (integer() > 0)
            reportVideoSize(integer(), videoHeight());
        break;
    case Observed::videoHeight:
        if (integer() > 0)
            reportVideoSize(videoWidth(), integer());
        break;
    }
}

void MpvMediaPlayer::updateSubtitleDrawing()
{
    bool bitmap = false;
    for (const MediaTrack& track : tracks().subtitle) {
        if (track.id == subtitleTrackId())
            bitmap = track.bitmap;
    }
    // The flag mirrors mpv's sub-visibility, which configure() starts at "no", so only a change
    // needs sending.
    if (bitmap == m_engineDrawsSubtitles)
        return;
    m_engineDrawsSubtitles = bitmap;
    if (bitmap)
        reportSubtitleText({});
    int visible = bitmap ? 1 : 0;
    // Nobody waits for this one: reply 0 matches no pending request.
    mpv_set_property_async(m_handle, 0, "sub-visibility", MPV_FORMAT_FLAG, &visible);
}

void MpvMediaPlayer::onStartFile(const mpv_event& event)
{
    const auto* start = static_cast<const mpv_event_start_file*>(event.data);
    m_startedEntry = start ? std::optional<int64_t>(start->playlist_entry_id) : std::nullopt;
    // An entry whose open is not known yet is not the latest open's media (yet).
    const auto found = m_startedEntry ? m_entryOpens.find(*m_startedEntry) : m_entryOpens.end();
    // 0 stands for no known open; onOpenAccepted reports again if the reply turns up later.
    reportMediaOf(found != m_entryOpens.end() ? found->second : 0);
    // The flags are set before updatePlaying reads them. m_paused stays as it is, since pause
    // belongs to the player and carries over from file to file.
    m_fileActive = true;
    m_restarted = false;
    m_waitingForCache = false;
    resetMediaState();
    // Buffering holds until the playback restart, yet playing is reported true at once when the
    // player is not paused.
    reportBuffering(true);
    updatePlaying();
}

void MpvMediaPlayer::onEndFile(const mpv_event& event)
{
    const auto* end = static_cast<const mpv_event_end_file*>(event.data);
    if (end->reason == MPV_END_FILE_REASON_REDIRECT)
        onRedirect(*end);
    m_fileActive = false;
    reportBuffering(false);
    updatePlaying();
    // Other reasons, such as a stop or a replacing open, end quietly: neither completed nor an
    // error.
    if (end->reason == MPV_END_FILE_REASON_EOF)
        reportCompleted(true);
    else if (end->reason == MPV_END_FILE_REASON_ERROR)
        reportError(QString::fromUtf8(mpv_error_string(end->error)));
}

// Derived afresh from all three flags: an active, unpaused file that waits for its cache counts as
// not playing. Call it after changing any of them.
void MpvMediaPlayer::updatePlaying()
{
    reportPlaying(m_fileActive && !m_paused && !m_waitingForCache);
}
