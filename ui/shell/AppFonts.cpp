#include "ui/shell/AppFonts.h"

#include "platform/diagnostics/DiagnosticsLog.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace AppFonts {
namespace {
const QString kLogTag = QStringLiteral("fonts");

// Glyphs Cairo lacks come from the Noto pair before the system's general fallback, so a mixed
// line keeps one look wherever Noto covers it; emoji come from the colour emoji font, before any
// plain font that carries a few of them in outline (DejaVu does).
void preferNotoFallback()
{
    QFont::insertSubstitutions(
        QString::fromLatin1(kFamily),
        {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Color Emoji")});
}
} // namespace

QStringList loadFolder(const QString& folder)
{
    QStringList families;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(QDir(folder).filePath(file));
        if (id < 0) {
            DiagnosticsLog::log(QStringLiteral("font %1 could not be loaded").arg(file), kLogTag, DiagLevel::warn);
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families.append(family);
    }
    if (files.isEmpty())
        DiagnosticsLog::log(QStringLiteral("no fonts in %1").arg(folder), kLogTag, DiagLevel::warn);
    if (families.contains(QString::fromLatin1(kFamily)))
        preferNotoFallback();
    return families;
}

} // namespace AppFonts
