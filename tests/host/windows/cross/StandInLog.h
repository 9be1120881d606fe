#pragma once

// The stand-ins write what they were asked to do, one line each, to the file named by
// BRELT_STANDIN_LOG. The engine, the plug-ins and dwmapi all write to the same file, so the order of
// the lines is the order of the calls.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>

inline std::wstring standInSetting(const wchar_t* name)
{
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

inline void standInLog(const char* format, ...)
{
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof(line) - 1, format, arguments);
    va_end(arguments);
    if (length <= 0)
        return;
    const size_t size =
        static_cast<size_t>(length) < sizeof(line) - 1 ? static_cast<size_t>(length) : sizeof(line) - 2;
    line[size] = '\n';
    const std::wstring path = standInSetting(L"BRELT_STANDIN_LOG");
    if (path.empty())
        return;
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(size + 1), &written, nullptr);
    CloseHandle(file);
}
