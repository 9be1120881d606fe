/*
 * Builds JSON text by appending to one buffer, with m_first deciding whether the next item gets a
 * comma. Keys, values and opening brackets go through separate(), which may first hand the buffer
 * to the sink and then writes the comma; closing brackets skip it and only set the flag for what
 * follows. A JsonValue is written by walking it recursively through the same methods. With a sink,
 * the caller ends with flush(), since the last closing bracket is still in the buffer.
 */
#include "platform/json/JsonWriter.h"

#include "platform/json/JsonObject.h"
#include "platform/json/JsonValue.h"

#include <charconv>
#include <cmath>

QByteArray formatJsonDouble(double number)
{
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    QByteArray text(buffer, end - buffer);
    // 42 comes out without a point and gets .0, while 0.5, 1e+20, nan and inf each hold one of
    // these characters and stay as they are.
    if (!text.contains('.') && !text.contains('e') && !text.contains('n') && !text.contains('i'))
        text.append(".0");
    return text;
}

JsonWriter::JsonWriter(Sink sink, qsizetype pieceSize) : m_sink(std::move(sink)), m_pieceSize(pieceSize)
{
    // Room for the largest single value past the size, so the buffer is allocated once.
    m_out.reserve(pieceSize * 2);
}

void JsonWriter::flush()
{
    if (!m_sink || m_out.isEmpty())
        return;
    m_sink(m_out);
    // resize keeps the capacity, where clear would give the buffer back.
    m_out.resize(0);
}

// Every value, key and container starts here: the one place the buffer's size is looked at.
void JsonWriter::separate()
{
    // Checked before the comma is written, so a piece ends between items and never inside a
    // string. A long string can take a piece well past m_pieceSize.
    if (m_sink && m_out.size() >= m_pieceSize)
        flush();
    if (!m_first)
        m_out.append(',');
    m_first = false;
}

void JsonWriter::beginObject()
{
    separate();
    m_out.append('{');
    m_first = true;
}

void JsonWriter::endObject()
{
    m_out.append('}');
    m_first = false;
}

void JsonWriter::beginArray()
{
    separate();
    m_out.append('[');
    m_first = true;
}

void JsonWriter::endArray()
{
    m_out.append(']');
    m_first = false;
}

void JsonWriter::key(std::string_view name)
{
    separate();
    writeString(name);
    m_out.append(':');
    // The value after the colon calls separate() too; the flag keeps it from writing a comma
    // there, so two members come out as {"a":1,"b":2}.
    m_first = true;
}

void JsonWriter::null()
{
    separate();
    m_out.append("null");
}

void JsonWriter::value(bool flag)
{
    separate();
    m_out.append(flag ? "true" : "false");
}

void JsonWriter::value(qint64 number)
{
    separate();
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, end - buffer);
}

void JsonWriter::value(double number)
{
    // null() separates for itself, so this test comes before separate(); the other order would
    // write two commas.
    if (!std::isfinite(number)) {
        null();
        return;
    }
    separate();
    m_out.append(formatJsonDouble(number));
}

void JsonWriter::value(std::string_view utf8)
{
    separate();
    writeString(utf8);
}

void JsonWriter::value(const QString& text)
{
    separate();
    const QByteArray utf8 = text.toUtf8();
    writeString(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void JsonWriter::value(const JsonValue& json)
{
    switch (json.type()) {
    case JsonType::absent:
    case JsonType::null:
        null();
        return;
    case JsonType::boolean:
        value(json.toBool());
        return;
    case JsonType::integer:
        value(json.toInteger());
        return;
    // Converted to qint64, a number from 2^63 up would come out negative, so its digits are
    // appended here directly.
    case JsonType::unsignedInteger: {
        separate();
        m_out.append(QByteArray::number(json.toUnsigned()));
        return;
    }
    case JsonType::number:
        value(json.toDouble());
        return;
    case JsonType::string:
        value(std::string_view(json.utf8().constData(), size_t(json.utf8().size())));
        return;
    case JsonType::array:
        beginArray();
        for (const JsonValue& element : json.array())
            value(element);
        endArray();
        return;
    case JsonType::object:
        beginObject();
        for (const JsonMember& member : json.object()) {
            key(std::string_view(member.key.constData(), size_t(member.key.size())));
            value(member.value);
        }
        endObject();
        return;
    }
}

void JsonWriter::writeString(std::string_view utf8)
{
    static const char kHex[] = "0123456789abcdef";
    m_out.append('"');
    // Plain text is copied in runs: for a"b the quote at index 1 appends a and then the escape,
    // and the run restarts at 2, so b follows after the loop.
    size_t runStart = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole; as signed chars
        // they would compare below 0x20.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.append(utf8.data() + runStart, qsizetype(i - runStart));
        runStart = i + 1;
        switch (c) {
        case '"':
            m_out.append("\\\"");
            break;
        case '\\':
            m_out.append("\\\\");
            break;
        case '\n':
            m_out.append("\\n");
            break;
        case '\r':
            m_out.append("\\r");
            break;
        case '\t':
            m_out.append("\\t");
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            m_out.append(escape, sizeof escape);
        }
        }
    }
    m_out.append(utf8.data() + runStart, qsizetype(utf8.size() - runStart));
    m_out.append('"');
}

QByteArray JsonWriter::write(const JsonValue& json)
{
    JsonWriter writer;
    writer.value(json);
    return writer.take();
}
