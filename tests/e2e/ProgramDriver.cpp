/*
 * Runs the player as a child process in a temporary home, sends it keys over X, and judges
 * progress from pictures of its window, requests logged by the fake servers and box files on disk.
 * The constructor brings up both servers, then start() opens the display, launches the program and
 * leaves its window with the keyboard focus, which the typing and waiting methods rely on. The
 * wait methods all end in waitUntil(), which polls a condition until it holds, time runs out or
 * the program is no longer running. The destructor ends the program before the servers, then reads
 * the log it left.
 */
#include "ProgramDriver.h"

#include "BoxFileProbe.h"
#include "WindowCapture.h"

#include <QDir>
#include <QFile>

#include <QRegularExpression>

#include <chrono>
#include <csignal>
#include <iostream>
#include <poll.h>

namespace {
// Pause between two checks of a waited-for condition, so a wait can overrun its timeout by about
// this much plus the cost of one check.
constexpr int kPollMs = 100;
// Shared by every driver in the process; while null, script faults are not reported to anyone.
ProgramDriver::ScriptErrorHandler g_scriptErrorHandler = nullptr;

bool expired(std::chrono::steady_clock::time_point deadline)
{
    return std::chrono::steady_clock::now() >= deadline;
}

// Uses the steady clock, so a change of the system time during a run neither shortens nor
// lengthens a wait.
std::chrono::steady_clock::time_point deadlineIn(int timeoutMs)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

// The catalogue's pictures on the backend, started for it, which answers them "not found" at once:
// nothing is looked up or fetched outside the machine, and no poster hangs on a name lookup.
FakeCatalogueOptions picturesFrom(FakeBackend& backend, FakeCatalogueOptions catalogue)
{
    // Started before its origin is read, because the catalogue carries that origin into the
    // provider's constructor.
    backend.start();
    catalogue.imageOrigin = backend.origin();
    return catalogue;
}
} // namespace

ProgramDriver::ProgramDriver(FakeCatalogueOptions catalogue)
    : m_provider(picturesFrom(m_backend, std::move(catalogue)))
{
    m_provider.start();
}

ProgramDriver::~ProgramDriver()
{
    // The program is ended first: nothing then uses the window or the servers as they are taken
    // down, and the log read below is complete.
    if (isRunning()) {
        m_program.kill();
        m_program.waitForFinished();
    }
    disconnectDisplay();
    m_backend.stop();
    m_provider.stop();
    // The program's own log, for whoever reads the run's output.
    QFile errors(errorOutputFile());
    if (errors.open(QIODevice::ReadOnly))
        std::cerr << errors.readAll().toStdString() << std::flush;
    // The temporary home still exists here, since members are destroyed only after this body has
    // run.
    const QStringList faults = scriptErrors();
    if (g_scriptErrorHandler && !faults.isEmpty())
        g_scriptErrorHandler(faults);
}

void ProgramDriver::setScriptErrorHandler(ScriptErrorHandler handler)
{
    g_scriptErrorHandler = handler;
}

QString ProgramDriver::errorOutputFile() const
{
    return m_home.filePath(QStringLiteral("stderr.log"));
}

QStringList ProgramDriver::scriptErrors() const
{
    QFile file(errorOutputFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The word boundaries keep longer names out: "Main.qml:12: TypeError: ..." matches,
    // "MyTypeError" does not. Static, so the pattern is built once.
    static const QRegularExpression fault(QStringLiteral("\\b(TypeError|ReferenceError)\\b"));
    QStringList faults;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (fault.match(line).hasMatch())
            faults.append(line);
    }
    return faults;
}

std::optional<QRect> ProgramDriver::focusFrame(const QImage& window, int edgeLength, int fromY)
{
    static const QColor kFocusFrame(0x44, 0x68, 0xB1);
    constexpr int kTolerance = 10;
    return WindowCapture::colourRunSpan(window, kFocusFrame, kTolerance, edgeLength, fromY);
}

std::string ProgramDriver::providerAddress() const
{
    return "127.0.0.1:" + std::to_string(m_provider.port());
}

// Can be called at any time, also twice or before start(), as each member is left null. The
// keyboard goes first because it was built on the connection closed next.
void ProgramDriver::disconnectDisplay()
{
    m_keyboard.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_watcher.reset();
}

QString ProgramDriver::documentsFolder() const
{
    return m_home.filePath(QStringLiteral("documents"));
}

