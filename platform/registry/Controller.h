#pragma once

#include "platform/registry/LifecycleObject.h"

// A per-screen controller: created by its route's binding, closed when that route leaves the stack.
class Controller : public LifecycleObject {
    Q_OBJECT
public:
    using LifecycleObject::LifecycleObject;
};
