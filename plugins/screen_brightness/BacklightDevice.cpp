/*
 * Reads and writes a backlight through the text files in its sysfs folder, scaling between the
 * device's integer levels and a fraction from 0 to 1. The constructor picks the folder once;
 * without one, reads give nothing and writes return false.
 */
#include "BacklightDevice.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

BacklightDevice::BacklightDevice(const QString& classFolder)
{
    const QDir folder(classFolder);
    // Sorting by name makes the choice among several devices repeatable.
    const QStringList devices = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (!devices.isEmpty())
        m_folder = folder.filePath(devices.first());
}

std::optional<qint64> BacklightDevice::read(const char* file) const
{
    QFile source(m_folder + QLatin1Char('/') + QLatin1String(file));
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qint64 value = source.readAll().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> BacklightDevice::brightness() const
{
    if (!exists())
        return std::nullopt;
    const auto current = read("brightness");
    const auto maximum = read("max_brightness");
    // Also keeps the division below from having a zero divisor.
    if (!current || !maximum || *maximum <= 0)
        return std::nullopt;
    return std::clamp(double(*current) / double(*maximum), 0.0, 1.0);
}

bool BacklightDevice::setBrightness(double brightness) const
{
    const auto maximum = exists() ? read("max_brightness") : std::nullopt;
    if (!maximum || *maximum <= 0)
        return false;
    QFile target(m_folder + QStringLiteral("/brightness"));
    if (!target.open(QIODevice::WriteOnly))
        return false;
    // With a maximum of 400, 0.5 becomes level 200, and 1.7 is clamped to 1.0 and becomes 400.
    const qint64 level = std::llround(std::clamp(brightness, 0.0, 1.0) * double(*maximum));
    return target.write(QByteArray::number(level)) > 0;
}
