#include "ShutdownSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The handler writes into the first, the event loop reads the second. Both stay open for the
// process's life, so the handler never writes into a number some other file has taken over.
int g_sockets[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT};
} // namespace

bool ShutdownSignals::install()
{
    if (g_sockets[0] >= 0)
        return true;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_sockets) != 0) {
        std::perror("BreltPlayer: no socket for the shutdown signals");
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = &ShutdownSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        // One ignored from the start stays so: a shell starts background jobs with Ctrl+C ignored.
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
    return true;
}

ShutdownSignals::ShutdownSignals(std::function<void()> close) : m_close(std::move(close))
{
    if (g_sockets[1] < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_sockets[1], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { drain(); });
}

ShutdownSignals::~ShutdownSignals() = default;

void ShutdownSignals::handle(int)
{
    // Only what is safe in a signal handler: one write, errno left as it was found. A full socket
    // already holds a wake-up.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_sockets[0], &byte, 1);
    errno = saved;
}

void ShutdownSignals::drain()
{
    char bytes[64];
    while (read(g_sockets[1], bytes, sizeof(bytes)) > 0) {
    }
    if (m_close)
        m_close();
}
