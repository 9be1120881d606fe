/*
 * Builds the services behind the home pages in the order they depend on each other, and takes them
 * down again for the next test. The constructor sets the clock, starts both fake servers and fills
 * the global registry, which owns the services; the pointers kept here only refer to them. A test
 * then sets answers and signs in through the helpers, and reads moves back with routes().
 * Registry, clock, navigator and overlays are shared by the whole process, so only one stack may
 * live at a time.
 */
#pragma once

#include "FakeBackend.h"
#include "FakeProvider.h"

#include "core/AppRoutes.h"
#include "data/CurrentCredentialsService.h"
#include "data/backend/BackendClient.h"
#include "data/backend/announcements/AnnouncementsClient.h"
#include "data/backend/announcements/AnnouncementsService.h"
#include "data/backend/homepanel/HomePanelService.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"
#include "support/TestSupport.h"
#include "ui/shell/ClockStatusService.h"

#include <QDir>
#include <QTemporaryDir>

// The services the home and announcements pages read, real and registered as the start registers
// them: local boxes and the catalogue cache in a temporary folder, the backend and the provider
// fakes on loopback, a manual clock (back-offs cost nothing), and a navigator whose routes have no
// pages so moves can be read back.
class HomeTestStack {
public:
    HomeTestStack()
    {
        Clock::setCurrent(&clock);
        // One second past a whole number of days, so a small step of the clock stays within the
        // same day.
        clock.set(20'000 * AnnouncementsService::kDayMs + 1000);
        // Both servers must run before their addresses are read: the backend's a few lines below,
        // the provider's in signIn().
        provider.start();
        backend.start();
        QDir().mkpath(folder.filePath("cache"));
        ServiceRegistry& services = ServiceRegistry::instance();
        // put() hands back a reference to the registered service, and later services are built on
        // earlier ones, so these lines can't be reordered freely.
        store = &services.put(TestSupport::run(openLocalBoxes(folder.filePath("boxes"))));
        preferences = &services.put(std::make_unique<PreferencesService>(*store));
        clockStatus = &services.put(std::make_unique<ClockStatusService>());
        credentials = &services.put(std::make_unique<CurrentCredentialsService>());
        auto& providerService = services.put(std::make_unique<ProviderService>(*credentials));
        cache = &services.put(std::make_unique<CatalogCacheStore>(folder.filePath("cache"), QByteArray(32, 'k')));
        vod = &services.put(std::make_unique<VodCatalogService>(*cache, providerService, *credentials));
        // A source that gives 0 each time makes whatever is drawn from it the same in every run.
        vod->setRandomSource([](qint64) { return qint64(0); });
        live = &services.put(std::make_unique<LiveCatalogService>(*cache, providerService, *credentials));
        backendClient = &services.put(std::make_unique<BackendClient>());
        backendClient->setHosts(QString::fromStdString(backend.origin()), {});
        backendClient->setRandomSource([](qint64) { return qint64(0); });
        homePanel = &services.put(std::make_unique<HomePanelService>(*backendClient, *store));
        auto& client = services.put(std::make_unique<AnnouncementsClient>(*backendClient));
        announcements = &services.put(std::make_unique<AnnouncementsService>(client, *store));
        Navigator::setInstance(&navigator);
        // Home is the bottom route from the start, which is why the lists that tests expect begin
        // with kHome.
        navigator.replaceAll(RouteNames::kHome);
    }
    ~HomeTestStack()
    {
        // Closes overlays one by one until back() finds none; the host is a singleton, so
        // leftovers would reach the next test.
        while (OverlayHost::instance().back()) {
        }
        navigator.reset({});
        Navigator::setInstance(nullptr);
        // Loads the page started end before their servers and services go.
        TestSupport::waitUntil([this] {
            return !vod->isLoading(CatalogKind::movies) && !vod->isLoading(CatalogKind::series) &&
                   !live->isBusy() && !announcements->loading();
        });
        // Kept connections go first, then the services that use the servers, and the servers last.
        // After clear() the service pointers of this class are no longer valid.
        HttpClient::clearConnectionCache();
        ServiceRegistry::instance().clear();
        backend.stop();
        provider.stop();
        // The clock is a member and dies after this body, so the global pointer to it must be gone
        // by then.
        Clock::setCurrent(nullptr);
    }
    // Global pointers lead to this object's clock and navigator, so a copy would not be a working
    // stack.
    HomeTestStack(const HomeTestStack&) = delete;
    HomeTestStack& operator=(const HomeTestStack&) = delete;

    // May be called again in one test to switch accounts; each call sets a new credentials object.
    void signIn(SourceType type = SourceType::xtream)
    {
        credentials->setCredentials(std::make_shared<StreamCredentials>(
            StreamCredentials{QString::fromStdString(provider.baseUrl()), "user", "pass", type}));
    }
    // The list is pasted in as raw JSON and must be a complete array: [{"id":1}] is served as
    // {"data":[{"id":1}]}. It counts from the next load on.
    void serveAnnouncements(const std::string& list)
    {
        backend.setAnswer("GET /announcements", R"({"data":)" + list + "}");
    }
    void servePanel(const std::string& data) { backend.setAnswer("GET /home-panel", R"({"data":)" + data + "}"); }
    QStringList routes() const { return navigator.routeNames(); }

    // Static because the navigator's initialiser calls it while the stack is still being built.
    static QList<RouteEntry> pagelessRoutes()
    {
        using namespace RouteNames;
        QList<RouteEntry> table;
        for (const QString& name : {kHome, kLiveTv, kMovies, kSeries, kAnnouncements, kSettings})
            table.append(RouteEntry{name, QUrl(), RouteEntry::BackGuard::guarded, {}, {}});
        return table;
    }

    ManualClock clock;
    QTemporaryDir folder;
    FakeProvider provider;
    FakeBackend backend;
    LocalStore* store = nullptr;
    PreferencesService* preferences = nullptr;
    ClockStatusService* clockStatus = nullptr;
    CurrentCredentialsService* credentials = nullptr;
    CatalogCacheStore* cache = nullptr;
    VodCatalogService* vod = nullptr;
    LiveCatalogService* live = nullptr;
    BackendClient* backendClient = nullptr;
    HomePanelService* homePanel = nullptr;
    AnnouncementsService* announcements = nullptr;
    // Built before the constructor body runs, when the registry holds none of the services above
    // yet.
    Navigator navigator{ServiceRegistry::instance(), pagelessRoutes()};
};
