/*
 * Pins down how JSON text becomes a JsonValue and how JsonValue and JsonWriter turn values back
 * into text. The parsing tests cover member order, repeated keys, number types and bad input, and
 * the last test compares a writer that hands its text to a sink with one that keeps it in its
 * buffer.
 */
#include "platform/json/JsonValue.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonObject.h"
#include "platform/json/JsonWriter.h"

#include <gtest/gtest.h>

// The keys would come out as 1, 1b, 2, 3 if they were sorted. The value 2.0 stays a float although
// it is a whole number.
TEST(JsonValue, KeepsDocumentOrderAndTellsIntegersFromFloats)
{
    const JsonValue parsed = JsonValue::parse(R"({"3":1,"1":2.0,"2":"x","1b":[true,null]})");
    QStringList keys;
    for (const JsonMember& member : parsed.object())
        keys.append(QString::fromUtf8(member.key));
    EXPECT_EQ(keys, QStringList({"3", "1", "2", "1b"}));
    EXPECT_EQ(parsed["3"].type(), JsonType::integer);
    EXPECT_EQ(parsed["1"].type(), JsonType::number);
    EXPECT_TRUE(parsed["missing"].isAbsent());
    EXPECT_TRUE(parsed["1b"][1].isNull());
}

TEST(JsonValue, RepeatedKeyKeepsTheLastValueInTheFirstPlace)
{
    const JsonValue parsed = JsonValue::parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_EQ(parsed.object().size(), 2);
    EXPECT_EQ(parsed.object().members().first().key, "a");
    EXPECT_EQ(parsed["a"].toInteger(), 3);
}

// Compares values rather than bytes, so the writer may space or escape its text differently from
// the input. Writing 42.0 with its fraction is what lets it read back as a float and not as an
// integer.
TEST(JsonValue, WritesWhatItReads)
{
    const QByteArray text = R"({"b":[1,-2.5,"q\"\\\n\u0001é"],"a":{"x":null,"y":false},"n":42.0})";
    const JsonValue parsed = JsonValue::parse(text);
    EXPECT_EQ(JsonValue::parse(parsed.toJson()), parsed);
    EXPECT_EQ(JsonWriter::write(JsonValue(42.0)), "42.0");
}

TEST(JsonValue, MalformedUtf8IsReplacedAndSyntaxErrorsThrow)
{
    const JsonValue parsed = JsonValue::parse(QByteArray("[\"a\xff\"]"));
    EXPECT_EQ(parsed[0].toString(), QString::fromUtf8("a\uFFFD"));
    EXPECT_THROW(JsonValue::parse("[1,"), JsonParseError);
    EXPECT_THROW(JsonValue::parse("{} x"), JsonParseError);
}

// The text has 101 members but 100 distinct keys: the second "k5" changes the value at index 5 and
// adds no member, so "k99" stays at index 99.
TEST(JsonValue, LargeObjectsKeepOrderAndLastValues)
{
    QByteArray text = "{";
    for (int i = 0; i < 100; ++i)
        text += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
    text += "\"k5\":500}";
    const JsonValue parsed = JsonValue::parse(text);
    ASSERT_EQ(parsed.object().size(), 100);
    EXPECT_EQ(parsed.object().members()[5].key, "k5");
    EXPECT_EQ(parsed["k5"].toInteger(), 500);
    EXPECT_EQ(parsed.object().members()[99].key, "k99");
}

// A writer with a sink hands its text on in pieces of about the size asked for, and the pieces
// make the text a writer without one gives whole, values cut across pieces included.
TEST(JsonWriter, SinkGetsTheWholeTextInPiecesOfTheSizeAskedFor)
{
    constexpr qsizetype kPieceSize = 100;
    const QString longTitle = QString(250, QLatin1Char('x'));
    const auto writeList = [&](JsonWriter& writer) {
        writer.beginArray();
        for (int i = 0; i < 60; ++i) {
            writer.beginObject();
            writer.key("i");
            writer.value(i);
            writer.key("n");
            // One title is longer than two pieces, which tests a single value that passes the size
            // by far.
            writer.value(i == 30 ? longTitle : QStringLiteral("Title \"%1\" é").arg(i));
            writer.endObject();
        }
        writer.endArray();
    };
    JsonWriter whole;
    writeList(whole);

    QList<QByteArray> pieces;
    JsonWriter streamed([&pieces](const QByteArray& piece) { pieces.append(piece); }, kPieceSize);
    writeList(streamed);
    // Hands over what is left in the buffer below the piece size; without it the joined pieces
    // would lack the end of the text.
    streamed.flush();
    ASSERT_GT(pieces.size(), 10);
    EXPECT_EQ(pieces.join(), whole.buffer());
    // The last piece is left out because flush() may hand over less than the size asked for.
    for (const QByteArray& piece : pieces.first(pieces.size() - 1)) {
        EXPECT_GE(piece.size(), kPieceSize);
        // Past the size by one value at most: the long title is the largest.
        EXPECT_LE(piece.size(), kPieceSize + longTitle.size() + 8);
    }
    streamed.flush();
    EXPECT_EQ(pieces.join(), whole.buffer()) << "a second flush adds nothing";
}
