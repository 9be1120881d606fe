/*
 * Drives five desktop plug-ins on an engine view, mostly through the application's own wrappers: a
 * call passes through a method channel and the current BinaryMessenger to the plug-in, and its
 * reply comes back as a value or a MethodChannelError. The fixture builds view, registrations and
 * messenger anew for each case. Malformed calls go over the raw channel, and window and screen
 * results are compared with what Qt says of the same window.
 */
#include "TestAppMessenger.h"
#include "engine/TestApp.h"
#include "support/TestSupport.h"

#include "ConnectivityPlugin.h"
#include "ScreenInfoPlugin.h"
#include "SecureStoragePlugin.h"
#include "UrlLauncherPlugin.h"
#include "WindowManagerPlugin.h"

#include "platform/channels/MethodChannel.h"
#include "platform/device/Connectivity.h"
#include "platform/device/ScreenInfo.h"
#include "platform/device/UrlLauncher.h"
#include "platform/device/WindowManager.h"
#include "platform/storage/SecureStorageKeychain.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUuid>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Everything is taken by value, so the coroutine keeps its own copies while it waits for the
// reply.
QCoro::Task<QVariant> call(MethodChannel channel, QString method, QVariant arguments = {})
{
    co_return co_await channel.invoke(method, arguments);
}

// The real plug-ins on a real engine view, called through the application's typed wrappers.
class NativePlugins : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_controller = TestApp::createView();
        // A fatal failure here ends SetUp, and the test body is then not run, so the cases can
        // rely on a view.
        ASSERT_NE(m_controller, nullptr);
        BreltEngineRef engine = brelt_view_controller_get_engine(m_controller.get());
        brelt_connectivity_plugin_register(brelt_engine_get_plugin_registrar(engine, "connectivity"));
        brelt_secure_storage_plugin_register(brelt_engine_get_plugin_registrar(engine, "secure_storage"));
        brelt_screen_info_plugin_register(brelt_engine_get_plugin_registrar(engine, "screen_info"));
        brelt_url_launcher_plugin_register(brelt_engine_get_plugin_registrar(engine, "url_launcher"));
        brelt_window_manager_plugin_register(brelt_engine_get_plugin_registrar(engine, "window_manager"));
        m_messenger = std::make_unique<TestAppMessenger>(TestApp::host());
        // The wrappers are static and are given no messenger, so this global has to be set before
        // a case makes its first call.
        BinaryMessenger::setCurrent(m_messenger.get());
    }

    // Runs while the messenger still exists, so the global never points to a destroyed one.
    void TearDown() override { BinaryMessenger::setCurrent(nullptr); }

    // The cast relies on the view's native handle being a QWindow. The caller only borrows it and
    // must not delete it.
    QWindow* window() const
    {
        return static_cast<QWindow*>(
            brelt_view_get_native_window(brelt_view_controller_get_view(m_controller.get())));
    }

    // Declared before the messenger, so the view and its engine are destroyed after it.
    TestApp::ViewControllerPtr m_controller;
    std::unique_ptr<TestAppMessenger> m_messenger;
};

TEST_F(NativePlugins, WindowManagerSetsTitleAndMinimumSize)
{
    // The last two characters lie outside ASCII, to show that the title crosses the channel's
    // encoding unchanged.
    TestSupport::run(WindowManager::setTitle(QStringLiteral("Brelt Player \xd8\xa8")));
    TestSupport::run(WindowManager::setMinimumSize(2.0, 900, 540));
    EXPECT_EQ(window()->title(), QStringLiteral("Brelt Player \xd8\xa8"));
    // Logical pixels, whatever the ratio.
    EXPECT_EQ(window()->minimumSize(), QSize(900, 540));
}

