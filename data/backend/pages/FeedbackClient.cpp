/*
 * Posts the feedback form to the backend as one JSON object and reduces the outcome to a short
 * error code, or none on success.
 */
#include "data/backend/pages/FeedbackClient.h"

#include "data/backend/BackendClient.h"

QCoro::Task<std::optional<QString>> FeedbackClient::send(QString message, QString name, QString phone,
                                                         QString subject)
{
    JsonObject body;
    const std::pair<const char*, const QString*> optionalFields[] = {
        {"name", &name}, {"phone", &phone}, {"subject", &subject}};
    // Blank fields are left out of the body: a phone of two spaces adds no key, while the message
    // goes in even when blank.
    for (const auto& [key, text] : optionalFields) {
        if (!text->trimmed().isEmpty())
            body.append(key, JsonValue(text->trimmed()));
    }
    body.append("message", JsonValue(message.trimmed()));
    int status = 0;
    try {
        auto posting = m_backend.post(QStringLiteral("/feedback"), JsonValue(std::move(body)));
        status = (co_await posting).status;
    } catch (const HttpError&) {
        co_return QStringLiteral("network");
    }
    if (status >= 300)
        co_return QStringLiteral("error");
    co_return std::nullopt;
}
