#pragma once

#include "../../data/session/SessionTestStack.h"

#include "core/AppRoutes.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"
#include "data/parental/ParentalService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "platform/channels/BinaryMessenger.h"
#include "platform/channels/MethodChannel.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "support/SecureStoragePluginMessenger.h"
#include "ui/settings/SettingsController.h"
#include "ui/shell/ThemeController.h"

#include <QDir>

// The messenger of the stack: the real secure storage plug-in, and a browser that records the
// addresses it is asked to open. It must exist before the services that reach it.
struct SettingsPageTestMessenger {
    SettingsPageTestMessenger()
    {
        SecureStoragePluginMessenger::install(messenger);
        MethodChannel::setMethodHandler(messenger, "brelt/url_launcher",
                                        [this](const QString&, const QVariant& args) {
                                            launched.append(args.toMap().value("url").toString());
                                            return QVariant(browserOpens);
                                        });
        BinaryMessenger::setCurrent(&messenger);
    }
    ~SettingsPageTestMessenger() { BinaryMessenger::setCurrent(nullptr); }

    InProcessMessenger messenger;
    QStringList launched;
    bool browserOpens = true;
};

// What the settings act on, real and registered as the start registers them (the session's stack
// plus preferences, parental control, the theme and the catalogues), and a navigator whose routes
// have no pages but the settings binding, so the controller is the one its routes make.
class SettingsPageTestStack : public SettingsPageTestMessenger, public SessionTestStack {
public:
    SettingsPageTestStack()
    {
        ServiceRegistry& services = ServiceRegistry::instance();
        preferences = &services.put(std::make_unique<PreferencesService>(*store));
        parental = &services.put(std::make_unique<ParentalService>(*profileStore, *storage));
        theme = &services.put(std::make_unique<ThemeController>(*store));
        auto& providerService = services.put(std::make_unique<ProviderService>(*credentials));
        QDir().mkpath(folder.filePath("cache"));
        cache = &services.put(std::make_unique<CatalogCacheStore>(folder.filePath("cache"), QByteArray(32, 'k')));
        vod = &services.put(std::make_unique<VodCatalogService>(*cache, providerService, *credentials));
        vod->setRandomSource([](qint64) { return qint64(0); });
        live = &services.put(std::make_unique<LiveCatalogService>(*cache, providerService, *credentials));
        backend.setAnswer("POST /device/register", R"({"data":{"api_session_token":"tok"}})", 200);
        Navigator::setInstance(&navigator);
        navigator.replaceAll(RouteNames::kHome);
        navigator.push(RouteNames::kSettings);
    }
    ~SettingsPageTestStack()
    {
        while (OverlayHost::instance().back()) {
        }
        navigator.reset({});
        Navigator::setInstance(nullptr);
        TestSupport::waitUntil([this] {
            return !vod->isLoading(CatalogKind::movies) && !vod->isLoading(CatalogKind::series) && !live->isBusy();
        });
    }

    static QList<RouteEntry> routes()
    {
        using namespace RouteNames;
        QList<RouteEntry> table;
        for (const QString& name :
             {kLogin, kHome, kLiveTv, kPlaylists, kPlaylistEdit, kParental, kHideCategories, kSpeedTest}) {
            table.append(RouteEntry{name, QUrl(), RouteEntry::BackGuard::guarded, {}, {}});
        }
        for (const QString& name : {kSettings, kFeedback}) {
            table.append(AppRoutes::withLazyController<SettingsController>(
                RouteEntry{name, QUrl(), RouteEntry::BackGuard::guarded, {}, {}}));
        }
        return table;
    }

    SettingsController& controller() { return *ServiceRegistry::instance().find<SettingsController>(); }
    QStringList stack() const { return navigator.routeNames(); }
    // Signs in with one of the fake provider's accounts (each name its own playlist).
    Profile signInAs(const QString& user)
    {
        provider.setAccount(user.toStdString(), "pass");
        TestSupport::run(session->completeLogin({providerUrl(), user, "pass", SourceType::xtream}, user));
        return *TestSupport::run(session->activeProfile());
    }

    PreferencesService* preferences = nullptr;
    ParentalService* parental = nullptr;
    ThemeController* theme = nullptr;
    CatalogCacheStore* cache = nullptr;
    VodCatalogService* vod = nullptr;
    LiveCatalogService* live = nullptr;
    Navigator navigator{ServiceRegistry::instance(), routes()};
};