TEST_F(NativePlugins, WindowManagerFullScreenKeepsAHiddenWindowHidden)
{
    EXPECT_FALSE(TestSupport::run(WindowManager::isFullScreen()));
    // The window is not shown in this case. QWindow::showFullScreen() would make it visible, so
    // the state has to change without showing it.
    TestSupport::run(WindowManager::setFullScreen(true));
    EXPECT_TRUE(TestSupport::run(WindowManager::isFullScreen()));
    EXPECT_FALSE(window()->isVisible());
    TestSupport::run(WindowManager::setFullScreen(false));
    EXPECT_FALSE(TestSupport::run(WindowManager::isFullScreen()));
}

TEST_F(NativePlugins, WindowManagerRejectsCallsItCannotServe)
{
    const MethodChannel channel(QStringLiteral("brelt/window_manager"));
    // A try block and not EXPECT_THROW, because the error's code matters as well as its type.
    // ADD_FAILURE covers a call that throws nothing.
    try {
        TestSupport::run(call(channel, QStringLiteral("setTitle"), QVariantMap{}));
        ADD_FAILURE() << "setTitle without a title succeeded";
    } catch (const MethodChannelError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("bad_arguments"));
    }
    try {
        TestSupport::run(call(channel, QStringLiteral("maximize")));
        ADD_FAILURE() << "an unknown method succeeded";
    } catch (const MethodChannelError& error) {
        // An unknown method has a code of its own, which tells it apart from a known one with bad
        // arguments.
        EXPECT_EQ(error.code(), QLatin1String(MethodChannelError::kNotImplemented));
    }
}

TEST_F(NativePlugins, ScreenInfoDescribesTheWindowsScreen)
{
    const ScreenInfo::Screen screen = TestSupport::run(ScreenInfo::screenInfo());
    // The screen of this very window, which need not be the primary one on a desktop with several.
    const QScreen* expected = window()->screen();
    EXPECT_EQ(screen.width, expected->geometry().width());
    EXPECT_EQ(screen.height, expected->geometry().height());
    EXPECT_DOUBLE_EQ(screen.devicePixelRatio, expected->devicePixelRatio());
    EXPECT_DOUBLE_EQ(screen.refreshRate, expected->refreshRate());
    EXPECT_EQ(screen.name, expected->name());
}

TEST_F(NativePlugins, ConnectivityAnswersEvenWithoutABackend)
{
    const Connectivity::State state = TestSupport::run(Connectivity::check());
    // Each of the three states passes: what counts is that an answer comes, whatever the machine's
    // network is like.
    EXPECT_TRUE(state == Connectivity::State::online || state == Connectivity::State::offline ||
                state == Connectivity::State::unknown);
}

