#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

// The probe program run as a process of its own: it opens the media library and answers whether
// it can be used (probe/ProbeMain.cpp). Started early in the start-up, read when the start
// needs the answer; meanwhile this process loads nothing on its behalf.
class MediaLibraryProbe {
public:
    // The status of a probe that gave none (not started, or its end was never seen).
    static constexpr int kNoAnswer = -1;

    struct Answer {
        // The probe's exit status (MediaLibraryProbeAnswer) or kNoAnswer.
        int status = kNoAnswer;
        // The loader's reason, or the version found; empty when usable.
        std::string text;
    };

    MediaLibraryProbe() = default;
    MediaLibraryProbe(const MediaLibraryProbe&) = delete;
    MediaLibraryProbe& operator=(const MediaLibraryProbe&) = delete;
    ~MediaLibraryProbe();

    // The probe program that lies beside the module holding this code (the application module in
    // the program's data folder).
    static std::string besideThisModule();

    // False when the program cannot be started (none there): the caller checks some other way.
    bool start(const std::string& program, const std::string& library);
    bool started() const { return m_pid > 0; }
    // Waits for the probe's answer.
    Answer answer();

private:
    static std::optional<Answer> parse(const std::string& output);
    // The probe's end, once it has come (with waitpid's options); none while it has not.
    std::optional<int> reap(int options);

    pid_t m_pid = -1;
    int m_output = -1;
    // Answered, not yet seen to end.
    pid_t m_unreaped = -1;
};
