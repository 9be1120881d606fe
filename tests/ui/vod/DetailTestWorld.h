#pragma once

#include "ui/vod/MovieDetailController.h"
#include "ui/vod/SeriesDetailController.h"

#include "FakeBackend.h"
#include "FakeProvider.h"
#include "data/CurrentCredentialsService.h"
#include "data/backend/BackendClient.h"
#include "data/backend/trailer/TrailerLookupService.h"
#include "data/library/LibraryService.h"
#include "data/play/PlayRequest.h"
#include "data/provider/ProviderService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"
#include "support/TestSupport.h"
#include "ui/shell/RouteNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// What the detail pages stand on in a test: the library over SQLite in a temp folder, the fake
// provider and backend over loopback, the trailer lookup, and a navigator with the detail, trailer
// and player routes (the player route without a page, so a play request is only recorded).
class DetailTestWorld : public ::testing::Test {
protected:
    DetailTestWorld() : m_navigator(ServiceRegistry::instance(), routes())
    {
        Clock::setCurrent(&m_clock);
        m_provider.start();
        m_provider.setAccount("user", "pass");
        m_backend.start();
        m_backendClient.setHosts(QString::fromStdString(m_backend.origin()), {});
        m_backendClient.setRandomSource([](qint64) { return qint64(0); });
        ServiceRegistry& services = ServiceRegistry::instance();
        m_store = &services.put(TestSupport::run(openLocalBoxes(m_dir.path() + QStringLiteral("/boxes"))));
        m_library = &services.put(std::make_unique<LibraryService>(*m_store));
        m_credentials = &services.put(std::make_unique<CurrentCredentialsService>());
        services.put(std::make_unique<ProviderService>(*m_credentials));
        m_trailers = &services.put(std::make_unique<TrailerLookupService>(m_backendClient));
        Navigator::setInstance(&m_navigator);
        m_navigator.push(RouteNames::kHome);
        signIn();
    }
    ~DetailTestWorld() override
    {
        m_navigator.reset({});
        TestSupport::run(m_store->metaBox().flush());
        Navigator::setInstance(nullptr);
        ServiceRegistry::instance().clear();
        HttpClient::clearConnectionCache();
        m_provider.stop();
        m_backend.stop();
        Clock::setCurrent(nullptr);
    }

    void signIn()
    {
        m_credentials->setCredentials(std::make_shared<StreamCredentials>(
            StreamCredentials{QString::fromStdString(m_provider.baseUrl()), QStringLiteral("user"),
                              QStringLiteral("pass"), SourceType::xtream}));
    }
    QString providerBase() const { return QString::fromStdString(m_provider.baseUrl()); }

    static VodItem item(VodKind kind, qint64 id, const char* title, std::optional<QString> poster = std::nullopt)
    {
        VodItem result;
        result.kind = kind;
        result.id = id;
        result.title = QString::fromUtf8(title);
        result.posterUrl = std::move(poster);
        return result;
    }

    // Opens the route as a tap on a tile does and gives its controller, started as its page would.
    template <typename Controller> Controller* open(const QString& route, const QVariant& argument)
    {
        m_navigator.push(route, argument);
        Controller* controller = ServiceRegistry::instance().find<Controller>();
        controller->ready();
        return controller;
    }
    template <typename Controller> static bool waitLoaded(Controller* controller)
    {
        return TestSupport::waitUntil([controller] { return !controller->loading(); });
    }

    // The request the player route was last opened with. The first play of a run opens the media
    // library before the route.
    std::optional<PlayRequest> playedRequest() const
    {
        if (!TestSupport::waitUntil([this] { return m_navigator.currentRoute() == RouteNames::kPlayer; }))
            return std::nullopt;
        return playRequestFromArgument(m_navigator.arguments());
    }

    size_t trailerRequests() const { return m_backend.requestCount("GET /metadata/videos"); }

private:
    // The detail routes bind their controllers lazily, as the application's route table does.
    template <typename Controller> static RouteEntry lazy(const QString& name)
    {
        RouteEntry entry{name, {}, {}, {}, {}};
        entry.binding = [](RouteScope& scope) { scope.lazyPut<Controller>(); };
        entry.controllerLookup = [](ServiceRegistry& registry) -> QObject* { return registry.find<Controller>(); };
        return entry;
    }
    static QList<RouteEntry> routes()
    {
        using namespace RouteNames;
        return {RouteEntry{kHome, {}, {}, {}, {}}, lazy<MovieDetailController>(kMovieDetail),
                lazy<SeriesDetailController>(kSeriesDetail), RouteEntry{kTrailer, {}, {}, {}, {}},
                RouteEntry{kPlayer, {}, {}, {}, {}}};
    }

    QTemporaryDir m_dir;
    ManualClock m_clock;

protected:
    FakeProvider m_provider;
    FakeBackend m_backend;
    BackendClient m_backendClient;
    LocalStore* m_store = nullptr;
    LibraryService* m_library = nullptr;
    CurrentCredentialsService* m_credentials = nullptr;
    TrailerLookupService* m_trailers = nullptr;
    Navigator m_navigator;
};
