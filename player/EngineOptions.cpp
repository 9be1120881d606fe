/*
 * Builds the settings a player is created with and sends the options it gets right after creation.
 * The full player starts from the preview's settings and changes only the log level, while the
 * trailer player starts from the defaults. wantsSoftwareDecoding() makes the decision that callers
 * pass on to applyMpvOptions().
 */
#include "player/EngineOptions.h"

#include "player/media/MediaPlayer.h"

#include "data/preferences/PreferencesService.h"
#include "platform/async/Spawn.h"

namespace EngineOptions {

QStringList protocolWhitelist()
{
    return {QStringLiteral("udp"),  QStringLiteral("rtp"),   QStringLiteral("tcp"),
            QStringLiteral("tls"),  QStringLiteral("data"),  QStringLiteral("file"),
            QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("crypto")};
}

MediaPlayerSettings fullPlayerSettings(bool diagnosticsEnabled)
{
    MediaPlayerSettings settings = previewPlayerSettings();
    settings.logLevel = diagnosticsEnabled ? QStringLiteral("info") : QStringLiteral("error");
    return settings;
}

MediaPlayerSettings previewPlayerSettings()
{
    MediaPlayerSettings settings;
    settings.logLevel = QStringLiteral("error");
    settings.demuxerBufferBytes = kDemuxerBufferBytes;
    settings.protocolWhitelist = protocolWhitelist();
    return settings;
}

QStringList trailerProtocolWhitelist()
{
    return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("tls"), QStringLiteral("tcp")};
}

MediaPlayerSettings trailerPlayerSettings()
{
    MediaPlayerSettings settings;
    settings.protocolWhitelist = trailerProtocolWhitelist();
    // The stream address is resolved before the open; the engine never runs an extractor itself.
    settings.ytdl = false;
    return settings;
}

QMap<QString, QString> mediaHeaders()
{
    return {{QStringLiteral("User-Agent"), kBrowserIdentity}};
}

// The two branches treat missing preferences differently: a live stream then gets hardware
// decoding (false), anything else software decoding (true).
bool wantsSoftwareDecoding(bool isLive, const PreferencesService* preferences)
{
    if (isLive)
        return preferences && preferences->liveNeedsSoftware();
    return !preferences || preferences->videoDecoding() == VideoDecodingPref::software;
}

} // namespace EngineOptions

void applyMpvOptions(MediaPlayer& player, bool live, bool software)
{
    // Each option is sent as a task of its own, and none is waited for here.
    const auto set = [&player](const char* name, const char* value) {
        spawn(player.setProperty(QString::fromLatin1(name), QString::fromLatin1(value)), QStringLiteral("mpv"));
    };
    spawn(player.setProperty(QStringLiteral("user-agent"), EngineOptions::kBrowserIdentity),
          QStringLiteral("mpv"));
    set("tls-verify", "yes");
    // A thread count of 0 lets the decoder choose it. Live streams also trade picture quality for
    // speed, so that software decoding keeps up with a source that cannot be slowed down.
    if (software) {
        set("hwdec", "no");
        set("vd-lavc-threads", "0");
        if (live) {
            set("framedrop", "decoder+vo");
            set("vd-lavc-skiploopfilter", "nonref");
            set("vd-lavc-fast", "yes");
        }
    } else {
        set("hwdec", "auto-safe");
    }
    set("network-timeout", "30");
}
