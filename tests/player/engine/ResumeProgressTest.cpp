/*
 * Covers how a stored watch position is used and written back. At start the controller looks up
 * the item's record and, if it suits, passes the position as the open's start. Reported positions
 * then show whether the engine obeyed; if not, the controller seeks until the target is reached or
 * it gives up. Progress is held back while a resume is pending, because early positions would
 * overwrite the very point being resumed. The later tests follow the same record across episode
 * changes, where one entry serves the whole series.
 */
#include "PlayerControllerFixture.h"

using namespace std::chrono_literals;

namespace {
class ResumeProgressTest : public PlayerControllerFixture {
protected:
    // The tests read the resume decisions from the log, so it must be on before start(). The
    // fixture's destructor turns it off.
    ResumeProgressTest() { DiagnosticsLog::setEnabled(true); }
};

TEST_F(ResumeProgressTest, OnlyAStoredPointWellInsideTheSameItemResumes)
{
    struct Case {
        const char* name;
        qint64 storedPlayable;
        qint64 positionMs;
        qint64 durationMs;
        std::optional<MediaTime> start;
        const char* logged;
    };
    // season(5, 3) opens playable 703, so a record for 702 does not count although it lies under
    // the same series key. 4 s is too close to the beginning, and 7175000 of 7200000 ms leaves
    // only 25 s.
    const QList<Case> cases{
        {"resumable", 703, 600000, 1800000, 600000ms, "resume: target 10:00"},
        {"four seconds in", 703, 4000, 1800000, std::nullopt,
         "resume: stored point not resumable (4000ms of 1800000ms)"},
        {"near the end", 703, 7200000 - 25000, 7200000, std::nullopt,
         "resume: stored point not resumable (7175000ms of 7200000ms)"},
        {"another episode", 702, 600000, 1800000, std::nullopt,
         "resume: stored point is for playable 702, opening 703"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiagnosticsLog::clear();
        // Overwrites the record of the previous case, as they share the key of series 7.
        storeProgress(MediaKind::series, 7, c.storedPlayable, c.positionMs, c.durationMs);
        start(season(5, 3));
        EXPECT_EQ(m_player->opens().value(0).start, c.start);
        EXPECT_TRUE(logMessages().contains(QString::fromLatin1(c.logged)))
            << logMessages().join('\n').toStdString();
        m_controller->close();
    }
}

TEST_F(ResumeProgressTest, NothingStoredAndLiveRequestsNeverResume)
{
    start(movie(9));
    EXPECT_TRUE(logMessages().contains(QStringLiteral("resume: no stored point for movie:9")));
    m_controller->close();
    DiagnosticsLog::clear();
    start(live(QStringLiteral("http://h/live/u/p/1.ts")));
    EXPECT_FALSE(m_player->opens()[0].start.has_value());
    EXPECT_TRUE(logMessages().filter(QStringLiteral("resume")).isEmpty());
    // Half a minute of positions would be saved for a movie; for a live channel nothing may reach
    // the library, at close either.
    playThrough(0, 30);
    m_controller->close();
    EXPECT_TRUE(m_library.progress().isEmpty());
}

// A stream that ignores the start position is sought to the target, at most every 1.5 s, for 20 s.
TEST_F(ResumeProgressTest, AnIgnoredStartIsChasedThenAbandoned)
{
    storeProgress(MediaKind::movie, 1, 1, 600000, 3600000);
    start(movie(1));
    QList<qint64> seekTimes;
    const qint64 opened = m_clock.nowMs();
    // 100 rounds of 250 ms make 25 s, enough to pass the 20 s limit. The positions count up from 0
    // with the clock and stay far from the 600 s target.
    for (int i = 0; i < 100; ++i) {
        const int before = int(m_player->seeks().size());
        m_player->setPosition(MediaTime(i * 250));
        // A growing seek list means that this position report caused a seek; its time is noted
        // relative to the open.
        if (m_player->seeks().size() > before)
            seekTimes.append(m_clock.nowMs() - opened);
        m_timers.advance(250ms);
    }
    ASSERT_FALSE(seekTimes.isEmpty());
    // The first report already shows that the start was ignored, so the first seek does not wait.
    EXPECT_EQ(seekTimes.first(), 0);
    for (int i = 1; i < seekTimes.size(); ++i)
        EXPECT_GE(seekTimes[i] - seekTimes[i - 1], 1500);
    EXPECT_LE(seekTimes.last(), 20000);
    // Exactly one message: positions that arrive after giving up do not start the chase again.
    EXPECT_EQ(logMessages().filter(QStringLiteral("resume: gave up, still at")).size(), 1);
    EXPECT_EQ(m_player->seeks().first(), 600000ms);
}

TEST_F(ResumeProgressTest, AReachedTargetEndsTheResumeAndSavingStarts)
{
    storeProgress(MediaKind::movie, 1, 1, 600000, 3600000);
    start(movie(1));
    m_player->setDuration(3600s);
    // 2 s short of the 600 s target is close enough and must not cause a seek.
    m_player->setPosition(598s);
    EXPECT_TRUE(m_player->seeks().isEmpty());
    // The resume is over by now, so this position replaces the stored 600000.
    m_player->setPosition(610s);
    EXPECT_EQ(stored(MediaKind::movie, 1)->positionMs, 610000);
}

TEST_F(ResumeProgressTest, ProgressIsSavedEveryFiveSecondsAndAtClose)
{
    start(movie(1));
    m_player->setDuration(7200s);
    QList<qint64> saves;
    QObject::connect(&m_library, &LibraryService::progressChanged,
                     [&] { saves.append(stored(MediaKind::movie, 1)->positionMs); });
    // Positions every 500 ms up to 80 s, saved at 5000, 10000 and so on to 80000, which makes 16
    // saves.
    for (int ms = 0; ms <= 80000; ms += 500)
        m_player->setPosition(MediaTime(ms));
    EXPECT_EQ(saves.first(), 5000);
    EXPECT_EQ(saves.size(), 16);
    // Just 2 s after the last save, so too early for the regular interval; it is close() that
    // writes it.
    m_player->setPosition(82000ms);
    m_controller->close();
    EXPECT_EQ(saves.last(), 82000);
    EXPECT_EQ(stored(MediaKind::movie, 1)->durationMs, 7200000);
}

TEST_F(ResumeProgressTest, AJumpBackOfFiveSecondsIsSaved)
{
    start(movie(1));
    m_player->setDuration(7200s);
    m_player->setPosition(60s);
    // From 60 s to 54 s is 6 s back. A rule that looked at forward movement alone would keep 60 s
    // as the stored point.
    m_player->setPosition(54s);
    EXPECT_EQ(stored(MediaKind::movie, 1)->positionMs, 54000);
}

TEST_F(ResumeProgressTest, ClosingWhileTheResumeIsPendingKeepsTheStoredPoint)
{
    storeProgress(MediaKind::movie, 1, 1, 600000, 3600000);
    start(movie(1));
    m_player->setDuration(3600s);
    // Far from the 600 s target, so the resume is still pending. Saving at close would replace
    // 600000 with 2000 and lose the viewer's place.
    m_player->setPosition(2s);
    m_controller->close();
    EXPECT_EQ(stored(MediaKind::movie, 1)->positionMs, 600000);
}

TEST_F(ResumeProgressTest, TheNextEpisodeOfferComesInTheLastFiftySeconds)
{
    start(season(3, 0));
    m_player->setDuration(1800s);
    // 1800 - 1749 leaves 51 s, one too many; at 1750 the offer appears, and going back to 1000
    // withdraws it.
    m_player->setPosition(1749s);
    EXPECT_FALSE(m_controller->upNext());
    m_player->setPosition(1750s);
    EXPECT_TRUE(m_controller->upNext());
    m_player->setPosition(1000s);
    EXPECT_FALSE(m_controller->upNext());
    m_controller->close();

    start(season(3, 2)); // the last episode has no next one
    m_player->setDuration(1800s);
    m_player->setPosition(1790s);
    EXPECT_FALSE(m_controller->upNext());
    m_controller->close();

    start(season(3, 0));
    // An episode of 180 s gets no offer, even with 10 s left and a next entry available.
    m_player->setDuration(180s);
    m_player->setPosition(170s);
    EXPECT_FALSE(m_controller->upNext());
}

TEST_F(ResumeProgressTest, TheEndOpensTheNextEpisodeOnlyWithAutoplay)
{
    start(season(3, 0));
    // Autoplay has not been switched on yet, so the end leaves the player with its single open.
    m_player->complete();
    EXPECT_EQ(m_player->opens().size(), 1);
    m_controller->close();

    TestSupport::run(preferences().setAutoplayNext(true));
    start(season(3, 0));
    m_player->setDuration(1800s);
    // Gives the finished episode a position to save, which is what the record checked below comes
    // from.
    m_player->setPosition(1795s);
    m_player->complete();
    ASSERT_EQ(m_player->opens().size(), 2);
    EXPECT_EQ(m_player->opens()[1].url, QStringLiteral("http://127.0.0.1:1/series/u/p/701.mp4"));
    // The season's one record now points at the episode just left, so the next one starts at 0.
    EXPECT_FALSE(m_player->opens()[1].start.has_value());
    EXPECT_EQ(stored(MediaKind::series, 7)->playableId, 700);
    EXPECT_EQ(m_controller->index(), 1);
    EXPECT_EQ(m_controller->title(), QStringLiteral("Episode 2"));
    // Position and duration are back to 0 before the new media has reported anything, so the old
    // values do not show under the new title.
    EXPECT_EQ(m_controller->positionMs(), 0);
    EXPECT_EQ(m_controller->durationMs(), 0);
}

// The engine goes on reporting the episode left for a moment after the switch: such a position
// neither ends the next episode's resume nor gets saved as its progress.
TEST_F(ResumeProgressTest, LatePositionsOfTheEpisodeLeftDoNotReachTheNextOne)
{
    // The record is for entry 1 while entry 0 is opened, so the first episode does not resume but
    // the switch to the second does.
    storeProgress(MediaKind::series, 7, 701, 600000, 1800000);
    start(season(3, 0));
    // No duration has been reported for this episode, and its position leaves the record alone:
    // the next open still finds 600000 for playable 701.
    m_player->setPosition(1200s);
    m_controller->playEpisode(1);
    ASSERT_EQ(m_player->opens().size(), 2);
    ASSERT_EQ(m_player->opens()[1].start, 600000ms);

    // Let through, 1201 s would lie beyond the 600 s target and could be taken for the new
    // episode's progress.
    m_player->setStalePosition(1201s);
    EXPECT_EQ(m_controller->positionMs(), 0);
    m_player->setDuration(1800s);
    // The first position that belongs to the new episode. It is short of the target, so the
    // pending resume answers with one seek to 600 s.
    m_player->setPosition(0s);
    EXPECT_EQ(m_player->seeks(), (QList<MediaTime>{600000ms}));
    m_controller->close();
    EXPECT_EQ(stored(MediaKind::series, 7)->positionMs, 600000);
    EXPECT_EQ(stored(MediaKind::series, 7)->playableId, 701);
}

TEST_F(ResumeProgressTest, PlayEpisodeIgnoresTheCurrentAndOutOfRangeEntries)
{
    start(season(3, 1));
    // Entry 1 is the current one; -1 and 3 lie outside the three entries. None of them may open
    // anything.
    for (int index : {1, -1, 3})
        m_controller->playEpisode(index);
    EXPECT_EQ(m_player->opens().size(), 1);
    EXPECT_EQ(m_controller->upcomingEntries().size(), 1u);

    m_player->setDuration(1800s);
    m_player->setPosition(100s);
    // The record keeps 701 at 100 s after the move to entry 0: it holds the episode left, and
    // opening the new one does not overwrite it.
    m_controller->playEpisode(0);
    EXPECT_EQ(m_player->opens().size(), 2);
    EXPECT_EQ(stored(MediaKind::series, 7)->playableId, 701);
    EXPECT_EQ(stored(MediaKind::series, 7)->positionMs, 100000);
    EXPECT_EQ(m_controller->upcomingEntries().size(), 2u);
}
} // namespace
