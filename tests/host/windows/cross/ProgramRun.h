#pragma once

// One run of BreltPlayer.exe from the test folder, with the stand-ins' settings in its environment
// and its own log file, and what the tests read of it: the log lines, its main window, its exit code.
#include <windows.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

// Where the program is started from: by this test's process, as a child of it, or as a child of a
// parent of its own, one with a console (a command prompt without a window) or one with none; and
// whether the thread that starts it debugs it.
struct ProgramStart {
    enum class Parent { ThisTest, WithConsole, WithoutConsole };
    Parent parent = Parent::ThisTest;
    bool underDebugger = false;
};

class ProgramRun {
public:
    // commandLine is the exact command line the program gets; settings are environment variables
    // set for it only.
    ProgramRun(const std::wstring& name, const std::wstring& commandLine,
               const std::map<std::wstring, std::wstring>& settings, ProgramStart start = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool started() const { return m_process != nullptr; }
    std::vector<std::string> logLines() const;
    bool waitForLine(const std::string& line, std::chrono::milliseconds timeout) const;
    // The process's window of the host's class, or null.
    HWND mainWindow() const;
    // Exit code, or -1 when the program has not ended within the time. A debugged program's
    // events are answered meanwhile (on the thread that started it).
    long waitForExit(std::chrono::milliseconds timeout) const;
    // The stand-in's log and the program's state, for a failure's message.
    std::string report() const;

    static std::wstring testFolder();

private:
    bool waitForDebuggedExit(std::chrono::milliseconds timeout) const;

    std::wstring m_logPath;
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
    DWORD m_startError = 0;
    // The parent of the test's making, or null.
    HANDLE m_parent = nullptr;
    bool m_debugged = false;
};

// Sets "AppsUseLightTheme" of the current user; a negative value removes it.
void setAppsUseLightTheme(int value);

// Index of the first line equal to line (starting at from), or -1.
int indexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0);
int countOf(const std::vector<std::string>& lines, const std::string& prefix);
