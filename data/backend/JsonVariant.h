#pragma once

#include "platform/json/JsonValue.h"

#include <QString>
#include <QVariant>

// Documents kept in the meta box come back as QVariant trees; readers take them as JSON again.
JsonValue jsonFromVariant(const QVariant& value);
// A JSON value's text form for lenient text fields: absent and null give the empty text, a text
// itself, anything else its compact JSON.
QString jsonTextForm(const JsonValue& value);
