/*
 * Sets up the shared browse controller for series: the series kinds, the series detail route and a
 * text key.
 */
#include "ui/vod/SeriesBrowseController.h"

#include "ui/shell/RouteNames.h"

SeriesBrowseController::SeriesBrowseController(QObject* parent)
    : VodBrowseController(Variant{VodKind::series, MediaKind::series, CatalogKind::series,
                                  RouteNames::kSeriesDetail, QStringLiteral("vod.all_series")},
                          parent)
{
}
