#pragma once

#include "platform/http/HttpCancelState.h"

#include <memory>

// Lets a caller abandon requests it started. Copies share one state; cancelling is for good.
class HttpCancelToken {
public:
    HttpCancelToken() : m_state(std::make_shared<HttpCancelState>()) {}

    void cancel();
    bool isCancelled() const { return m_state->cancelled; }
    // Whether another copy of this token exists.
    bool isShared() const { return m_state.use_count() > 1; }
    HttpCancelState* state() const { return m_state.get(); }

private:
    std::shared_ptr<HttpCancelState> m_state;
};
