#pragma once

#include <QLatin1Char>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

// Collects, while it lives, what the item views' delegate models warn of: a view tripping over a
// row its model no longer has says so only on the message log.
class DelegateModelWarnings {
public:
    DelegateModelWarnings()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&collect);
    }
    ~DelegateModelWarnings() { qInstallMessageHandler(m_previous); }
    DelegateModelWarnings(const DelegateModelWarnings&) = delete;
    DelegateModelWarnings& operator=(const DelegateModelWarnings&) = delete;

    // Every warning so far, one a line; empty when there was none.
    std::string text() const { return lines().join(QLatin1Char('\n')).toStdString(); }

private:
    static QStringList& lines()
    {
        static QStringList collected;
        return collected;
    }
    static void collect(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (text.contains(QLatin1String("DelegateModel")))
            lines().append(text);
    }

    QtMessageHandler m_previous = nullptr;
};
