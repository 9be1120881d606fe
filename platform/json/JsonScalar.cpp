/*
 * Turns a borrowed JSON value into plain text. jsonTextForm picks the form by type and hands
 * strings to jsonStringText, which resolves escapes through unescapeJsonString only when the
 * scalar is marked as escaped. The view returned points at the scalar's own text, a literal or the
 * caller's scratch string, so scratch must stay unchanged while the view is in use.
 */
#include "platform/json/JsonScalar.h"

#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriter.h"

#include <string>

namespace {
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads exactly four hex digits, so "00e9" gives 0xE9. On failure out may hold a partial value and
// must not be used.
bool readHex4(std::string_view raw, size_t at, unsigned& out)
{
    if (at + 4 > raw.size())
        return false;
    out = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const int digit = hexDigit(raw[i]);
        if (digit < 0)
            return false;
        out = out * 16 + unsigned(digit);
    }
    return true;
}

// Writes one code point as one to four bytes, the lead byte carrying the top bits and each later
// byte six more: 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// One \u escape at raw[i] (the backslash); joins a surrogate pair, writes U+FFFD for a lone half.
bool unescapeUnicode(std::string_view raw, size_t& i, std::string& out)
{
    unsigned code = 0;
    if (!readHex4(raw, i + 2, code))
        return false;
    // Steps past the backslash, the u and four digits, so i now stands where a low surrogate's
    // escape would begin.
    i += 6;
    if (code >= 0xD800 && code <= 0xDBFF) {
        unsigned low = 0;
        if (i + 1 < raw.size() && raw[i] == '\\' && raw[i + 1] == 'u' && readHex4(raw, i + 2, low) &&
            low >= 0xDC00 && low <= 0xDFFF) {
            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
        } else {
            // i stays put here, so whatever follows the lone half is still read on its own.
            code = 0xFFFD;
        }
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
        code = 0xFFFD;
    }
    appendUtf8(out, code);
    return true;
}
} // namespace

bool unescapeJsonString(std::string_view raw, std::string& out)
{
    out.clear();
    // No escape grows when resolved (six characters give at most three bytes, a pair of twelve
    // gives four), so the raw length is room enough.
    out.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        const size_t slash = raw.find('\\', i);
        if (slash == std::string_view::npos) {
            out.append(raw.substr(i));
            break;
        }
        out.append(raw.substr(i, slash - i));
        // A backslash as the last character has nothing to escape.
        if (slash + 1 >= raw.size())
            return false;
        const char kind = raw[slash + 1];
        i = slash + 2;
        switch (kind) {
        case '"':
        case '\\':
        case '/':
            out.push_back(kind);
            break;
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'u':
            // unescapeUnicode expects i at the backslash and moves it past the whole escape
            // itself.
            i = slash;
            if (!unescapeUnicode(raw, i, out))
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

std::string_view jsonStringText(const JsonScalar& scalar, std::string& scratch)
{
    if (!scalar.escaped)
        return scalar.text;
    unescapeJsonString(scalar.text, scratch);
    return scratch;
}

std::string_view jsonTextForm(const JsonScalar& scalar, std::string& scratch)
{
    switch (scalar.type) {
    case JsonType::absent:
    case JsonType::null:
        return {};
    case JsonType::boolean:
        return scalar.boolean ? "true" : "false";
    case JsonType::integer:
        scratch = std::to_string(scalar.integer);
        return scratch;
    case JsonType::unsignedInteger:
        scratch = std::to_string(scalar.unsignedInteger);
        return scratch;
    case JsonType::number: {
        const QByteArray text = formatJsonDouble(scalar.number);
        scratch.assign(text.constData(), size_t(text.size()));
        return scratch;
    }
    case JsonType::string:
        return jsonStringText(scalar, scratch);
    case JsonType::array:
    case JsonType::object:
        // A value from an owned tree is serialized only now; one read from a document already has
        // its raw JSON in text.
        if (scalar.value) {
            const QByteArray json = scalar.value->toJson();
            scratch.assign(json.constData(), size_t(json.size()));
            return scratch;
        }
        return scalar.text;
    }
    return {};
}
