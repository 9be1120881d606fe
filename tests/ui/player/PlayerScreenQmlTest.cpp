/*
 * Loads the player page and its overlay layer offscreen over a fake player, then acts through
 * keys, clicks and controller calls and checks what is drawn. A test starts with show(), which
 * brings the media to a playing state and waits for the page to hold the keyboard. Delays of the
 * controller run on the fixture's manual timers and are advanced by hand, while fades, focus
 * changes and layout run on real time and are polled. Tests that need several scenes tear each one
 * down before building the next.
 */
#include "PlayerScreenFixture.h"

#include "ui/QmlScene.h"

#include "player/media/VideoItem.h"
#include "player/media/VideoOutput.h"

#include <QQmlListReference>
#include <QQuickItem>

#include <functional>

using namespace std::chrono_literals;

namespace {
// The player page and the overlay layer (where its sheets open) offscreen, on a fake player.
class PlayerScreenQmlTest : public PlayerScreenFixture {
protected:
    // Playback is set up before the page loads, so the page's first bindings see a playing film of
    // 90 minutes. A failed ASSERT in here leaves only this method, not the calling test.
    void show(const PlayRequest& request, const QString& language = QStringLiteral("en"),
              QSize size = QSize{1280, 720})
    {
        start(request);
        mediaReady();
        m_player->setPlaying(true);
        m_player->setDuration(90min);
        // The overlay layer comes after the player screen, so its sheets are painted above the
        // page and get the clicks first.
        const QByteArray body = R"(
            required property MpvPlayerController pageController
            PlayerScreen { objectName: "page"; anchors.fill: parent; controller: pageController }
            OverlayLayer { anchors.fill: parent }
        )";
        const QVariantMap properties{{"pageController", QVariant::fromValue(m_controller.get())}};
        m_scene = std::make_unique<QmlScene>(body, size, language, properties);
        // Until the key handler has the focus, simulated key presses would not reach the player.
        ASSERT_TRUE(QmlScene::until([this] { return m_scene->focusedName() == QLatin1String("playerKeys"); }));
        waitForFrames();
    }
    // Layouts settle when a frame is prepared.
    void waitForFrames()
    {
        int frames = 0;
        const auto counter =
            QObject::connect(&m_scene->window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        // A scene at rest renders nothing, so each poll asks for an update. The first swap may
        // belong to a frame already under way when the wait began, hence the second.
        QmlScene::until([&] {
            m_scene->window.update();
            return frames >= 2;
        });
        // The lambda holds a reference to the local counter, so it must not stay connected after
        // this method returns.
        QObject::disconnect(counter);
    }
    QQuickItem* page() const { return m_scene->find("page"); }
    // The state is the one the page made for itself. The fixture's m_state stays empty here,
    // because show() does not go through playing().
    PlayerScreenState& state() const { return *page()->property("playerState").value<PlayerScreenState*>(); }
    bool shown(const char* name) const { return m_scene->find(name)->isVisible(); }
    QRectF placed(const char* name) const
    {
        QQuickItem* item = m_scene->find(name);
        return item->mapRectToScene(QRectF(QPointF(), item->size()));
    }
    void openSheet(const char* sheet, const char* objectName)
    {
        state().openSheetFromControls(QString::fromLatin1(sheet));
        // A sheet takes clicks once it has faded in.
        ASSERT_TRUE(QmlScene::until([&] {
            // findInTree gives null while the sheet is still missing, where find() would throw and
            // end the wait. The opacity is read from the parent, the item that fades.
            QQuickItem* sheetItem = QmlScene::findInTree(m_scene->root.get(), objectName);
            return sheetItem && sheetItem->parentItem()->opacity() == 1.0;
        })) << objectName;
    }
    // Waits for the sheet to go instead of just looking; false means it was still open when the
    // wait ran out.
    bool sheetClosed() const
    {
        return QmlScene::until([] { return !OverlayHost::instance().isBottomSheetOpen(); });
    }
    void tap(const QString& name) { m_scene->click(m_scene->find(name.toLatin1().constData())); }
    void closeScene()
    {
        // The scene goes first, since its items point to the controller. With the controller
        // closed and released as well, show() can start afresh within the same test.
        m_scene.reset();
        m_controller->close();
        m_controller.reset();
    }
    // Whether the item is drawn: visible, and in no layer faded out.
    static bool drawn(const QQuickItem* item)
    {
        // isVisible() takes hidden ancestors into account but not transparent ones, so the opacity
        // has to be checked at each level up to the root.
        for (const QQuickItem* at = item; at; at = at->parentItem()) {
            if (!at->isVisible() || at->opacity() == 0)
                return false;
        }
        return true;
    }
    // The item lies whole inside the window and inside every ancestor that clips it.
    bool inView(const QQuickItem* item) const
    {
        const QRectF rect = item->mapRectToScene(QRectF(QPointF(), item->size()));
        if (!QRectF(QPointF(), m_scene->window.size()).contains(rect))
            return false;
        // A row scrolled out of a list can still lie within the window, so the clipping ancestors
        // are what tell whether it is cut off.
        for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
            if (at->clip() && !at->mapRectToScene(QRectF(QPointF(), at->size())).contains(rect))
                return false;
        }
        return true;
    }
    // The pairs of the player's drawn overlays that cover one another, as "a / b".
    QStringList overlapping() const
    {
        // Each of these must exist in the page even while hidden, as find() throws on a missing
        // name. A new overlay is covered by the overlap test only once it is listed here.
        static const char* const kOverlays[] = {"playerTopBar",     "playerBottomBar", "playerTransport",
                                                "bufferingContent", "volumeOsdBox",    "playbackErrorContent",
                                                "connectionCard",   "noticeBar",       "playerNextEpisode"};
        // This local list hides the method shown() for the rest of the function.
        QList<std::pair<QString, QRectF>> shown;
        for (const char* name : kOverlays) {
            const QQuickItem* item = m_scene->find(name);
            if (drawn(item))
                shown.append({QString::fromLatin1(name), item->mapRectToScene(QRectF(QPointF(), item->size()))});
        }
        QStringList pairs;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // Starting after i names each pair once and never pairs an overlay with itself.
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                // Rectangles that merely touch do not intersect, so overlays may sit edge to edge.
                if (shown[i].second.intersects(shown[j].second))
                    pairs.append(shown[i].first + QStringLiteral(" / ") + shown[j].first);
            }
        }
        return pairs;
    }

    // As a member of the derived class it is destroyed before the fixture's controller and
    // navigator, which the page uses.
    std::unique_ptr<QmlScene> m_scene;
};

