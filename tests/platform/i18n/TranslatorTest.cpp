#include "platform/i18n/Translator.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void collectKeys(const QJsonObject& object, const QString& prefix, QStringList& keys)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = prefix.isEmpty() ? it.key() : prefix + QLatin1Char('.') + it.key();
        if (it->isObject())
            collectKeys(it->toObject(), key, keys);
        else
            keys.append(key);
    }
}

QStringList shippedKeys(const QString& code)
{
    const QString path = QDir(QString::fromLatin1(Translator::kDefaultTableFolder)).filePath(code + ".json");
    QStringList keys;
    collectKeys(QJsonDocument::fromJson(readFile(path)).object(), QString(), keys);
    keys.sort();
    return keys;
}

// The translator is process-wide: every test starts it in English with an empty storage folder.
class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_storage.isValid());
        translator().setTableFolder(QString());
        translator().setStorageFolder(m_storage.path());
        translator().loadSavedLanguage();
        ASSERT_EQ(translator().language(), QStringLiteral("en"));
    }

    void TearDown() override
    {
        translator().setQmlEngine(nullptr);
        translator().setTableFolder(QString());
        translator().loadSavedLanguage();
    }

    static Translator& translator() { return Translator::instance(); }

    // Tables of our own, with a key that only English has.
    void useTestTables()
    {
        ASSERT_TRUE(m_tables.isValid());
        writeFile(m_tables.filePath("en.json"),
                  R"({"area": {"both": "Both EN", "only_en": "Only EN", "deep": {"key": "Deep EN"}},
                      "greet": "Hello {name}, you have {count} new"})");
        writeFile(m_tables.filePath("ar.json"), R"({"area": {"both": "Both AR", "deep": {"key": "Deep AR"}}})");
        translator().setTableFolder(m_tables.path());
    }

    QTemporaryDir m_storage;
    QTemporaryDir m_tables;
};

} // namespace

TEST_F(TranslatorTest, ShippedTablesHaveTheSameKeysInBothLanguages)
{
    const QStringList english = shippedKeys(QStringLiteral("en"));
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(shippedKeys(QStringLiteral("ar")), english);
    EXPECT_EQ(translate(QStringLiteral("app.name")), QStringLiteral("Brelt Player"));
    EXPECT_EQ(translate(QStringLiteral("nav.live_tv")), QStringLiteral("Live TV"));
}

TEST_F(TranslatorTest, FallsBackToEnglishThenToTheKey)
{
    useTestTables();
    translator().setLanguage(QStringLiteral("ar"));
    EXPECT_EQ(translate(QStringLiteral("area.both")), QStringLiteral("Both AR"));
    EXPECT_EQ(translate(QStringLiteral("area.deep.key")), QStringLiteral("Deep AR"));
    EXPECT_EQ(translate(QStringLiteral("area.only_en")), QStringLiteral("Only EN"));
    EXPECT_EQ(translate(QStringLiteral("area.missing")), QStringLiteral("area.missing"));
    // An inner object is not a text.
    EXPECT_EQ(translate(QStringLiteral("area.deep")), QStringLiteral("area.deep"));
}

TEST_F(TranslatorTest, FillsNamedArguments)
{
    useTestTables();
    EXPECT_EQ(translate(QStringLiteral("greet"), {{"name", "Sara"}, {"count", 3}}),
              QStringLiteral("Hello Sara, you have 3 new"));
    // Unknown placeholders stay; a value that looks like a placeholder is not filled again.
    EXPECT_EQ(translate(QStringLiteral("greet"), {{"name", "{count}"}}),
              QStringLiteral("Hello {count}, you have {count} new"));
    EXPECT_EQ(translator().format(QStringLiteral("{a}{{b}} {c"), {{"a", "1"}, {"b", "2"}}),
              QStringLiteral("1{2} {c"));
    EXPECT_EQ(translator().format(QStringLiteral("at {time}"), {}), QStringLiteral("at {time}"));
}

TEST_F(TranslatorTest, SwitchIsStoredAndRestoredAtStart)
{
    int changes = 0;
    QObject::connect(&translator(), &Translator::languageChanged, [&changes] { ++changes; });

    translator().setLanguage(QStringLiteral("fr"));
    EXPECT_EQ(translator().language(), QStringLiteral("en"));
    translator().setLanguage(QStringLiteral("ar"));
    translator().setLanguage(QStringLiteral("ar"));
    QObject::disconnect(&translator(), nullptr, nullptr, nullptr);

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(translator().language(), QStringLiteral("ar"));
    EXPECT_TRUE(translator().isRightToLeft());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(translate(QStringLiteral("common.close")), QString::fromUtf8("إغلاق"));

    // A start with nothing stored is English; a start with the stored choice is Arabic again.
    QTemporaryDir fresh;
    translator().setStorageFolder(fresh.path());
    translator().loadSavedLanguage();
    EXPECT_EQ(translator().language(), QStringLiteral("en"));
    EXPECT_FALSE(translator().isRightToLeft());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    translator().setStorageFolder(m_storage.path());
    translator().loadSavedLanguage();
    EXPECT_EQ(translator().language(), QStringLiteral("ar"));
}

TEST_F(TranslatorTest, UnknownStoredChoiceStartsInEnglish)
{
    writeFile(QDir(m_storage.path()).filePath("language"), "xx");
    translator().loadSavedLanguage();
    EXPECT_EQ(translator().language(), QStringLiteral("en"));
}

TEST_F(TranslatorTest, QmlTextsFollowTheLanguage)
{
    QQmlEngine engine;
    translator().setQmlEngine(&engine);
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
Text { text: qsTr("nav.home") + " / " + qsTr("no.such_key") })",
                      QUrl(QStringLiteral("qrc:/tests/Probe.qml")));
    std::unique_ptr<QObject> text(component.create());
    ASSERT_TRUE(text) << component.errorString().toStdString();
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Home / no.such_key"));

    translator().setLanguage(QStringLiteral("ar"));
    EXPECT_EQ(text->property("text").toString(), QString::fromUtf8("الرئيسية / no.such_key"));
}
