/*
 * Registers the two media plug-ins on an engine view and calls them by channel name through a
 * messenger built on the test host. Each plug-in has to give one known answer, and an unknown
 * method has to come back as a MethodChannelError.
 */
#include "TestAppMessenger.h"
#include "engine/TestApp.h"
#include "support/TestSupport.h"

#include "MpvLibsPlugin.h"
#include "VideoOutputPlugin.h"

#include "platform/channels/MethodChannel.h"

#include <gtest/gtest.h>

namespace {
// Channel and method are taken by value, so the coroutine keeps its own copies while it waits for
// the reply.
QCoro::Task<QVariant> call(MethodChannel channel, QString method)
{
    co_return co_await channel.invoke(method);
}

// The two media plug-ins on a real engine view, as the host registers them.
TEST(MediaPlugins, AnswerOnTheirChannels)
{
    TestApp::ViewControllerPtr controller = TestApp::createView();
    ASSERT_NE(controller, nullptr);
    BreltEngineRef engine = brelt_view_controller_get_engine(controller.get());
    brelt_mpv_libs_plugin_register(brelt_engine_get_plugin_registrar(engine, "mpv_libs"));
    brelt_video_output_plugin_register(brelt_engine_get_plugin_registrar(engine, "video_output"));
    TestAppMessenger messenger(TestApp::host());
    BinaryMessenger::setCurrent(&messenger);

    EXPECT_EQ(TestSupport::run(call(MethodChannel(QStringLiteral("brelt/mpv_libs")), QStringLiteral("version"))),
              QStringLiteral("2.0"));
    EXPECT_EQ(
        TestSupport::run(call(MethodChannel(QStringLiteral("brelt/video_output")), QStringLiteral("graphicsApi"))),
        QStringLiteral("opengl"));
    EXPECT_THROW(TestSupport::run(call(MethodChannel(QStringLiteral("brelt/mpv_libs")), QStringLiteral("nope"))),
                 MethodChannelError);
    // The messenger is a local object, so the global pointer to it has to be withdrawn before it
    // goes out of scope.
    BinaryMessenger::setCurrent(nullptr);
}
} // namespace
