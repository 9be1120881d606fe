/*
 * Gives each picture mode its successor, its label key and its scale; four steps of
 * nextAspectMode() lead back to the mode they began with.
 */
#include "player/AspectMode.h"

AspectMode nextAspectMode(AspectMode mode)
{
    switch (mode) {
    case AspectMode::fit:
        return AspectMode::fill;
    case AspectMode::fill:
        return AspectMode::stretch;
    case AspectMode::stretch:
        return AspectMode::zoom;
    case AspectMode::zoom:
        return AspectMode::fit;
    }
    // Reached only by a value outside the four modes, such as one cast from an integer.
    return AspectMode::fit;
}

QString aspectLabelKey(AspectMode mode)
{
    switch (mode) {
    case AspectMode::fit:
        return QStringLiteral("player.aspect_fit");
    case AspectMode::fill:
        return QStringLiteral("player.aspect_fill");
    case AspectMode::stretch:
        return QStringLiteral("player.aspect_stretch");
    case AspectMode::zoom:
        return QStringLiteral("player.aspect_zoom");
    }
    return {};
}

double aspectScale(AspectMode mode)
{
    return mode == AspectMode::zoom ? 1.15 : 1.0;
}
