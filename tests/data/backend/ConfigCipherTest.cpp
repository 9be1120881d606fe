/*
 * Checks that the configuration cipher opens what the test envelope helper seals, and that it
 * tells two kinds of failure apart. A key of the wrong length gives std::invalid_argument with an
 * exact message. Bad base64, a wrong key or altered data gives ConfigCipherError.
 */
#include "data/backend/ConfigCipher.h"

#include "ConfigEnvelope.h"

#include <gtest/gtest.h>

using ConfigEnvelope::seal;
using ConfigEnvelope::testKeySetting;

TEST(ConfigCipherTest, DecryptsWithAPlainOrPrefixedKey)
{
    // The accented letter takes two bytes in UTF-8, so this also checks that the plain text is
    // decoded as UTF-8.
    const auto sealed = seal("{\"backend_url\":\"https://a.example\"} é");
    for (const QString& key : {testKeySetting(), QStringLiteral("base64:") + testKeySetting()}) {
        SCOPED_TRACE(key.left(7).toStdString());
        EXPECT_EQ(ConfigCipher(key).decrypt(sealed.ct, sealed.iv),
                  QString::fromUtf8("{\"backend_url\":\"https://a.example\"} é"));
    }
}

TEST(ConfigCipherTest, MalformedKeysAreArgumentErrors)
{
    struct Case {
        QString key;
        const char* message;
    };
    // Text that is not valid base64 counts as 0 bytes, not as a partly decoded key. With a doubled
    // prefix, the part left after removing one is not valid base64 either.
    const Case cases[] = {
        {QString::fromLatin1(QByteArray(16, 'k').toBase64()), "Cipher key must be 32 bytes (got 16)."},
        {QString(), "Cipher key must be 32 bytes (got 0)."},
        {QStringLiteral("not base64 at all!"), "Cipher key must be 32 bytes (got 0)."},
        // The prefix is taken off once only.
        {QStringLiteral("base64:base64:") + testKeySetting(), "Cipher key must be 32 bytes (got 0)."},
    };
    const auto sealed = seal("{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        try {
            ConfigCipher(c.key).decrypt(sealed.ct, sealed.iv);
            ADD_FAILURE() << "expected an argument error";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(ConfigCipherTest, RejectsBadBase64AndTamperedData)
{
    const auto sealed = seal("{\"a\":1}");
    QByteArray flipped = QByteArray::fromBase64(sealed.ct.toLatin1());
    // The sealed data ends with the tag, so this changes one bit of the tag and leaves the cipher
    // text intact.
    flipped[flipped.size() - 1] = char(flipped.back() ^ 0x01);
    QByteArray wrongKey = ConfigEnvelope::testKey();
    // Still 32 bytes long, so the length check passes and the failure has to come from the
    // authentication.
    wrongKey[0] = 'X';
    struct Case {
        const char* name;
        QString key, ct, iv;
    };
    // "AAAA" is valid base64 but decodes to 3 bytes, fewer than the 16 of a tag. The stray "*"
    // must be refused, not skipped.
    const Case cases[] = {
        {"flipped tag", testKeySetting(), QString::fromLatin1(flipped.toBase64()), sealed.iv},
        {"cipher text with a stray character", testKeySetting(), sealed.ct + "*", sealed.iv},
        {"iv not base64", testKeySetting(), sealed.ct, QStringLiteral("@@@@")},
        {"empty iv", testKeySetting(), sealed.ct, QString()},
        {"shorter than a tag", testKeySetting(), QStringLiteral("AAAA"), sealed.iv},
        {"another key", QString::fromLatin1(wrongKey.toBase64()), sealed.ct, sealed.iv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ConfigCipher(c.key).decrypt(c.ct, c.iv), ConfigCipherError);
    }
}