TEST_F(PlayerScreenQmlTest, DrawsTheControllersVideoAndKeepsTheKeyboard)
{
    show(movie(1));
    const QList<VideoItem*> videos = page()->findChildren<VideoItem*>();
    // Stops the test here if there is no video item, as the next line reads the first one.
    ASSERT_EQ(videos.size(), 1);
    EXPECT_EQ(videos[0]->output(), m_controller->videoOutput());

    m_scene->press(Qt::Key_Space);
    EXPECT_EQ(m_player->calls().count("playOrPause"), 1);
    m_player->setPosition(60s);
    m_scene->press(Qt::Key_Right);
    EXPECT_EQ(m_player->seeks().size(), 1);
    // The overlay's buttons work with the pointer and never take the focus.
    tap("playerForward");
    EXPECT_EQ(m_player->seeks().size(), 2);
    EXPECT_EQ(m_scene->focusedName(), "playerKeys");
}

TEST_F(PlayerScreenQmlTest, ClicksOnTheShownControlsHideThemAndTheHiddenOnesLetTapsThrough)
{
    show(movie(1));
    auto* controls = m_scene->find("playerControls");
    // A point on the middle axis above the transport buttons, so the click meets the controls'
    // empty area and not a button.
    QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, QPoint(640, 250));
    EXPECT_FALSE(state().controlsVisible());
    // A disabled item gets no mouse events, which is what lets the next click through to the layer
    // below.
    EXPECT_FALSE(controls->isEnabled());
    // Hidden, a single click reaches the tap layer and shows them once it cannot be a double click.
    QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, QPoint(640, 250));
    // Nothing may happen yet, since a second click could still make this a double click. The line
    // after it waits out that interval in real time.
    EXPECT_FALSE(state().controlsVisible());
    EXPECT_TRUE(QmlScene::until([&] { return state().controlsVisible(); }));
}

