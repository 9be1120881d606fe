#pragma once

#include "FakeProvider.h"
#include "support/TestSupport.h"

#include "platform/http/HttpClient.h"

#include <QString>

#include <gtest/gtest.h>

#include <exception>
#include <optional>

// Runs the task and gives the kind of the HttpError it fails with; none when it succeeds.
template <typename T> std::optional<HttpErrorKind> httpFailure(QCoro::Task<T>&& task, QString* message = nullptr)
{
    try {
        TestSupport::run(std::move(task));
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
