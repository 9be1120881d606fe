#pragma once

#include <ostream>
#include <string>
#include <string_view>

// A short, printable label of a table case for test names (ctest lists them one per line).
inline void printCaseLabel(std::string_view text, std::ostream* os)
{
    std::string label;
    for (char c : text.substr(0, 40)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        label += plain ? c : '_';
    }
    *os << (label.empty() ? "empty" : label);
}