// Against the session's real keychain daemon (the test script starts an unlocked one).
TEST_F(NativePlugins, SecureStorageKeepsKeysPerEntryAndHasNoneForAMissingOne)
{
    // A random service name gives each run its own entries, so a key left by an earlier run can't
    // upset the first check, which expects none.
    const QString service =
        QStringLiteral("Brelt plug-in test ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const SecureStorageKeychain keychain(service, QStringLiteral("key"));
    EXPECT_EQ(TestSupport::run(keychain.readKey()), std::nullopt);

    // 32 distinct bytes from 255 down to 38 (255 - 31 * 7). Many lie above 127, so a key handled
    // as text on the way would come back changed.
    QByteArray key(32, '\0');
    for (int i = 0; i < key.size(); ++i)
        key[i] = char(255 - i * 7);
    TestSupport::run(keychain.writeKey(key));
    EXPECT_EQ(TestSupport::run(keychain.readKey()), key);
    // Same service, other entry: the key just written must not show up here.
    EXPECT_EQ(TestSupport::run(SecureStorageKeychain(service, QStringLiteral("other")).readKey()), std::nullopt);

    // On the channel a missing entry is null, a kept key its base64 text.
    const MethodChannel channel(QString::fromLatin1(SecureStoragePlugin::kChannel));
    const QVariantMap missing{{"service", service}, {"entry", "other"}};
    EXPECT_TRUE(TestSupport::run(call(channel, QStringLiteral("readKey"), missing)).isNull());
    const QVariantMap kept{{"service", service}, {"entry", "key"}};
    EXPECT_EQ(TestSupport::run(call(channel, QStringLiteral("readKey"), kept)),
              QString::fromLatin1(key.toBase64()));
}

TEST_F(NativePlugins, SecureStorageRejectsCallsWithoutAnEntryOrKey)
{
    const MethodChannel channel(QString::fromLatin1(SecureStoragePlugin::kChannel));
    // The entry is missing, empty, or a number instead of text.
    const QVariantMap calls[] = {
        {{"service", "Brelt"}},
        {{"service", "Brelt"}, {"entry", ""}},
        {{"service", "Brelt"}, {"entry", 7}},
    };
    for (const QVariantMap& arguments : calls) {
        // Three argument sets and two methods make six calls. Here writeKey lacks its key as well,
        // so the call after the loop names a proper entry and leaves out the key alone.
        for (const QString& method : {QStringLiteral("readKey"), QStringLiteral("writeKey")}) {
            SCOPED_TRACE(method.toStdString());
            try {
                TestSupport::run(call(channel, method, arguments));
                ADD_FAILURE() << "a call without an entry succeeded";
            } catch (const MethodChannelError& error) {
                EXPECT_EQ(error.code(), QStringLiteral("bad_arguments"));
            }
        }
    }
    try {
        TestSupport::run(
            call(channel, QStringLiteral("writeKey"), QVariantMap{{"service", "Brelt"}, {"entry", "e"}}));
        ADD_FAILURE() << "writeKey without a key succeeded";
    } catch (const MethodChannelError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("bad_arguments"));
    }
}

// Takes the place of the browser and every other opener, so nothing is really opened.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices invokes this by name through the meta-object. That is why the class needs
    // Q_OBJECT and a slot, and why the .moc file is included at the end.
    void open(const QUrl& url) { opened.append(url); }
};

// Adds a handler for each scheme in the list, so an address that is wrongly let through lands in
// the recorder and not in a real program.
class UrlLauncherPlugin : public NativePlugins {
protected:
    void SetUp() override
    {
        NativePlugins::SetUp();
        for (const QString& scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, &m_recorder, "open");
    }
    void TearDown() override
    {
        // The handlers are process-wide and point to m_recorder, so they have to go before the
        // fixture does.
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
        NativePlugins::TearDown();
    }

    // The schemes to be refused are listed too. Without their handlers, an empty record would not
    // prove that nothing was opened.
    inline static const QStringList kSchemes{"http", "https", "file", "ftp", "mailto", "javascript", "brelt"};
    UrlRecorder m_recorder;
};

TEST_F(UrlLauncherPlugin, RefusesAnythingButWebAddresses)
{
    // Refused for different reasons: another scheme, a web scheme without a host, no scheme, and
    // an empty address.
    const char* refused[] = {
        "file:///etc/passwd",         "ftp://example.com/file",
        "mailto:someone@example.com", "javascript:alert(1)",
        "brelt://settings",           "http://",
        "example.com/page",           "",
    };
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(TestSupport::run(UrlLauncher::launch(QUrl(QString::fromUtf8(address)))));
    }
    // A false result is not enough by itself: nothing may have been passed on either.
    EXPECT_TRUE(m_recorder.opened.isEmpty());
}

TEST_F(UrlLauncherPlugin, OpensWebAddresses)
{
    EXPECT_TRUE(TestSupport::run(UrlLauncher::launch(QUrl(QStringLiteral("https://example.com/help?q=1")))));
    // QUrl turns the scheme into lower case when it parses, so this address is accepted and
    // recorded with "http".
    EXPECT_TRUE(TestSupport::run(UrlLauncher::launch(QUrl(QStringLiteral("HTTP://example.com/")))));
    EXPECT_EQ(m_recorder.opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/help?q=1")),
                                              QUrl(QStringLiteral("http://example.com/"))}));
}

} // namespace

#include "PluginsTest.moc"
