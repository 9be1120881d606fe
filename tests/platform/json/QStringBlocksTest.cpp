/*
 * Checks that strings made by QStringBlocks read as QString::fromUtf8 would make them and behave
 * as independent QStrings. Fixed and random texts go through expectSameAsFromUtf8(), while the
 * last test changes strings made one after another and looks for damage to the others. Two of the
 * tests also destroy the QStringBlocks while its strings are still in use.
 */
#include "platform/json/QStringBlocks.h"

#include <QList>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
// The string must read as QString::fromUtf8 reads the text, and end with a null as every QString.
void expectSameAsFromUtf8(const QString& made, const std::string& text)
{
    const QString expected = QString::fromUtf8(text.data(), qsizetype(text.size()));
    EXPECT_EQ(made, expected) << "text of " << text.size() << " bytes";
    // An empty text must give an empty string, not a null one, and comparing with == does not tell
    // the two apart.
    EXPECT_FALSE(made.isNull());
    EXPECT_EQ(made.utf16()[made.size()], u'\0');
}

std::string randomText(QRandomGenerator& random)
{
    // Mostly ASCII, with lead and continuation bytes mixed in so that sequences are sometimes
    // whole, sometimes cut short or out of place.
    static const unsigned char kBytes[] = {'a',  'Z',  ' ',  '0',  0x00, 0x7F, 0x80, 0xBF, 0xC2,
                                           0xC3, 0xD8, 0xE2, 0xEF, 0xBB, 0xF0, 0x9F, 0xF8, 0xFF};
    // About one text in eight may be up to 2999 bytes long, the others up to 59. Zero is possible
    // too, so empty strings turn up among the rest.
    const int length = random.bounded(random.bounded(8) == 0 ? 3000 : 60);
    std::string text;
    for (int i = 0; i < length; ++i)
        text += char(kBytes[random.bounded(int(sizeof(kBytes)))]);
    return text;
}

TEST(QStringBlocks, ReadsTextsAsFromUtf8Does)
{
    // The text with a nul passes its length, 12, since the constructor would otherwise stop at the
    // nul. "Les \xc3\x89" is split from "chos" because the hex escape would take the c as another
    // digit. The lengths 2047, 2048 and 2049 test both sides of a size boundary.
    const std::string kTexts[] = {
        "",
        "a",
        "Movie Title 12345 (2015)",
        "http://provider.example.test:8080/live/someuser/somepass/1000.ts",
        "\xd9\x82\xd9\x86\xd8\xa7\xd8\xa9 \xd8\xa7\xd9\x84\xd8\xac\xd8\xb2\xd9\x8a\xd8\xb1\xd8\xa9", // Arabic
        "Les \xc3\x89"
        "chos du soir",
        "emoji \xf0\x9f\x8e\xac end",
        "\xef\xbb\xbf"
        "starts with a byte-order mark",
        "a byte-order mark \xef\xbb\xbf inside",
        std::string("nul \0 inside", 12),
        "lone continuation \x80 byte",
        "cut short at the end \xe2\x82",
        "\xe2\x82 cut short at the start",
        "overlong \xc0\xaf slash",
        "encoded surrogate \xed\xa0\x80 half",
        "beyond U+10FFFF \xf4\x90\x80\x80",
        "\xff\xfe",
        std::string(2047, 'x'),
        std::string(2048, 'y'),
        std::string(2049, 'z'),
        std::string(9000, 'w'),
        std::string(3000, '\xd8'),
    };
    QStringBlocks blocks;
    for (const std::string& text : kTexts)
        expectSameAsFromUtf8(blocks.make(text), text);
}

TEST(QStringBlocks, StringsSideBySideStayApartAndOutliveTheirBlocks)
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(20261217);
    std::vector<std::string> texts;
    // Declared outside the inner scope so that the strings are still there once the blocks object
    // is gone. They are compared after all of them are made, when a later string written over an
    // earlier one would show.
    QList<QString> made;
    {
        QStringBlocks blocks;
        // Enough text to fill the first blocks and reach the largest.
        for (int i = 0; i < 40'000; ++i) {
            texts.push_back(randomText(random));
            made.append(blocks.make(texts.back()));
        }
    }
    for (size_t i = 0; i < texts.size(); ++i)
        expectSameAsFromUtf8(made[qsizetype(i)], texts[i]);
}

TEST(QStringBlocks, ChangingAStringLeavesItsNeighboursAlone)
{
    // Held in an optional so that reset() can destroy it midway, while strings it made are still
    // in use.
    std::optional<QStringBlocks> blocks(std::in_place);
    QString first = blocks->make("first");
    QString second = blocks->make("second");
    QString third = blocks->make("third");
    // Three kinds of change: growth at the end, a write in place and growth at the front. The
    // contents are compared after all three, so a change that spills into a neighbour is seen.
    first.append(QStringLiteral(" and more text than the gap to the next string"));
    second[0] = u'S';
    third.prepend(QStringLiteral("the "));
    EXPECT_EQ(first, QStringLiteral("first and more text than the gap to the next string"));
    EXPECT_EQ(second, QStringLiteral("Second"));
    EXPECT_EQ(third, QStringLiteral("the third"));

    // The last string of a block owns it alone and may grow in place.
    QString last = blocks->make("last");
    QString dropped = blocks->make("dropped");
    // The order matters: the blocks object and the neighbouring string both let go before the
    // remaining string grows from 4 to 5004 characters.
    blocks.reset();
    dropped = QString();
    last.append(QString(5000, u'!'));
    last.replace(0, 1, QStringLiteral("L"));
    EXPECT_EQ(last, QStringLiteral("Last") + QString(5000, u'!'));
    EXPECT_EQ(last.utf16()[last.size()], u'\0');
}
} // namespace
