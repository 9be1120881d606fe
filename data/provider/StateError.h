#pragma once

#include <stdexcept>

// A call made in a state that does not allow it (for example a provider call while signed out).
class StateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
