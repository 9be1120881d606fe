/*
 * Holds at most one lent player and its picture in a process-wide slot. A new fill replaces
 * whatever was there, and taking moves the player out, so a second take finds nothing.
 */
#include "player/PlayerHandoff.h"

#include "player/media/MediaPlayer.h"
#include "player/media/VideoOutput.h"

PlayerHandoff& PlayerHandoff::instance()
{
    static PlayerHandoff slot;
    return slot;
}

void PlayerHandoff::fill(std::shared_ptr<MediaPlayer> player, VideoOutput* videoOutput, QString lentFor)
{
    m_player = std::move(player);
    m_videoOutput = videoOutput;
    m_lentFor = std::move(lentFor);
    m_consumed = false;
}

std::optional<PlayerHandoff::Pair> PlayerHandoff::take()
{
    Pair pair{std::move(m_player), m_videoOutput};
    m_player.reset();
    m_videoOutput.clear();
    m_lentFor.clear();
    // The slot does not own the output, so it may have been destroyed since the fill; the slot's
    // share of the player then goes with the dropped pair.
    if (!pair.player || !pair.videoOutput)
        return std::nullopt;
    return pair;
}

std::optional<PlayerHandoff::Pair> PlayerHandoff::takeFor(const QString& url)
{
    // An empty address matches nothing, so a pair lent for no address is not handed out here.
    if (url.isEmpty() || url != m_lentFor)
        return std::nullopt;
    return take();
}

void PlayerHandoff::clear()
{
    m_player.reset();
    m_videoOutput.clear();
    m_lentFor.clear();
    m_consumed = false;
}
