/*
 * Awaits the tasks one after another and holds back a failure until the loop ends.
 */
#include "platform/async/AwaitAll.h"

#include <exception>

QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks)
{
    std::exception_ptr firstFailure;
    for (QCoro::Task<>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            // Position in the vector decides, not the time of failure.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}
