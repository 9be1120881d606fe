#pragma once

#include "data/library/MediaKind.h"

#include <QString>

// The one name of a provider category wherever categories are remembered: hidden lists, parental
// locks and the gate all hold "<kind>:<id>" ("live:12", "movie:7", "series:3"). Every place builds
// it here, so an id a provider sends as the number 12 and one it sends as the text "12" are one key.
// An episode's category is its series' category.
QString categoryKey(MediaKind kind, const QString& categoryId);
