/*
 * Follows a trailer from its key to playback and back: initState runs the extractor, one stream of
 * its answer is chosen, a player is built through the factory, and dispose lets go of the player
 * and the keep-awake. The fixture replaces process-wide hooks (navigator, player builder,
 * keep-awake applier) and its destructor puts them back, so tests must not run side by side in one
 * process. Most tests drive the state object directly; the last one goes through the real QML
 * page.
 */
#include "ui/vod/TrailerScreenState.h"

#include "../QmlScene.h"

#include "FakeStreamServer.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/EngineOptions.h"
#include "player/KeepAwakeHolder.h"
#include "player/PlayerDisposalTracker.h"
#include "player/media/MediaPlayerFactory.h"
#include "player/media/MpvMediaPlayer.h"
#include "support/StandInExtractor.h"
#include "support/TestSupport.h"
#include "ui/kit/ViewRules.h"
#include "ui/shell/RouteNames.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using TestSupport::waitUntil;

namespace {
// The key these tests treat as valid. The failure cases compare against it to tell a refused key
// from a failed extraction.
const QString kKey = QStringLiteral("abcdefghijk");

QVariant argsOf(const QString& key)
{
    return QVariant::fromValue(TrailerArgs{key, QStringLiteral("A movie")});
}
} // namespace

// The trailer page's state with a stand-in extractor first on PATH and real, headless libmpv
// players playing the loopback stream server's clips.
class TrailerScreenStateTest : public ::testing::Test {
protected:
    TrailerScreenStateTest()
        : m_navigator(ServiceRegistry::instance(), {RouteEntry{RouteNames::kMovieDetail, {}, {}, {}, {}},
                                                    RouteEntry{RouteNames::kTrailer, {}, {}, {}, {}}})
    {
        m_server.start();
        KeepAwakeHolder::instance().setApplier([](bool) {});
        // The request is recorded before video and sound are switched off, so a test can check
        // what the screen asked for and not the headless variant. The builder captures this
        // fixture and has to be removed before it goes.
        MediaPlayerFactory::setBuilder([this](const MediaPlayerSettings& requested) {
            m_requested.append(requested);
            MediaPlayerSettings settings = requested;
            settings.video = MediaPlayerSettings::Video::none;
            settings.audio = false;
            return std::make_shared<MpvMediaPlayer>(settings);
        });
        Navigator::setInstance(&m_navigator);
        m_navigator.push(RouteNames::kMovieDetail);
        m_navigator.push(RouteNames::kTrailer, argsOf(kKey));
    }
    ~TrailerScreenStateTest() override
    {
        // Players are torn down asynchronously. Waiting for the pending disposals and then for the
        // last mpv handle keeps a player from outliving the stream server it reads from.
        TestSupport::run(PlayerDisposalTracker::instance().waitForPending());
        waitUntil([] { return MpvMediaPlayer::liveHandleCount() == 0; });
        // The global pointer is cleared while the navigator still exists, so it never dangles.
        Navigator::setInstance(nullptr);
        m_navigator.reset({});
        MediaPlayerFactory::setBuilder({});
        KeepAwakeHolder::instance().setApplier({});
        ServiceRegistry::instance().clear();
    }

    std::string url(const char* path) const { return m_server.url(path); }
    void answerWithClips()
    {
        // The 5000 stream has the highest bitrate but no sound, so it must lose. Of the two that
        // carry both picture and sound, 1200 beats 800.
        m_extractor.answer(StandInExtractor::formats({
            {url(FakeStreamServer::kVod720pPath), "avc1", "mp4a", 800},
            {url(FakeStreamServer::kVodPath), "avc1", "mp4a", 1200},
            {url(FakeStreamServer::kLongVodPath), "avc1", "none", 5000},
        }));
    }
    static bool plays(const TrailerScreenState& state)
    {
        // A position past 200 ms proves that the clip really advances; isPlaying alone would not.
        // The player is checked for null before it is used, since it is missing while loading and
        // after a failure.
        return waitUntil(
            [&state] {
                return !state.loading() && state.player() && state.player()->isPlaying() &&
                       state.player()->position() > 200ms;
            },
            10000);
    }
    // Waits for the end of loading whatever the outcome, so the caller still has to check for
    // failure.
    static bool settled(const TrailerScreenState& state)
    {
        return waitUntil([&state] { return !state.loading(); }, 10000);
    }

    StandInExtractor m_extractor;
    FakeStreamServer m_server;
    // Holds one entry per player built, so an empty list means that playback was never attempted.
    QList<MediaPlayerSettings> m_requested;
    Navigator m_navigator;
};

