#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class JsonTranslator;
class QQmlEngine;

// The interface language: English or Arabic, with English as the fallback for missing texts. Texts are
// looked up by key ("login.err_auth") in JSON tables shipped as resources. A switch re-evaluates every
// qsTr binding of the QML engine, mirrors the layout for Arabic and is remembered for the next start.
class Translator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(bool rightToLeft READ isRightToLeft NOTIFY languageChanged)
public:
    static constexpr char kFallbackLanguage[] = "en";

    static Translator& instance();

    static QStringList supportedLanguages();
    static bool isSupported(const QString& code);
    static constexpr char kDefaultTableFolder[] = ":/Brelt/assets/translations";

    QString language() const { return m_language; }
    bool isRightToLeft() const;

    // The text for the key in the current language, else in English, else the key itself; every
    // "{name}" in it is replaced by the argument of that name. Call it with a QString key from C++: a
    // string literal picks QObject's static tr instead (or use the free function translate). Not for
    // QML: a binding cannot see that a call's answer changes with the language, so QML texts come
    // through qsTr, which the switch re-evaluates.
    QString tr(const QString& key, const QVariantMap& args = {}) const;
    // Fills "{name}" placeholders only; for QML texts that come through qsTr.
    Q_INVOKABLE QString format(const QString& text, const QVariantMap& args) const;

    // An unsupported code is ignored; choosing the current language changes nothing.
    void setLanguage(const QString& code);
    // Start-up: the language chosen earlier, else English.
    void loadSavedLanguage();

    void setQmlEngine(QQmlEngine* engine);
    // Where the choice is stored; the application data folder unless set (tests use a temp folder).
    void setStorageFolder(const QString& folder);
    QString storageFolder() const;
    // Where the tables <code>.json are read from; the resources unless set (tests use their own tables).
    // Reloads the tables of English and of the current language.
    void setTableFolder(const QString& folder);

Q_SIGNALS:
    void languageChanged();

private:
    using Table = QHash<QString, QString>;

    Translator();

    void applyLanguage(const QString& code);
    void installQtTranslator();
    QString savedLanguage() const;
    void saveLanguage(const QString& code) const;
    QString choiceFilePath() const;
    Table loadTable(const QString& code) const;

    QString m_language;
    Table m_current;
    Table m_fallback;
    JsonTranslator* m_qtTranslator = nullptr;
    QPointer<QQmlEngine> m_engine;
    QString m_storageFolder;
    QString m_tableFolder = QString::fromLatin1(kDefaultTableFolder);
};

// Translator::instance().tr(key, args).
QString translate(const QString& key, const QVariantMap& args = {});
