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
        {"ftp://host", "http://ftp://host"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeServerUrl(QString::fromUtf8(c.typed)), QString::fromUtf8(c.normalized)) << c.typed;
}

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
