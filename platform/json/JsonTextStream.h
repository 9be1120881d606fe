#pragma once

#include "platform/json/JsonFields.h"

#include <QByteArray>

#include <functional>
#include <span>
#include <string_view>

// A JSON text handed over piece by piece (decompressed as it is read), so that a document of tens
// of megabytes never has to sit in memory whole.
class JsonTextSource {
public:
    virtual ~JsonTextSource() = default;

    // Copies the next bytes of the text into buffer, at most capacity of them; 0 once the text has
    // ended. Throws when the text cannot be had (a damaged stream).
    virtual qsizetype read(char* buffer, qsizetype capacity) = 0;
    // The length of the whole text when it is known before reading (to size lists by), else -1. A
    // hint only: the text read may be of another length.
    virtual qint64 sizeHint() const { return -1; }
};

// A text already in memory.
class JsonBufferSource final : public JsonTextSource {
public:
    explicit JsonBufferSource(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    qsizetype read(char* buffer, qsizetype capacity) override;
    qint64 sizeHint() const override { return m_bytes.size(); }

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
};

// forEachJsonObjectInMemberList over a text read piece by piece, with the same results: the
// elements of each root member list named listKey are parsed in runs of about a hundred kilobytes
// as they arrive and are never held together; only the rest of the document (the other root
// members, with those lists emptied) is kept until the end and then read as a whole. Throws
// JsonParseError on a syntax error and on a text that is not valid UTF-8; what the source throws
// passes through. Elements already visited stay visited when the text fails later.
bool forEachJsonObjectInMemberList(JsonTextSource& text, std::span<const std::string_view> rootKeys,
                                   std::string_view listKey, std::span<const std::string_view> keys,
                                   const std::function<void(const JsonFields&)>& visit,
                                   const std::function<void(const JsonFields& root, bool listSeen)>& visitRoot);
