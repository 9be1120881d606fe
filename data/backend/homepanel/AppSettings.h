#pragma once

#include "platform/json/JsonObject.h"

#include <QString>

// The application settings the backend publishes; fetched and kept, read by nothing yet.
struct AppSettings {
    QString managedServerUrl;

    static AppSettings fromJson(const JsonObject& json);
    JsonObject toJson() const;

    bool operator==(const AppSettings&) const = default;
};
