/*
 * Holds two key-to-text tables, replaced together, and answers each lookup from the current one
 * before the fallback.
 */
#include "platform/i18n/JsonTranslator.h"

JsonTranslator::JsonTranslator(QObject* parent) : QTranslator(parent) {}

void JsonTranslator::setTables(Table current, Table fallback)
{
    m_current = std::move(current);
    m_fallback = std::move(fallback);
}

QString JsonTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                  int n) const
{
    if (!sourceText)
        return QString();
    const QString key = QString::fromUtf8(sourceText);
    // A key present with an empty text counts as found, so the fallback is not asked.
    if (const auto found = m_current.constFind(key); found != m_current.cend())
        return *found;
    // A key in neither table gives a null string, which Qt takes as no translation.
    return m_fallback.value(key);
}

bool JsonTranslator::isEmpty() const
{
    return m_current.isEmpty() && m_fallback.isEmpty();
}
