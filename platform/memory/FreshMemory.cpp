/*
 * Passes advice on memory ranges to the Linux kernel and does nothing elsewhere. The three
 * functions share adviseWholePages(), which shrinks the range to whole pages and ignores the
 * result of madvise, so callers get no word of a refusal.
 */
#include "platform/memory/FreshMemory.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
#if defined(__linux__)
// Advice on the whole pages of size pageSize inside the range.
void adviseWholePages(void* begin, size_t bytes, uintptr_t pageSize, int advice)
{
    // Rounds the start up and the end down, so pages shared with neighbouring memory are left out:
    // with 4 KiB pages, 0x1010 to 0x3010 becomes 0x2000 to 0x3000.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(pageSize - 1);
    // A system that does not know the advice refuses it, and nothing changes.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, advice);
}
#endif
} // namespace

void prefaultMemory(void* begin, size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const auto kPage = uintptr_t(sysconf(_SC_PAGESIZE));
    adviseWholePages(begin, bytes, kPage, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}

char* releaseMemory(char* begin, char* end)
{
#if defined(__linux__) && defined(MADV_DONTNEED)
    static const auto kPage = uintptr_t(sysconf(_SC_PAGESIZE));
    // The same rounding as in adviseWholePages(), so the returned address is where the advised
    // pages end.
    const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(kPage - 1);
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + kPage - 1) & ~(kPage - 1);
    if (last <= first)
        return begin;
    adviseWholePages(begin, size_t(end - begin), kPage, MADV_DONTNEED);
    return reinterpret_cast<char*>(last);
#else
    (void)end;
    return begin;
#endif
}

void adviseHugePages(void* begin, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    adviseWholePages(begin, bytes, uintptr_t(2) << 20, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}
