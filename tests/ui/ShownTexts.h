#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSet>
#include <QStringList>

// Every text of a translation table ({"live": {"now": "Now"}} gives "Now").
inline QSet<QString> tableTexts(const QJsonObject& table)
{
    QSet<QString> texts;
    for (auto it = table.begin(); it != table.end(); ++it)
        texts += it->isObject() ? tableTexts(it->toObject()) : QSet<QString>{it->toString()};
    return texts;
}

// Every text of the shipped English table.
inline QSet<QString> englishTexts()
{
    QFile file(QStringLiteral(":/Brelt/assets/translations/en.json"));
    return file.open(QIODevice::ReadOnly) ? tableTexts(QJsonDocument::fromJson(file.readAll()).object())
                                          : QSet<QString>{};
}

// The English texts still drawn under the item (its own and its children's "text", placeholders
// included), for a page that should have turned Arabic.
inline QStringList englishTextsShown(QQuickItem* item, const QSet<QString>& english = englishTexts())
{
    QStringList shown;
    if (!item->isVisible())
        return shown;
    for (const char* property : {"text", "placeholderText"}) {
        const QVariant text = item->property(property);
        if (text.typeId() == QMetaType::QString && english.contains(text.toString()))
            shown.append(text.toString());
    }
    for (QQuickItem* child : item->childItems())
        shown += englishTextsShown(child, english);
    return shown;
}
