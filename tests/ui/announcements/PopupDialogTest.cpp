/*
 * Opens the announcement popup through OverlayHost in a scene that holds an OverlayLayer, then
 * checks its focus, its hidden parts and its closing by key.
 */
#include "../QmlScene.h"

#include "platform/async/Spawn.h"
#include "platform/navigation/OverlayHost.h"

#include <gtest/gtest.h>

namespace {
// Takes the map by value so that the coroutine keeps its own copy while it is suspended until the
// dialog ends.
QCoro::Task<> showPopup(QVariantMap properties)
{
    auto showing = OverlayHost::instance().showDialog(
        QUrl(QStringLiteral("qrc:/Brelt/ui/announcements/AnnouncementPopupDialog.qml")), properties);
    co_await showing;
}
} // namespace

// An announcement with neither picture nor texts still has its two close buttons; Enter right after
// it opens closes it.
TEST(AnnouncementPopupDialog, EnterClosesItAtOnceAndEmptyPartsTakeNoSpace)
{
    QmlScene scene("OverlayLayer { anchors.fill: parent }");
    spawn(showPopup({{"title", ""}, {"body", ""}, {"imageUrl", ""}}), "test");
    // Enter goes to the focused item, so the test waits for the close button to have focus before
    // pressing.
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "popupClose"; }))
        << scene.focusedName().toStdString();
    EXPECT_FALSE(scene.find("popupImage")->isVisible());
    EXPECT_FALSE(scene.find("popupTitle")->isVisible());
    EXPECT_FALSE(scene.find("popupBody")->isVisible());
    EXPECT_TRUE(scene.find("popupCornerClose")->isVisible());
    scene.press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 0; }));
}
