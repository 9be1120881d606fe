/*
 * Gives the model readers text views and QStrings made from JSON scalars, with one scratch buffer
 * reused by each call and a bounded table of repeated short texts.
 */
#include "data/models/ModelReadContext.h"

#include "platform/json/JsonError.h"
#include "platform/json/Utf8Text.h"

std::string_view ModelReadContext::text(const JsonScalar& value)
{
    return jsonTextForm(value, m_scratch);
}

std::string_view ModelReadContext::trimmedText(const JsonScalar& value)
{
    return Utf8Text::trimmed(jsonTextForm(value, m_scratch));
}

QString ModelReadContext::plain(std::string_view text)
{
    return m_blocks ? m_strings.make(text) : Utf8Text::toQStringNonNull(text);
}

QString ModelReadContext::shared(std::string_view text)
{
    if (text.size() > kMaxSharedLength)
        return plain(text);
    if (auto found = m_shared.find(text); found != m_shared.end())
        return found->second;
    QString made = plain(text);
    // Once the table holds 4096 texts, a new one still gets its QString but is not remembered;
    // those already held go on being shared.
    if (m_shared.size() < kMaxSharedTexts)
        m_shared.emplace(std::string(text), made);
    return made;
}

std::optional<QString> ModelReadContext::strictText(const JsonScalar& value, const char* key)
{
    if (value.isAbsentOrNull())
        return std::nullopt;
    if (!value.isText())
        throw JsonTypeError(std::string("cached field \"") + key + "\" is not text");
    return shared(text(value));
}
