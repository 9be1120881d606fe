/*
 * Sets up the shared browse controller for movies: the movie kinds, the detail route and a text
 * key.
 */
#include "ui/vod/MoviesBrowseController.h"

#include "ui/shell/RouteNames.h"

MoviesBrowseController::MoviesBrowseController(QObject* parent)
    : VodBrowseController(Variant{VodKind::movie, MediaKind::movie, CatalogKind::movies, RouteNames::kMovieDetail,
                                  QStringLiteral("vod.all_movies")},
                          parent)
{
}
