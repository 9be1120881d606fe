#pragma once

#include "platform/i18n/Translator.h"

// Puts the translation tables into qsTr lookups from the first language on, English included (a
// scene that starts in English changes no language, so nothing would install them). Declare it
// before the scene.
struct InstalledTranslations {
    InstalledTranslations() { Translator::instance().loadSavedLanguage(); }
};
