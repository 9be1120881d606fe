#pragma once

#include "FakeStreamServer.h"
#include "TestMediaPaths.h"

#include "data/library/LibraryService.h"
#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"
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
            settings.audio = false;
            ++m_playersMade;
            return std::make_shared<MpvMediaPlayer>(settings);
        });
        KeepAwakeHolder::instance().setApplier([](bool) {});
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
};
