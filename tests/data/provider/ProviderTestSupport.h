#pragma once

#include "FakeProvider.h"
#include "support/TestSupport.h"

#include "platform/HttpClient.h"

#include <QString>

#include <gtest/gtest.h>

#include <exception>
#include <optional>

// Runs the task to its end on a nested event loop and gives its result or throws its exception
// (QCoro's waitFor never returns when the task throws).
template <typename T> T runTask(QCoro::Task<T>&& task)
{
    std::exception_ptr error;
    std::optional<T> result;
    auto capture = [](QCoro::Task<T> awaited, std::exception_ptr& failure,
                      std::optional<T>& value) -> QCoro::Task<> {
        try {
            value = co_await awaited;
        } catch (...) {
            failure = std::current_exception();
        }
    };
    QCoro::waitFor(capture(std::move(task), error, result));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

// Runs the task and gives the kind of the HttpError it fails with; none when it succeeds.
template <typename T> std::optional<HttpErrorKind> httpFailure(QCoro::Task<T>&& task, QString* message = nullptr)
{
    try {
        runTask(std::move(task));
    } catch (const HttpError& error) {
        if (message)
            *message = error.message();
        return error.kind();
    }
    return std::nullopt;
}

// A fake provider on a free loopback port for the length of one test.
class FakeProviderTest : public testing::Test {
protected:
    void SetUp() override { m_provider.start(); }
    void TearDown() override
    {
        // Idle keep-alive connections would otherwise hold the server's stop for seconds.
        HttpClient::clearConnectionCache();
        m_provider.stop();
    }

    QString baseUrl() const { return QString::fromStdString(m_provider.baseUrl()); }
    QUrl url(const char* path) const { return QUrl(baseUrl() + QLatin1String(path)); }

    FakeProvider m_provider;
};
