#pragma once

#include "ui/vod/VodBrowseController.h"

// The series hub's controller: series items, favourites and progress, plus the favourite episodes
// row; tiles open "/series/detail".
class SeriesBrowseController : public VodBrowseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the series route")
public:
    explicit SeriesBrowseController(QObject* parent = nullptr);
};
