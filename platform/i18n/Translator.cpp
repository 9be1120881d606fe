/*
 * Keeps the chosen language and its text tables, and serves C++ through tr() and QML through an
 * installed JsonTranslator given the same two tables. A language change loads the table, sets the
 * layout direction, reinstalls the translator, has the QML engine re-evaluate its texts and then
 * signals; setLanguage() also writes the choice to disk. At start, loadSavedLanguage() follows the
 * same path without writing. The fallback table has to be loaded before the current one, which is
 * a copy of it when the language is English.
 */
#include "platform/i18n/Translator.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/JsonTranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString kLogTag = QStringLiteral("i18n");
const QString kChoiceFileName = QStringLiteral("language");
const QString kArabic = QStringLiteral("ar");

// {"login": {"err_auth": "..."}} becomes "login.err_auth" -> "...".
void flatten(const QJsonObject& object, const QString& prefix, QHash<QString, QString>& table)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = prefix.isEmpty() ? it.key() : prefix + QLatin1Char('.') + it.key();
        // Nested objects extend the dotted key; arrays, numbers, booleans and nulls are left out.
        // If two paths give the same key, the one visited last wins.
        if (it->isObject())
            flatten(it->toObject(), key, table);
        else if (it->isString())
            table.insert(key, it->toString());
    }
}

} // namespace

// A missing or unreadable file is logged and gives an empty table, so lookups fall through to
// English, or to the key itself when English is the table that failed.
Translator::Table Translator::loadTable(const QString& code) const
{
    Table table;
    QFile file(QDir(m_tableFolder).filePath(code + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly)) {
        DiagnosticsLog::log(QStringLiteral("translations for %1 not found").arg(code), kLogTag, DiagLevel::warn);
        return table;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        DiagnosticsLog::log(QStringLiteral("translations for %1 unreadable: %2").arg(code, error.errorString()),
                            kLogTag, DiagLevel::warn);
        return table;
    }
    flatten(document.object(), QString(), table);
    return table;
}

Translator& Translator::instance()
{
    static Translator translator;
    return translator;
}

Translator::Translator()
    : m_language(QString::fromLatin1(kFallbackLanguage)), m_qtTranslator(new JsonTranslator(this))
{
    m_fallback = loadTable(m_language);
    m_current = m_fallback;
    // qsTr answers from the tables before any language is applied (when an application exists yet;
    // else applying the saved language at start installs them).
    installQtTranslator();
}

QStringList Translator::supportedLanguages()
{
    return {QString::fromLatin1(kFallbackLanguage), kArabic};
}

bool Translator::isSupported(const QString& code)
{
    return supportedLanguages().contains(code);
}

bool Translator::isRightToLeft() const
{
    return m_language == kArabic;
}

QString Translator::tr(const QString& key, const QVariantMap& args) const
{
    auto found = m_current.constFind(key);
    if (found == m_current.cend()) {
        found = m_fallback.constFind(key);
        // A key without a text is still formatted, so placeholders written in the key are filled
        // too.
        if (found == m_fallback.cend())
            return args.isEmpty() ? key : format(key, args);
    }
    return args.isEmpty() ? *found : format(*found, args);
}

QString Translator::format(const QString& text, const QVariantMap& args) const
{
    if (args.isEmpty() || !text.contains(QLatin1Char('{')))
        return text;
    // One pass, so a filled-in value that itself holds "{name}" is not filled again.
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open + 1);
        // With no opening brace left, or none that is closed, the rest is copied as it stands and
        // the loop ends.
        if (close < 0) {
            result += QStringView(text).mid(pos);
            break;
        }
        result += QStringView(text).mid(pos, open - pos);
        const QString name = text.mid(open + 1, close - open - 1);
        const auto value = args.constFind(name);
        if (value != args.cend()) {
            result += value->toString();
            pos = close + 1;
        } else {
            // Not one of ours: keep the brace and look for a placeholder after it.
            result += QLatin1Char('{');
            // Stepping past only the brace lets an inner placeholder still match: in "{a {name}}"
            // with name = "Bo", the first try looks up "a {name" and fails, the second finds
            // "name", and the result is "{a Bo}".
            pos = open + 1;
        }
    }
    return result;
}

