/*
 * Opens the library once on a thread of its own and shares the result through a single future,
 * which the public functions all reach by way of opening().
 */
#include "player/media/MpvLibrary.h"

#include <dlfcn.h>

#include <chrono>
#include <future>
#include <mutex>

namespace MpvLibrary {
namespace {
struct Opened {
    void* handle = nullptr;
    std::string error;
};

Opened open()
{
    Opened opened;
    opened.handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!opened.handle) {
        const char* reason = dlerror();
        opened.error = reason ? reason : "libmpv.so.2 cannot be opened";
    }
    return opened;
}

std::mutex g_mutex;
std::shared_future<Opened> g_opening;

std::shared_future<Opened> opening()
{
    // The lock covers only the check and the start, so two first callers cannot both open the
    // library; waiting happens on the returned copy, outside the lock.
    std::lock_guard lock(g_mutex);
    if (!g_opening.valid())
        g_opening = std::async(std::launch::async, &open).share();
    return g_opening;
}
} // namespace

void begin()
{
    opening();
}

bool isSettled()
{
    return opening().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool wait()
{
    return opening().get().handle != nullptr;
}

const std::string& error()
{
    return opening().get().error;
}

void* symbol(const char* name)
{
    void* handle = opening().get().handle;
    return handle ? dlsym(handle, name) : nullptr;
}

} // namespace MpvLibrary
