/*
 * Stands in for a real player by writing each request into one ordered call list and finishing at
 * once, without playing anything. Opens and seeks are also kept as values. State changes come only
 * from the test, through the report methods, so a command such as play does not by itself report
 * that playback began.
 */
#include "FakeMediaPlayer.h"

#include "player/media/VideoOutput.h"

namespace {
// Counts the fakes now alive, across all tests in the process, so a test can check that its
// players were destroyed.
int g_live = 0;
}

FakeMediaPlayer::FakeMediaPlayer() : m_output(std::make_unique<VideoOutput>(nullptr))
{
    ++g_live;
}

FakeMediaPlayer::~FakeMediaPlayer()
{
    --g_live;
}

int FakeMediaPlayer::liveCount()
{
    return g_live;
}

QStringList FakeMediaPlayer::propertySets() const
{
    QStringList sets;
    for (const QString& call : m_calls) {
        if (call.contains(QLatin1Char('=')))
            sets.append(call);
    }
    return sets;
}

QCoro::Task<> FakeMediaPlayer::setProperty(const QString& name, const QString& value)
{
    m_calls.append(name + QLatin1Char('=') + value);
    co_return;
}

QCoro::Task<QString> FakeMediaPlayer::propertyText(const QString& name)
{
    // Reads are logged with "get " and no equals sign, which keeps them out of propertySets.
    m_calls.append(QStringLiteral("get ") + name);
    co_return properties.value(name);
}

QCoro::Task<> FakeMediaPlayer::open(const QString& url, const QMap<QString, QString>& headers,
                                    std::optional<MediaTime> start)
{
    // Recorded before the failure check, so a failed open still shows in calls and opens.
    m_calls.append(QStringLiteral("open ") + url);
    m_opens.append(Open{url, headers, start});
    // What it reports from now on is the new media's, unless a test sends it as stale.
    reportMediaOf(beginOpen());
    // The text stays set, so opens go on failing until the test clears it. The exception reaches
    // the caller when it awaits the task.
    if (failOpens)
        throw MediaPlayerError(failOpens->toStdString());
    co_return;
}

void FakeMediaPlayer::setStalePosition(MediaTime position)
{
    // Reports under the previous open's number, then puts the latest back so that later reports
    // belong to the current media again.
    const quint64 latest = reportingOpen();
    reportMediaOf(latest - 1);
    reportPosition(position);
    reportMediaOf(latest);
}

QCoro::Task<> FakeMediaPlayer::stop()
{
    m_calls.append(QStringLiteral("stop"));
    co_return;
}

QCoro::Task<> FakeMediaPlayer::play()
{
    m_calls.append(QStringLiteral("play"));
    co_return;
}

QCoro::Task<> FakeMediaPlayer::playOrPause()
{
    m_calls.append(QStringLiteral("playOrPause"));
    co_return;
}

QCoro::Task<> FakeMediaPlayer::seek(MediaTime position)
{
    // The call list holds the position as a bare count; seeks() keeps the typed value.
    m_calls.append(QStringLiteral("seek %1").arg(position.count()));
    m_seeks.append(position);
    co_return;
}

QCoro::Task<> FakeMediaPlayer::setVolume(double volume)
{
    m_calls.append(QStringLiteral("volume %1").arg(volume));
    co_return;
}

QCoro::Task<> FakeMediaPlayer::setRate(double rate)
{
    m_calls.append(QStringLiteral("rate %1").arg(rate));
    co_return;
}

QCoro::Task<> FakeMediaPlayer::setAudioTrack(const QString& id)
{
    m_calls.append(QStringLiteral("audio ") + id);
    co_return;
}

QCoro::Task<> FakeMediaPlayer::setSubtitleTrack(const QString& id)
{
    m_calls.append(QStringLiteral("subtitle ") + id);
    co_return;
}

QCoro::Task<> FakeMediaPlayer::dispose()
{
    m_calls.append(QStringLiteral("dispose"));
    // Only noted: later calls are still recorded, so a test can see what was asked after disposal.
    m_disposed = true;
    co_return;
}
