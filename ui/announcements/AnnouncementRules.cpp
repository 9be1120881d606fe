#include "ui/announcements/AnnouncementRules.h"

#include "platform/i18n/Translator.h"
#include "ui/shell/AppTheme.h"

namespace AnnouncementRules {

QColor levelColor(AnnouncementLevel level)
{
    const AppTheme& theme = AppTheme::instance();
    switch (level) {
    case AnnouncementLevel::critical:
        return theme.danger();
    case AnnouncementLevel::warning:
        return theme.accent();
    case AnnouncementLevel::info:
        // Leaves the switch for the primary colour below, which also serves a value outside the
        // enumerators.
        break;
    }
    return theme.primary();
}

QString cardTitle(const Announcement& announcement)
{
    return announcement.title.isEmpty() ? translate(QStringLiteral("nav.announcements")) : announcement.title;
}

} // namespace AnnouncementRules
