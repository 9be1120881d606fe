#pragma once

#include "platform/json/JsonType.h"

#include <QtGlobal>

#include <span>
#include <string>
#include <string_view>

class JsonValue;

// A borrowed view of one JSON value, enough for the lenient readers: the number or flag itself, the
// text of a string (UTF-8), or the raw JSON text of a list or object. The views point into the
// document being read and live as long as it.
struct JsonScalar {
    JsonType type = JsonType::absent;
    bool boolean = false;
    qint64 integer = 0;
    quint64 unsignedInteger = 0;
    double number = 0;
    // A string's text; the raw JSON of a list or object.
    std::string_view text;
    // The text is still as written in the document, with backslash escapes to resolve.
    bool escaped = false;
    // A list or object of an owned tree: its text is written only when a reader asks for it.
    const JsonValue* value = nullptr;

    bool isAbsentOrNull() const { return type == JsonType::absent || type == JsonType::null; }
    bool isText() const { return type == JsonType::string; }
};

// Resolves the backslash escapes of a JSON string body into out. False when an escape is malformed.
bool unescapeJsonString(std::string_view raw, std::string& out);

// The string's text with escapes resolved; uses scratch when it has to.
std::string_view jsonStringText(const JsonScalar& scalar, std::string& scratch);

// The value's text form as the lenient readers see it: a string's text, "true"/"false", the decimal
// form of a number, the JSON of a list or object; empty for absent and null.
std::string_view jsonTextForm(const JsonScalar& scalar, std::string& scratch);
