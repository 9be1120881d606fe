find_package(simdjson REQUIRED)
list(APPEND BRELT_APP_SOURCES
    platform/json/JsonError.h
    platform/json/JsonFields.cpp platform/json/JsonFields.h
    platform/json/JsonObject.cpp platform/json/JsonObject.h
    platform/json/JsonScalar.cpp platform/json/JsonScalar.h
    platform/json/JsonType.h
    platform/json/JsonValue.cpp platform/json/JsonValue.h
    platform/json/JsonWriter.cpp platform/json/JsonWriter.h
    platform/json/Utf8Text.cpp platform/json/Utf8Text.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/platform/json)
list(APPEND BRELT_APP_LIBRARIES simdjson::simdjson)
