// BreltPlayer.exe under Windows (wine), started with exact command lines against the stand-in engine,
// plug-ins and dwmapi. Each suite starts the program once and its tests, in the order written, look
// at that run; the last one closes it.
#include "ProgramRun.h"
#include "StandInProtocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {
// Generous: a loaded machine starts wine programs slowly, and only a failing start waits this long.
constexpr auto kStartTimeout = 120s;
constexpr auto kExitTimeout = 30s;
// Limits each message sent to the program's window, so that a stuck program fails a test instead
// of blocking the run.
constexpr DWORD kMessageTimeoutMs = 20000;
// The expected order of registration, compared as a whole with the log. The ordering test names
// window_manager as the last entry, so a plug-in added behind it needs a change there too.
const std::vector<std::string> kPluginOrder = {
    "connectivity",      "secure_storage", "system_volume", "mpv_libs",    "video_output",
    "screen_brightness", "screen_info",    "url_launcher",  "system_mute", "window_manager",
};

// Encodes an argument the way the log shows it: "ok" becomes "6f6b", and an empty text becomes "-"
// so that it stays visible in its line. The bytes are read as unsigned because a negative char
// would give a wrong index for UTF-8 bytes such as 0xc3.
std::string hex(const std::string& text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string result;
    for (unsigned char c : text) {
        result += kDigits[c >> 4];
        result += kDigits[c & 15];
    }
    return result.empty() ? "-" : result;
}

// Builds the log lines expected for the arguments: {"", "ok"} gives "arg 0 -" and "arg 1 6f6b".
std::vector<std::string> argumentLines(const std::vector<std::string>& arguments)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < arguments.size(); ++i)
        lines.push_back("arg " + std::to_string(i) + " " + hex(arguments[i]));
    return lines;
}

// Matches only at the start of a line and keeps the log's order, so the result can be compared
// with an ordered list.
std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

// Returns once the window has answered, so what the program logged while handling the message can
// be checked straight afterwards. A hung window or a timeout gives 0, just like a message answered
// with 0.
LRESULT sendToWindow(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &result);
    return static_cast<LRESULT>(result);
}

RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Gives position and size as text, so a failed comparison is readable: left 15, top 15, right
// 1935, bottom 1095 becomes "(15, 15) 1920 x 1080".
std::string describe(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ") " +
           std::to_string(rect.right - rect.left) + " x " + std::to_string(rect.bottom - rect.top);
}

// The engine's view must cover the whole client area.
void expectViewFillsClientArea(HWND window)
{
    // Only direct children of the window are searched, so a view with another parent is not found.
    const HWND view = FindWindowExW(window, nullptr, L"BreltStandInView", nullptr);
    ASSERT_NE(view, nullptr) << "the view is not a child of the main window";
    RECT client{};
    GetClientRect(window, &client);
    // The client rectangle starts at 0, 0 of the window, while windowRect gives screen
    // coordinates. Mapping its two corners to the screen makes the two comparable.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(describe(windowRect(view)), describe(client));
}

// Moves the window as Windows does when it reaches a monitor of another DPI, through the stand-in
// engine (the message carries a pointer, so it has to be sent from inside the program).
void expectFollowsDpiChange(HWND window, int left, int top, int width, int height)
{
    // The answer proves that the engine took the request; without it the rectangle checks below
    // would say nothing about a DPI change.
    ASSERT_EQ(sendToWindow(window, kStandInMessage, kChangeDpi, packRect(left, top, width, height)),
              kStandInAnswer);
    EXPECT_EQ(describe(windowRect(window)), describe(RECT{left, top, left + width, top + height}));
    expectViewFillsClientArea(window);
}

// Written by the stand-in engine as it is unloaded, when the host's window class is gone by then.
constexpr char kUnloadedWithoutTheClass[] = "unload window_class_registered=0";

