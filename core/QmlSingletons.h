#pragma once

// Makes the application's process-wide objects reachable from QML under "Brelt.Core":
// Navigator, AppNavigation, Overlays, I18n, Theme, Diagnostics and ShellActions. Registered once per process;
// each QML engine asks for the object that is current when it first imports the module.
namespace QmlSingletons {
void registerAll();
}
