#include "host/windows/Utf8Text.h"

#include <windows.h>

#include <cwchar>

std::string wideToUtf8(const wchar_t* text)
{
    if (!text)
        return {};
    // The size asked for includes the terminator; 0 means the text cannot be converted.
    const int needed = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1)
        return {};
    std::string result(static_cast<size_t>(needed - 1), '\0');
    const int length = static_cast<int>(std::wcslen(text));
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, result.data(), needed - 1, nullptr,
                            nullptr) == 0)
        return {};
    return result;
}