TEST_F(PlayerScreenQmlTest, LiveAndOnDemandLayouts)
{
    // A live channel has no length to seek in, so the seek bar, the jump buttons, the speed and
    // the episode list must all be absent.
    show(live(QStringLiteral("http://127.0.0.1:1/live/u/p/1.m3u8")));
    EXPECT_TRUE(shown("playerLiveBadge"));
    EXPECT_TRUE(shown("playerLiveRow"));
    for (const char* name : {"playerReplay", "playerForward", "playerSpeed", "playerSeekSlider", "playerEpisodes"})
        EXPECT_FALSE(shown(name)) << name;
}

TEST_F(PlayerScreenQmlTest, OnDemandControlsFollowTheController)
{
    // Three episodes, starting with the second, as the index counts from zero.
    show(season(3, 1));
    EXPECT_FALSE(shown("playerLiveBadge"));
    EXPECT_TRUE(shown("playerEpisodes"));
    EXPECT_TRUE(shown("playerSeekSlider"));
    EXPECT_EQ(m_scene->find("playerDurationLabel")->property("text").toString(), "1:30:00");

    auto* speed = m_scene->find("playerSpeed");
    // Read at normal speed, so it is the bare translated name; a changed rate is then expected as
    // a suffix to it.
    const QString label = speed->property("label").toString();
    m_controller->setRate(1.5);
    EXPECT_EQ(speed->property("label").toString(), label + QStringLiteral(" (1.5×)"));

    auto* subtitles = m_scene->find("playerSubtitles");
    EXPECT_FALSE(subtitles->property("active").toBool());
    // The first list holds the audio tracks, the second the subtitles. The button is active only
    // while the chosen id names a listed subtitle, so "no" does not count.
    m_player->setTracks({{{"1", "", "eng"}}, {{"2", "", "eng"}}});
    m_player->selectTracks("1", "2");
    EXPECT_TRUE(subtitles->property("active").toBool());
    m_player->selectTracks("1", "no");
    EXPECT_FALSE(subtitles->property("active").toBool());
    // At the end of a file and after a failure the engine lists no track but keeps naming its choice.
    m_player->selectTracks("1", "2");
    ASSERT_TRUE(subtitles->property("active").toBool());
    // The choice is still "2" but no listed track matches it any more, so the button must not
    // light up.
    m_player->setTracks({});
    EXPECT_FALSE(subtitles->property("active").toBool());
    m_player->selectTracks("1", "auto");
    EXPECT_FALSE(subtitles->property("active").toBool());

    // Muting has to remember the level: the first click goes to 0, the second back to 0.3.
    m_controller->setVolume(0.3);
    tap("playerVolumeIcon");
    EXPECT_DOUBLE_EQ(m_controller->volume(), 0.0);
    EXPECT_EQ(m_scene->find("playerVolumeIcon")->property("icon").toString(), "volume_off");
    tap("playerVolumeIcon");
    EXPECT_DOUBLE_EQ(m_controller->volume(), 0.3);
}

// A 2:1 picture on the 16:9 page: each mode's size, and the stretch and zoom factors on top.
TEST_F(PlayerScreenQmlTest, TheVideoIsFittedAsTheAspectModeSays)
{
    show(movie(1));
    // Fitting 800×400 into 1280×720 scales by the smaller of 1.6 and 1.8, giving 1280×640. Filling
    // takes the larger and gives 1440×720, wider than the page.
    m_player->setVideoSize(800, 400);
    auto* video = m_scene->find("playerVideo");
    struct Case {
        QSizeF size;
        qreal xScale;
        qreal yScale;
    };
    // The rows follow the order in which cycleAspect() steps through the modes, starting from the
    // default. Stretch and zoom keep the fitted size and work through the scale alone: 720 / 640
    // is 1.125.
    const Case cases[] = {{{1280, 640}, 1.0, 1.0},           // fit: bars above and below
                          {{1440, 720}, 1.0, 1.0},           // fill: the sides cut off
                          {{1280, 640}, 1.0, 720.0 / 640.0}, // stretch: the page exactly
                          {{1280, 640}, 1.15, 1.15}};        // zoom: fit, then grown
    for (const Case& c : cases) {
        EXPECT_EQ(video->size(), c.size) << int(m_controller->aspect());
        // The transform property is a QML list, which a plain property read does not open up; its
        // first entry is the scale.
        const QQmlListReference transforms(video, "transform");
        QObject* scale = transforms.at(0);
        EXPECT_NEAR(scale->property("xScale").toReal(), c.xScale, 1e-9) << int(m_controller->aspect());
        EXPECT_NEAR(scale->property("yScale").toReal(), c.yScale, 1e-9) << int(m_controller->aspect());
        m_controller->cycleAspect();
    }
}

