/*
 * Loads the player page from its QML resource with a started controller as initial property, then
 * looks for the video item inside it.
 */
#include "PlayerControllerFixture.h"

#include "core/QmlSingletons.h"
#include "player/media/VideoItem.h"
#include "player/media/VideoOutput.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {
class PlayerPageTest : public PlayerControllerFixture {};

// The player route's page draws the controller's video output.
TEST_F(PlayerPageTest, ShowsTheControllersVideoOutput)
{
    // The page's imports need these singletons registered before it is loaded.
    QmlSingletons::registerAll();
    MpvPlayerController& controller = start(movie(1));
    // Declared before the page, so the page is destroyed first and the engine after it.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Brelt/ui/player/PlayerScreen.qml")));
    std::unique_ptr<QObject> page(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&controller))}}));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    const QList<VideoItem*> videos = page->findChildren<VideoItem*>();
    ASSERT_EQ(videos.size(), 1);
    EXPECT_EQ(videos[0]->output(), controller.videoOutput());
}
} // namespace