// Closing the window ends the program with 0, the engine (with its view) goes last and the window
// class goes with the window.
void expectClosesCleanly(const ProgramRun& run, HWND window)
{
    // Posted, not sent: the program closes in its own time, and its exit code is awaited next.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.waitForExit(kExitTimeout), 0) << run.report();
    // Read only after the exit, so that the lines written while the engine is unloaded are
    // included.
    const std::vector<std::string> lines = run.logLines();
    const int released = indexOf(lines, "view_controller_destroy");
    ASSERT_GE(released, 0) << "the view controller was never released";
    for (size_t i = static_cast<size_t>(released) + 1; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i] == "view_destroyed" || lines[i].rfind("unload", 0) == 0)
            << "after the release: " << lines[i];
    // As the release was found at 0 or later, this also fails when the unload line is missing.
    EXPECT_GE(indexOf(lines, kUnloadedWithoutTheClass), released) << run.report();
}

// With the focus taken away from the view inside the program, activating the window hands it back.
void expectActivationFocusesTheView(const ProgramRun& run, HWND window)
{
    ASSERT_EQ(sendToWindow(window, kStandInMessage, kFocusHostWindow), kStandInAnswer);
    const std::vector<std::string> before = run.logLines();
    const int moved = indexOf(before, "focus_on_host_window");
    ASSERT_GE(moved, 0);
    // No focus line may follow the move yet, otherwise the search after the activation could find
    // that one and pass without the host doing anything.
    ASSERT_EQ(indexOf(before, "view_focus", static_cast<size_t>(moved)), -1) << "the view kept the focus";
    sendToWindow(window, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_GT(indexOf(run.logLines(), "view_focus", static_cast<size_t>(moved)), moved)
        << "the view did not get the focus back on activation\n"
        << run.report();
}

// One run at 144 DPI shared by all tests of the suite through static members. The tests depend on
// their order: the placement is checked before the DPI test moves the window, and the closing test
// must stay last.
class ProgramAt144Dpi : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Set before the program starts, because the first title bar line in the log depends on
        // it.
        setAppsUseLightTheme(0);
        s_run = std::make_unique<ProgramRun>(L"at144dpi", L"BreltPlayer.exe word \"two words\" \"\" \u00e9\u2713",
                                             std::map<std::wstring, std::wstring>{{L"BRELT_STANDIN_DPI", L"144"}});
        // The frame callback is the last step of the start that the tests rely on, so the window
        // is looked up only after its line or the timeout.
        s_started = s_run->started() && s_run->waitForLine("frame_callback_done visible=1", kStartTimeout);
        s_window = s_run->mainWindow();
    }
    static void TearDownTestSuite()
    {
        s_run.reset();
        setAppsUseLightTheme(-1);
    }
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running with a null window.
        ASSERT_TRUE(s_started && s_window) << "the program did not show its window\n" << s_run->report();
    }

    static std::unique_ptr<ProgramRun> s_run;
    static bool s_started;
    static HWND s_window;
};
std::unique_ptr<ProgramRun> ProgramAt144Dpi::s_run;
bool ProgramAt144Dpi::s_started = false;
HWND ProgramAt144Dpi::s_window = nullptr;

TEST_F(ProgramAt144Dpi, IsPlacedAtOneAndAHalfTimesItsLogicalRectangle)
{
    // The logical rectangle is 10, 10 with 1280 x 720; times 144 / 96 that is 15, 15 with 1920 x
    // 1080.
    EXPECT_EQ(describe(windowRect(s_window)), "(15, 15) 1920 x 1080");
    EXPECT_EQ(indexOf(s_run->logLines(), "get_dpi"), 0) << "the DPI is asked for before anything else";
    wchar_t title[64] = {};
    GetWindowTextW(s_window, title, 64);
    EXPECT_EQ(std::wstring(title), L"Brelt Player");
    expectViewFillsClientArea(s_window);
}

TEST_F(ProgramAt144Dpi, StaysHiddenUntilTheFirstFrame)
{
    const std::vector<std::string> lines = s_run->logLines();
    // The required order is a frame while the window is hidden, then the showing, then the end of
    // the callback with the window visible. A missing line has index -1 and fails one of the
    // comparisons.
    const int frame = indexOf(lines, "frame visible=0");
    const int shown = indexOf(lines, "shown");
    ASSERT_GE(frame, 0) << "the window was visible before the first frame";
    EXPECT_GT(shown, frame);
    EXPECT_GT(indexOf(lines, "frame_callback_done visible=1"), shown);
    EXPECT_EQ(countOf(lines, "shown"), 1);
    EXPECT_TRUE(IsWindowVisible(s_window));
}