// The page draws a text subtitle over the picture: the aspect mode never scales or crops it, and
// while the controls show it sits above the bottom bar.
TEST_F(PlayerScreenQmlTest, TheSubtitleStaysWholeAndClearOfTheControls)
{
    show(movie(1));
    m_player->setVideoSize(800, 400);
    m_player->showSubtitle(QStringLiteral("Where were you last night?"));
    QQuickItem* subtitle = m_scene->find("playerSubtitle");
    const QRectF pageRect(0, 0, 1280, 720);
    // Measured anew at each call, since the subtitle moves with the controls. It hides the method
    // of the same name that looks items up.
    const auto placed = [&] { return subtitle->mapRectToScene(QRectF(QPointF(), subtitle->size())); };
    const qreal barReach = m_scene->find("playerControls")->property("bottomBarReach").toReal();
    // With a reach of zero the check against the bar below would only repeat the one against the
    // page.
    ASSERT_GT(barReach, 0);

    for (int mode = 0; mode < 4; ++mode) {
        waitForFrames();
        ASSERT_TRUE(subtitle->isVisible()) << mode;
        EXPECT_TRUE(pageRect.contains(placed())) << mode;
        // Polled, because the subtitle may need some frames to reach its place above the bar.
        EXPECT_TRUE(QmlScene::until([&] { return placed().bottom() <= 720 - barReach; })) << mode;
        m_controller->cycleAspect();
    }

    state().toggleControls();
    ASSERT_FALSE(state().controlsVisible());
    // With the controls gone the subtitle comes down to 48 pixels above the lower edge, its bottom
    // at 672.
    EXPECT_TRUE(QmlScene::until([&] { return qFuzzyCompare(placed().bottom(), 720.0 - 48); }));
    m_player->showSubtitle({});
    EXPECT_FALSE(subtitle->isVisible());
}

TEST_F(PlayerScreenQmlTest, ClickingTheSeekBarSeeksToThatPoint)
{
    show(movie(1));
    auto* slider = m_scene->find("playerSeekSlider");
    const QPointF middle = slider->mapToScene(QPointF(slider->width() / 2, slider->height() / 2));
    QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, middle.toPoint());
    ASSERT_EQ(m_player->seeks().size(), 1);
    // Half of 90 minutes is 45 minutes, or 2,700,000 ms. The minute of tolerance absorbs the
    // rounding of the click to a whole pixel.
    EXPECT_NEAR(double(m_player->seeks()[0].count()), 45 * 60 * 1000.0, 60 * 1000.0);
    // The release must have reached the slider too; one left pressed would still count as being
    // dragged.
    EXPECT_TRUE(slider->property("pressed").toBool() == false);
}

