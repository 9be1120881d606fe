#pragma once

#include <QString>

#include <stdexcept>

// A failure of the box database: a file that cannot be opened or created, a write that did not
// reach the disk.
class BoxError : public std::runtime_error {
public:
    explicit BoxError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
