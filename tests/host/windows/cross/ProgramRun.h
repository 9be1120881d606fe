#pragma once

// One run of BreltPlayer.exe from the test folder, with the stand-ins' settings in its environment
// and its own log file, and what the tests read of it: the log lines, its main window, its exit code.
#include <windows.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

class ProgramRun {
public:
    // commandLine is the exact command line the program gets; settings are environment variables
    // set for it only.
    ProgramRun(const std::wstring& name, const std::wstring& commandLine,
               const std::map<std::wstring, std::wstring>& settings);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool started() const { return m_process != nullptr; }
    std::vector<std::string> logLines() const;
    bool waitForLine(const std::string& line, std::chrono::milliseconds timeout) const;
    // The process's window of the host's class, or null.
    HWND mainWindow() const;
    // Exit code, or -1 when the program has not ended within the time.
    long waitForExit(std::chrono::milliseconds timeout) const;

    static std::wstring testFolder();

private:
    std::wstring m_logPath;
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
};

// Sets "AppsUseLightTheme" of the current user; a negative value removes it.
void setAppsUseLightTheme(int value);

// Index of the first line equal to line (starting at from), or -1.
int indexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0);
int countOf(const std::vector<std::string>& lines, const std::string& prefix);
