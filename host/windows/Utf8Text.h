#pragma once

#include <string>

// UTF-16 text as UTF-8. No text, an empty text and a text that is not valid UTF-16 (a lone
// surrogate) all give an empty text.
std::string wideToUtf8(const wchar_t* text);
