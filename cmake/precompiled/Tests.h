// The application's precompiled headers and those of the test programs.
#pragma once

#include "Application.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
