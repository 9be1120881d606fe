#pragma once

#include "data/session/SessionTestStack.h"

#include "core/AppRoutes.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/parental/ParentalService.h"
#include "data/provider/ProviderService.h"
#include "platform/navigation/Navigator.h"
#include "support/SecureStoragePluginMessenger.h"
#include "ui/settings/CategoryVisibilityController.h"
#include "ui/settings/ParentalControlsController.h"
#include "ui/settings/PlaylistsController.h"

#include <gtest/gtest.h>

// The settings routes over the real session service, parental service and provider client: the
// fake provider and backend on loopback, profiles and PINs in the session's keychain, the local
// boxes on disk. The routes are the application's own table, without their pages.
class SettingsTestStack {
public:
    SettingsTestStack()
    {
        ServiceRegistry& services = ServiceRegistry::instance();
        provider = &services.put(std::make_unique<ProviderService>(*s.credentials));
        parental = &services.put(std::make_unique<ParentalService>(*s.profileStore, *s.storage));
        Navigator::setInstance(&navigator);
    }
    ~SettingsTestStack()
    {
        navigator.reset({});
        Navigator::setInstance(nullptr);
        if (live)
            TestSupport::waitUntil([this] { return !live->isBusy(); });
    }

    // The live catalogue, for the pages of a playlist session (its cache in the temporary folder).
    void addLiveCatalogue()
    {
        ServiceRegistry& services = ServiceRegistry::instance();
        QDir().mkpath(s.folder.filePath("cache"));
        auto& cache =
            services.put(std::make_unique<CatalogCacheStore>(s.folder.filePath("cache"), QByteArray(32, 'k')));
        live = &services.put(std::make_unique<LiveCatalogService>(cache, *provider, *s.credentials));
    }
    // Signs in with the fake provider's playlist address, as the sign-in page does.
    Profile signInPlaylist()
    {
        const StreamCredentials playlist{
            s.providerUrl() + QStringLiteral("playlist.m3u"), {}, {}, SourceType::m3u};
        const SignInError error = TestSupport::run(s.session->validateAndSaveSource(playlist, {}));
        EXPECT_FALSE(error) << error.value_or(QString()).toStdString();
        return *TestSupport::run(s.session->activeProfile());
    }

    static QList<RouteEntry> routes()
    {
        QList<RouteEntry> table = AppRoutes::pages();
        for (RouteEntry& entry : table)
            entry.page = QUrl();
        return table;
    }

    // Signs in with the fake provider's account (or another server), as the sign-in page does.
    Profile signIn(const QString& server = {}, const QString& name = {})
    {
        StreamCredentials account = s.account();
        if (!server.isEmpty())
            account.serverUrl = server;
        const SignInError error = TestSupport::run(s.session->validateAndSaveSource(account, name));
        EXPECT_FALSE(error) << error.value_or(QString()).toStdString();
        return *TestSupport::run(s.session->activeProfile());
    }
    void switchTo(const Profile& profile) { TestSupport::run(s.session->switchProfile(profile.id)); }
    QStringList routeNames() const { return navigator.routeNames(); }

    template <typename T> T& open(const QString& route, const QVariant& argument = {})
    {
        navigator.replaceAll(RouteNames::kHome);
        navigator.push(route, argument);
        T* controller = ServiceRegistry::instance().find<T>();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }

    SecureStoragePluginMessenger plugin;
    SessionTestStack s;
    ProviderService* provider = nullptr;
    ParentalService* parental = nullptr;
    LiveCatalogService* live = nullptr;
    Navigator navigator{ServiceRegistry::instance(), routes()};
};
