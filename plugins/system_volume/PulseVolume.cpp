/*
 * Talks to PulseAudio synchronously by running a private main loop on the calling thread. The
 * constructor connects; later requests start an operation and let finish() turn the loop until it
 * ends. A single deadline, set at construction, covers the connection and the requests after it,
 * so an object is meant for a short task and not for keeping.
 */
#include "PulseVolume.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cmath>
#include <string>

struct PulseVolume::Sink {
    std::string name;
    pa_cvolume volume;
    bool muted = false;
};

namespace {
// Limits one poll, so that iterateUntil() looks at the deadline about every 50 ms even when the
// server is silent.
constexpr int kPollMicroseconds = 50'000;

// Lives on the stack of defaultSink() while the callbacks fill it in, so no callback may arrive
// once that function has returned.
struct SinkQuery {
    std::optional<std::string> defaultName;
    bool serverDone = false;
    bool sinkDone = false;
    bool found = false;
    std::string name;
    pa_cvolume volume{};
    bool muted = false;
};

void onServerInfo(pa_context*, const pa_server_info* info, void* userData)
{
    auto* query = static_cast<SinkQuery*>(userData);
    if (info && info->default_sink_name)
        query->defaultName = info->default_sink_name;
    query->serverDone = true;
}

// Called with the sink's data and then once more with eol set to end the list. The name is copied
// because the info belongs to the library and is valid just during the callback.
void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userData)
{
    auto* query = static_cast<SinkQuery*>(userData);
    if (eol != 0 || !info) {
        query->sinkDone = true;
        return;
    }
    query->found = true;
    query->name = info->name;
    query->volume = info->volume;
    query->muted = info->mute != 0;
}

void onSuccess(pa_context*, int, void*) {}
} // namespace

PulseVolume::PulseVolume() : m_deadline(std::chrono::steady_clock::now() + kTimeout)
{
    m_loop = pa_mainloop_new();
    if (!m_loop)
        return;
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Brelt Player");
    // No autospawn: a missing server means no system volume, not a new server.
    if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return;
    // Waiting ends on a failed connection as well as on a ready one, so the state is read again
    // below to tell them apart.
    iterateUntil([this] {
        const pa_context_state_t state = pa_context_get_state(m_context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    m_connected = pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

PulseVolume::~PulseVolume()
{
    // The context goes before the loop whose API it runs on; either may be null after a
    // constructor that returned early.
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_mainloop_free(m_loop);
}

// The condition is tested before the deadline, so something already finished counts even when time
// is up. False means a timeout or a failing loop.
template <typename Done> bool PulseVolume::iterateUntil(Done done)
{
    while (!done()) {
        if (std::chrono::steady_clock::now() >= m_deadline)
            return false;
        if (pa_mainloop_prepare(m_loop, kPollMicroseconds) < 0 || pa_mainloop_poll(m_loop) < 0 ||
            pa_mainloop_dispatch(m_loop) < 0)
            return false;
    }
    return true;
}

bool PulseVolume::finish(pa_operation* operation)
{
    if (!operation)
        return false;
    const bool done =
        iterateUntil([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
    const bool succeeded = done && pa_operation_get_state(operation) == PA_OPERATION_DONE;
    // Cancelling keeps the callback from firing later into a query that no longer exists.
    if (!done)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return succeeded;
}

std::optional<PulseVolume::Sink> PulseVolume::defaultSink()
{
    if (!m_connected)
        return std::nullopt;
    SinkQuery query;
    if (!finish(pa_context_get_server_info(m_context, onServerInfo, &query)) || !query.defaultName)
        return std::nullopt;
    // Needs the name from the first request, hence two operations in sequence.
    if (!finish(pa_context_get_sink_info_by_name(m_context, query.defaultName->c_str(), onSinkInfo, &query)) ||
        !query.found)
        return std::nullopt;
    return Sink{query.name, query.volume, query.muted};
}

std::optional<PulseVolume::Output> PulseVolume::defaultOutput()
{
    const std::optional<Sink> sink = defaultSink();
    if (!sink)
        return std::nullopt;
    // Channels at 100% and 50% average to 0.75; a sink amplified beyond the norm is reported as
    // 1.0.
    const double volume = double(pa_cvolume_avg(&sink->volume)) / double(PA_VOLUME_NORM);
    return Output{std::clamp(volume, 0.0, 1.0), sink->muted};
}

bool PulseVolume::setVolume(double volume)
{
    std::optional<Sink> sink = defaultSink();
    if (!sink)
        return false;
    const auto level = pa_volume_t(std::lround(std::clamp(volume, 0.0, 1.0) * double(PA_VOLUME_NORM)));
    // Sets the channels to one common level while keeping the sink's channel count, which is why
    // the sink is looked up first. With PA_VOLUME_NORM at 65536, a volume of 0.5 gives 32768.
    pa_cvolume_set(&sink->volume, sink->volume.channels, level);
    return finish(
        pa_context_set_sink_volume_by_name(m_context, sink->name.c_str(), &sink->volume, onSuccess, nullptr));
}

bool PulseVolume::setMuted(bool muted)
{
    const std::optional<Sink> sink = defaultSink();
    if (!sink)
        return false;
    return finish(
        pa_context_set_sink_mute_by_name(m_context, sink->name.c_str(), muted ? 1 : 0, onSuccess, nullptr));
}
