/*
 * Gives the process a console and moves the C streams, the C++ streams and the engine's output to
 * it.
 */
#include "host/windows/DebugConsole.h"

#include "engine/brelt_engine.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace {
void reopenOnConsole(FILE* stream, int descriptor)
{
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), descriptor);
}
} // namespace

void openDebugConsole()
{
    if (!AllocConsole())
        return;
    // stdout goes first because the fallback for stderr duplicates its descriptor.
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
    brelt_desktop_resync_output_streams();
}
