#pragma once

#include "platform/json/JsonScalar.h"
#include "platform/json/QStringBlocks.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// What the model readers share while they read one list: scratch space for texts with escapes,
// and one copy of each short text that repeats (category ids, file extensions, genres), so that
// 100,000 items hold a few hundred strings of those instead of 100,000.
class ModelReadContext {
public:
    enum class Texts { ownAllocations, sharedBlocks };
    // sharedBlocks keeps the texts of a whole list in a few large blocks (see QStringBlocks): for
    // lists read whole, not for one object read on its own.
    explicit ModelReadContext(Texts texts = Texts::ownAllocations) : m_blocks(texts == Texts::sharedBlocks) {}

    // The value's text form (see jsonTextForm), valid until the next call on this context.
    std::string_view text(const JsonScalar& value);
    std::string_view trimmedText(const JsonScalar& value);

    // A QString of text; a short text is shared with its earlier copies.
    QString shared(std::string_view text);
    QString plain(std::string_view text);

    // A text field that must hold text, null or be absent; throws JsonTypeError otherwise.
    std::optional<QString> strictText(const JsonScalar& value, const char* key);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    static constexpr size_t kMaxSharedLength = 48;
    static constexpr size_t kMaxSharedTexts = 4096;

    bool m_blocks;
    QStringBlocks m_strings;
    std::string m_scratch;
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_shared;
};
