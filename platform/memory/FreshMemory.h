#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// Fresh memory is costly to touch on the virtual machines we run on: every first write to a 4 KiB
// page is a fault that costs more than decoding the page's worth of input. Asking the kernel to
// map a whole range in one call costs a fraction of that, so large outputs built at once (the
// models of a catalogue list) have their memory brought in ahead of the writes.

// Maps the whole pages of a range of allocated memory in one call; the range's partial first and
// last pages are left to fault as usual. Does nothing where the system cannot do it.
void prefaultMemory(void* begin, size_t bytes);

// Asks for the range to be backed by 2 MiB pages where the system allows it (transparent huge
// pages on request): a first touch then maps 2 MiB at once, at a small fraction of the cost of 512
// small pages. For large allocations of which most will be written soon; untouched parts stay
// unmapped.
void adviseHugePages(void* begin, size_t bytes);

// Gives the whole pages of a range back to the system: they cost nothing until written again, and
// read as zeros. For memory its owner never reads again, such as the part of a list body already
// decoded. Returns where the last page given back ends, or begin when none was: the next call
// starts there, so that a page straddling two calls' ranges is given back too.
char* releaseMemory(char* begin, char* end);

// Keeps the reserved room of a list mapped a little ahead of its appends: call before each append.
// The room is asked to be backed by huge pages, and only room about to be written is mapped, so a
// generous reserve costs nothing it does not use.
template <typename List> class ListPrefault {
public:
    explicit ListPrefault(List& list) : m_list(list) {}

    void beforeAppend()
    {
        const auto next = reinterpret_cast<uintptr_t>(m_list.constData() + m_list.size());
        if (next >= m_ready || reinterpret_cast<uintptr_t>(m_list.constData()) != m_base)
            advance(next);
    }

private:
    static constexpr size_t kStepBytes = size_t(2) << 20;

    void advance(uintptr_t next)
    {
        const uintptr_t end = reinterpret_cast<uintptr_t>(m_list.constData() + m_list.capacity());
        if (reinterpret_cast<uintptr_t>(m_list.constData()) != m_base) {
            m_base = reinterpret_cast<uintptr_t>(m_list.constData());
            adviseHugePages(reinterpret_cast<void*>(next), end - next);
        }
        m_ready = qMin(end, next + kStepBytes);
        if (m_ready > next)
            prefaultMemory(reinterpret_cast<void*>(next), m_ready - next);
    }

    List& m_list;
    uintptr_t m_base = 0;
    uintptr_t m_ready = 0;
};
