#include "ProgramRun.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace {
constexpr wchar_t kLogSetting[] = L"BRELT_STANDIN_LOG";
constexpr wchar_t kWindowClass[] = L"BRELT_PLAYER_WINDOW";
constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (processId == search->processId && std::wstring(className) == kWindowClass) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
} // namespace

std::wstring ProgramRun::testFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path, length);
    return program.substr(0, program.find_last_of(L'\\'));
}

ProgramRun::ProgramRun(const std::wstring& name, const std::wstring& commandLine,
                       const std::map<std::wstring, std::wstring>& settings)
    : m_logPath(testFolder() + L"\\" + name + L".log")
{
    DeleteFileW(m_logPath.c_str());
    std::map<std::wstring, std::wstring> environment = settings;
    environment[kLogSetting] = m_logPath;
    for (const auto& [key, value] : environment)
        SetEnvironmentVariableW(key.c_str(), value.c_str());
    const std::wstring program = testFolder() + L"\\BreltPlayer.exe";
    std::wstring line = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, testFolder().c_str(),
                       &startup, &process)) {
        CloseHandle(process.hThread);
        m_process = process.hProcess;
        m_processId = process.dwProcessId;
    }
    for (const auto& entry : environment)
        SetEnvironmentVariableW(entry.first.c_str(), nullptr);
}

ProgramRun::~ProgramRun()
{
    if (!m_process)
        return;
    if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
        TerminateProcess(m_process, 99);
    CloseHandle(m_process);
}

std::vector<std::string> ProgramRun::logLines() const
{
    std::ifstream file(narrow(m_logPath), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

bool ProgramRun::waitForLine(const std::string& line, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (indexOf(logLines(), line) < 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

HWND ProgramRun::mainWindow() const
{
    WindowSearch search{m_processId, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

long ProgramRun::waitForExit(std::chrono::milliseconds timeout) const
{
    if (!m_process || WaitForSingleObject(m_process, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    return static_cast<long>(code);
}

void setAppsUseLightTheme(int value)
{
    if (value < 0) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme");
        return;
    }
    const DWORD data = static_cast<DWORD>(value);
    RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", REG_DWORD, &data, sizeof(data));
}

int indexOf(const std::vector<std::string>& lines, const std::string& line, size_t from)
{
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i] == line)
            return static_cast<int>(i);
    return -1;
}

int countOf(const std::vector<std::string>& lines, const std::string& prefix)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}
