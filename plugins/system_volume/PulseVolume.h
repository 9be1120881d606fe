#pragma once

#include <chrono>
#include <optional>

struct pa_context;
struct pa_mainloop;
struct pa_operation;

// The volume and mute switch of the sound server's default output, over the PulseAudio protocol
// (PipeWire serves it too). Each object is one short connection; without a server, or when the
// server does not answer within the time-out, every call reports that it could not be done.
class PulseVolume {
public:
    struct Output {
        double volume = 0.0; // 0 to 1, the average of the channels
        bool muted = false;
    };

    static constexpr std::chrono::milliseconds kTimeout{1500};

    PulseVolume();
    ~PulseVolume();
    PulseVolume(const PulseVolume&) = delete;
    PulseVolume& operator=(const PulseVolume&) = delete;

    bool isConnected() const { return m_connected; }
    std::optional<Output> defaultOutput();
    // Volume from 0 to 1 on every channel.
    bool setVolume(double volume);
    bool setMuted(bool muted);

private:
    struct Sink;
    std::optional<Sink> defaultSink();
    bool finish(pa_operation* operation);
    template <typename Done> bool iterateUntil(Done done);

    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_connected = false;
    std::chrono::steady_clock::time_point m_deadline;
};
