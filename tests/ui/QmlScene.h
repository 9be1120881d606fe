#pragma once

#include "core/QmlSingletons.h"
#include "platform/i18n/Translator.h"
#include "support/TestSupport.h"
#include "ui/shell/AppFonts.h"
#include "ui/shell/AppTheme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>
#include <stdexcept>

// A window of an exact size showing one piece of QML under a root that routes unhandled arrows to
// the default traversal and mirrors the layout for Arabic, as the application's root view does.
// The root starts with the given properties: a page's required controller comes in that way, as a
// property the body declares and binds ("required property LoginController pageController").
class QmlScene {
public:
    explicit QmlScene(const QByteArray& body, QSize size = {1280, 720}, const QString& language = "en",
                      const QVariantMap& properties = {})
    {
        QmlSingletons::registerAll();
        loadShippedFonts();
        Translator::instance().setStorageFolder(m_folder.path());
        Translator::instance().setLanguage(language);
        AppTheme::instance().setWindowHeight(size.height());
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(size);
        window.show();
        window.requestActivate();
        TestSupport::waitUntil([this] { return window.isExposed() && window.isActive(); });
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\nimport Brelt\n"
            "FocusScope {\n"
            "    anchors.fill: parent\n"
            "    focus: true\n"
            "    LayoutMirroring.enabled: I18n.rightToLeft\n"
            "    LayoutMirroring.childrenInherit: true\n"
            "    Keys.onPressed: event => event.accepted = FocusKit.traverseByKey(this, event.key)\n" +
                body + "\n}\n",
            QUrl(QStringLiteral("qrc:/tests/Scene.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!root)
            throw std::runtime_error(component.errorString().toStdString());
        root->setParentItem(window.contentItem());
        root->forceActiveFocus();
    }
    ~QmlScene()
    {
        root.reset();
        Translator::instance().setLanguage(QStringLiteral("en"));
    }

    template <typename T = QQuickItem> T* find(const char* objectName) const
    {
        T* found = lookUp<T>(objectName);
        if (!found)
            throw std::runtime_error(std::string("no item named ") + objectName);
        return found;
    }
    // Whether the item is there yet: a view makes the rows of a new model entry a moment after it.
    bool contains(const char* objectName) const { return lookUp<QQuickItem>(objectName) != nullptr; }
    template <typename T> T* lookUp(const char* objectName) const
    {
        T* found = root->findChild<T*>(QString::fromLatin1(objectName));
        // Repeater delegates are children in the item tree only.
        if (!found)
            found = qobject_cast<T*>(findInTree(root.get(), QString::fromLatin1(objectName)));
        return found;
    }
    static QQuickItem* findInTree(QQuickItem* item, const QString& name)
    {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = findInTree(child, name))
                return found;
        }
        return nullptr;
    }
    // The program's fonts from the data folder the build lays out, once per process, as start-up
    // does before the first view.
    static void loadShippedFonts()
    {
        static const bool loaded = [] {
            AppFonts::loadFolder(QStringLiteral(BRELT_FONT_DIR));
            AppTheme::instance().apply(buildAppTheme());
            return true;
        }();
        Q_UNUSED(loaded);
    }
    // A page file made as the navigator makes it (its controller and route argument among the
    // properties from the start), laid under the root over the whole scene, its first frame drawn.
    QQuickItem* addPage(const QUrl& file, const QVariantMap& properties)
    {
        QQmlComponent page(&engine, file);
        auto* screen = qobject_cast<QQuickItem*>(page.createWithInitialProperties(properties));
        if (!screen)
            throw std::runtime_error(page.errorString().toStdString());
        screen->setParent(root.get());
        screen->setParentItem(root.get());
        screen->setSize(root->size());
        window.grabWindow();
        return screen;
    }
    QQuickItem* focused() const { return window.activeFocusItem(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    // A key, and the frame that lays out what it changed (a positioner places its children only
    // then), as a user's next key would find it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&window, Qt::Key(key), modifiers);
        QQuickTest::qWaitForPolish(&window);
    }
    // A key-down that reports itself as held (key-repeat).
    void pressRepeated(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&window, &event);
    }
    // Presses the key that many times at the rate (a held remote repeats at about 100 a second),
    // letting events, animations and frames run in between.
    void burst(int key, int presses, int perSecond = 100)
    {
        for (int i = 0; i < presses; ++i) {
            press(key);
            QTest::qWait(1000 / perSecond);
        }
    }
    // Shows the row in the middle of the list view and focuses it; the row, or null without one.
    QQuickItem* focusListRow(QQuickItem* list, int row)
    {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
        if (item)
            item->forceActiveFocus();
        return item;
    }
    void click(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Lets bindings, animations and posted steps run until the condition holds.
    static bool until(const std::function<bool()>& condition) { return TestSupport::waitUntil(condition, 3000); }

private:
    QTemporaryDir m_folder;

public:
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};
