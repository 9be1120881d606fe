#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The part of a body that a request's Range header asks for. One range of bytes is answered; a
// header the server may ignore (another unit, several ranges, a malformed one) asks for the whole.
class ByteRange {
public:
    enum class Kind { Whole, Partial, Unsatisfiable };

    static ByteRange parse(std::string_view header, std::size_t size);

    Kind kind() const { return m_kind; }
    std::size_t first() const { return m_first; }
    std::size_t length() const { return m_length; }
    // The Content-Range value of a 206 or 416 answer.
    std::string contentRange() const;

private:
    ByteRange(Kind kind, std::size_t first, std::size_t length, std::size_t size)
        : m_kind(kind), m_first(first), m_length(length), m_size(size)
    {
    }

    Kind m_kind;
    std::size_t m_first;
    std::size_t m_length;
    std::size_t m_size;
};
