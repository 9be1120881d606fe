#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The player's label rules as QML calls them (singleton PlayerText of "import Brelt"). Translated
// words come in from I18n, so the labels follow a change of language.
class PlayerText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString speedButtonLabel(const QString& label, double rate) const;
    // The seven speeds of the speed sheet: {speed, label}, 1.0 under the given word.
    Q_INVOKABLE QVariantList speedOptions(const QString& normalLabel) const;
    Q_INVOKABLE QString trackLabel(const QVariantMap& track, const QString& prefix) const;
    // The "no" entry is the off label.
    Q_INVOKABLE QString subtitleTrackLabel(const QVariantMap& track, const QString& offLabel,
                                           const QString& prefix) const;
    Q_INVOKABLE QString resolutionLabel(int width, int height) const;
    Q_INVOKABLE QString formatPlaybackTime(qint64 ms) const;
    Q_INVOKABLE double seekFraction(qint64 positionMs, qint64 durationMs) const;
    Q_INVOKABLE qint64 fractionToMs(double fraction, qint64 durationMs) const;
    Q_INVOKABLE QString volumeIconName(double volume) const;
    Q_INVOKABLE QString aspectLabelKey(int aspect) const;
};
