/*
 * Keeps the last reported state of a player and turns an implementation's reports into signals.
 * Each report stores its value before it emits, so a slot that reads the matching getter sees the
 * new value. resetMediaState() uses the same reports for part of the state and clears the rest
 * silently.
 */
#include "player/media/MediaPlayer.h"

namespace {
// Stores a new value and signals it; an unchanged value signals nothing.
template <typename T, typename Arg>
void changeTo(MediaPlayer* player, T& field, const T& value, void (MediaPlayer::*changed)(Arg))
{
    if (field == value)
        return;
    field = value;
    // Arg is separate from T because some signals take their value directly and others by const
    // reference.
    Q_EMIT(player->*changed)(field);
}
} // namespace

void MediaPlayer::reportPlaying(bool playing)
{
    changeTo(this, m_playing, playing, &MediaPlayer::playingChanged);
}

void MediaPlayer::reportBuffering(bool buffering)
{
    changeTo(this, m_buffering, buffering, &MediaPlayer::bufferingChanged);
}

void MediaPlayer::reportCompleted(bool completed)
{
    changeTo(this, m_completed, completed, &MediaPlayer::completedChanged);
}

void MediaPlayer::reportPosition(MediaTime position)
{
    m_position = position;
    Q_EMIT positionChanged(position);
}

void MediaPlayer::reportDuration(MediaTime duration)
{
    changeTo(this, m_duration, duration, &MediaPlayer::durationChanged);
}

void MediaPlayer::reportVideoSize(int width, int height)
{
    // The width is signalled before the height is stored, so a slot on videoWidthChanged still
    // reads the previous height.
    changeTo(this, m_videoWidth, width, &MediaPlayer::videoWidthChanged);
    changeTo(this, m_videoHeight, height, &MediaPlayer::videoHeightChanged);
}

void MediaPlayer::reportTracks(const MediaTracks& tracks)
{
    changeTo(this, m_tracks, tracks, &MediaPlayer::tracksChanged);
}
void MediaPlayer::reportSelectedTracks(const QString& audioId, const QString& subtitleId)
{
    // One signal carries both ids, even when only one of them changed.
    if (audioId == m_audioTrackId && subtitleId == m_subtitleTrackId)
        return;
    m_audioTrackId = audioId;
    m_subtitleTrackId = subtitleId;
    Q_EMIT trackSelected(audioId, subtitleId);
}

void MediaPlayer::reportSubtitleText(const QString& text)
{
    changeTo(this, m_subtitleText, text, &MediaPlayer::subtitleTextChanged);
}

void MediaPlayer::resetMediaState()
{
    reportCompleted(false);
    reportPosition(MediaTime(0));
    reportDuration(MediaTime(0));
    // Size and tracks are cleared without a signal. The next media's size is then compared with 0,
    // so a width of 1920 is signalled again even if the previous media had 1920 too.
    m_videoWidth = 0;
    m_videoHeight = 0;
    m_tracks = {};
    reportSubtitleText({});
}