TEST_F(ProgramAt144Dpi, RegistersThePluginsInOrderBeforeAttachingTheViewAndAskingForTheFrame)
{
    const std::vector<std::string> lines = s_run->logLines();
    std::vector<std::string> expected;
    for (const std::string& plugin : kPluginOrder)
        expected.push_back("plugin " + plugin);
    // Comparing the whole list catches a missing, an extra and a misplaced plug-in alike.
    EXPECT_EQ(linesStartingWith(lines, "plugin "), expected);
    for (const std::string& plugin : kPluginOrder)
        EXPECT_GE(indexOf(lines, "channel " + plugin + " brelt/" + plugin), 0)
            << plugin << " got another registrar";
    const int lastPlugin = indexOf(lines, "plugin window_manager");
    const int attached = indexOf(lines, "view_pos attached=1");
    ASSERT_GE(attached, 0) << "the view was never attached";
    EXPECT_GT(attached, lastPlugin);
    EXPECT_GT(indexOf(lines, "view_focus"), attached) << "the attached view did not get the keyboard focus";
    EXPECT_GT(indexOf(lines, "set_next_frame_callback"), lastPlugin);
    // The redraw has to come after the callback is set, so that the frame it causes is one the
    // callback hears of.
    EXPECT_GT(indexOf(lines, "force_redraw"), indexOf(lines, "set_next_frame_callback"));
}

TEST_F(ProgramAt144Dpi, HandsTheDataFolderAndTheExactArgumentsToTheEngine)
{
    const std::vector<std::string> lines = s_run->logLines();
    // The count of 4 leaves out the program name but includes the empty argument.
    EXPECT_GE(indexOf(lines, "project assets=data\\assets icu=data\\icudtl.dat app=data\\app.so argc=4"), 0);
    EXPECT_EQ(linesStartingWith(lines, "arg "), argumentLines({"word", "two words", "", "\xc3\xa9\xe2\x9c\x93"}));
    // The view is made at the client area's physical size.
    RECT client{};
    GetClientRect(s_window, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    EXPECT_GE(indexOf(lines, "view_size " + std::to_string(client.right) + " " + std::to_string(client.bottom)),
              0);
}

TEST_F(ProgramAt144Dpi, TitleBarFollowsTheAppsThemeAtEachColourisationChange)
{
    // 20 is the immersive dark mode attribute; the value is a 4-byte BOOL.
    EXPECT_EQ(linesStartingWith(s_run->logLines(), "dwm "), std::vector<std::string>{"dwm 20 1 size=4"});
    setAppsUseLightTheme(1);
    sendToWindow(s_window, WM_DWMCOLORIZATIONCOLORCHANGED);
    EXPECT_EQ(linesStartingWith(s_run->logLines(), "dwm ").back(), "dwm 20 0 size=4");
    setAppsUseLightTheme(0);
    sendToWindow(s_window, WM_DWMCOLORIZATIONCOLORCHANGED);
    EXPECT_EQ(linesStartingWith(s_run->logLines(), "dwm ").back(), "dwm 20 1 size=4");
    setAppsUseLightTheme(-1);
    sendToWindow(s_window, WM_DWMCOLORIZATIONCOLORCHANGED);
    // One line from the start and two from the changes make 3; the last message, sent without a
    // setting, must add none.
    EXPECT_EQ(countOf(s_run->logLines(), "dwm "), 3) << "a missing setting must leave the title bar alone";
}

TEST_F(ProgramAt144Dpi, EngineSeesEachMessageFirst)
{
    // Claimed by the engine: the host's own handling would answer 0.
    EXPECT_EQ(sendToWindow(s_window, kStandInMessage, kPing), kStandInAnswer);
    EXPECT_GE(indexOf(s_run->logLines(), "claimed private 0"), 0);
    sendToWindow(s_window, WM_FONTCHANGE);
    EXPECT_EQ(countOf(s_run->logLines(), "reload_system_fonts"), 1);
}

TEST_F(ProgramAt144Dpi, CreatesTheEngineInASingleThreadedApartment)
{
    EXPECT_GE(indexOf(s_run->logLines(), "apartment single-threaded"), 0) << s_run->report();
}

TEST_F(ProgramAt144Dpi, FocusesTheViewWhenActivated)
{
    expectActivationFocusesTheView(*s_run, s_window);
}

TEST_F(ProgramAt144Dpi, TakesTheRectangleSuggestedForANewDpi)
{
    // 1000 x 640 has other proportions than 1280 x 720, so a host that merely rescaled its own
    // rectangle would fail.
    expectFollowsDpiChange(s_window, 100, 60, 1000, 640);
}

TEST_F(ProgramAt144Dpi, ClosingEndsWithExitCodeZeroAndTheEngineReleasedLast)
{
    expectClosesCleanly(*s_run, s_window);
}

// An engine that claims the messages the host must act on itself, at 120 DPI, with no theme setting
// and an argument that is not valid UTF-16.
class ProgramWithGreedyEngine : public ::testing::Test {
protected:
    // Without a theme setting the host has nothing to apply to the title bar, which the first test
    // checks. It must be removed before the start.
    static void SetUpTestSuite()
    {
        setAppsUseLightTheme(-1);
        s_run = std::make_unique<ProgramRun>(
            L"greedy", L"BreltPlayer.exe \xd800 ok",
            std::map<std::wstring, std::wstring>{{L"BRELT_STANDIN_DPI", L"120"},
                                                 {L"BRELT_STANDIN_CLAIM_HOST_MESSAGES", L"1"}});
        s_started = s_run->started() && s_run->waitForLine("frame_callback_done visible=1", kStartTimeout);
        s_window = s_run->mainWindow();
    }
    static void TearDownTestSuite() { s_run.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_started && s_window) << "the program did not show its window\n" << s_run->report();
    }

    static std::unique_ptr<ProgramRun> s_run;
    static bool s_started;
    static HWND s_window;
};
std::unique_ptr<ProgramRun> ProgramWithGreedyEngine::s_run;
bool ProgramWithGreedyEngine::s_started = false;
HWND ProgramWithGreedyEngine::s_window = nullptr;

