#pragma once

#include "platform/json/JsonValue.h"

#include <QList>
#include <QPair>
#include <QString>

// A text in several languages, with a default for the others.
class LocalizedText {
public:
    LocalizedText() = default;
    LocalizedText(QList<QPair<QString, QString>> texts, QString defaultText)
        : m_texts(std::move(texts)), m_default(std::move(defaultText))
    {
    }

    static LocalizedText fromJson(const JsonValue& value);
    JsonValue toJson() const;
    QString forLanguage(const QString& code) const;

    const QString& defaultText() const { return m_default; }
    // The same texts for the same languages, in any order.
    bool operator==(const LocalizedText& other) const;

private:
    // Language code to text, in document order.
    QList<QPair<QString, QString>> m_texts;
    QString m_default;
};
