#pragma once

#include "player/media/MediaPlayerSettings.h"

#include <QMap>
#include <QString>
#include <QStringList>

class MediaPlayer;
class PreferencesService;
struct PlayRequest;

// How players are configured: their creation settings, the headers of every open and the
// decoding policy.
namespace EngineOptions {
// Sent as the engine's user agent and as the User-Agent header of every media open.
inline const QString kBrowserIdentity = QStringLiteral(
    "Mozilla/5.0 (Linux; Android 13) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36");
inline constexpr qint64 kDemuxerBufferBytes = 33554432;

QStringList protocolWhitelist();
// The full-screen player: "info" when the diagnostics log is on at creation, else "error".
MediaPlayerSettings fullPlayerSettings(bool diagnosticsEnabled);
// The live preview always logs at "error".
MediaPlayerSettings previewPlayerSettings();
// The trailer's player: the engine's defaults, its addresses limited to http, https, tls and tcp.
MediaPlayerSettings trailerPlayerSettings();
QStringList trailerProtocolWhitelist();
QMap<QString, QString> mediaHeaders();

// The decoding policy: live streams decode in software when pref_live_needs_software is set,
// everything else when pref_video_decoding is software. Without preferences, their defaults.
bool wantsSoftwareDecoding(bool isLive, const PreferencesService* preferences);
} // namespace EngineOptions

// Sets the engine options of a newly created player in order, without waiting for them; they are
// queued ahead of its first open.
void applyMpvOptions(MediaPlayer& player, bool live, bool software);
