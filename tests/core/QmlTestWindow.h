/*
 * Gives UI tests a window, a QML engine, in-process channels and storage in a temporary folder.
 * The constructor points process-wide settings at this object's members, and the destructor takes
 * them back before those members go, so two objects must not be alive at once. Tests pass
 * environment to RootApp::build, look items up with find and read windowCalls.
 */
#pragma once

#include "core/AppEnvironment.h"
#include "core/QmlSingletons.h"
#include "core/RootApp.h"
#include "data/storage/StorageLocations.h"
#include "platform/channels/MethodChannel.h"
#include "platform/i18n/Translator.h"
#include "platform/registry/ServiceRegistry.h"
#include "support/SecureStoragePluginMessenger.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <memory>

// An offscreen window with a QML engine, set up as the engine library sets up the real one, a fake
// window-management plug-in that records what it was asked, and the real secure storage plug-in
// (the full start opens the secure storage in the session's keychain).
class QmlTestWindow {
public:
    QmlTestWindow()
    {
        StorageLocations::setDocumentsDirectory(folder.filePath("documents"));
        StorageLocations::setAppSupportDirectory(folder.filePath("support"));
        Translator::instance().setStorageFolder(folder.filePath("support"));
        QmlSingletons::registerAll();
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(1280, 720);
        window.show();
        environment.window = &window;
        environment.qmlEngine = &engine;
        BinaryMessenger::setCurrent(&messenger);
        MethodChannel::setMethodHandler(messenger, "brelt/window_manager",
                                        [this](const QString& method, const QVariant& arguments) {
                                            windowCalls.append(method + " " + describe(arguments));
                                            return QVariant();
                                        });
        SecureStoragePluginMessenger::install(messenger);
    }
    ~QmlTestWindow()
    {
        // The root view and then the services go first, while the messenger, the storage folders
        // and the engine are still in place.
        RootApp::reset();
        ServiceRegistry::instance().clear();
        BinaryMessenger::setCurrent(nullptr);
        StorageLocations::setDocumentsDirectory({});
        StorageLocations::setAppSupportDirectory({});
    }

    // Searches the whole item tree and returns null when no item of type T has the name.
    template <typename T = QQuickItem> T* find(const char* objectName) const
    {
        return window.contentItem()->findChild<T*>(QString::fromLatin1(objectName));
    }

    // Members are destroyed from the last to the first, so the folder is removed after the engine
    // and the window are gone.
    QTemporaryDir folder;
    QQuickWindow window;
    QQmlEngine engine;
    AppEnvironment environment;
    InProcessMessenger messenger;
    QStringList windowCalls;

private:
    static QString describe(const QVariant& arguments)
    {
        QStringList parts;
        const QVariantMap map = arguments.toMap();
        // The map is sorted by key, so the caller's order does not matter: setMinimumSize with
        // width 800 and height 600 is noted as "setMinimumSize height=600,width=800".
        for (auto it = map.begin(); it != map.end(); ++it)
            parts << it.key() + "=" + it.value().toString();
        return parts.join(',');
    }
};
