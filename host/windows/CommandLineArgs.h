#pragma once

#include <string>
#include <vector>

// The arguments of a Windows command line as UTF-8 texts, without the program's own name (the
// first one). Quoting follows the system's rules; an argument that cannot be converted stays in
// its place as an empty text. A command line that cannot be split gives no arguments.
std::vector<std::string> splitCommandLineUtf8(const wchar_t* commandLine);

// The same for this process's command line.
std::vector<std::string> commandLineArgsUtf8();
