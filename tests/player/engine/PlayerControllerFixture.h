/*
 * Builds the surroundings a controller test needs and takes them down again. The constructor hooks
 * into process-wide objects (service registry, player factory, keep-awake holder), and the
 * destructor empties them, so one test's state does not reach the next. A test calls start() with
 * a request, then plays the engine's part through m_player and moves time through m_timers. The
 * remaining helpers build requests with predictable ids, or read back stored progress and log
 * messages.
 */
#pragma once

#include "FakeMediaPlayer.h"
#include "ManualTimers.h"

#include "data/library/LibraryService.h"
#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/EngineOptions.h"
#include "player/KeepAwakeHolder.h"
#include "player/MpvPlayerController.h"
#include "player/PlayerHandoff.h"
#include "player/media/MediaPlayerFactory.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A player controller on a fake player, with manual time, a real library over SQLite in a temp
// folder and the preferences registered.
class PlayerControllerFixture : public ::testing::Test {
protected:
    PlayerControllerFixture()
    {
        m_library.init();
        ServiceRegistry::instance().put(std::make_unique<PreferencesService>(*m_store));
        // The builder keeps the newest fake in m_player, so the test drives the same instance the
        // controller uses. A second start() that builds a player replaces it, and its recorded
        // calls begin empty.
        MediaPlayerFactory::setBuilder([this](const MediaPlayerSettings& settings) {
            m_settings = settings;
            m_player = std::make_shared<FakeMediaPlayer>();
            return m_player;
        });
        KeepAwakeHolder::instance().setApplier([this](bool on) { m_keepAwake.append(on); });
    }

    ~PlayerControllerFixture() override
    {
        // Null when a test ended before start(). Closing comes first, while the registry, library
        // and timers the controller works with are still there.
        if (m_controller)
            m_controller->close();
        m_controller.reset();
        ServiceRegistry::instance().clear();
        // The builder and the applier capture this fixture, so they must not outlive it.
        MediaPlayerFactory::setBuilder({});
        KeepAwakeHolder::instance().setApplier({});
        PlayerHandoff::instance().clear();
        DiagnosticsLog::setEnabled(false);
    }

    PreferencesService& preferences() { return ServiceRegistry::instance().get<PreferencesService>(); }

    // The new controller is constructed before the assignment destroys the previous one, so tests
    // that start several close each one first. The returned reference is valid until the next
    // start().
    MpvPlayerController& start(const QVariant& argument)
    {
        m_controller = std::make_unique<MpvPlayerController>(&m_library, argument);
        m_controller->init();
        return *m_controller;
    }
    MpvPlayerController& start(const PlayRequest& request) { return start(QVariant::fromValue(request)); }

    static PlayRequest live(const QString& url)
    {
        PlayRequest request;
        request.url = url;
        request.title = QStringLiteral("Channel");
        request.isLive = true;
        return request;
    }

    // The id serves both as item id and as playable id, so progress for movie(1) is stored with
    // kind movie, id 1 and playable 1.
    static PlayRequest movie(qint64 id, const QString& url = QStringLiteral("http://127.0.0.1:1/movie/u/p/1.mp4"))
    {
        PlayRequest request;
        request.url = url;
        request.title = QStringLiteral("Movie %1").arg(id);
        request.item = PlayItem{MediaKind::movie, id, request.title, {}, id, QStringLiteral("mp4"), {}, {}, {}};
        return request;
    }

    // Progress is keyed by the series id; the episode id goes in as the playable id and tells
    // which episode a record belongs to.
    static PlayRequest episode(qint64 seriesId, qint64 episodeId, int number)
    {
        PlayRequest request;
        request.url = QStringLiteral("http://127.0.0.1:1/series/u/p/%1.mp4").arg(episodeId);
        request.title = QStringLiteral("Episode %1").arg(number);
        request.item =
            PlayItem{MediaKind::series,     seriesId,  QStringLiteral("Series"), {},           episodeId,
                     QStringLiteral("mp4"), qint64(1), qint64(number),           request.title};
        return request;
    }

    // season(5, 3) makes episodes 700 to 704 of series 7 and opens entry 3, which is playable 703
    // with the title "Episode 4". startIndex must lie within 0 to episodes - 1, as it indexes the
    // vector unchecked.
    static PlayRequest season(int episodes, int startIndex)
    {
        std::vector<PlayRequest> entries;
        for (int i = 0; i < episodes; ++i)
            entries.push_back(episode(7, 700 + i, i + 1));
        // Copied before the playlist is set, so the entries themselves carry no playlist.
        PlayRequest request = entries[size_t(startIndex)];
        request.playlist = entries;
        request.startIndex = startIndex;
        return request;
    }

    void storeProgress(MediaKind kind, qint64 id, qint64 playableId, qint64 positionMs, qint64 durationMs)
    {
        WatchProgress progress;
        progress.kind = kind;
        progress.id = id;
        progress.playableId = playableId;
        progress.positionMs = positionMs;
        progress.durationMs = durationMs;
        TestSupport::run(m_library.saveProgress(progress));
    }

    // Returns a copy of the record, or nullopt when there is none. A series has one record for its
    // episodes, so check playableId as well.
    std::optional<WatchProgress> stored(MediaKind kind, qint64 id) const
    {
        const auto it = m_library.progress().constFind(mediaItemKey(kind, id));
        return it == m_library.progress().constEnd() ? std::nullopt : std::optional<WatchProgress>(*it);
    }

    // The engine's first buffering report for the new media, then data.
    void mediaReady()
    {
        m_player->setBuffering(true);
        m_player->setBuffering(false);
    }

    // Plays positions from..to (inclusive) one second apart, moving time along.
    void playThrough(int fromSeconds, int toSeconds)
    {
        // Position first, then time: playThrough(0, 30) reports 31 positions and moves the clock
        // 31 seconds.
        for (int s = fromSeconds; s <= toSeconds; ++s) {
            m_player->setPosition(std::chrono::seconds(s));
            m_timers.advance(std::chrono::seconds(1));
        }
    }

    QStringList logMessages() const
    {
        QStringList messages;
        // Prepending reverses the order of entries().
        for (const DiagnosticsEntry& entry : DiagnosticsLog::instance().entries())
            messages.prepend(entry.message());
        return messages;
    }

    // Declaration order matters here: the timers need the clock, the store needs the folder and
    // the library needs the store. Destruction runs the other way round.
    ManualClock m_clock;
    ManualTimers m_timers{m_clock};
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_store = TestSupport::run(openLocalBoxes(m_dir.path()));
    LibraryService m_library{*m_store};
    // Stays null when the controller adopts a lent player, because the factory is not asked then.
    std::shared_ptr<FakeMediaPlayer> m_player;
    MediaPlayerSettings m_settings;
    // The values handed to the applier, in order, so a test can check the whole sequence.
    QList<bool> m_keepAwake;
    std::unique_ptr<MpvPlayerController> m_controller;
};
