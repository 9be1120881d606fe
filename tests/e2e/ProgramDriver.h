#pragma once

#include "FakeBackend.h"
#include "FakeProvider.h"
#include "XcbKeyboard.h"
#include "XcbWindowWatcher.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Runs the real program on the X display against a fake provider and a fake backend on loopback,
// as a fresh installation: its own home and data folders, the backend and the remote
// configuration pointed at the fake backend, so nothing reaches a real host. Drives it with the
// keyboard through XTEST and photographs its window into the build's screenshots folder.
//
// Steps of a run wait on conditions (a screen recognised in the window's picture, a request seen by
// a fake server), polling at a short interval, never for a fixed time.
class ProgramDriver {
public:
    static constexpr char kTitle[] = "Brelt Player";
    static constexpr int kStartTimeoutMs = 60000;
    static constexpr int kStepTimeoutMs = 30000;
    static constexpr int kEndTimeoutMs = 20000;
    // The fixed card surface of the sign-in form and of the panes.
    static inline const QColor kCardSurface{0x12, 0x16, 0x2A};

    // Where the focus frame of a focused control stands (the default palette's primary colour),
    // from this row down: the span of its edges of at least this length. Nothing when no control
    // there has the focus.
    static std::optional<QRect> focusFrame(const QImage& window, int edgeLength, int fromY);

    // Starts the fake servers, the provider with this catalogue; the program is started by start().
    explicit ProgramDriver(FakeCatalogueOptions catalogue = {});
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    // False (with the reason) when there is no display, no XTEST, or the window never showed.
    bool start(std::string* error);
    // Closes the window and starts the program again on the same home and data folders.
    bool restart(std::string* error);
    bool isRunning() const { return m_program.state() != QProcess::NotRunning; }

    FakeProvider& provider() { return m_provider; }
    FakeBackend& backend() { return m_backend; }
    // The provider's address as a user types it: "127.0.0.1:<port>", no scheme.
    std::string providerAddress() const;

    bool type(const std::string& text);
    bool press(uint32_t keysym, int times = 1);

    QImage screenshot();
    // Writes <name>.png into the screenshots folder; returns its path ("" on failure).
    QString saveScreenshot(const QString& name);
    // Until a picture of the window satisfies the test; that picture is handed back.
    bool waitForScreen(const std::function<bool(const QImage&)>& isShown, int timeoutMs = kStepTimeoutMs,
                       QImage* shown = nullptr);
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kStepTimeoutMs);
    // Until at least this share of the window's pixels differs from the earlier picture (a new
    // screen, or what was typed drawn).
    bool waitForChangeFrom(const QImage& before, double share, int timeoutMs = kStepTimeoutMs,
                           QImage* shown = nullptr);
    // Until the fake provider has been asked for this player_api action.
    bool waitForProviderAction(const std::string& action, int timeoutMs = kStepTimeoutMs);
    // Until the program has written this key into one of its local boxes ("kavren_meta"), read
    // from the box file on disk.
    bool waitForStoredKey(const std::string& box, const std::string& key, int timeoutMs = kStepTimeoutMs);
    // Until the key in that box holds this value, as the program would read it back.
    bool waitForStoredValue(const std::string& box, const std::string& key, const QVariant& value,
                            int timeoutMs = kStepTimeoutMs);
    // Until the value of a key kept per profile (watch progress, favourites) passes the test.
    bool waitForProfileValue(const std::string& box, const std::string& key,
                             const std::function<bool(const QVariant&)>& holds, int timeoutMs = kStepTimeoutMs);

    // Until the sign-in page shows (its picture handed back).
    bool waitForSignInPage(QImage* shown);
    // Signs in to the fake provider with this account (the provider is given it first); true once
    // the home page has opened (its picture handed back).
    bool signInToHome(const std::string& user, const std::string& password, QImage* home);
    // Until the live page stands still on screen with its category pane, changed from the picture
    // before it (the page slides in over the one before). The preview may be playing.
    bool waitForLivePage(const QImage& before, QImage* shown);
    // The language the program starts in next ("en", "ar"), stored as its own choice would be.
    bool setLanguage(const QString& code);
    // The language the program has stored as its choice ("" while none is).
    QString storedLanguage() const;
    // Set in the program's environment from its next start on (the start-up trace, for example).
    void setEnvironment(const QString& name, const QString& value) { m_extraEnvironment.insert(name, value); }
    // The running program's process, for its CPU figures.
    qint64 processId() const { return m_program.processId(); }
    // Types the provider's address, the user and the password into the sign-in page, moving on
    // with Enter; the last Enter, which signs in, is the caller's.
    bool typeSignIn(const std::string& user, const std::string& password);

    // Closes the window as a window manager would and waits for the program to end; true only for
    // a clean end (exit code 0): a crash as the program closes fails the run.
    bool closeWindow(int timeoutMs = kEndTimeoutMs);
    // The same for a signal sent to the program (SIGTERM, SIGINT).
    bool endWithSignal(int signal, int timeoutMs = kEndTimeoutMs);
    bool endedCleanly() const;
    int exitCode() const { return m_program.exitCode(); }
    // How the program ended, for a run that stopped because it was gone: "" while it runs.
    std::string endDescription() const;

    // The lines of the program's standard error so far (of every start) where the QML engine
    // reports a script fault: a binding or handler that read something not there.
    QStringList scriptErrors() const;
    // Told of those lines when the driver ends, when there are any (the test runs fail on them; a
    // benchmark does not care).
    using ScriptErrorHandler = void (*)(const QStringList& lines);
    static void setScriptErrorHandler(ScriptErrorHandler handler);

    // Where the program keeps its boxes.
    QString documentsFolder() const;
    // Where the program keeps its catalogue cache and language choice.
    QString appSupportFolder() const;

    static QString screenshotFolder();

private:
    QProcessEnvironment environment() const;
    QString boxFile(const std::string& box) const;
    QString languageFile() const;
    QString errorOutputFile() const;
    void focusWindow();
    void disconnectDisplay();

    QTemporaryDir m_home;
    // The backend first: the provider's pictures point at it.
    FakeBackend m_backend;
    FakeProvider m_provider;
    std::unique_ptr<XcbWindowWatcher> m_watcher;
    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<XcbKeyboard> m_keyboard;
    xcb_window_t m_window = XCB_NONE;
    QProcess m_program;
    QProcessEnvironment m_extraEnvironment;
};
