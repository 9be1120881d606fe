// A provider to try the player against: serves a generated catalogue on the given port until
// interrupted.
#include "FakeProvider.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Of a type that a signal handler may write, and volatile so that main's loop reads it afresh each
// time.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

// Returns the number after the first match of name. A name that stands last has no value and is
// passed over, so a closing "--live" keeps the fallback; text that is no number gives 0.
int intArg(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    }
    return fallback;
}

std::string textArg(int argc, char** argv, const char* name, const char* fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return fallback;
}
} // namespace

int main(int argc, char** argv)
{
    FakeCatalogueOptions options;
    options.liveCount = intArg(argc, argv, "--live", 200);
    options.movieCount = intArg(argc, argv, "--movies", 1000);
    options.seriesCount = intArg(argc, argv, "--series", 200);
    // Must be above zero, as the catalogue divides by it.
    options.categoryCount = intArg(argc, argv, "--categories", 12);
    FakeProvider provider(options);
    const std::string user = textArg(argc, argv, "--user", "demo");
    const std::string pass = textArg(argc, argv, "--pass", "demo");
    // Set before start, so that the first request already meets this login.
    provider.setAccount(user, pass);
    provider.start(intArg(argc, argv, "--port", 8765), textArg(argc, argv, "--host", "127.0.0.1"));
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("Fake provider at %s (user %s, password %s)\nM3U playlist: %splaylist.m3u\n"
                "Streams play the test clips, for example %slive/%s/%s/1000.m3u8\nCtrl+C stops it.\n",
                provider.baseUrl().c_str(), user.c_str(), pass.c_str(), provider.baseUrl().c_str(),
                provider.baseUrl().c_str(), user.c_str(), pass.c_str());
    // Output to a pipe or file is buffered, and the wait below would hold it back until the end.
    std::fflush(stdout);
    // pause sleeps until a signal has been handled, then g_stop is tested again.
    while (!g_stop)
        pause();
    provider.stop();
    return 0;
}
