/*
 * Splits a command line with the Windows shell parser and converts the arguments to UTF-8.
 */
#include "host/windows/CommandLineArgs.h"

#include "host/windows/Utf8Text.h"

#include <windows.h>

#include <shellapi.h>

std::vector<std::string> splitCommandLineUtf8(const wchar_t* commandLine)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments)
        return {};
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i)
        result.push_back(wideToUtf8(arguments[i]));
    // The pointer array and its strings are one block, so this single call frees both.
    LocalFree(arguments);
    return result;
}

std::vector<std::string> commandLineArgsUtf8()
{
    return splitCommandLineUtf8(GetCommandLineW());
}
