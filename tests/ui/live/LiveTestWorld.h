#pragma once

#include "ui/live/LiveTvController.h"

#include "core/AppRoutes.h"
#include "data/CurrentCredentialsService.h"
#include "data/library/LibraryService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/storage/LocalStore.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/KeepAwakeHolder.h"
#include "player/MpvPlayerController.h"
#include "player/PlayerDisposalTracker.h"
#include "player/PlayerHandoff.h"
#include "player/media/MediaPlayerFactory.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

// What the live screen stands on in a test: the services it reads (real, over SQLite in a temp
// folder), a navigator on the live route with the player route above it, and the controller.
// Players come from the builder the test gives MediaPlayerFactory; it is reset at the end.
class LiveTestWorld {
public:
    enum class PlayerRoute { bare, withController };

    explicit LiveTestWorld(PlayerRoute playerRoute) : navigator(ServiceRegistry::instance(), routes(playerRoute))
    {
        ServiceRegistry& services = ServiceRegistry::instance();
        m_store = &services.put(TestSupport::run(openLocalBoxes(m_dir.path())));
        services.put(std::make_unique<PreferencesService>(*m_store));
        library = &services.put(std::make_unique<LibraryService>(*m_store));
        credentials = &services.put(std::make_unique<CurrentCredentialsService>());
        services.put(std::make_unique<ProviderService>(*credentials));
        KeepAwakeHolder::instance().setApplier([](bool) {});
        Navigator::setInstance(&navigator);
        navigator.push(RouteNames::kLiveTv);
    }
    ~LiveTestWorld()
    {
        if (!live.isClosed())
            live.close();
        navigator.reset({});
        TestSupport::run(PlayerDisposalTracker::instance().waitForPending());
        // A recent channel still being written finishes before its services go.
        TestSupport::run(m_store->metaBox().flush());
        Navigator::setInstance(nullptr);
        PlayerHandoff::instance().clear();
        MediaPlayerFactory::setBuilder({});
        KeepAwakeHolder::instance().setApplier({});
        ServiceRegistry::instance().clear();
    }

    // A playlist account: its channels carry their own addresses and no programme guide is asked.
    void signInPlaylist(const QString& server)
    {
        credentials->setCredentials(std::make_shared<StreamCredentials>(
            StreamCredentials{server, QStringLiteral("user"), QStringLiteral("pass"), SourceType::m3u}));
    }

    // The channel the preview shows; 0 for none.
    qint64 previewedChannelId()
    {
        const std::optional<LiveChannel>& channel = live.preview()->channel();
        return channel ? channel->id : 0;
    }

private:
    static QList<RouteEntry> routes(PlayerRoute playerRoute)
    {
        RouteEntry player{RouteNames::kPlayer, {}, {}, {}, {}};
        if (playerRoute == PlayerRoute::withController)
            player = AppRoutes::withLazyController<MpvPlayerController>(player);
        return {RouteEntry{RouteNames::kLiveTv, {}, {}, {}, {}}, player};
    }

    QTemporaryDir m_dir;
    LocalStore* m_store = nullptr;

public:
    LibraryService* library = nullptr;
    CurrentCredentialsService* credentials = nullptr;
    Navigator navigator;
    LiveTvController live;
};
