#pragma once

#include "core/AppEnvironment.h"

#include <qcoro/qcorotask.h>

#include <functional>

// The start-up of the application module, step by step. Each step is awaited before the next.
namespace AppMain {

// What a step waits for later and may begin at once, while the root view is still being compiled:
// the media library's check, made in a process of its own.
void prepare();

QCoro::Task<> run(AppEnvironment environment);

// Runs the guarded steps. When one throws: with error capture off the error goes on unchanged
// (no page is shown); with it on, it is logged under "boot" and the start-up failure screen
// becomes the root view.
QCoro::Task<> runGuarded(AppEnvironment environment, std::function<QCoro::Task<>(AppEnvironment)> steps);

// The steps inside the guard, from the media library to the root view.
QCoro::Task<> guardedSteps(AppEnvironment environment);

// The end of the application, while its view still exists: the routes with their controllers,
// then the services, each newest first; players that were let go finish their release; then the
// root view goes and everything closed is deleted, so the boxes have written all they were given.
// A start still on its way stops before it registers the services.
void close();

} // namespace AppMain
