#pragma once

// Registers the types of the QML module Brelt once per process and tells its singletons Navigator
// and AppNavigation where the composition root keeps them; each QML engine asks for the object
// that is current when it first uses one.
namespace QmlSingletons {
void registerAll();
}
