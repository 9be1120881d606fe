/*
 * Starts the program with a chosen environment, parent and debugger state, then watches it from
 * outside through its log, its windows and its exit code. The constructor does all the starting
 * and records either a process handle or an error; the waiting methods poll against a deadline
 * instead of blocking without end. A run under the debugger makes progress only while waitForExit
 * answers its events. The destructor ends whatever is left, so a failed test leaves no process
 * behind. The free functions at the end search the log lines and set the theme value.
 */
#include "ProgramRun.h"

#include "StandInProtocol.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {
constexpr wchar_t kLogSetting[] = L"BRELT_STANDIN_LOG";
constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr auto kPollInterval = std::chrono::milliseconds(20);
// How long a parent of the test's making may take to start on a loaded machine.
constexpr auto kParentTimeout = std::chrono::seconds(60);

// Narrows character by character without a code page, so it suits plain ASCII text.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Carries the wanted process into matchWindow and the window found back out, through the one
// LPARAM EnumWindows passes on.
struct WindowSearch {
    DWORD processId;
    HWND found;
};

// Returning FALSE ends the enumeration at the first match. The class is compared as well as the
// process, since one process can own several top-level windows.
BOOL CALLBACK matchWindow(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (processId == search->processId && std::wstring(className) == kHostWindowClass) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
} // namespace

std::wstring ProgramRun::testFolder()
{
    // Taken from the running test's own file, not the working directory. The result has no
    // trailing backslash, which is why callers add one: C:\t\a.exe gives C:\t.
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path, length);
    return program.substr(0, program.find_last_of(L'\\'));
}

namespace {
// The line is taken by value because CreateProcessW may write into the buffer it gets. The caller
// owns the process handle returned; null means the start failed.
HANDLE startProcess(std::wstring line, DWORD flags)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                        &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// A process that never runs (made suspended) and has no console.
HANDLE makeParentWithoutConsole()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return startProcess(L"\"" + std::wstring(path, length) + L"\"", CREATE_SUSPENDED | DETACHED_PROCESS);
}

// A command prompt on a console of its own without a window, waiting for input that never comes;
// once it has made the file it is running, its console with it.
HANDLE makeParentWithConsole(const std::wstring& readyFile, std::chrono::milliseconds timeout)
{
    // A file left by an earlier run would make the new prompt look ready before it is.
    DeleteFileW(readyFile.c_str());
    // /d skips the AutoRun commands of the registry and /k keeps the prompt alive after its
    // command, which does nothing but create the empty file.
    HANDLE parent = startProcess(L"cmd.exe /d /k type nul >\"" + readyFile + L"\"", CREATE_NO_WINDOW);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (parent && GetFileAttributesW(readyFile.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // Also gives up when the prompt has ended by itself, as the file may then never appear.
        if (std::chrono::steady_clock::now() > deadline || WaitForSingleObject(parent, 0) == WAIT_OBJECT_0) {
            TerminateProcess(parent, 0);
            CloseHandle(parent);
            return nullptr;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return parent;
}
} // namespace

ProgramRun::ProgramRun(const std::wstring& name, const std::wstring& commandLine,
                       const std::map<std::wstring, std::wstring>& settings, ProgramStart start)
    : m_logPath(testFolder() + L"\\" + name + L".log"), m_debugged(start.underDebugger)
{
    DeleteFileW(m_logPath.c_str());
    std::map<std::wstring, std::wstring> environment = settings;
    environment[kLogSetting] = m_logPath;
    // Set in this process because CreateProcessW gets no environment block below and so hands the
    // child a copy of the caller's. The variables are removed again at the end.
    for (const auto& [key, value] : environment)
        SetEnvironmentVariableW(key.c_str(), value.c_str());
    const std::wstring program = testFolder() + L"\\BreltPlayer.exe";
    // A writable copy for CreateProcessW. The program is named separately, so the line may begin
    // with anything and still reaches the program unchanged.
    std::wstring line = commandLine;
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    DWORD flags = EXTENDED_STARTUPINFO_PRESENT | (start.underDebugger ? DEBUG_ONLY_THIS_PROCESS : 0);
    std::unique_ptr<char[]> attributes;
    if (start.parent == ProgramStart::Parent::WithConsole)
        m_parent = makeParentWithConsole(testFolder() + L"\\" + name + L".parent", kParentTimeout);
    else if (start.parent == ProgramStart::Parent::WithoutConsole)
        m_parent = makeParentWithoutConsole();
    if (m_parent) {
        // Detached from this process's console (if it has one): the only console in reach is the
        // parent's.
        flags |= DETACHED_PROCESS;
        SIZE_T size = 0;
        // This first call is meant to fail: it just reports how many bytes a list with one
        // attribute needs.
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attributes = std::make_unique<char[]>(size);
        startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.get());
        InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size);
        // The list keeps the address of the handle, not its value, so it has to point at the
        // member, which lives on past CreateProcessW.
        UpdateProcThreadAttribute(startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_PARENT_PROCESS, &m_parent,
                                  sizeof(m_parent), nullptr, nullptr);
    }
    PROCESS_INFORMATION process{};
    // When a separate parent was asked for but could not be made, nothing is started; falling back
    // to this process would test a different case.
    if ((start.parent == ProgramStart::Parent::ThisTest || m_parent) &&
        CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, flags, nullptr, testFolder().c_str(),
                       &startup.StartupInfo, &process)) {
        CloseHandle(process.hThread);
        m_process = process.hProcess;
        m_processId = process.dwProcessId;
    } else {
        m_startError = GetLastError();
    }
    if (startup.lpAttributeList)
        DeleteProcThreadAttributeList(startup.lpAttributeList);
    // A null value removes the variable, so the next run does not inherit this one's settings. An
    // earlier value of the same name is not restored.
    for (const auto& entry : environment)
        SetEnvironmentVariableW(entry.first.c_str(), nullptr);
}

