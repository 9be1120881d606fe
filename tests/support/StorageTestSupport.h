#pragma once

#include "support/TestSupport.h"

// The storage tests wait for their tasks with the shared runner.
namespace StorageTestSupport {
using TestSupport::run;
} // namespace StorageTestSupport
