/*
 * Runs a helper program with its standard output on a pipe and turns what it prints, or failing
 * that how it ended, into a status and a text. start() spawns it, answer() reads the pipe to its
 * end and moves the process id from m_pid to m_unreaped, and reap() collects the ended process.
 */
#include "player/media/MediaLibraryProbe.h"

#include "player/media/MediaLibraryProbeAnswer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

extern char** environ;

namespace {
constexpr char kProgramName[] = "BreltMediaProbe";

// Returns only when no process holds the write end any more. An interrupted read is repeated;
// another error ends the reading with the text gathered so far.
std::string readAll(int descriptor)
{
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count > 0)
            text.append(buffer, size_t(count));
        else if (count == 0 || errno != EINTR)
            return text;
    }
}

// The child starts with no blocked signals and the default actions, whatever this process set up
// for its own shutdown.
class SpawnAttributes {
public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&m_attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // A signal ignored in this process would stay ignored in the program it spawns, so these
        // are reset by name.
        for (int signal : {SIGTERM, SIGINT, SIGPIPE, SIGHUP})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        // Without these flags posix_spawn disregards both sets.
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};
} // namespace

MediaLibraryProbe::~MediaLibraryProbe()
{
    // Reading the unasked answer closes the pipe and hands the process id to m_unreaped, the only
    // one reap() looks at.
    if (started())
        answer();
    // WNOHANG keeps the destructor from waiting for the process to end.
    reap(WNOHANG);
}

std::string MediaLibraryProbe::besideThisModule()
{
    Dl_info info{};
    // The address of a function of this class leads dladdr to the file of the module that contains
    // it.
    if (!dladdr(reinterpret_cast<void*>(&MediaLibraryProbe::besideThisModule), &info) || !info.dli_fname)
        return {};
    // Only a module named by its full path: a bare name would mean a program in whatever the
    // current folder is.
    const std::string module = info.dli_fname;
    if (!module.starts_with('/'))
        return {};
    // The slash is kept: "/opt/app/module.so" gives "/opt/app/" followed by the program name.
    return module.substr(0, module.rfind('/') + 1) + kProgramName;
}

bool MediaLibraryProbe::start(const std::string& program, const std::string& library)
{
    if (started() || program.empty() || access(program.c_str(), X_OK) != 0)
        return false;
    int ends[2];
    // Both ends close by themselves in the spawned program; the copy that dup2 makes on standard
    // output does not inherit the flag and stays open.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    const SpawnAttributes attributes;
    char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(library.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, attributes.get(), arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process kept its own write end open, readAll() would never see the end of the
    // output.
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        return false;
    }
    m_pid = pid;
    m_output = ends[0];
    return true;
}

MediaLibraryProbe::Answer MediaLibraryProbe::answer()
{
    if (!started())
        return {kNoAnswer, {}};
    const std::string output = readAll(m_output);
    close(m_output);
    m_output = -1;
    m_unreaped = std::exchange(m_pid, -1);
    // The probe says its answer and closes its output before its end, which takes a while longer:
    // the answer is read without waiting for that.
    if (std::optional<Answer> told = parse(output))
        return *told;
    // It ended without a word: only its end can tell.
    const std::optional<int> status = reap(0);
    if (!status)
        return {kNoAnswer, {}};
    if (WIFEXITED(*status))
        return {WEXITSTATUS(*status), {}};
    return {MediaLibraryProbeAnswer::kCannotOpen,
            "the media library probe ended by signal " + std::to_string(WTERMSIG(*status))};
}

// Expects one to three digits, a newline and then the text: "2\nabc" gives status 2 and text
// "abc". Without a newline, with nothing before it, or with a fourth digit there is no answer, and
// answer() turns to the exit status.
std::optional<MediaLibraryProbe::Answer> MediaLibraryProbe::parse(const std::string& output)
{
    const size_t newline = output.find('\n');
    if (newline == std::string::npos || newline == 0)
        return std::nullopt;
    int status = 0;
    for (size_t i = 0; i < newline; ++i) {
        if (output[i] < '0' || output[i] > '9' || i > 2)
            return std::nullopt;
        status = status * 10 + (output[i] - '0');
    }
    return Answer{status, output.substr(newline + 1)};
}

std::optional<int> MediaLibraryProbe::reap(int options)
{
    // waitpid would take -1 to mean any child of this process.
    if (m_unreaped <= 0)
        return std::nullopt;
    int status = 0;
    pid_t ended = -1;
    do {
        ended = waitpid(m_unreaped, &status, options);
    } while (ended < 0 && errno == EINTR);
    // Zero comes only with WNOHANG and means still running, so the id is kept for a later try.
    if (ended == 0)
        return std::nullopt;
    // Once collected, the id may be given to another process and must not be waited for again.
    m_unreaped = -1;
    if (ended < 0)
        return std::nullopt;
    return status;
}
