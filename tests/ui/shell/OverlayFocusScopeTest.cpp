#include "../QmlScene.h"

#include "platform/async/Spawn.h"
#include "platform/navigation/OverlayHost.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {
// A page of three tiles in a row under the overlay layer; Escape closes the top overlay, as the
// root view's back does.
const char kScene[] = R"(
    Item {
        anchors.fill: parent
        Keys.onPressed: event => { if (event.key === Qt.Key_Escape) event.accepted = Overlays.back() }
        AppPage {
            anchors.fill: parent
            Row {
                x: 40; y: 40; spacing: 40
                FocusTile { objectName: "first"; width: 100; height: 60 }
                FocusTile { objectName: "second"; width: 100; height: 60 }
                FocusTile { objectName: "third"; width: 100; height: 60 }
            }
        }
        OverlayLayer { anchors.fill: parent }
    }
)";

// Two buttons; the first has the focus and closes the dialog.
const char kDialog[] = R"(
import QtQuick
import Brelt
Row {
    id: dialog
    property int overlayId
    spacing: 20
    FocusTile { objectName: "dialogClose"; width: 120; height: 48; autofocus: true; onTap: Overlays.close(dialog.overlayId) }
    FocusTile { objectName: "dialogOther"; width: 120; height: 48 }
}
)";

QCoro::Task<> showDialog(QUrl component)
{
    co_await OverlayHost::instance().showDialog(component);
}

class OverlayFocusScopeTest : public ::testing::TestWithParam<const char*> {
protected:
    OverlayFocusScopeTest() { std::ofstream(m_folder.filePath("Dialog.qml").toStdString()) << kDialog; }
    ~OverlayFocusScopeTest() override
    {
        while (OverlayHost::instance().back()) {
        }
    }
    void open(QmlScene& scene)
    {
        spawn(showDialog(QUrl::fromLocalFile(m_folder.filePath("Dialog.qml"))), "test");
        ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "dialogClose"; }))
            << scene.focusedName().toStdString();
    }
    int endwardKey() const { return QString::fromLatin1(GetParam()) == "ar" ? Qt::Key_Left : Qt::Key_Right; }

    QTemporaryDir m_folder;
};
} // namespace

// Closing a dialog gives the focus back to the control that held it when it opened, or to the
// page's first control when that one is gone; the next arrow then moves on from there.
TEST_P(OverlayFocusScopeTest, ClosingGivesTheFocusBack)
{
    const struct {
        const char* what;
        const char* heldBefore;
        int closeKey;
        bool removeHeld;
        const char* focusAfter;
        const char* afterArrow;
    } cases[] = {
        {"closed by its button", "second", Qt::Key_Return, false, "second", "third"},
        {"dismissed by Escape", "second", Qt::Key_Escape, false, "second", "third"},
        {"the control gone meanwhile", "third", Qt::Key_Return, true, "first", "second"},
    };
    for (const auto& c : cases) {
        QmlScene scene(kScene, {1280, 720}, GetParam());
        scene.find(c.heldBefore)->forceActiveFocus();
        open(scene);
        if (c.removeHeld)
            scene.find(c.heldBefore)->setVisible(false);
        scene.press(c.closeKey);
        ASSERT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 0; })) << c.what;
        EXPECT_EQ(scene.focusedName(), c.focusAfter) << c.what;
        scene.press(endwardKey());
        EXPECT_EQ(scene.focusedName(), c.afterArrow) << c.what;
    }
}

// A dialog over a dialog hands the focus back to the one below, which hands it to the page.
TEST_P(OverlayFocusScopeTest, StackedDialogsGiveItBackInTurn)
{
    QmlScene scene(kScene, {1280, 720}, GetParam());
    scene.find("second")->forceActiveFocus();
    open(scene);
    scene.press(endwardKey());
    ASSERT_EQ(scene.focusedName(), "dialogOther");
    spawn(showDialog(QUrl::fromLocalFile(m_folder.filePath("Dialog.qml"))), "test");
    ASSERT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 2; }));
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "dialogClose"; }));
    scene.press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 1; }));
    EXPECT_EQ(scene.focusedName(), "dialogOther");
    scene.press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 0; }));
    EXPECT_EQ(scene.focusedName(), "second");
}

INSTANTIATE_TEST_SUITE_P(Languages, OverlayFocusScopeTest, ::testing::Values("en", "ar"));