void Translator::setLanguage(const QString& code)
{
    // Choosing the current language returns before the save as well, so the stored file is left
    // untouched.
    if (!isSupported(code) || code == m_language)
        return;
    applyLanguage(code);
    saveLanguage(code);
}

void Translator::loadSavedLanguage()
{
    const QString saved = savedLanguage();
    // Applied even when it equals the language set by the constructor, because the layout
    // direction is first set here. A missing, empty or unsupported choice ends up as English, and
    // nothing is written back.
    applyLanguage(isSupported(saved) ? saved : QString::fromLatin1(kFallbackLanguage));
}

void Translator::setQmlEngine(QQmlEngine* engine)
{
    m_engine = engine;
}

void Translator::setStorageFolder(const QString& folder)
{
    // Only later reads and writes use the new folder; the saved language is not read again, so set
    // it before loadSavedLanguage().
    m_storageFolder = folder;
}

QString Translator::storageFolder() const
{
    if (!m_storageFolder.isEmpty())
        return m_storageFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void Translator::setTableFolder(const QString& folder)
{
    m_tableFolder = folder.isEmpty() ? QString::fromLatin1(kDefaultTableFolder) : folder;
    // English is reloaded first because the next line copies it when English is the current
    // language.
    m_fallback = loadTable(QString::fromLatin1(kFallbackLanguage));
    m_current = m_language == QLatin1String(kFallbackLanguage) ? m_fallback : loadTable(m_language);
    installQtTranslator();
    // The language itself is unchanged, so languageChanged is not emitted; the engine is told
    // directly that texts may differ. The pointer becomes null when the engine is destroyed.
    if (m_engine)
        m_engine->retranslate();
}

void Translator::applyLanguage(const QString& code)
{
    // Compared before m_language is overwritten, since it decides whether the signal is sent at
    // the end.
    const bool changed = code != m_language;
    m_current = code == QLatin1String(kFallbackLanguage) ? m_fallback : loadTable(code);
    // Must precede the layout direction, because isRightToLeft() reads m_language.
    m_language = code;
    QGuiApplication::setLayoutDirection(isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    installQtTranslator();
    if (m_engine)
        m_engine->retranslate();
    // Sent last, so a slot that calls tr() or reads the direction already gets the new language.
    if (changed)
        Q_EMIT languageChanged();
}

void Translator::installQtTranslator()
{
    // Taken out while its tables change, so no lookup sees a half-updated translator; installing it
    // again tells the application that the language changed.
    QCoreApplication::removeTranslator(m_qtTranslator);
    // Both tables must be up to date before this call; the translator holds its own copies and
    // does not follow later changes to these members.
    m_qtTranslator->setTables(m_current, m_fallback);
    QCoreApplication::installTranslator(m_qtTranslator);
}

QString Translator::choiceFilePath() const
{
    return QDir(storageFolder()).filePath(kChoiceFileName);
}

QString Translator::savedLanguage() const
{
    QFile file(choiceFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // At most 16 bytes are read, and surrounding white space such as a final newline is dropped.
    // The caller checks the result against the supported codes.
    return QString::fromUtf8(file.read(16)).trimmed();
}

void Translator::saveLanguage(const QString& code) const
{
    const QString folder = storageFolder();
    QSaveFile file(choiceFilePath());
    // The steps run in order and stop at the first failure. QSaveFile replaces the old file only
    // on commit, so a failed write leaves the earlier choice in place. The new language stays
    // active for this run either way.
    const bool saved = QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) &&
                       file.write(code.toUtf8()) >= 0 && file.commit();
    if (!saved)
        DiagnosticsLog::log(QStringLiteral("language choice not saved: %1").arg(file.errorString()), kLogTag,
                            DiagLevel::warn);
}

QString translate(const QString& key, const QVariantMap& args)
{
    return Translator::instance().tr(key, args);
}
