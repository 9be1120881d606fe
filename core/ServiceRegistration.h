#pragma once

// Creates and registers the long-lived services in their fixed order; each starts before the
// next is created, so a service may only look up those of earlier lines.
void registerServices();
