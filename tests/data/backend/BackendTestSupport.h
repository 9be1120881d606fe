/*
 * Base fixture that installs a manual clock for the length of a test and owns the loopback
 * origins, which it stops after dropping the cached connections to them.
 */
#pragma once

#include "FakeBackend.h"

#include "platform/async/Clock.h"
#include "platform/http/HttpClient.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Backend origins on loopback and a clock that never really sleeps.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&m_clock); }
    void TearDown() override
    {
        HttpClient::clearConnectionCache();
        for (auto& origin : m_origins)
            origin->stop();
        Clock::setCurrent(nullptr);
    }

    FakeBackend& addOrigin()
    {
        m_origins.push_back(std::make_unique<FakeBackend>());
        m_origins.back()->start();
        return *m_origins.back();
    }
    static QString originOf(const FakeBackend& backend) { return QString::fromStdString(backend.origin()); }

    ManualClock m_clock;
    // Held by pointer so that references returned by addOrigin() stay valid when the vector grows.
    std::vector<std::unique_ptr<FakeBackend>> m_origins;
};
