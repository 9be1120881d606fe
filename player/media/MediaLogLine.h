#pragma once

#include <QMetaType>
#include <QString>

// One log message of the engine: its module name, level ("error", "warn", "info"...) and text.
struct MediaLogLine {
    QString prefix;
    QString level;
    QString text;
};
Q_DECLARE_METATYPE(MediaLogLine)
