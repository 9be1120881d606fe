#pragma once

#include <QString>

#include <optional>

// Where the start leads: a route of the table and the argument handed to it.
struct RouteTarget {
    QString route;
    std::optional<QString> argument;

    bool operator==(const RouteTarget&) const = default;
};
