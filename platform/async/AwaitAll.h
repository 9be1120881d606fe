#pragma once

#include <qcoro/qcorotask.h>

#include <vector>

// Waits for every task, even after one failed, then passes the first failure on: work started
// together ends together, so nothing is left running behind a reported failure.
QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks);
