#pragma once

#include "data/backend/announcements/Announcement.h"

#include <QColor>
#include <QString>

namespace AnnouncementRules {
// critical: red; warning: the palette's accent; info: its primary colour.
QColor levelColor(AnnouncementLevel level);
// The list shows an untitled announcement under the page's own title.
QString cardTitle(const Announcement& announcement);
} // namespace AnnouncementRules
