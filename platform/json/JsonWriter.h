#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

class JsonValue;

// Writes compact JSON into one growing buffer, in the order the caller gives. Commas are placed by
// the writer; the caller only opens and closes containers and writes keys and values.
class JsonWriter {
public:
    explicit JsonWriter(qsizetype reserve = 0) { m_out.reserve(reserve); }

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

    static QByteArray write(const JsonValue& json);

private:
    void separate();
    void writeString(std::string_view utf8);

    QByteArray m_out;
    // True right after an opening bracket or a key, where no comma goes.
    bool m_first = true;
};

// The shortest text that reads back as the same double, with ".0" on whole numbers (42.0 stays a
// floating-point number when read again).
QByteArray formatJsonDouble(double number);
