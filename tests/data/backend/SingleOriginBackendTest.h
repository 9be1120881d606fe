#pragma once

#include "BackendTestSupport.h"

#include "data/backend/BackendClient.h"

// One fake backend and a client that talks only to it, drawing the lowest jitter so waits are exact.
class SingleOriginBackendTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        m_backend = &addOrigin();
        m_client.setHosts(originOf(*m_backend), {});
        m_client.setRandomSource([](qint64) { return qint64(0); });
    }

    BackendClient m_client;
    FakeBackend* m_backend = nullptr;
};
