#pragma once

#include <QString>

#include <optional>

// The outcome of trying a server code's servers: the server that accepted the sign-in, or the
// error code; exactly one of the two is set.
struct PoolLoginResult {
    std::optional<QString> url;
    std::optional<QString> error;

    static PoolLoginResult accepted(QString url) { return {std::move(url), std::nullopt}; }
    static PoolLoginResult failed(QString error) { return {std::nullopt, std::move(error)}; }
};
