#pragma once

#include "FakeStreamServer.h"
#include "TestMediaPaths.h"

#include "data/library/LibraryService.h"
#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/EngineOptions.h"
#include "player/KeepAwakeHolder.h"
#include "player/MpvPlayerController.h"
#include "player/PlayerDisposalTracker.h"
#include "player/PlayerHandoff.h"
#include "player/media/MediaPlayerFactory.h"
#include "player/media/MpvMediaPlayer.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Player controllers on real, headless libmpv players against the loopback stream server, with a
// real library over SQLite in a temp folder.
class RealPlayerFixture : public ::testing::Test {
protected:
    RealPlayerFixture()
    {
        m_server.start();
        m_library.init();
        ServiceRegistry::instance().put(std::make_unique<PreferencesService>(*m_store));
        MediaPlayerFactory::setBuilder([this](const MediaPlayerSettings& requested) {
            MediaPlayerSettings settings = requested;
            settings.video = MediaPlayerSettings::Video::none;
            settings.audio = m_withoutSoundDevice;
            ++m_playersMade;
            auto player = std::make_shared<MpvMediaPlayer>(settings);
            // Queued ahead of the first open, so the engine's own search for a sound output fails
            // on every machine, as it does on one without sound.
            if (m_withoutSoundDevice)
                spawn(player->setProperty(QStringLiteral("audio-device"),
                                          QStringLiteral("alsa/brelt-no-such-device")),
                      QStringLiteral("test"));
            return player;
        });
        KeepAwakeHolder::instance().setApplier([](bool) {});
    }

    // Every request a controller makes of its engine ends in an answer it handles: a refusal the
    // controller expects (a player already let go, a media that has ended) never reaches the
    // catch-all log of unawaited work.
    void SetUp() override
    {
        m_previousAsyncHandler = AsyncErrors::setHandler([this](const QString& error, const QString& tag) {
            m_asyncErrors.append(tag + QStringLiteral(": ") + error);
            return true;
        });
    }
    void TearDown() override
    {
        closeController();
        TestSupport::run(PlayerDisposalTracker::instance().waitForPending());
        AsyncErrors::setHandler(std::move(m_previousAsyncHandler));
        EXPECT_TRUE(m_asyncErrors.isEmpty()) << m_asyncErrors.join(QLatin1Char('\n')).toStdString();
    }

    ~RealPlayerFixture() override
    {
        closeController();
        TestSupport::run(PlayerDisposalTracker::instance().waitForPending());
        ServiceRegistry::instance().clear();
        MediaPlayerFactory::setBuilder({});
        KeepAwakeHolder::instance().setApplier({});
        PlayerHandoff::instance().clear();
        DiagnosticsLog::setEnabled(false);
    }

    QString url(const std::string& path) const { return QString::fromStdString(m_server.url(path)); }

    MpvPlayerController& start(const PlayRequest& request)
    {
        m_controller = std::make_unique<MpvPlayerController>(&m_library, QVariant::fromValue(request));
        m_controller->init();
        return *m_controller;
    }

    void closeController()
    {
        if (m_controller)
            m_controller->close();
        m_controller.reset();
    }

    PlayRequest live(long long id, const std::string& extension = "m3u8") const
    {
        PlayRequest request;
        request.url = url(m_server.livePath(id, extension));
        request.title = QStringLiteral("Channel %1").arg(id);
        request.isLive = true;
        return request;
    }

    PlayRequest movie(long long id) const
    {
        PlayRequest request;
        request.url = url(m_server.moviePath(id));
        request.title = QStringLiteral("Movie %1").arg(id);
        request.item = PlayItem{MediaKind::movie, id, request.title, {}, id, QStringLiteral("mp4"), {}, {}, {}};
        return request;
    }

    PlayRequest season(long long firstEpisodeId, int episodes) const
    {
        std::vector<PlayRequest> entries;
        for (int i = 0; i < episodes; ++i) {
            PlayRequest entry;
            entry.url = url(m_server.episodePath(firstEpisodeId + i));
            entry.title = QStringLiteral("Episode %1").arg(i + 1);
            entry.item = PlayItem{MediaKind::series,
                                  9,
                                  QStringLiteral("Series"),
                                  {},
                                  firstEpisodeId + i,
                                  QStringLiteral("mp4"),
                                  qint64(1),
                                  qint64(i + 1),
                                  entry.title};
            entries.push_back(entry);
        }
        PlayRequest request = entries[0];
        request.playlist = entries;
        request.startIndex = 0;
        return request;
    }

    bool waitPlaying(int timeoutMs = 10000)
    {
        return TestSupport::waitUntil([this] { return m_controller->playing() && !m_controller->buffering(); },
                                      timeoutMs);
    }

    FakeStreamServer m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_store = TestSupport::run(openLocalBoxes(m_dir.path()));
    LibraryService m_library{*m_store};
    std::unique_ptr<MpvPlayerController> m_controller;
    int m_playersMade = 0;
    AsyncErrors::Handler m_previousAsyncHandler;
    QStringList m_asyncErrors;
    // Players made from now on ask the engine for a sound output and find none, instead of
    // playing into the null output from the start.
    bool m_withoutSoundDevice = false;
};
