/*
 * Holds a text per language and picks one for a requested code. JSON may give a plain value, kept
 * as the default alone, or an object of codes and texts, from which the default is chosen. toJson
 * does not write the default beside the texts, since fromJson derives it again.
 */
#include "data/backend/homepanel/LocalizedText.h"

#include "data/backend/JsonVariant.h"

#include "platform/json/JsonObject.h"

LocalizedText LocalizedText::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        return LocalizedText({}, jsonTextForm(value));
    QList<QPair<QString, QString>> texts;
    for (const JsonMember& member : value.object()) {
        if (!member.value.isAbsentOrNull())
            texts.append({QString::fromUtf8(member.key), jsonTextForm(member.value)});
    }
    LocalizedText result(std::move(texts), QString());
    // The default is "en", else "ar", else the first text: {"fr": "A", "ar": "B"} gives "B", and
    // {"fr": "A", "de": "C"} gives "A".
    for (const char* code : {"en", "ar"}) {
        for (const auto& [language, text] : result.m_texts) {
            if (language == QLatin1String(code)) {
                result.m_default = text;
                return result;
            }
        }
    }
    if (!result.m_texts.isEmpty())
        result.m_default = result.m_texts.first().second;
    return result;
}

JsonValue LocalizedText::toJson() const
{
    if (m_texts.isEmpty())
        return JsonValue(m_default);
    JsonObject object;
    for (const auto& [language, text] : m_texts)
        object.append(language.toUtf8(), JsonValue(text));
    return JsonValue(std::move(object));
}

QString LocalizedText::forLanguage(const QString& code) const
{
    for (const auto& [language, text] : m_texts) {
        // Codes match exactly, so "en-US" does not find "en" and gets the default.
        if (language == code)
            return text;
    }
    return m_default;
}

bool LocalizedText::operator==(const LocalizedText& other) const
{
    if (m_default != other.m_default || m_texts.size() != other.m_texts.size())
        return false;
    // The loop looks one way only; without the size check above, {en} would equal {en, ar}.
    for (const auto& [language, text] : m_texts) {
        if (!other.m_texts.contains(qMakePair(language, text)))
            return false;
    }
    return true;
}
