/*
 * Runs the sign-in page's text rules over tables of typed input: the address a user enters, the
 * scheme found in it, bare server codes, and the message key chosen for a failure code. Each test
 * walks its rows through one or two LoginRules functions and prints the input beside a mismatch,
 * so a new rule can be pinned by adding a row.
 */
#include "ui/login/LoginRules.h"

#include <gtest/gtest.h>

using namespace LoginRules;

TEST(LoginRules, NormalizesServerAddresses)
{
    const struct {
        const char* typed;
        const char* normalized;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"host:8080", "http://host:8080"},
        {"  host:8080/player_api.php ", "http://host:8080/player_api.php"},
        {"HTTPS://Host:443", "HTTPS://Host:443"},
        {"http://http://host", "http://host"},
        {"http://https://host/", "https://host/"},
        {"HTTP://https://host", "https://host"},
        {" 12345 ", "12345"},
        {"http://12345", "http://12345"},
        {"http://", "http://"},
        // Another scheme is left as typed (the page refuses it); "host:port" is no scheme.
        {"ftp://host", "ftp://host"},
        {" file:///etc/passwd ", "file:///etc/passwd"},
        {"javascript:alert(1)", "javascript:alert(1)"},
        {"example.com:8080", "http://example.com:8080"},
        {"localhost:8080", "http://localhost:8080"},
        {"127.0.0.1:80", "http://127.0.0.1:80"},
        {"HTTP://X", "HTTP://X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeServerUrl(QString::fromUtf8(c.typed)), QString::fromUtf8(c.normalized)) << c.typed;
}

// What follows the colon decides: digits up to the end, a slash, "?" or "#" make a port, so
// "host:80#top" has no scheme but "host:80a" has the scheme "host". The scheme comes back trimmed
// and in lower case, and is refused when it is neither empty, http nor https.
TEST(LoginRules, TellsASchemeFromAHostAndPort)
{
    const struct {
        const char* typed;
        const char* scheme;
        bool refused;
    } cases[] = {
        {"localhost:8080", "", false},
        {"localhost:8080/player_api.php", "", false},
        {"example.com:8080?x=1", "", false},
        {"host:80#top", "", false},
        {"127.0.0.1:80", "", false},
        {"[::1]:8080", "", false},
        {"example.com", "", false},
        {"12345", "", false},
        {"", "", false},
        {"http://host", "http", false},
        {"HTTP://X", "http", false},
        {" HTTPS://host ", "https", false},
        {"http:host", "http", false},
        {"ftp://host", "ftp", true},
        {"file:///etc/passwd", "file", true},
        {"javascript:alert(1)", "javascript", true},
        {"JavaScript:alert(1)", "javascript", true},
        {"rtmp://host/live", "rtmp", true},
        {"svn+ssh://host", "svn+ssh", true},
        {"a.b-c:x", "a.b-c", true},
        {"data:text/html,x", "data", true},
        {"mailto:me@example.com", "mailto", true},
        {"host:", "host", true},          // no port after the colon
        {"host:80a", "host", true},       // not a port
        {"user:pass@host", "user", true}, // read as a scheme, as a browser would
        {"1host:abc", "", false},         // a scheme starts with a letter
        {"-x:abc", "", false},
        {"\xD9\x81:abc", "", false}, // a letter of another script is no scheme
    };
    for (const auto& c : cases) {
        // Decoding as UTF-8 matters for the row with the bytes D9 81: they form one letter here,
        // where Latin-1 would give two characters.
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(typedScheme(typed), QString::fromUtf8(c.scheme)) << c.typed;
        EXPECT_EQ(hasUnsupportedScheme(typed), c.refused) << c.typed;
    }
}

// A code needs at least one digit once the outer blanks are gone; signs and inner blanks rule it
// out. QChar::isDigit also accepts the digits of other scripts, so a check built on it would fail
// the last two rows.
TEST(LoginRules, ServerCodesAreAsciiDigitsOnly)
{
    const struct {
        const char* text;
        bool code;
    } cases[] = {
        {"12345", true},   {" 007 ", true}, {"", false},    {"  ", false},  {"12 34", false},
        {"12a", false},    {"-12", false},  {"+12", false}, {"١٢٣", false}, // Arabic-Indic digits
        {"１２３", false},                                                  // full-width digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(isServerCode(QString::fromUtf8(c.text)), c.code) << c.text;
}

// Any code beginning with "status_" counts as a status error, even with nothing after it. Matching
// is case-sensitive, and a code without a mapping of its own falls back to the invalid-response
// message, as "pool_unavailable" does.
TEST(LoginRules, ErrorCodesMapToTheirMessages)
{
    const struct {
        const char* code;
        const char* key;
    } cases[] = {
        {"status_expired", "login.err_status"},    {"status_", "login.err_status"},
        {"auth_failed", "login.err_auth"},         {"unreachable", "login.err_unreachable"},
        {"invalid_response", "login.err_invalid"}, {"pool_unavailable", "login.err_invalid"},
        {"Auth_failed", "login.err_invalid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loginErrorKey(QString::fromLatin1(c.code)), QString::fromLatin1(c.key)) << c.code;
}
