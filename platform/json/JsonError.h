#pragma once

#include <stdexcept>
#include <string>

// A JSON text that does not parse.
class JsonParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON value of the wrong type where a reader needs one type only (a text field holding a number,
// an object expected and a list found).
class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
