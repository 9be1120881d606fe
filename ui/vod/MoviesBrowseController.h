#pragma once

#include "ui/vod/VodBrowseController.h"

// The movie hub's controller: movie items, favourites and progress; tiles open "/movies/detail".
class MoviesBrowseController : public VodBrowseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the movie route")
public:
    explicit MoviesBrowseController(QObject* parent = nullptr);
};
