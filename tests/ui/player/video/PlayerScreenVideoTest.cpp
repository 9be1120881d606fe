#include "FakeStreamServer.h"

#include "core/AppEnvironment.h"
#include "core/AppRoutes.h"
#include "core/RootApp.h"
#include "data/library/LibraryService.h"
#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/KeepAwakeHolder.h"
#include "player/MpvPlayerController.h"
#include "player/PlayerDisposalTracker.h"
#include "player/media/MediaPlayerFactory.h"
#include "player/media/MpvMediaPlayer.h"

#include "support/TestSupport.h"
#include "ui/AppRoutesWithoutSplash.h"
#include "ui/QmlScene.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {
// Distinct colours over a coarse grid: a black or single-colour picture has one or two.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 8) {
        for (int x = 0; x < image.width(); x += 8)
            colours.insert(image.pixel(x, y) & 0xF0F0F0);
    }
    return int(colours.size());
}

// The root view in a window on the X display, the player's services over a library in a temp
// folder, real libmpv players drawing into the page, and the loopback stream server.
class PlayerScreenVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display for video";
        m_server.start();
        m_library.init();
        ServiceRegistry::instance().put(std::make_unique<PreferencesService>(*m_store));
        MediaPlayerFactory::setBuilder([](const MediaPlayerSettings& requested) {
            MediaPlayerSettings settings = requested;
            settings.audio = false; // no sound device on the virtual display
            return std::make_shared<MpvMediaPlayer>(settings);
        });
        KeepAwakeHolder::instance().setApplier([](bool) {});

        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_window.resize(1280, 720);
        m_window.show();
        ASSERT_TRUE(waitUntil([this] { return m_window.isExposed(); }));
        ASSERT_TRUE(activate());
        m_environment.window = &m_window;
        m_environment.qmlEngine = &m_engine;
        RootApp::build(m_environment, appRoutesWithoutSplash());
        QDir().mkpath(QStringLiteral(BRELT_SCREENSHOT_DIR));
    }

    void TearDown() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        while (OverlayHost::instance().back()) {
        }
        RootApp::reset();
        TestSupport::run(PlayerDisposalTracker::instance().waitForPending());
        ServiceRegistry::instance().clear();
        MediaPlayerFactory::setBuilder({});
        KeepAwakeHolder::instance().setApplier({});
        DiagnosticsLog::setEnabled(false);
    }

    PlayRequest season() const
    {
        std::vector<PlayRequest> entries;
        for (int i = 0; i < 3; ++i) {
            PlayRequest entry;
            entry.url = QString::fromStdString(m_server.url(m_server.episodePath(900 + i)));
            entry.title = QStringLiteral("Harbour Lights · S1 E%1").arg(i + 1);
            entry.description = QStringLiteral("The night ferry brings a stranger to the island.");
            entry.item = PlayItem{MediaKind::series,
                                  90,
                                  QStringLiteral("Harbour Lights"),
                                  {},
                                  900 + i,
                                  QStringLiteral("mp4"),
                                  qint64(1),
                                  qint64(i + 1),
                                  QStringLiteral("%1. Chapter %1").arg(i + 1)};
            entries.push_back(entry);
        }
        PlayRequest request = entries[0];
        request.playlist = entries;
        request.startIndex = 0;
        return request;
    }

    // Overlays and repeated rows are children in the item tree only.
    QQuickItem* find(const char* name) const
    {
        return QmlScene::findInTree(m_window.contentItem(), QString::fromLatin1(name));
    }
    MpvPlayerController* controller() const
    {
        QQuickItem* page = find("playerScreen");
        return page ? qobject_cast<MpvPlayerController*>(page->property("controller").value<QObject*>()) : nullptr;
    }
    bool controlsShown() const
    {
        QQuickItem* controls = find("playerControls");
        return controls && controls->isEnabled() && controls->opacity() == 1.0;
    }

    // Saves the window once a few frames have been drawn and checks it shows a picture.
    void shoot(const char* name)
    {
        int frames = 0;
        const auto counter = QObject::connect(&m_window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        ASSERT_TRUE(waitUntil([&] {
            m_window.update();
            return frames >= 4;
        }));
        QObject::disconnect(counter);
        const QImage image = m_window.grabWindow();
        const QString path = QStringLiteral(BRELT_SCREENSHOT_DIR "/%1.png").arg(QLatin1String(name));
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        EXPECT_GT(colourCount(image), 8) << name;
    }

    // Keys reach the page only while the window holds the keyboard, and another window on the
    // display may have taken it in between; asked again until it comes back.
    bool activate()
    {
        return waitUntil(
            [this] {
                if (!m_window.isActive())
                    m_window.requestActivate();
                return m_window.isActive();
            },
            20000);
    }
    void press(int key)
    {
        ASSERT_TRUE(activate());
        QTest::keyClick(&m_window, Qt::Key(key));
    }
    void click(const char* name)
    {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
    }
    bool sheetShown(const char* name) const
    {
        return waitUntil([&] {
            QQuickItem* sheet = find(name);
            return sheet && sheet->parentItem() && sheet->parentItem()->opacity() == 1.0;
        });
    }

    FakeStreamServer m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_store = TestSupport::run(openLocalBoxes(m_dir.path()));
    LibraryService m_library{*m_store};
    QQuickWindow m_window;
    QQmlEngine m_engine;
    AppEnvironment m_environment;
};

TEST_F(PlayerScreenVideoTest, PlaysAClipWithItsControlsAndSheets)
{
    ServiceRegistry::instance().put(std::make_unique<LibraryService>(*m_store));
    ASSERT_TRUE(RootApp::navigator().push(RouteNames::kPlayer, QVariant::fromValue(season())));
    ASSERT_TRUE(waitUntil([this] { return controller() != nullptr; }));
    ASSERT_TRUE(waitUntil([this] { return controller()->playing() && !controller()->buffering(); }, 15000));
    ASSERT_TRUE(waitUntil([this] { return colourCount(m_window.grabWindow()) > 8; }, 10000));
    shoot("1-playing-with-controls");

    // Unhindered playback hides the controls after four seconds.
    ASSERT_TRUE(waitUntil([this] { return !find("playerControls")->isVisible(); }, 8000));
    shoot("2-video-alone");

    // A key brings them back; the volume keys also show the volume bar.
    press(Qt::Key_Down);
    ASSERT_TRUE(waitUntil([this] { return controlsShown(); }));
    EXPECT_TRUE(find("volumeOsd")->isVisible());
    shoot("3-controls-and-volume");

    // The settings sheet, worked with the keys once open: the first arrow reaches the video row,
    // the next the speed row, which opens the speed sheet in its place.
    click("playerSettings");
    ASSERT_TRUE(sheetShown("playerSettingsSheet"));
    shoot("4-settings-sheet");
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(sheetShown("speedSheet"));
    shoot("5-speed-sheet");
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return !OverlayHost::instance().isBottomSheetOpen(); }));
    EXPECT_DOUBLE_EQ(controller()->rate(), 1.25);

    click("playerEpisodes");
    ASSERT_TRUE(sheetShown("episodeSheet"));
    shoot("6-episode-sheet");
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !OverlayHost::instance().isBottomSheetOpen(); }));

    DiagnosticsLog::setEnabled(true);
    DiagnosticsLog::log(QStringLiteral("screenshot of the diagnostics panel"), QStringLiteral("test"));
    ASSERT_TRUE(waitUntil([this] { return find("diagnosticsPanel") != nullptr; }));
    shoot("7-diagnostics");

    // Escape (not full screen) leaves the player.
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([] { return RootApp::navigator().depth() == 1; }));
}
} // namespace