// The leading "data" is the folder environment() passes as XDG_DATA_HOME; change one and the other
// must follow, or the language file is looked for in the wrong place.
QString ProgramDriver::appSupportFolder() const
{
    return m_home.filePath(QStringLiteral("data/Brelt/Brelt Player"));
}

QString ProgramDriver::screenshotFolder()
{
    return QStringLiteral(BRELT_SCREENSHOT_DIR);
}

// Starts from the test's own environment and overrides what would lead outside the temporary home.
// Built anew at each start, so later setEnvironment() calls count from the next one.
QProcessEnvironment ProgramDriver::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = m_home.path();
    // Forces an X window even in a Wayland session, since the watcher, the keyboard and the
    // capture all work through X.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    // Where the local boxes are, so a run can read what the program stored.
    environment.insert(QStringLiteral("BRELT_DOCUMENTS_DIR"), documentsFolder());
    const QString backend = QString::fromStdString(m_backend.origin());
    environment.insert(QStringLiteral("BRELT_BACKEND_URL"), backend);
    environment.insert(QStringLiteral("BRELT_REMOTE_CONFIG_ADDRESS"), backend + QStringLiteral("/config-v2.enc"));
    // Inserted last, so a value given through setEnvironment() wins over the system's and over
    // those set above.
    environment.insert(m_extraEnvironment);
    return environment;
}

bool ProgramDriver::start(std::string* error)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        *error = "no X display";
        return false;
    }
    // On a restart the previous run's connection is still open; it is dropped before a new one is
    // made.
    disconnectDisplay();
    m_watcher = std::make_unique<XcbWindowWatcher>();
    // xcb_connect() returns an object even when it fails, so failure is asked for separately and
    // the object still has to be disconnected, which disconnectDisplay() does.
    m_connection = xcb_connect(nullptr, nullptr);
    if (!m_watcher->isConnected() || xcb_connection_has_error(m_connection)) {
        *error = "cannot connect to the X display";
        return false;
    }
    m_keyboard = std::make_unique<XcbKeyboard>(m_connection);
    if (!m_keyboard->isAvailable()) {
        *error = "the X display has no XTEST extension";
        return false;
    }
    // Asked before the launch and its answer dropped, so that a window with this title mapped
    // earlier is not taken for the new program's.
    m_watcher->mappedSinceLastCheck(kTitle, 0);
    m_program.setProcessEnvironment(environment());
    // Its standard error goes to a file, read for script faults and shown when the run ends.
    m_program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // Appending keeps the output of earlier starts, so scriptErrors() covers the run across
    // restarts.
    m_program.setStandardErrorFile(errorOutputFile(), QIODevice::Append);
    m_program.setWorkingDirectory(m_home.path());
    m_program.start(QStringLiteral(BRELT_PLAYER_PATH), {});
    if (!m_program.waitForStarted()) {
        *error = m_program.errorString().toStdString();
        return false;
    }
    // This wait and the next each have the full start timeout. If either fails, the program is
    // left running for the destructor to kill.
    m_window = m_watcher->waitForMappedWindow(kTitle, kStartTimeoutMs);
    if (m_window == XCB_NONE) {
        *error = "no window titled Brelt Player was mapped";
        return false;
    }
    if (!m_watcher->waitForDrawnContent(m_window, kStartTimeoutMs)) {
        *error = "the window shows nothing";
        return false;
    }
    focusWindow();
    return true;
}

// Goes on only after a clean end: a crash or a non-zero exit code stops it too. A program that had
// already ended is judged by that end.
bool ProgramDriver::restart(std::string* error)
{
    if (!closeWindow()) {
        *error = "still running after its window was closed";
        return false;
    }
    return start(error);
}

// Without a window manager the keyboard follows the pointer: put both on the window.
void ProgramDriver::focusWindow()
{
    // The target is 20 pixels right and down from the window's own corner; with no source window
    // the pointer moves from wherever it is.
    xcb_warp_pointer(m_connection, XCB_NONE, m_window, 0, 0, 0, 0, 20, 20);
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
    // xcb only queues requests; without the flush, keys could be sent before the focus has moved.
    xcb_flush(m_connection);
}

bool ProgramDriver::type(const std::string& text)
{
    return m_keyboard && m_keyboard->type(text);
}

// Stops at the first key that cannot be sent, so some presses may already have gone out when it
// returns false.
bool ProgramDriver::press(uint32_t keysym, int times)
{
    for (int i = 0; i < times; ++i) {
        if (!m_keyboard || !m_keyboard->press(keysym))
            return false;
    }
    return true;
}

