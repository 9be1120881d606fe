/*
 * Drives the engine's C interface from creation to the end of a view, with small test modules in
 * place of an application. An engine is created from a module path and handed to a view
 * controller, whose creation starts the module; what the module was given and how it was closed is
 * then read back through TestApp::host() and TestApp::closing(). The closing count runs on from
 * one view to the next, so it is compared with its value before.
 */
#include "TestApp.h"
#include "support/TestSupport.h"

#include "brelt_plugin_registrar.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The three paths fail at different stages: nothing to open, a file that does not load as a
// library, and a library that lacks the expected entry point. Each must end in a null engine.
TEST(EngineCreate, FailsWithoutUsableModule)
{
    struct Case {
        const char* name;
        const char* modulePath;
    };
    const Case cases[] = {
        {"missing file", "/nonexistent/data/app.so"},
        {"not a library", BRELT_TEST_NOT_A_LIBRARY},
        {"no entry point", BRELT_TEST_NO_ENTRY_MODULE},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(TestApp::createEngine(testCase.modulePath), nullptr);
    }
}

// Started from another folder, a host's relative paths still lead into its own folder.
TEST(EngineCreate, TakesRelativePathsFromTheProgramFolder)
{
    // The link names the running binary whatever the working folder is, which makes it a fixed
    // base for the expected paths.
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string module = std::filesystem::relative(BRELT_TEST_APP_MODULE, folder).string();
    ASSERT_TRUE(std::filesystem::path(module).is_relative());
    BreltEngineProject project{};
    project.struct_size = sizeof(project);
    project.assets_path = "data/assets";
    project.icu_data_path = "data/icudtl.dat";
    project.app_module_path = module.c_str();
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is changed for this one call and
    // restored before an assertion can leave the test. From "/" the relative module path would
    // lead elsewhere, so an engine is created only if the path is taken from the program's folder.
    std::filesystem::current_path("/");
    BreltEngineRef engine = brelt_engine_create(&project);
    std::filesystem::current_path(workingFolder);
    ASSERT_NE(engine, nullptr);
    TestApp::ViewControllerPtr controller(brelt_view_controller_create(640, 360, engine));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(std::string(TestApp::host().assetsPath), (folder / "data/assets").string());
}

TEST(EngineView, IsNullWhenModuleBuildsNoView)
{
    EXPECT_EQ(TestApp::createView({"--fail"}), nullptr);
}

TEST(EngineView, HandsModuleItsOwnCopiesAndAWindowOfTheLogicalSize)
{
    // Writable arrays instead of literals, because both are overwritten below. The second holds
    // bytes outside ASCII and a space, so a changed encoding or a split argument would show.
    char first[] = "--profile";
    char second[] = "\xc3\xbc-two words";
    std::vector<const char*> arguments{first, second};
    BreltEngineRef engine = TestApp::createEngine(BRELT_TEST_APP_MODULE, arguments);
    ASSERT_NE(engine, nullptr);
    // The host's strings may be gone before the view starts the module.
    std::memset(first, 'x', sizeof(first) - 1);
    // One less than the size keeps the terminator: "--profile" takes 10 bytes, of which 9 become
    // x. A module reading the host's memory would then see only x's.
    std::memset(second, 'x', sizeof(second) - 1);
    TestApp::ViewControllerPtr controller(brelt_view_controller_create(1280, 720, engine));
    ASSERT_NE(controller, nullptr);

    const BreltAppHost& host = TestApp::host();
    ASSERT_EQ(host.argc, 2);
    EXPECT_STREQ(host.argv[0], "--profile");
    EXPECT_STREQ(host.argv[1], "\xc3\xbc-two words");
    EXPECT_STREQ(host.assetsPath, "/nonexistent/assets");
    EXPECT_EQ(host.engine, brelt_view_controller_get_engine(controller.get()));

    auto* window =
        static_cast<QWindow*>(brelt_view_get_native_window(brelt_view_controller_get_view(controller.get())));
    EXPECT_EQ(window, static_cast<QWindow*>(host.window));
    EXPECT_FALSE(window->isVisible());
    // The controller takes physical pixels while Qt sizes windows in logical ones: at a ratio of
    // 1.5, 1280 x 720 becomes 853 x 480.
    const qreal ratio = window->screen()->devicePixelRatio();
    EXPECT_EQ(window->size(), QSize(qRound(1280 / ratio), qRound(720 / ratio)));
    EXPECT_NE(host.window->contentItem()->findChild<QQuickItem*>(QStringLiteral("testRoot")), nullptr);
}

// The module closes what it opened while its view and the application still exist: as its window
// closes, while that still shows, or else as the view goes; also when it reported no view, as it may
// have started something before it found out.
TEST(EngineView, ClosesTheModuleOnceBeforeItsViewGoes)
{
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        bool viewBuilt;
        bool windowClosedFirst;
    };
    const Case cases[] = {
        {"window closed", {}, true, true},
        {"view destroyed", {}, true, false},
        {"no view", {"--fail"}, false, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Read before the view is created, since a module that reports no view is closed during
        // that very call.
        const int before = TestApp::closing().count;
        TestApp::ViewControllerPtr controller = TestApp::createView(testCase.arguments);
        ASSERT_EQ(controller != nullptr, testCase.viewBuilt);
        if (testCase.windowClosedFirst) {
            auto* window = static_cast<QWindow*>(
                brelt_view_get_native_window(brelt_view_controller_get_view(controller.get())));
            window->show();
            window->close();
            // The module has been closed by the time close() returns; the reset below must not
            // close it a second time.
            EXPECT_EQ(TestApp::closing().count, before + 1);
            EXPECT_FALSE(window->isVisible());
        }
        // Does nothing in the "no view" case, whose controller is already null.
        controller.reset();
        const TestAppClosing closing = TestApp::closing();
        EXPECT_EQ(closing.count, before + 1);
        EXPECT_EQ(closing.rootItemThere, testCase.viewBuilt);
        EXPECT_EQ(closing.windowShown, testCase.windowClosedFirst);
        EXPECT_TRUE(closing.applicationThere);
    }
}

TEST(EngineView, RunsNextFrameCallbackOnceForAHiddenView)
{
    TestApp::ViewControllerPtr controller = TestApp::createView();
    ASSERT_NE(controller, nullptr);
    int frames = 0;
    // A lambda without captures converts to the plain function pointer needed here; the counter
    // travels as user data and must outlive the callback.
    brelt_engine_set_next_frame_callback(
        brelt_view_controller_get_engine(controller.get()), [](void* count) { ++*static_cast<int*>(count); },
        &frames);
    brelt_view_controller_force_redraw(controller.get());
    // The redraw only requests a frame: the callback must not run inside the call.
    EXPECT_EQ(frames, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return frames > 0; }));

    // The callback is not set again, so this redraw must not reach it. The condition below is
    // never true, which makes the wait run its full time and gives a wrong second call the chance
    // to arrive.
    brelt_view_controller_force_redraw(controller.get());
    TestSupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(frames, 1);
}

TEST(EngineDesktop, ReportsDpiOfPrimaryScreen)
{
    // 96 dots per inch stand for a ratio of 1, so a ratio of 1.5 gives 144; a null monitor means
    // the primary screen.
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    EXPECT_EQ(brelt_desktop_get_dpi_for_monitor(nullptr), static_cast<uint32_t>(qRound(96 * ratio)));
}

} // namespace
