#pragma once

#include <QString>
#include <QStringList>

// The fonts the application ships ("Cairo", Latin and Arabic in one family), added to the
// process's font database before any view is built. Scripts Cairo has no glyphs for fall back to
// Noto Sans, Noto Sans Arabic and Noto Color Emoji, then to the system's own choice.
namespace AppFonts {

// The family every text of the application is drawn in, when it could be loaded.
inline constexpr char kFamily[] = "Cairo";

// Adds every TrueType file of the folder; returns the families that came in. A file that cannot
// be read is skipped (and logged); the Noto pair then stands in.
QStringList loadFolder(const QString& folder);

} // namespace AppFonts
