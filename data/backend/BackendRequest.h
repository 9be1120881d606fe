#pragma once

#include "platform/http/HttpResponse.h"
#include "platform/json/JsonObject.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

#include <optional>

// One request to the backend: a path below the base address ("/settings"), optional query and an
// optional JSON body.
struct BackendRequest {
    QByteArray method = "GET";
    QString path;
    QUrlQuery query;
    std::optional<JsonValue> body;
};

// A backend answer handed to the caller: any status the status test lets through (4xx included),
// with the body decoded as JSON (a body that is not JSON comes as its text).
struct BackendResponse {
    int status = 0;
    JsonValue body;
    HttpResponse raw;

    // The payload of the envelope: the member "data".
    const JsonValue& data() const { return body["data"]; }
};
