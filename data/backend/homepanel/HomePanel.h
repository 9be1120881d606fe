#pragma once

#include "data/backend/homepanel/LocalizedText.h"

#include "platform/json/JsonObject.h"

#include <QList>
#include <QString>

// One line of the home screen's welcome block.
struct HomePanelFeature {
    QString icon;
    QString color;
    LocalizedText text;

    bool operator==(const HomePanelFeature&) const = default;
};

// One section tile of the home screen.
struct HomePanelTile {
    QString key;
    QString title;
    QString subtitle;
    QString icon;
    QString from;
    QString to;

    bool operator==(const HomePanelTile&) const = default;
};

// The home screen's welcome block and section tiles, as the backend publishes them.
struct HomePanel {
    bool enabled = true;
    QString badge;
    LocalizedText welcome;
    QString title;
    QString highlight;
    LocalizedText subtitle;
    QString wordmark;
    QList<HomePanelFeature> features;
    QString brand = QStringLiteral("BRELT");
    QString footer;
    QList<HomePanelTile> tiles;

    // Throws JsonTypeError when tiles or features is not a list of objects.
    static HomePanel fromJson(const JsonObject& json);
    JsonObject toJson() const;

    static HomePanel builtin();
    static QList<HomePanelTile> builtinTiles();

    bool operator==(const HomePanel&) const = default;
};
