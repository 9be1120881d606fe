#pragma once

#include "data/SourceType.h"
#include "data/StreamCredentials.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// One saved playlist source. Its id (a random version-4 UUID) never changes.
struct Profile {
    // The fields copyWith may replace; the ones not given keep their value.
    struct Changes {
        std::optional<QString> name = std::nullopt;
        std::optional<QString> baseUrl = std::nullopt;
        std::optional<QString> user = std::nullopt;
        std::optional<QString> pass = std::nullopt;
        std::optional<SourceType> sourceType = std::nullopt;
        std::optional<bool> fromMagicCode = std::nullopt;
    };

    QString id;
    QString name;
    QString baseUrl;
    QString user;
    QString pass;
    SourceType sourceType = SourceType::xtream;
    bool fromMagicCode = false;

    static QString newId();
    // Lenient: missing or null texts read as empty, other values in their text form.
    static Profile fromJson(const QJsonObject& object);
    // Always all seven keys.
    QJsonObject toJson() const;
    Profile copyWith(const Changes& changes) const;
    StreamCredentialsPtr toCredentials() const;

    bool operator==(const Profile&) const = default;
};

// The playlist editor's route argument.
Q_DECLARE_METATYPE(Profile)