TEST_F(TrailerScreenStateTest, TheCombinedStreamWithTheHighestBitratePlaysInAPlayerOfItsOwn)
{
    answerWithClips();
    // The second visit shows that nothing of the first is reused: it needs its own extraction and
    // its own player.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        TrailerScreenState state;
        state.initState(argsOf(kKey));
        EXPECT_EQ(state.title(), "A movie");
        EXPECT_TRUE(state.loading());
        ASSERT_TRUE(plays(state));
        EXPECT_FALSE(state.failed());
        // The builder turned video off, so a missing video object is accepted here.
        EXPECT_TRUE(state.showsVideo() || state.video() == nullptr);
        EXPECT_TRUE(KeepAwakeHolder::instance().isActive());
        state.dispose();
        EXPECT_EQ(state.player(), nullptr);
        EXPECT_FALSE(KeepAwakeHolder::instance().isActive());
    }
    // A new extractor run and a new player per visit.
    EXPECT_EQ(m_requested.size(), 2);
    // At least two, because a player may ask for the same clip more than once.
    EXPECT_GE(m_server.requestCount(FakeStreamServer::kVodPath), 2);
    EXPECT_EQ(m_server.requestCount(FakeStreamServer::kVod720pPath), 0);
    EXPECT_EQ(m_server.requestCount(FakeStreamServer::kLongVodPath), 0);
    EXPECT_EQ(m_requested.first().protocolWhitelist, (QStringList{"http", "https", "tls", "tcp"}));
    EXPECT_FALSE(m_requested.first().ytdl);
}