TEST_F(PlayerScreenQmlTest, StatusPanelsFollowTheController)
{
    show(movie(1));
    EXPECT_FALSE(shown("bufferingPanel"));
    m_player->setBuffering(true);
    EXPECT_TRUE(shown("bufferingPanel"));
    // Moves the manual clock, so the slow-connection card appears without a real wait. It joins
    // the buffering panel, and the end of buffering removes both.
    m_timers.advance(MpvPlayerController::kSlowBufferingAfter);
    EXPECT_TRUE(shown("connectionPanel"));
    m_player->setBuffering(false);
    EXPECT_FALSE(shown("connectionPanel"));
    EXPECT_FALSE(shown("bufferingPanel"));

    m_controller->setVolume(0.5);
    EXPECT_TRUE(shown("volumeOsd"));
    EXPECT_EQ(m_scene->find("volumeOsdIcon")->property("name").toString(), "volume_up");
    m_timers.advance(MpvPlayerController::kVolumeOsd);
    EXPECT_FALSE(shown("volumeOsd"));

    m_player->setPlaying(false);
    m_player->fail(QStringLiteral("refused"));
    // The controller holds a failure back for this delay, so the panel is not expected before the
    // clock has moved.
    m_timers.advance(MpvPlayerController::kErrorDelay);
    EXPECT_TRUE(shown("playbackErrorPanel"));
    // Retry is highlighted at first. Right goes to the close button, Left returns, and Return then
    // retries, which replaces the panel with the spinner of a new opening.
    m_scene->press(Qt::Key_Right);
    EXPECT_TRUE(m_scene->find("errorClose")->property("highlighted").toBool());
    m_scene->press(Qt::Key_Left);
    m_scene->press(Qt::Key_Return);
    EXPECT_FALSE(shown("playbackErrorPanel"));
    EXPECT_TRUE(shown("bufferingPanel"));
}

// With the controls called up over a failure, the message stays readable in either language: no
// transport button is drawn over it.
TEST_F(PlayerScreenQmlTest, TheErrorMessageIsClearOfTheControlsShownOverIt)
{
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        show(movie(1), QString::fromLatin1(language));
        m_player->setPlaying(false);
        m_player->fail(QStringLiteral("refused"));
        m_timers.advance(MpvPlayerController::kErrorDelay);
        ASSERT_TRUE(shown("playbackErrorPanel"));
        state().showControls();
        waitForFrames();
        ASSERT_TRUE(shown("playbackErrorText"));
        ASSERT_TRUE(shown("playerControls"));
        const QRectF message = placed("playbackErrorText");
        for (const char* button : {"playerReplay", "playerPlayPause", "playerForward"}) {
            SCOPED_TRACE(button);
            // A hidden button may lie anywhere, so its place counts only while it is shown. The
            // printed heights tell which side the two meet on.
            EXPECT_FALSE(shown(button) && placed(button).intersects(message))
                << "message " << message.y() << "-" << message.bottom() << ", button " << placed(button).y() << "-"
                << placed(button).bottom();
        }
        // Once the failure is gone the spinner holds the middle until the stream plays, then the row.
        m_controller->retry();
        // After a retry the spinner takes the middle in place of the play button, and mediaReady()
        // below ends the opening and gives the place back.
        EXPECT_TRUE(shown("bufferingContent"));
        EXPECT_FALSE(shown("playerPlayPause"));
        mediaReady();
        EXPECT_TRUE(shown("playerPlayPause"));
        m_scene.reset();
        m_controller->close();
        m_controller.reset();
    }
}

TEST_F(PlayerScreenQmlTest, SpeedSheetMarksTheRateAndAChoiceClosesIt)
{
    show(movie(1));
    openSheet("speed", "speedSheet");
    EXPECT_TRUE(state().controlsVisible());
    // The third option is normal speed. One step down is 1.25, the value expected after the
    // choice.
    EXPECT_TRUE(QmlScene::until([&] { return m_scene->focusedName() == "speedOption2"; }));
    EXPECT_TRUE(m_scene->find("speedOption2")->property("selected").toBool());
    EXPECT_EQ(m_scene->find("speedOption6")->property("label").toString(), "2×");
    // Keys go to the sheet, not to the player's key map.
    m_scene->press(Qt::Key_Down);
    m_scene->press(Qt::Key_Space);
    EXPECT_DOUBLE_EQ(m_controller->rate(), 1.25);
    EXPECT_TRUE(sheetClosed());
    // Space toggles playback when the player has the keyboard, so an empty list proves the sheet
    // alone took the key.
    EXPECT_TRUE(m_player->calls().filter("playOrPause").isEmpty());
    EXPECT_TRUE(QmlScene::until([&] { return m_scene->focusedName() == "playerKeys"; }));
}

