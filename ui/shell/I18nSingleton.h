#pragma once

#include "platform/i18n/Translator.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The interface language of the process as the views' singleton I18n.
struct I18nSingleton {
    Q_GADGET
    QML_FOREIGN(Translator)
    QML_SINGLETON
    QML_NAMED_ELEMENT(I18n)
public:
    static Translator* create(QQmlEngine*, QJSEngine*);
};
