list(APPEND BRELT_APP_SOURCES
    platform/JsonTranslator.cpp platform/JsonTranslator.h
    platform/Translator.cpp platform/Translator.h
)
