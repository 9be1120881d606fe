#pragma once

#include "data/models/VodItem.h"

#include "platform/navigation/Navigator.h"

#include <QVariant>

#include <optional>

namespace DetailRouteArgument {
// The tapped item a detail route was opened with; anything else gives an empty item of the kind
// (id 0, no title).
inline VodItem itemOf(const QVariant& argument, VodKind emptyKind)
{
    if (argument.metaType() == QMetaType::fromType<VodItem>())
        return argument.value<VodItem>();
    VodItem empty;
    empty.kind = emptyKind;
    return empty;
}

// The given argument, else the top route's.
inline QVariant argumentOr(const std::optional<QVariant>& given)
{
    if (given)
        return *given;
    const Navigator* navigator = Navigator::instance();
    return navigator ? navigator->arguments() : QVariant();
}
} // namespace DetailRouteArgument
