/*
 * Reads and writes the settings under one key, the same for the backend's answer and the stored
 * copy.
 */
#include "data/backend/homepanel/AppSettings.h"

#include "data/backend/JsonVariant.h"

AppSettings AppSettings::fromJson(const JsonObject& json)
{
    return AppSettings{jsonTextForm(json["managed_server_url"])};
}

JsonObject AppSettings::toJson() const
{
    return JsonObject{{"managed_server_url", JsonValue(managedServerUrl)}};
}
