#include "player/media/MediaLibraryProbe.h"

#include "player/media/MediaLibraryProbeAnswer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace {
constexpr char kProgramName[] = "BreltMediaProbe";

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
        for (int signal : {SIGTERM, SIGINT, SIGPIPE, SIGHUP})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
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
    if (started())
        answer();
}

std::string MediaLibraryProbe::besideThisModule()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&MediaLibraryProbe::besideThisModule), &info) || !info.dli_fname)
        return {};
    // Only a module named by its full path: a bare name would mean a program in whatever the
    // current folder is.
    const std::string module = info.dli_fname;
    if (!module.starts_with('/'))
        return {};
    return module.substr(0, module.rfind('/') + 1) + kProgramName;
}

bool MediaLibraryProbe::start(const std::string& program, const std::string& library)
{
    if (started() || program.empty() || access(program.c_str(), X_OK) != 0)
        return false;
    int ends[2];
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
    Answer answer;
    answer.text = readAll(m_output);
    close(m_output);
    m_output = -1;
    int status = 0;
    pid_t ended = -1;
    do {
        ended = waitpid(m_pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    m_pid = -1;
    if (ended < 0) {
        answer.status = kNoAnswer;
    } else if (WIFEXITED(status)) {
        answer.status = WEXITSTATUS(status);
    } else {
        answer.status = MediaLibraryProbeAnswer::kCannotOpen;
        answer.text = "the media library probe ended by signal " + std::to_string(WTERMSIG(status));
    }
    return answer;
}
