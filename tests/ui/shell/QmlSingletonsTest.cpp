/*
 * Checks that separate QML engines resolve the registered singleton names to the process's own C++
 * objects and leave them alive. One table of names and expected objects drives it: a QML document
 * is generated from the names, an engine instantiates it, and the objects read back are compared
 * by address with the table. Registration comes first, because the generated document finds the
 * names through the Brelt import.
 */
#include "core/QmlSingletons.h"
#include "core/RootApp.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/AppNavigation.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "ui/shell/AppTheme.h"
#include "ui/shell/ShellActions.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace {
struct SingletonCase {
    const char* name;
    QObject* object;
};

std::vector<SingletonCase> processObjects()
{
    return {
        {"Navigator", &RootApp::navigator()},
        {"AppNavigation", RootApp::appNavigation()},
        {"Overlays", &OverlayHost::instance()},
        {"I18n", &Translator::instance()},
        {"Theme", &AppTheme::instance()},
        {"Diagnostics", &DiagnosticsLog::instance()},
        {"ShellActions", &ShellActions::instance()},
    };
}

// What one engine hands out under each singleton's name.
QList<QObject*> singletonsOf(QQmlEngine& engine, const std::vector<SingletonCase>& cases)
{
    // The s prefix is needed because a QML property name cannot start with a capital letter. For
    // the name Theme the generated line is "property QtObject sTheme: Theme".
    QByteArray body = "import QtQml\nimport Brelt\nQtObject {\n";
    for (const SingletonCase& c : cases)
        body += QByteArray("    property QtObject s") + c.name + ": " + c.name + "\n";
    body += "}\n";
    QQmlComponent component(&engine);
    component.setData(body, QUrl(QStringLiteral("qrc:/tests/Singletons.qml")));
    std::unique_ptr<QObject> root(component.create());
    // A name that does not resolve leaves no root object; throwing fails the test with the
    // engine's error text instead of dereferencing null.
    if (!root)
        throw std::runtime_error(component.errorString().toStdString());
    QList<QObject*> objects;
    for (const SingletonCase& c : cases)
        objects << root->property(QByteArray("s") + c.name).value<QObject*>();
    return objects;
}
} // namespace

// Every engine gets the process's one object under each name, and none deletes it when it goes.
TEST(QmlSingletons, EveryEngineSharesTheProcesssObjects)
{
    QmlSingletons::registerAll();
    const std::vector<SingletonCase> cases = processObjects();
    // A QPointer turns null when its object is destroyed, so a deletion can be detected later
    // without touching freed memory.
    std::vector<QPointer<QObject>> alive;
    for (const SingletonCase& c : cases)
        alive.emplace_back(c.object);
    // The engine lives for one round, so the second round starts after the first engine's
    // destruction and would also notice an object lost with it.
    for (int round = 0; round < 2; ++round) {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        const QList<QObject*> objects = singletonsOf(engine, cases);
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(objects[int(i)], cases[i].object) << cases[i].name << " in engine " << round;
    }
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(alive[i]) << cases[i].name << " was deleted with an engine";
}