// Gives a null image before the display is connected; callers test for that.
QImage ProgramDriver::screenshot()
{
    return m_connection ? WindowCapture::capture(m_connection, m_window) : QImage();
}

QString ProgramDriver::saveScreenshot(const QString& name)
{
    const QImage image = screenshot();
    QDir().mkpath(screenshotFolder());
    const QString path = QDir(screenshotFolder()).filePath(name + QStringLiteral(".png"));
    return !image.isNull() && image.save(path) ? path : QString();
}

// The condition is checked before the deadline, so a zero timeout still gives one check and a
// condition that holds late still counts. With 250 ms and quick checks, it is tried at about 0,
// 100, 200 and 300 ms, then the wait fails.
bool ProgramDriver::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = deadlineIn(timeoutMs);
    while (!condition()) {
        if (expired(deadline) || !isRunning())
            return false;
        // Neither the window's drawing nor the fake servers announce themselves here: look again shortly.
        poll(nullptr, 0, kPollMs);
    }
    return true;
}

// Takes one picture per check and skips null ones, so the test need not handle them. The picture
// handed back is the very one that passed; on failure the caller's image is left untouched.
bool ProgramDriver::waitForScreen(const std::function<bool(const QImage&)>& isShown, int timeoutMs, QImage* shown)
{
    QImage last;
    const bool found = waitUntil(
        [&] {
            last = screenshot();
            return !last.isNull() && isShown(last);
        },
        timeoutMs);
    if (found && shown)
        *shown = last;
    return found;
}

// The difference must exceed the share: with 0.2, a picture differing by exactly a fifth keeps the
// wait going.
bool ProgramDriver::waitForChangeFrom(const QImage& before, double share, int timeoutMs, QImage* shown)
{
    return waitForScreen(
        [&](const QImage& image) { return WindowCapture::differenceFraction(image, before) > share; }, timeoutMs,
        shown);
}

// Looks through the provider's whole request list, so a matching request already there when the
// wait begins satisfies it at once.
bool ProgramDriver::waitForProviderAction(const std::string& action, int timeoutMs)
{
    return waitUntil(
        [&] {
            for (const FakeRequest& request : m_provider.requests()) {
                if (request.param("action") == action)
                    return true;
            }
            return false;
        },
        timeoutMs);
}

// The box "kavren_meta" becomes "kavren_meta.sqlite" in the documents folder.
QString ProgramDriver::boxFile(const std::string& box) const
{
    return QDir(documentsFolder()).filePath(QString::fromStdString(box) + QStringLiteral(".sqlite"));
}

bool ProgramDriver::waitForStoredKey(const std::string& box, const std::string& key, int timeoutMs)
{
    const QString file = boxFile(box);
    return waitUntil([&] { return BoxFileProbe::holdsKey(file, QString::fromStdString(key)); }, timeoutMs);
}

bool ProgramDriver::waitForStoredValue(const std::string& box, const std::string& key, const QVariant& value,
                                       int timeoutMs)
{
    const QString file = boxFile(box);
    return waitUntil([&] { return BoxFileProbe::storedValue(file, QString::fromStdString(key)) == value; },
                     timeoutMs);
}

// The test is called from the first check on, so it must cope with whatever the probe returns
// before the program has written the key.
bool ProgramDriver::waitForProfileValue(const std::string& box, const std::string& key,
                                        const std::function<bool(const QVariant&)>& holds, int timeoutMs)
{
    const QString file = boxFile(box);
    return waitUntil([&] { return holds(BoxFileProbe::profileValue(file, QString::fromStdString(key))); },
                     timeoutMs);
}

bool ProgramDriver::waitForSignInPage(QImage* shown)
{
    // The first screen with a good deal of the card surface (the splash has none).
    constexpr double kFormShare = 0.02;
    // In a window of 1000 by 800 pixels, more than 16000 of them must have the card colour.
    return waitForScreen(
        [](const QImage& image) { return WindowCapture::colourFraction(image, kCardSurface) > kFormShare; },
        kStartTimeoutMs, shown);
}

