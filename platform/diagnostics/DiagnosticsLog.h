#pragma once

#include "platform/diagnostics/DebugPrintThrottle.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

enum class DiagLevel { info, warn, error };

QString diagLevelText(DiagLevel level); // "DiagLevel.info"

class DiagnosticsEntry {
public:
    DiagnosticsEntry(QString tag, QString message, QString details, DiagLevel level,
                     QDateTime time = QDateTime::currentDateTime());

    const QString& tag() const { return m_tag; }
    const QString& message() const { return m_message; }
    const QString& details() const { return m_details; }
    DiagLevel level() const { return m_level; }
    const QDateTime& time() const { return m_time; }

    // The same entry with every stream address in message and details replaced by its label.
    DiagnosticsEntry redacted() const;

private:
    QString m_tag;
    QString m_message;
    QString m_details;
    DiagLevel m_level;
    QDateTime m_time;
};

// The application-wide, in-memory log of notable events and errors (newest first, at most 60).
// Records nothing while disabled. Stream addresses never reach it in clear.
class DiagnosticsLog : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY versionLineChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY statusLineChanged)
public:
    static constexpr int kMaxEntries = 60;

    static DiagnosticsLog& instance();

    static void log(const QString& message, const QString& tag, DiagLevel level = DiagLevel::info);
    static void error(const QString& error, const QString& details, const QString& tag);
    static void add(const DiagnosticsEntry& entry);
    static void setStatus(const std::optional<QString>& text);
    static void setEnabled(bool enabled);
    static bool isEnabled();
    static void clear();
    static QString redactUrls(const QString& text);
    // Sets the version line to "v<version>+<build>"; failures are swallowed.
    static QCoro::Task<> recordAppVersion();

    QList<DiagnosticsEntry> entries() const { return m_entries; }
    QString versionLine() const { return m_versionLine; }
    QString statusLine() const { return m_statusLine; }

    // Replaces the console printer (tests capture the printed lines through it).
    void setConsole(DebugPrintThrottle console) { m_console = std::move(console); }

Q_SIGNALS:
    void enabledChanged();
    void entriesChanged();
    void versionLineChanged();
    void statusLineChanged();

private:
    DiagnosticsLog() = default;

    void store(const DiagnosticsEntry& entry);
    void setEntries(QList<DiagnosticsEntry> entries);
    void setStatusLine(const QString& line);
    void setVersionLine(const QString& line);

    bool m_enabled = false;
    QList<DiagnosticsEntry> m_entries;
    QString m_versionLine;
    QString m_statusLine;
    QString m_lastKey;
    DebugPrintThrottle m_console;
};

// The text that stands for a stream address: "srv#" + hash of host and port + "/" + last segment.
QString streamLabel(const QString& address);
QString fnv1a32Hex(const QString& text);
QString composeStatusLine(const QString& decode, const QString& engine, bool live, const QString& output,
                          const QString& size, const QString& state);