// The parents are made to wait or stay suspended and would not end by themselves, so they are
// ended here, after the program.
ProgramRun::~ProgramRun()
{
    if (m_process) {
        // Zero timeout: just asks whether the program still runs. One ended here gets exit code
        // 99.
        if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process, 99);
        CloseHandle(m_process);
    }
    if (m_parent) {
        TerminateProcess(m_parent, 0);
        CloseHandle(m_parent);
    }
}

// Reads the whole file anew at each call, so it can be used while the program is still writing. A
// log that does not exist yet gives no lines.
std::vector<std::string> ProgramRun::logLines() const
{
    std::ifstream file(narrow(m_logPath), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

// Compares whole lines and looks at least once, even with a timeout of zero. It answers no debug
// events, so a program under the debugger does not get on during this wait.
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
    if (!m_process)
        return -1;
    const bool ended = m_debugged
                           ? waitForDebuggedExit(timeout)
                           : WaitForSingleObject(m_process, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
    if (!ended)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    // Codes with the top bit set come out negative: 0xC0000005 becomes -1073741819.
    return static_cast<long>(code);
}

// Lets the program run on: its first breakpoint is the debugger's own, every other exception goes
// back to the program.
bool ProgramRun::waitForDebuggedExit(std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool firstBreakpoint = true;
    while (std::chrono::steady_clock::now() < deadline) {
        DEBUG_EVENT event{};
        // Waits in short slices so that the deadline is checked even when no event comes.
        if (!WaitForDebugEvent(&event, static_cast<DWORD>(kPollInterval.count())))
            continue;
        DWORD answer = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger owns the file handles that come with these events; left open, they
            // would keep the program's files in use.
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT:
            // The system raises one breakpoint while the process starts. It is swallowed here;
            // passed on, it would reach the program as an exception of its own.
            if (firstBreakpoint && event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT)
                firstBreakpoint = false;
            else
                answer = DBG_EXCEPTION_NOT_HANDLED;
            break;
        default:
            break;
        }
        const bool exited = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT && event.dwProcessId == m_processId;
        // The process stays halted until its event is continued, so even the exit event must be
        // answered before the wait below can succeed.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
        if (exited)
            return WaitForSingleObject(m_process, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
    }
    return false;
}

std::string ProgramRun::report() const
{
    std::ostringstream text;
    if (!m_process)
        text << "the program did not start (error " << m_startError << ")\n";
    else if (WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(m_process, &code);
        text << "the program ended with exit code " << code << "\n";
    } else
        text << "the program is running\n";
    text << "the stand-ins' log (" << narrow(m_logPath) << "):\n";
    for (const std::string& line : logLines())
        text << "    " << line << "\n";
    return text.str();
}

// The value is kept in the user's registry and outlives the test, so a caller that changes it has
// to put it back.
void setAppsUseLightTheme(int value)
{
    if (value < 0) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme");
        return;
    }
    const DWORD data = static_cast<DWORD>(value);
    RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", REG_DWORD, &data, sizeof(data));
}

// Passing the index of an earlier hit plus one finds the next equal line, which also lets a test
// check the order of two lines. A start beyond the end gives -1.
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
    // rfind from position 0 can match at the very start alone, so this tests for a prefix. "frame"
    // counts "frame visible=0" and "frame_callback_done visible=0" alike.
    for (const std::string& line : lines)
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}