bool ProgramDriver::signInToHome(const std::string& user, const std::string& password, QImage* home)
{
    // A new screen: this much of the window differs from the one before.
    constexpr double kNewScreenShare = 0.2;
    // The account has to be known to the provider before the last Enter sends the sign-in.
    m_provider.setAccount(user, password);
    QImage signInPage;
    if (!waitForSignInPage(&signInPage))
        return false;
    const bool typed = typeSignIn(user, password) && press(XcbKeyboard::kReturn);
    // The request is awaited before the picture: it shows that the sign-in got through, while the
    // picture shows that the page has changed. The comparison is with the sign-in page before
    // anything was typed.
    return typed && waitForProviderAction("get_live_streams") &&
           waitForScreen(
               [&](const QImage& image) {
                   return WindowCapture::differenceFraction(image, signInPage) > kNewScreenShare;
               },
               kStepTimeoutMs, home);
}

bool ProgramDriver::waitForLivePage(const QImage& before, QImage* shown)
{
    constexpr double kNewScreenShare = 0.2;
    // Most of the left strip is the category pane's card surface once the pane stands in place.
    constexpr double kCategoryPaneShare = 0.6;
    // The category and channel panes: the left three fifths.
    const auto lists = [](const QImage& window) {
        // Leaves out the right two fifths, where a playing preview would keep the picture from
        // ever standing still.
        return window.copy(0, 0, window.width() * 3 / 5, window.height());
    };
    QImage last;
    return waitForScreen(
        [&](const QImage& image) {
            const QImage area = lists(image);
            // Compares with the previous check's picture, so the first one never passes and at
            // least two are needed, a poll interval apart. Under one percent of difference counts
            // as standing still.
            const bool settled = !last.isNull() && WindowCapture::differenceFraction(area, last) < 0.01;
            // Updated on every check, whatever the other tests say, so that stillness is measured
            // between neighbouring pictures.
            last = area;
            // In a window of 1000 by 500 this is the area from x 0 to 125 and y 100 to 400, clear
            // of the top and bottom edges.
            const QImage strip = image.copy(0, image.height() / 5, image.width() / 8, image.height() * 3 / 5);
            return settled && WindowCapture::colourFraction(strip, kCardSurface) > kCategoryPaneShare &&
                   WindowCapture::differenceFraction(image, before) > kNewScreenShare;
        },
        kStepTimeoutMs, shown);
}

QString ProgramDriver::languageFile() const
{
    // The program's application data folder under the run's own data home.
    return QDir(appSupportFolder()).filePath(QStringLiteral("language"));
}

// A missing file reads as an empty string, and surrounding white space such as a final newline is
// dropped.
QString ProgramDriver::storedLanguage() const
{
    QFile file(languageFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Creates the folder first, as in a fresh home the program has not made it yet. The file is closed
// on return, ready for the next start to read.
bool ProgramDriver::setLanguage(const QString& code)
{
    const QString folder = appSupportFolder();
    QFile file(languageFile());
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(code.toUtf8()) == code.toUtf8().size();
}

// Each step runs only if the one before it succeeded, so a key that cannot be sent leaves the form
// partly filled and returns false.
bool ProgramDriver::typeSignIn(const std::string& user, const std::string& password)
{
    // The address field has the focus; Enter in each field moves on to the next.
    return type(providerAddress()) && press(XcbKeyboard::kReturn) && type(user) && press(XcbKeyboard::kReturn) &&
           type(password);
}

// If the program does not end in time it is left running. One that had already ended gets no
// message and is judged by how it ended.
bool ProgramDriver::closeWindow(int timeoutMs)
{
    if (isRunning()) {
        m_watcher->sendDeleteWindow(m_window);
        if (!m_program.waitForFinished(timeoutMs))
            return false;
    }
    return endedCleanly();
}

// True only if the program catches the signal and exits with code 0; being killed by the signal
// counts as a crash.
bool ProgramDriver::endWithSignal(int signal, int timeoutMs)
{
    // Also guards the call below: the process id is 0 when nothing runs, and kill() with 0 would
    // signal the test's own process group.
    if (isRunning()) {
        ::kill(static_cast<pid_t>(m_program.processId()), signal);
        if (!m_program.waitForFinished(timeoutMs))
            return false;
    }
    return endedCleanly();
}

std::string ProgramDriver::endDescription() const
{
    if (isRunning())
        return {};
    // Checked before the exit code, which has no meaning after a crash.
    if (m_program.exitStatus() == QProcess::CrashExit)
        return "the program crashed";
    return "the program ended with exit code " + std::to_string(m_program.exitCode());
}

bool ProgramDriver::endedCleanly() const
{
    return !isRunning() && m_program.exitStatus() == QProcess::NormalExit && m_program.exitCode() == 0;
}