TEST_F(ProgramWithGreedyEngine, IsPlacedAtOneAndAQuarterTimesWithTheDefaultTitleBar)
{
    // At 120 DPI the position 10 becomes 12.5 and is cut to 12, while 1280 x 720 becomes 1600 x
    // 900.
    EXPECT_EQ(describe(windowRect(s_window)), "(12, 12) 1600 x 900");
    EXPECT_EQ(countOf(s_run->logLines(), "dwm "), 0);
}

TEST_F(ProgramWithGreedyEngine, KeepsTheUnconvertibleArgumentAsAnEmptyText)
{
    // The lone surrogate is logged as "arg 0 -", and "ok" keeps index 1.
    EXPECT_EQ(linesStartingWith(s_run->logLines(), "arg "), argumentLines({"", "ok"}));
}

TEST_F(ProgramWithGreedyEngine, StillFollowsDpiAndSizeChanges)
{
    expectFollowsDpiChange(s_window, 40, 30, 800, 500);
    // Shows that the engine really claimed the message. Without this line the test could pass on
    // an engine that left it to the host.
    EXPECT_GE(indexOf(s_run->logLines(), "claimed 0x02e0"), 0) << "the engine did not see WM_DPICHANGED";
}

TEST_F(ProgramWithGreedyEngine, StillFocusesTheViewWhenActivated)
{
    expectActivationFocusesTheView(*s_run, s_window);
    EXPECT_GE(indexOf(s_run->logLines(), "claimed 0x0006"), 0) << "the engine did not see WM_ACTIVATE";
}

TEST_F(ProgramWithGreedyEngine, StillEndsWhenClosed)
{
    // Has to be the last test of the suite, as it ends the shared run.
    expectClosesCleanly(*s_run, s_window);
    EXPECT_GE(indexOf(s_run->logLines(), "claimed 0x0002"), 0) << "the engine did not see WM_DESTROY";
}

