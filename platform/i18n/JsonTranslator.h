#pragma once

#include <QHash>
#include <QString>
#include <QTranslator>

// Answers qsTr(key) in QML from the loaded translation tables: the text of the current language, else
// the English one, else nothing (Qt then shows the key). The context of the call is not used: keys are
// unique across the whole application.
class JsonTranslator : public QTranslator {
    Q_OBJECT
public:
    using Table = QHash<QString, QString>;

    explicit JsonTranslator(QObject* parent = nullptr);

    void setTables(Table current, Table fallback);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    Table m_current;
    Table m_fallback;
};