TEST_F(PlayerScreenQmlTest, TrackSheetsListTheTracksOrSayThereAreNone)
{
    show(movie(1));
    openSheet("audio", "audioSheet");
    // Without tracks the sheet still opens, but has no option rows, so the lookup must throw.
    EXPECT_THROW(m_scene->find("audioOption0"), std::runtime_error);
    OverlayHost::instance().back();
    ASSERT_TRUE(sheetClosed());

    // The second audio track has a blank title and must show its language, the subtitle has
    // neither and must fall back to a prefix and its id.
    m_player->setTracks({{{"1", "Main", "eng"}, {"2", " ", "fra"}}, {{"3", "", ""}}});
    m_player->selectTracks("1", "no");
    openSheet("audio", "audioSheet");
    EXPECT_EQ(m_scene->find("audioOption1")->property("label").toString(), "FRA");
    tap("audioOption1");
    EXPECT_EQ(m_controller->currentAudioId(), "2");
    ASSERT_TRUE(sheetClosed());

    openSheet("subtitle", "subtitleSheet");
    // The first subtitle row stands for none and matches the choice "no"; the tracks follow from
    // row 1.
    EXPECT_TRUE(m_scene->find("subtitleOption0")->property("selected").toBool());
    const QString prefixed = m_scene->find("subtitleOption1")->property("label").toString();
    // The prefix depends on the language, so only the id at the end is compared.
    EXPECT_TRUE(prefixed.endsWith(QStringLiteral(" 3"))) << prefixed.toStdString();
    tap("subtitleOption1");
    EXPECT_EQ(m_controller->currentSubtitleId(), "3");
}

TEST_F(PlayerScreenQmlTest, SettingsSheetRowsFollowTheStreamAndOpenTheOtherSheets)
{
    show(movie(1));
    openSheet("settings", "playerSettingsSheet");
    // The video row has nothing to show until the picture size is known, so it appears with
    // setVideoSize() while the sheet is already open.
    EXPECT_FALSE(shown("settingsVideoTrack"));
    EXPECT_TRUE(shown("settingsSpeed"));
    m_player->setVideoSize(1280, 720);
    EXPECT_TRUE(shown("settingsVideoTrack"));
    EXPECT_EQ(m_scene->find("settingsVideoTrack")->property("value").toString(), "720p · 1280×720");

    auto* aspect = m_scene->find("settingsAspect");
    const QString fit = aspect->property("value").toString();
    tap("settingsAspect");
    // Compared with the earlier text and not with a fixed one. The aspect row steps on in place,
    // so the settings sheet must still be the only overlay.
    EXPECT_NE(aspect->property("value").toString(), fit);
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 1);

    // Within the aspect notice the back step only dismisses it: the audio sheet opens above.
    tap("settingsAudio");
    ASSERT_TRUE(QmlScene::until([&] { return QmlScene::findInTree(m_scene->root.get(), "audioSheet"); }));
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 2);
}

TEST_F(PlayerScreenQmlTest, LiveSettingsSheetHasNoSpeedRow)
{
    show(live(QStringLiteral("http://127.0.0.1:1/live/u/p/1.m3u8")));
    openSheet("settings", "playerSettingsSheet");
    EXPECT_FALSE(shown("settingsSpeed"));
    tap("settingsSubtitle");
    ASSERT_TRUE(QmlScene::until([&] { return QmlScene::findInTree(m_scene->root.get(), "subtitleSheet"); }));
    // No notice is up here, so the back step closes the settings sheet before the subtitle sheet
    // opens, and one overlay remains.
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 1);
}

TEST_F(PlayerScreenQmlTest, EpisodeSheetPlaysTheChosenEntry)
{
    show(season(3, 1));
    openSheet("episodes", "episodeSheet");
    EXPECT_TRUE(QmlScene::until([&] { return m_scene->focusedName() == "episodeRow1"; }));
    EXPECT_TRUE(m_scene->find("episodeRow1")->property("current").toBool());
    EXPECT_EQ(m_scene->find("episodeRow2")->property("numberText").toString(), "3");
    // Choosing the episode that already plays only closes the sheet: an unchanged number of opens
    // shows that the stream was not restarted.
    const int opens = int(m_player->opens().size());
    tap("episodeRow1");
    ASSERT_TRUE(sheetClosed());
    EXPECT_EQ(int(m_player->opens().size()), opens);

    openSheet("episodes", "episodeSheet");
    // The third row has index 2, which the controller must take over.
    tap("episodeRow2");
    ASSERT_TRUE(sheetClosed());
    EXPECT_EQ(m_controller->index(), 2);
}

