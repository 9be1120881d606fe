#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM and SIGINT (the session logging out, kill, Ctrl+C in a terminal) end the program the way
// its window's close button does. The handler itself only writes a byte into a socket; the event
// loop reads it and runs the given close there, where anything may be called.
class ShutdownSignals {
public:
    // Catches the signals from now on, for the rest of the process; what arrives before anything
    // watches waits in the socket. False (the signals keep their default) without a socket.
    static bool install();

    // Watches on the calling thread's event loop, which must exist.
    explicit ShutdownSignals(std::function<void()> close);
    // Stops watching. A signal from then on is swallowed: the program is closing already, and
    // its close must not be cut short.
    ~ShutdownSignals();

    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

private:
    static void handle(int signal);
    void drain();

    std::function<void()> m_close;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
