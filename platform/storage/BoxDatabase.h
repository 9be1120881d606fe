#pragma once

#include "platform/storage/Box.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// The folder of boxes: one SQLite file per box, named after it.
class BoxDatabase {
public:
    // The folder is created when missing.
    explicit BoxDatabase(QString directory);

    const QString& directory() const { return m_directory; }
    QString boxPath(const QString& name) const;

    // Opens a box (creating it when absent). A damaged file is moved aside, reported in the
    // diagnostics log, and the box starts empty; only a box that cannot be created at all fails.
    // Several boxes may be opening at the same time.
    QCoro::Task<std::unique_ptr<Box>> openBox(const QString& name) const;

    // Removes a box's files from disk; gives whether nothing of it is left. The box must not be open.
    bool deleteBoxFromDisk(const QString& name) const;

private:
    QString m_directory;
};