// Whatever the player shows at once, in either language and from the smallest window to the
// largest, no two of its overlays are drawn over each other: the middle holds one thing at a time
// (the spinner or the volume box instead of the transport row), notices stand above the bottom bar,
// the connection card below the top bar, the next-episode pill clear of the bar.
TEST_F(PlayerScreenQmlTest, NoTwoOverlaysAreDrawnOverEachOther)
{
    // One situation: act brings it about after the page is up, and shows names the overlay that
    // must then be drawn, so a case cannot pass because its overlay never appeared.
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* shows;
    };
    // The lambdas capture the fixture and not the scene or controller, so each run acts on the
    // ones that show() has just built.
    const Case cases[] = {
        {"opening", [this] { m_player->setBuffering(true); }, "bufferingContent"},
        {"volume", [this] { m_controller->setVolume(0.5); }, "volumeOsdBox"},
        {"volume while buffering",
         [this] {
             m_player->setBuffering(true);
             m_controller->setVolume(0.5);
         },
         "volumeOsdBox"},
        {"aspect notice", [this] { m_controller->cycleAspect(); }, "noticeBar"},
        {"slow connection",
         [this] {
             m_player->setBuffering(true);
             m_timers.advance(MpvPlayerController::kSlowBufferingAfter);
         },
         "connectionCard"},
        {"failure",
         [this] {
             m_player->setPlaying(false);
             m_player->fail(QStringLiteral("refused"));
             m_timers.advance(MpvPlayerController::kErrorDelay);
             state().showControls();
         },
         "playbackErrorContent"},
        {"next episode", [this] { m_player->setPosition(90min - 30s); }, "playerNextEpisode"},
    };
    // Two sizes, two languages and seven situations make 28 scenes, each built from scratch so
    // that no overlay is left over from the one before.
    for (const QSize size : {QSize{900, 540}, QSize{1920, 1080}}) {
        for (const char* language : {"en", "ar"}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << size.width() << "x" << size.height() << " " << language << " " << c.name);
                // The first of three episodes, so there is a next one to offer when the position
                // comes within 30 seconds of the end.
                show(season(3, 0), QString::fromLatin1(language), size);
                c.act();
                waitForFrames();
                EXPECT_TRUE(drawn(m_scene->find(c.shows)));
                EXPECT_TRUE(drawn(m_scene->find("playerBottomBar")));
                // The result is ignored on purpose: this only gives fading overlays time to go.
                // The comparison after it reports any pairs that remain by name.
                QmlScene::until([&] { return overlapping().isEmpty(); });
                EXPECT_EQ(overlapping(), QStringList());
                closeScene();
            }
        }
    }
}

// The failure panel's buttons take their clicks while the controls are shown over it.
TEST_F(PlayerScreenQmlTest, TheFailurePanelsButtonsWorkUnderShownControls)
{
    show(movie(1));
    m_player->setPlaying(false);
    m_player->fail(QStringLiteral("refused"));
    m_timers.advance(MpvPlayerController::kErrorDelay);
    state().showControls();
    waitForFrames();
    ASSERT_TRUE(state().controlsVisible());
    // The count is taken after the failure, so exactly one more open can only come from the retry
    // button.
    const int opens = int(m_player->opens().size());
    tap("errorRetry");
    EXPECT_FALSE(m_controller->hasError());
    EXPECT_EQ(int(m_player->opens().size()), opens + 1);
    EXPECT_TRUE(state().controlsVisible());

    // The retry cleared the first failure, so a second one is needed to reach the close button.
    m_player->setPlaying(false);
    m_player->fail(QStringLiteral("refused"));
    m_timers.advance(MpvPlayerController::kErrorDelay);
    ASSERT_TRUE(shown("playbackErrorPanel"));
    state().showControls();
    tap("errorClose");
    // Closing leaves the player page for the one below it, which the fixture put on the navigator
    // beforehand.
    EXPECT_EQ(m_navigator.currentRoute(), QStringLiteral("/home"));
}

