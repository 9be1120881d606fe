#pragma once

#include "player/AspectMode.h"

#include <QtQml/qqml.h>

// The media layer's aspect modes, so the views know the type of the controller's aspect.
namespace AspectModeType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(BreltPlayer)
QML_NAMED_ELEMENT(BreltPlayer)
} // namespace AspectModeType