class FailingCreation : public ::testing::TestWithParam<const wchar_t*> {};

// Makes the creation of the engine or of its view fail, one program run for each.
TEST_P(FailingCreation, EndsWithExitCodeOneWithoutEverShowingAWindow)
{
    setAppsUseLightTheme(0);
    ProgramRun run(std::wstring(L"failing-") + GetParam(), L"BreltPlayer.exe",
                   std::map<std::wstring, std::wstring>{{L"BRELT_STANDIN_FAIL", GetParam()}});
    ASSERT_TRUE(run.started()) << run.report();
    EXPECT_EQ(run.waitForExit(kExitTimeout), 1) << run.report();
    const std::vector<std::string> lines = run.logLines();
    // The creation must have been tried, or the zero counts below would also hold for a program
    // that ended before it.
    EXPECT_GE(countOf(lines, "engine_create"), 1);
    EXPECT_EQ(countOf(lines, "shown"), 0);
    EXPECT_EQ(countOf(lines, "plugin "), 0);
    EXPECT_EQ(countOf(lines, "frame"), 0);
    EXPECT_GE(indexOf(lines, kUnloadedWithoutTheClass), 0) << "the window class outlived the window";
    setAppsUseLightTheme(-1);
}

INSTANTIATE_TEST_SUITE_P(EngineOrView, FailingCreation, ::testing::Values(L"engine", L"view"),
                         [](const auto& info) {
                             // The parameter is a pointer, so it is made a string to compare the
                             // text and not the address.
                             return info.param == std::wstring(L"engine") ? "Engine" : "View";
                         });

// The console the program writes to, by where it was started from. The engine fails at once: the
// console is settled before it is created.
struct ConsoleCase {
    // Serves as the test's name in GoogleTest, which allows no spaces or dashes there, and as part
    // of the run's name.
    const char* name;
    ProgramStart start;
    // The stand-in engine's console line.
    std::string console;
    // How often the engine was asked to follow a console of the program's own.
    int resynchronised;
};

// GoogleTest finds this function by its name and uses it to print the parameter in its messages;
// otherwise it would show the raw bytes of the struct.
void PrintTo(const ConsoleCase& row, std::ostream* out)
{
    *out << row.name;
}

class ConsoleOfTheProgram : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleOfTheProgram, IsTheParentsOrOneOfItsOwnOnlyUnderADebugger)
{
    const ConsoleCase& row = GetParam();
    const std::string name = std::string("console-") + row.name;
    // Widens the name character by character, which is enough as the names are plain ASCII.
    ProgramRun run(std::wstring(name.begin(), name.end()), L"BreltPlayer.exe",
                   std::map<std::wstring, std::wstring>{{L"BRELT_STANDIN_FAIL", L"engine"}}, row.start);
    ASSERT_TRUE(run.started()) << run.report();
    EXPECT_EQ(run.waitForExit(kExitTimeout), 1) << run.report();
    const std::vector<std::string> lines = run.logLines();
    EXPECT_GE(indexOf(lines, row.console), 0) << run.report();
    EXPECT_EQ(countOf(lines, "resync_output_streams"), row.resynchronised) << run.report();
}

using Parent = ProgramStart::Parent;
// Of the four combinations, only a debugger together with a parent without a console gives the
// program its own console, and only then are the output streams synchronised again, once. A
// parent's console is shared with or without a debugger.
INSTANTIATE_TEST_SUITE_P(
    StartedFrom, ConsoleOfTheProgram,
    ::testing::Values(ConsoleCase{"AConsole", {Parent::WithConsole, false}, "console shared", 0},
                      ConsoleCase{"TheDesktop", {Parent::WithoutConsole, false}, "console none", 0},
                      ConsoleCase{"ADebuggerWithoutAConsole", {Parent::WithoutConsole, true}, "console own", 1},
                      ConsoleCase{"ADebuggerInAConsole", {Parent::WithConsole, true}, "console shared", 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