// Over the brightest picture the transport buttons sit on a dark scrim, so their white icons read.
TEST_F(PlayerScreenQmlTest, TheTransportRowReadsOverAWhitePicture)
{
    start(movie(1));
    mediaReady();
    m_player->setPlaying(true);
    m_player->setDuration(90min);
    // The controls are loaded alone over a white rectangle in place of the video, the worst
    // background for white icons. The page's key handler is absent, so show() with its wait for
    // the focus cannot be used.
    const QByteArray body = R"(
        required property MpvPlayerController pageController
        Rectangle { anchors.fill: parent; color: "white" }
        PlayerScreenState { id: screenState; controller: pageController }
        PlayerControls { anchors.fill: parent; controller: pageController; screen: screenState }
    )";
    m_scene = std::make_unique<QmlScene>(body, QSize{1280, 720}, QStringLiteral("en"),
                                         QVariantMap{{"pageController", QVariant::fromValue(m_controller.get())}});
    waitForFrames();
    const QImage picture = m_scene->window.grabWindow();
    for (const char* name : {"playerReplay", "playerPlayPause", "playerForward"}) {
        SCOPED_TRACE(name);
        QQuickItem* button = m_scene->find(name);
        // Scene coordinates serve as pixel positions in the grabbed picture, which holds at a
        // device pixel ratio of 1.
        const QRectF rect = button->mapRectToScene(QRectF(QPointF(), button->size()));
        // Inside the round button, clear of its icon: what the white icon is read against.
        const QPoint behindIcon = QPointF(rect.left() + rect.width() * 0.15, rect.center().y()).toPoint();
        // Grey runs from 0 to 255 and the page behind is 255, so staying below 96 requires the
        // scrim to darken it clearly.
        const int behind = qGray(picture.pixel(behindIcon));
        EXPECT_LT(behind, 96);
        // The icon stands out from it.
        int lightest = 0;
        // Scans the button's middle line for its brightest pixel, taken to be the icon. With 90
        // behind, it has to be brighter than 190.
        for (int x = int(rect.left()); x < int(rect.right()); ++x)
            lightest = std::max(lightest, qGray(picture.pixel(x, int(rect.center().y()))));
        EXPECT_GT(lightest - behind, 100) << lightest << " on " << behind;
    }
}

// A sheet taller than its frame scrolls the focused row into view: the current episode when the
// episode sheet opens, and every row the arrows reach in it and in the speed sheet.
TEST_F(PlayerScreenQmlTest, SheetsKeepTheFocusedRowInView)
{
    for (const QSize size : {QSize{900, 540}, QSize{1280, 720}}) {
        SCOPED_TRACE(size.height());
        // The twelfth of 14 episodes is current, far enough down that the list must scroll when it
        // opens.
        show(season(14, 11), QStringLiteral("en"), size);
        openSheet("episodes", "episodeSheet");
        ASSERT_TRUE(QmlScene::until([&] { return m_scene->focusedName() == "episodeRow11"; }));
        EXPECT_TRUE(QmlScene::until([&] { return inView(m_scene->focused()); }));
        // From row 11 two steps down reach the last row, 13, and four steps up end at row 9, so
        // scrolling is tried in both directions.
        for (const int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
            m_scene->press(key);
            EXPECT_TRUE(QmlScene::until([&] { return inView(m_scene->focused()); }))
                << m_scene->focusedName().toStdString();
        }
        OverlayHost::instance().back();
        ASSERT_TRUE(sheetClosed());

        openSheet("speed", "speedSheet");
        ASSERT_TRUE(QmlScene::until([&] { return m_scene->focusedName() == "speedOption2"; }));
        // Starts at option 2: four steps down reach option 6 and six steps up reach option 0,
        // passing every row between them.
        for (const int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up,
                              Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
            m_scene->press(key);
            EXPECT_TRUE(QmlScene::until([&] { return inView(m_scene->focused()); }))
                << m_scene->focusedName().toStdString();
        }
        OverlayHost::instance().back();
        ASSERT_TRUE(sheetClosed());
        // The next size needs a scene of its own, and show() a controller that starts anew.
        closeScene();
    }
}
} // namespace
