/*
 * Tests the volume, mute and brightness plug-ins through a real engine. The fixture registers them
 * on a test view's engine and makes a messenger over that engine's host the current one, so both
 * the platform classes and raw method calls reach them. Expected values come from reading the
 * sound server or backlight directly, so the tests hold on machines with or without them. The last
 * test needs no engine: it runs the backlight reader on a temporary folder.
 */
#include "TestAppMessenger.h"
#include "engine/TestApp.h"
#include "support/TestSupport.h"

#include "BacklightDevice.h"
#include "PulseVolume.h"
#include "ScreenBrightnessPlugin.h"
#include "SystemVolumePlugin.h"

#include "platform/channels/MethodChannel.h"
#include "platform/device/ScreenBrightness.h"
#include "platform/device/SystemVolume.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using TestSupport::run;

namespace {
// Takes its parameters by value, so they live in the coroutine's frame while it waits for the
// answer.
QCoro::Task<QVariant> call(MethodChannel channel, QString method, QVariant arguments = {})
{
    co_return co_await channel.invoke(method, arguments);
}

// Turns a call's outcome into one comparable string; exceptions other than MethodChannelError pass
// through and fail the test.
QString errorCode(const char* channel, const char* method, const QVariantMap& arguments)
{
    try {
        run(call(MethodChannel(QString::fromLatin1(channel)), QString::fromLatin1(method), arguments));
    } catch (const MethodChannelError& error) {
        return error.code();
    }
    return QStringLiteral("success");
}

class DevicePlugins : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_controller = TestApp::createView();
        // A fatal failure here leaves SetUp and skips the test body, so the engine is never asked
        // of a null controller.
        ASSERT_NE(m_controller, nullptr);
        BreltEngineRef engine = brelt_view_controller_get_engine(m_controller.get());
        brelt_system_volume_plugin_register(brelt_engine_get_plugin_registrar(engine, "system_volume"));
        brelt_system_mute_plugin_register(brelt_engine_get_plugin_registrar(engine, "system_mute"));
        brelt_screen_brightness_plugin_register(brelt_engine_get_plugin_registrar(engine, "screen_brightness"));
        m_messenger = std::make_unique<TestAppMessenger>(TestApp::host());
        BinaryMessenger::setCurrent(m_messenger.get());
    }
    // Runs before the fixture's members are destroyed, so the current messenger never points at a
    // freed one.
    void TearDown() override { BinaryMessenger::setCurrent(nullptr); }

    TestApp::ViewControllerPtr m_controller;
    std::unique_ptr<TestAppMessenger> m_messenger;
};

// A server address where nothing listens: the plug-in must say so rather than hang or fail hard.
class NoSoundServer {
public:
    NoSoundServer()
    {
        const char* previous = std::getenv("PULSE_SERVER");
        if (previous)
            m_previous = previous;
        // The path lies in a fresh temporary folder, so no socket can exist there; the last
        // argument replaces a value already set.
        setenv("PULSE_SERVER", ("unix:" + m_folder.filePath("none").toStdString()).c_str(), 1);
    }
    ~NoSoundServer()
    {
        if (m_previous.empty())
            unsetenv("PULSE_SERVER");
        else
            setenv("PULSE_SERVER", m_previous.c_str(), 1);
    }

private:
    QTemporaryDir m_folder;
    std::string m_previous;
};

TEST_F(DevicePlugins, VolumeWithoutASoundServerIsUnavailable)
{
    // Must come before the first PulseVolume, which would otherwise find the machine's own server.
    NoSoundServer none;
    EXPECT_FALSE(PulseVolume().isConnected());
    EXPECT_EQ(run(SystemVolume::volume()), std::nullopt);
    EXPECT_FALSE(run(SystemVolume::setVolume(0.5)));
    EXPECT_EQ(run(SystemVolume::isMuted()), std::nullopt);
    EXPECT_FALSE(run(SystemVolume::setMuted(true)));
    // The platform class turns the failure into an empty value; the raw call shows the code behind
    // it.
    EXPECT_EQ(errorCode("brelt/system_volume", "getVolume", {}), "unavailable");
}

// Whatever this machine has: a sound server answers with a volume from 0 to 1, none with nothing.
TEST_F(DevicePlugins, VolumeAgreesWithTheSoundServer)
{
    const bool server = PulseVolume().isConnected();
    const std::optional<double> volume = run(SystemVolume::volume());
    // A connected server without a default output must give no volume either.
    EXPECT_EQ(volume.has_value(), server && PulseVolume().defaultOutput().has_value());
    if (volume) {
        EXPECT_GE(*volume, 0.0);
        EXPECT_LE(*volume, 1.0);
    }
}

TEST_F(DevicePlugins, MalformedCallsAreRejected)
{
    EXPECT_EQ(errorCode("brelt/system_volume", "setVolume", {}), "bad_arguments");
    // The number 1 does not pass for a boolean.
    EXPECT_EQ(errorCode("brelt/system_mute", "setMuted", {{"muted", 1}}), "bad_arguments");
    EXPECT_EQ(errorCode("brelt/screen_brightness", "setBrightness", {{"brightness", "bright"}}), "bad_arguments");
    EXPECT_EQ(errorCode("brelt/screen_brightness", "dim", {}), MethodChannelError::kNotImplemented);
}

TEST_F(DevicePlugins, BrightnessFollowsTheSystemsBacklight)
{
    // Without a backlight both sides are empty and compare equal, so the error code is checked as
    // well.
    const std::optional<double> expected = BacklightDevice().brightness();
    EXPECT_EQ(run(ScreenBrightness::brightness()), expected);
    if (!expected)
        EXPECT_EQ(errorCode("brelt/screen_brightness", "getBrightness", {}), "unavailable");
}

// A failed assertion returns only from this helper, not from the calling test. The file closes on
// return, so its content is written before the next read.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(BacklightDevice, ReadsAndWritesTheFirstDeviceAsAFraction)
{
    QTemporaryDir root;
    EXPECT_FALSE(BacklightDevice(root.path()).brightness().has_value());
    EXPECT_FALSE(BacklightDevice(root.filePath("missing")).setBrightness(0.5));

    const QString device = root.filePath("intel_backlight");
    QDir().mkpath(device);
    writeFile(device + "/brightness", "30\n");
    writeFile(device + "/max_brightness", "120\n");
    const BacklightDevice backlight(root.path());
    // 30 of 120 is 0.25.
    EXPECT_DOUBLE_EQ(*backlight.brightness(), 0.25);
    EXPECT_TRUE(backlight.setBrightness(0.5));
    EXPECT_DOUBLE_EQ(*backlight.brightness(), 0.5);
    EXPECT_TRUE(backlight.setBrightness(7.0)); // clamped
    EXPECT_DOUBLE_EQ(*backlight.brightness(), 1.0);

    // A maximum of zero allows no fraction, so both reading and writing must refuse. The same
    // object has to notice the changed file.
    writeFile(device + "/max_brightness", "0\n");
    EXPECT_FALSE(backlight.brightness().has_value());
    EXPECT_FALSE(backlight.setBrightness(0.5));
}
} // namespace
