#pragma once

#include <stdexcept>

// A catalogue cache file that cannot be written, removed, encrypted or decrypted.
class CatalogCacheError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
