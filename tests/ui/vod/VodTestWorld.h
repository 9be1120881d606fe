/*
 * Builds, for a test, the services a VOD hub looks up in the ServiceRegistry and takes them down
 * again in an order their dependencies allow. VodTestServices starts the fake provider, puts
 * services into the registry, keeps raw pointers to them and signs in with the account the
 * provider was given. VodTestWorld adds a Navigator on top, so its base has filled the registry
 * before the navigator is made and empties it after the navigator's stack is reset. Clock,
 * registry, PIN dialog and navigator are process-wide, so two of these worlds must not be alive at
 * once.
 */
#pragma once

#include "FakeProvider.h"
#include "data/CurrentCredentialsService.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/VodCatalogService.h"
#include "data/library/LibraryService.h"
#include "data/parental/ParentalService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/session/ProfileStore.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"
#include "platform/storage/SecureStorage.h"
#include "support/SecureStoragePluginMessenger.h"
#include "support/TestSupport.h"
#include "ui/shell/RouteNames.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <optional>

// The services a hub stands on in a test: the real ones over SQLite and secure storage in a
// temporary folder, the catalogue service over the fake provider on loopback, signed in to it. The
// PIN dialog answers as told.
class VodTestServices {
public:
    struct PinDialog {
        std::optional<QString> typed;
        int shown = 0;
    };

    // Without the catalogue service the tests hand the hub their own catalogue states.
    explicit VodTestServices(bool withCatalogue = true)
    {
        // Set before the services are made, so that time read during their construction already
        // comes from the manual clock.
        Clock::setCurrent(&clock);
        provider.start();
        QDir().mkpath(m_dir.path() + QStringLiteral("/cache"));
        ServiceRegistry& services = ServiceRegistry::instance();
        // The registry owns what is put into it; the members keep plain pointers that are good
        // until clear() in the destructor.
        store = &services.put(TestSupport::run(openLocalBoxes(m_dir.path() + QStringLiteral("/boxes"))));
        preferences = &services.put(std::make_unique<PreferencesService>(*store));
        library = &services.put(std::make_unique<LibraryService>(*store));
        credentials = &services.put(std::make_unique<CurrentCredentialsService>());
        providerService = &services.put(std::make_unique<ProviderService>(*credentials));
        if (withCatalogue)
            catalogue =
                &services.put(std::make_unique<VodCatalogService>(m_cache, *providerService, *credentials));
        parental = &services.put(std::make_unique<ParentalService>(m_profiles, m_storage));
        PinDialog* dialog = &pin;
        // The handler holds the address of pin rather than a copy, so a test can change typed, or
        // read shown, at any time after construction.
        setParentalPinDialog([dialog](PinVerifier verifier) { return answer(dialog, std::move(verifier)); });
        provider.setAccount("user", "pass");
        // The address is asked for after start(), and the name and password must match the account
        // set just above.
        credentials->setCredentials(std::make_shared<StreamCredentials>(
            StreamCredentials{QString::fromStdString(provider.baseUrl()), QStringLiteral("user"),
                              QStringLiteral("pass"), SourceType::xtream}));
    }
    ~VodTestServices()
    {
        // Order matters here: the dialog handler goes first because it points into this object,
        // the flush needs the store that the registry still owns, and the clock goes last because
        // services may read it until they are cleared.
        setParentalPinDialog({});
        TestSupport::run(store->metaBox().flush());
        HttpClient::clearConnectionCache();
        provider.stop();
        ServiceRegistry::instance().clear();
        Clock::setCurrent(nullptr);
    }

    ManualClock clock{1'700'000'000'000};
    FakeProvider provider;

private:
    // A static coroutine taking its arguments by value: the verifier lives in the coroutine's
    // frame until the check ends, even if the handler that passed it is gone. With typed unset it
    // answers false, as a dismissed dialog would, and the verifier is not run.
    static QCoro::Task<bool> answer(PinDialog* dialog, PinVerifier verifier)
    {
        ++dialog->shown;
        if (!dialog->typed)
            co_return false;
        auto checking = verifier(*dialog->typed);
        co_return co_await checking;
    }
    // Declared first because the members below build their paths from it; destruction runs in
    // reverse, so the folder outlasts the storage and the cache inside it.
    QTemporaryDir m_dir;
    SecureStoragePluginMessenger m_plugin;
    // The random part gives each instance a name of its own, so tests do not meet one another's
    // entries.
    SecureStorage m_storage{m_dir.path(), QStringLiteral("Brelt test ") + QUuid::createUuid().toString()};
    ProfileStore m_profiles{m_storage};
    CatalogCacheStore m_cache{m_dir.path() + QStringLiteral("/cache"), QByteArray(32, '\x42')};

public:
    PinDialog pin;
    LocalStore* store = nullptr;
    PreferencesService* preferences = nullptr;
    LibraryService* library = nullptr;
    CurrentCredentialsService* credentials = nullptr;
    ProviderService* providerService = nullptr;
    // Stays null when built with withCatalogue false.
    VodCatalogService* catalogue = nullptr;
    ParentalService* parental = nullptr;
};

// A hub's services and a navigator whose routes have no pages (the hub's pushes are read from its
// stack), standing on the movie hub's route.
class VodTestWorld : public VodTestServices {
public:
    explicit VodTestWorld(bool withCatalogue = true)
        : VodTestServices(withCatalogue), navigator(ServiceRegistry::instance(), routes())
    {
        Navigator::setInstance(&navigator);
        navigator.push(RouteNames::kMovies);
    }
    ~VodTestWorld()
    {
        // Runs before the base destructor, so the stack is emptied while the services still exist.
        navigator.reset({});
        Navigator::setInstance(nullptr);
    }

    Navigator navigator;

private:
    // Static, since it is called from the constructor's initialiser list before the navigator
    // exists.
    static QList<RouteEntry> routes()
    {
        using namespace RouteNames;
        QList<RouteEntry> result;
        for (const QString& name : {kMovies, kSeries, kMovieDetail, kSeriesDetail, kFavouriteFolders, kPlayer})
            result.append(RouteEntry{name, {}, {}, {}, {}});
        return result;
    }
};
