#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class BackendClient;

// Sends the feedback the user typed in the settings.
class FeedbackClient {
public:
    explicit FeedbackClient(BackendClient& backend) : m_backend(backend) {}

    // None when sent; "error" for a status of 300 or more; "network" when the request failed.
    // Any other failure reaches the caller.
    QCoro::Task<std::optional<QString>> send(QString message, QString name, QString phone, QString subject);

private:
    BackendClient& m_backend;
};
