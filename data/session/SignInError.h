#pragma once

#include <QString>

#include <optional>

// The outcome of a sign-in check: none when it passed, else one of the codes below, which the
// screens turn into their messages.
using SignInError = std::optional<QString>;

namespace SignInErrors {
// The answer could not be read as expected (not JSON, no user_info, a playlist without channels).
inline const QString kInvalidResponse = QStringLiteral("invalid_response");
// The provider rejected the user name or password.
inline const QString kAuthFailed = QStringLiteral("auth_failed");
// Followed by the account's status in lower case: the account exists but is not active.
inline const QString kStatusPrefix = QStringLiteral("status_");
// No connection, a time-out, a status outside 200 to 299, a cancelled request.
inline const QString kUnreachable = QStringLiteral("unreachable");
// The server list of a server code could not be obtained, or it was empty.
inline const QString kPoolUnavailable = QStringLiteral("pool_unavailable");
} // namespace SignInErrors
