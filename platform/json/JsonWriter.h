#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string_view>

class JsonValue;

// Writes compact JSON into one growing buffer, in the order the caller gives. Commas are placed by
// the writer; the caller only opens and closes containers and writes keys and values. With a sink
// the buffer does not grow with the text: whenever it has passed a size it is handed to the sink
// and emptied, so a text of any length passes through a buffer of that size.
class JsonWriter {
public:
    // Takes the text written since the last call; it may end inside a value.
    using Sink = std::function<void(const QByteArray& piece)>;

    explicit JsonWriter(qsizetype reserve = 0) { m_out.reserve(reserve); }
    JsonWriter(Sink sink, qsizetype pieceSize);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void null();
    void value(bool flag);
    void value(qint64 number);
    void value(int number) { value(qint64(number)); }
    void value(double number); // not-a-number and infinities write as null
    void value(std::string_view utf8);
    void value(const QString& text);
    void value(const char* utf8) { value(std::string_view(utf8)); }
    void value(const JsonValue& json);

    const QByteArray& buffer() const { return m_out; }
    QByteArray take() { return std::move(m_out); }
    // Hands what is left to the sink; the text is whole once the last container is closed.
    void flush();

    static QByteArray write(const JsonValue& json);

private:
    void separate();
    void writeString(std::string_view utf8);

    QByteArray m_out;
    Sink m_sink;
    qsizetype m_pieceSize = 0;
    // True right after an opening bracket or a key, where no comma goes.
    bool m_first = true;
};

// The shortest text that reads back as the same double, with ".0" on whole numbers (42.0 stays a
// floating-point number when read again).
QByteArray formatJsonDouble(double number);