TEST_F(TrailerScreenStateTest, FailuresShowTheErrorWithoutAPlayer)
{
    struct Case {
        const char* name;
        std::function<void(StandInExtractor&)> setUp;
        QString key;
    };
    // One stream has only sound and the other only a picture. Neither can play as a trailer alone,
    // so this counts as a failure.
    const std::string separate =
        StandInExtractor::formats({{url(FakeStreamServer::kVodPath), "none", "mp4a", 100},
                                   {url(FakeStreamServer::kVodPath), "avc1", "none", 900}});
    const Case cases[] = {
        {"the extractor fails", [](StandInExtractor& e) { e.fail(); }, kKey},
        {"only separate streams", [&separate](StandInExtractor& e) { e.answer(separate); }, kKey},
        {"an invalid key", [this](StandInExtractor&) { answerWithClips(); }, QStringLiteral("abc;rm -rf x")},
        {"no key", [this](StandInExtractor&) { answerWithClips(); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(m_extractor);
        // Forgets the runs of earlier cases, so the arguments checked below can come from this
        // case alone.
        m_extractor.forgetRuns();
        TrailerScreenState state;
        state.initState(argsOf(c.key));
        ASSERT_TRUE(settled(state));
        EXPECT_TRUE(state.failed());
        EXPECT_FALSE(state.showsVideo());
        EXPECT_EQ(state.player(), nullptr);
        // For a bad or missing key the extractor has clips ready, yet it must not be started at
        // all: the key is refused first.
        if (c.key != kKey)
            EXPECT_TRUE(m_extractor.lastArguments().isEmpty());
    }
    EXPECT_TRUE(m_requested.isEmpty());
    EXPECT_FALSE(KeepAwakeHolder::instance().isActive());

    // A foreign route argument is a trailer without a key.
    TrailerScreenState foreign;
    // The text itself would be a valid key, but a bare string is no TrailerArgs. The failure is
    // there at once, with no wait needed.
    foreign.initState(QVariant(QStringLiteral("abcdefghijk")));
    EXPECT_TRUE(foreign.failed());
    EXPECT_EQ(foreign.title(), "");
}

TEST_F(TrailerScreenStateTest, ClosedWhileTheExtractorHangsLeavesNothingRunning)
{
    m_extractor.hang();
    {
        TrailerScreenState state;
        state.initState(argsOf(kKey));
        // Waits until the extractor has really started; disposing earlier would not test the
        // stopping of a running one.
        ASSERT_TRUE(waitUntil([this] { return !m_extractor.lastArguments().isEmpty(); }));
        state.dispose();
        // Being closed is not a failure, so no error may show.
        EXPECT_FALSE(state.failed());
    }
    // The run was stopped: nothing comes of it later.
    QTest::qWait(200);
    EXPECT_TRUE(m_requested.isEmpty());
    EXPECT_FALSE(KeepAwakeHolder::instance().isActive());
}

TEST_F(TrailerScreenStateTest, ClosingAsksForOneBackOnly)
{
    answerWithClips();
    TrailerScreenState state;
    state.initState(argsOf(kKey));
    // Closing twice, as a double press would. The first call leaves the detail page on top, and a
    // second back would remove that one too.
    state.close();
    state.close();
    EXPECT_EQ(m_navigator.routeNames(), QStringList{RouteNames::kMovieDetail});
    state.dispose();
}

TEST_F(TrailerScreenStateTest, ItsKeepAwakeIsItsOwn)
{
    answerWithClips();
    // Only the address matters: it serves as the identity of a second owner.
    const int preview = 0;
    KeepAwakeHolder::instance().setActive(&preview, true);
    {
        TrailerScreenState state;
        state.initState(argsOf(kKey));
        ASSERT_TRUE(plays(state));
        EXPECT_EQ(KeepAwakeHolder::instance().ownerCount(), 2);
    }
    EXPECT_TRUE(KeepAwakeHolder::instance().isActive());
    KeepAwakeHolder::instance().deactivate(&preview);
    EXPECT_FALSE(KeepAwakeHolder::instance().isActive());
}

// The engine lets the trailer go at its end; the controls are not stuck there: a step back plays
// again from that point, and play after the end from the start.
TEST_F(TrailerScreenStateTest, AfterTheEndTheKeysPlayItAgain)
{
    answerWithClips();
    TrailerScreenState state;
    state.initState(argsOf(kKey));
    ASSERT_TRUE(plays(state));
    ASSERT_TRUE(waitUntil([&] { return state.durationMs() > 0; }));
    // Read while the clip plays, because the same length must still be reported after the engine
    // has let the file go.
    const qint64 duration = state.durationMs();
    struct Case {
        const char* name;
        int key;
        qint64 from;
    };
    // A step back taken from the very end lands at duration minus the step, 1000 ms above this
    // start value and so in the middle of the 2000 ms window checked below. Space starts over, so
    // its value is 0.
    for (const Case& c : {Case{"Left", Qt::Key_Left, duration - 1000 - TrailerScreenState::kSeekStepMs},
                          Case{"Space", Qt::Key_Space, 0}}) {
        SCOPED_TRACE(c.name);
        // Jumping to the last second reaches the end quickly; the second round does the same from
        // the replay of the first.
        state.seekToMs(duration - 1000);
        ASSERT_TRUE(waitUntil([&] { return state.player()->isCompleted(); }));
        EXPECT_FALSE(state.playing());
        EXPECT_EQ(state.durationMs(), duration);
        EXPECT_TRUE(state.handleKey(c.key));
        ASSERT_TRUE(waitUntil([&] { return state.playing() && state.positionMs() > c.from; }));
        EXPECT_LT(state.positionMs(), c.from + 2000);
    }
    state.dispose();
}

// The page by keys and by the pointer in both languages: Space pauses and plays, Right and Left
// step, the button plays or pauses, a click on the bar seeks there, and the time follows.
TEST_F(TrailerScreenStateTest, ThePageControlsPlaybackByKeysAndPointer)
{
    answerWithClips();
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        QmlScene scene("required property var arg\nTrailerScreen { objectName: \"page\"; anchors.fill: parent; "
                       "routeArgument: arg }",
                       QSize{1280, 720}, QString::fromLatin1(language), QVariantMap{{"arg", argsOf(kKey)}});
        auto* state = scene.find<TrailerScreenState>("trailerState");
        ASSERT_TRUE(plays(*state));
        // The length must be known before the seeks below, since the slider's target is computed
        // from it.
        ASSERT_TRUE(
            waitUntil([&] { return state->durationMs() > 0 && scene.find("trailerControls")->isVisible(); }));
        const qint64 duration = state->durationMs();
        EXPECT_EQ(scene.focusedName(), "trailerKeys");

        scene.press(Qt::Key_Space);
        EXPECT_TRUE(waitUntil([&] { return !state->playing(); }));
        scene.press(Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return state->playing(); }));
        const qint64 before = state->positionMs();
        scene.press(Qt::Key_Right);
        // A lower bound only, since the clip plays on while the test waits.
        EXPECT_TRUE(waitUntil([&] { return state->positionMs() >= before + 9000; }));
        scene.press(Qt::Key_Left);
        // The position had passed before + 9000, and playback only moves forward, so dropping
        // under before + 5000 proves the step back.
        EXPECT_TRUE(waitUntil([&] { return state->positionMs() < before + 5000; }));

        // Pausing here holds the position still, so the time text can be compared exactly after
        // the seek.
        scene.click(scene.find("trailerPlayPause"));
        EXPECT_TRUE(waitUntil([&] { return !state->playing(); }));
        QQuickItem* slider = scene.find("trailerSeekSlider");
        // Measured from the left edge in both languages: the bar keeps its direction in Arabic,
        // and three quarters across means three quarters of the clip.
        const QPointF threeQuarters = slider->mapToScene(QPointF(slider->width() * 0.75, slider->height() / 2));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, threeQuarters.toPoint());
        EXPECT_TRUE(waitUntil([&] { return std::abs(state->positionMs() - duration * 3 / 4) < 2000; }));
        EXPECT_EQ(scene.find("trailerTime")->property("text").toString(),
                  ViewRules::playbackTime(state->positionMs()) + QStringLiteral(" / ") +
                      ViewRules::playbackTime(duration));
        state->dispose();
    }
}
