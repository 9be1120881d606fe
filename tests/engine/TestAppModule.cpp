// A stand-in for the application module: builds a small root item and remembers what the engine
// handed it and what was still there when it was closed. "--fail" among the arguments makes it
// report that it has no view.
#include "TestAppClosing.h"

#include "brelt_app_module.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <cstring>

#define TEST_APP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
BreltAppHost g_host{};
TestAppClosing g_closing;

int buildRootItem(const BreltAppHost& host)
{
    QQmlComponent component(host.qmlEngine);
    component.setData(
        "import QtQuick\nRectangle { objectName: \"testRoot\"; anchors.fill: parent; color: \"#204060\" }",
        QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        std::fprintf(stderr, "test app: %s\n", qPrintable(component.errorString()));
        return 4;
    }
    root->setParent(host.window->contentItem());
    root->setParentItem(host.window->contentItem());
    return 0;
}
} // namespace

TEST_APP_EXPORT int brelt_app_main(const BreltAppHost* host)
{
    if (!host || host->struct_size < sizeof(BreltAppHost) || !host->window || !host->qmlEngine ||
        !host->sendMessage || !host->engine)
        return 2;
    g_host = *host;
    for (int i = 0; i < host->argc; ++i) {
        if (std::strcmp(host->argv[i], "--fail") == 0)
            return 3;
    }
    return buildRootItem(*host);
}

TEST_APP_EXPORT void brelt_app_close()
{
    ++g_closing.count;
    QQuickItem* content = g_host.window ? g_host.window->contentItem() : nullptr;
    g_closing.rootItemThere = content && content->findChild<QQuickItem*>(QStringLiteral("testRoot"));
    g_closing.applicationThere = QGuiApplication::instance() != nullptr;
    g_closing.windowShown = g_host.window && g_host.window->isVisible();
}

TEST_APP_EXPORT const TestAppClosing* brelt_test_app_closing()
{
    return &g_closing;
}

// What the engine passed to the last start, for the tests to act as the module.
TEST_APP_EXPORT const BreltAppHost* brelt_test_app_host()
{
    return &g_host;
}
