#pragma once

#include "ProgramDriver.h"

#include <gtest/gtest.h>

// A test that runs the real program, started afresh for it on the X display; skipped without one.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(m_driver.start(&error)) << error;
    }

    ProgramDriver m_driver;
};
