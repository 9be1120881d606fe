#pragma once

#include <QString>

// The user's choice of colour palette, stored by value name.
enum class ThemeIdentity { brelt, classic };

// Only the exact text "classic" selects the classic palette; anything else, empty or unknown, is brelt.
inline ThemeIdentity parseThemeIdentity(const QString& text)
{
    return text == QLatin1String("classic") ? ThemeIdentity::classic : ThemeIdentity::brelt;
}

inline QString themeIdentityName(ThemeIdentity identity)
{
    return identity == ThemeIdentity::classic ? QStringLiteral("classic") : QStringLiteral("brelt");
}
