#pragma once

#include "data/library/LibraryService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/navigation/OverlayModel.h"
#include "platform/registry/ServiceRegistry.h"
#include "support/TestSupport.h"
#include "ui/shell/RouteNames.h"

#include <QTemporaryDir>

// What the folder pages stand on in a test: the library over real SQLite boxes in a temporary
// folder, registered as the start registers it; a manual clock; a navigator whose routes have no
// pages (moves are read back), opened on a movie's detail page. Dialogs are answered through the
// overlay host as the views would close them.
class FolderTestWorld {
public:
    struct Dialog {
        int id = 0;
        QUrl component;
        QVariantMap properties;
    };

    FolderTestWorld()
    {
        Clock::setCurrent(&clock);
        ServiceRegistry& services = ServiceRegistry::instance();
        store = &services.put(TestSupport::run(openLocalBoxes(m_dir.path())));
        library = &services.put(std::make_unique<LibraryService>(*store));
        Navigator::setInstance(&navigator);
        navigator.replaceAll(RouteNames::kHome);
        navigator.push(RouteNames::kMovieDetail);
    }
    ~FolderTestWorld()
    {
        while (OverlayHost::instance().back()) {
        }
        settle();
        TestSupport::run(store->favouritesBox().flush());
        TestSupport::run(store->metaBox().flush());
        navigator.reset({});
        Navigator::setInstance(nullptr);
        ServiceRegistry::instance().clear();
        Clock::setCurrent(nullptr);
    }
    FolderTestWorld(const FolderTestWorld&) = delete;
    FolderTestWorld& operator=(const FolderTestWorld&) = delete;

    static FavouriteEntry item(MediaKind kind, qint64 id, std::optional<QString> folder = {})
    {
        FavouriteEntry entry;
        entry.kind = kind;
        entry.id = id;
        entry.title = QStringLiteral("Item %1").arg(id);
        entry.folderId = std::move(folder);
        return entry;
    }
    void addFavourite(MediaKind kind, qint64 id, std::optional<QString> folder = {})
    {
        TestSupport::run(library->toggleFavourite(item(kind, id, std::move(folder))));
    }
    QString makeFolder(MediaKind kind, const QString& name)
    {
        clock.advance(std::chrono::milliseconds(1));
        return TestSupport::run(library->createFolder(kind, name)).id;
    }
    QStringList folderNames(MediaKind kind) const
    {
        QStringList names;
        for (const FavouriteFolder& folder : library->foldersOfKind(kind))
            names.append(folder.name);
        return names;
    }
    std::optional<QString> storedFolder(MediaKind kind, qint64 id) const
    {
        return library->favourites().value(mediaItemKey(kind, id)).folderId;
    }

    static const QList<OverlayModel::Row>& openOverlays()
    {
        return static_cast<OverlayModel*>(OverlayHost::instance().overlays())->rows();
    }
    // The dialog on top once one is open; id 0 when none opened.
    static Dialog waitForDialog()
    {
        if (!TestSupport::waitUntil([] { return !openOverlays().isEmpty(); }, 3000))
            return {};
        const OverlayModel::Row& row = openOverlays().last();
        return {row.overlayId, row.component, row.properties};
    }
    // Closes the top dialog with the value (an invalid one: dismissed) and lets the caller go on.
    static void answer(const QVariant& result)
    {
        const Dialog dialog = waitForDialog();
        if (dialog.id != 0)
            OverlayHost::instance().close(dialog.id, result);
        settle();
    }
    static void settle()
    {
        TestSupport::waitUntil([] { return false; }, 30);
    }

    ManualClock clock;

private:
    QTemporaryDir m_dir;

public:
    LocalStore* store = nullptr;
    LibraryService* library = nullptr;
    Navigator navigator{ServiceRegistry::instance(), pagelessRoutes()};

    static QList<RouteEntry> pagelessRoutes()
    {
        using namespace RouteNames;
        QList<RouteEntry> table;
        for (const QString& name : {kHome, kMovieDetail, kSeriesDetail, kFavouriteFolders})
            table.append(RouteEntry{name, QUrl(), RouteEntry::BackGuard::guarded, {}, {}});
        return table;
    }
};
