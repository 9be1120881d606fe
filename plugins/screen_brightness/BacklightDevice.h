#pragma once

#include <QString>

#include <optional>

// The first backlight under a sysfs class folder (/sys/class/backlight on Linux): its brightness
// as a fraction of its maximum. Writing needs the permission the system grants the user, which
// desktops often do not.
class BacklightDevice {
public:
    static constexpr char kSystemFolder[] = "/sys/class/backlight";

    explicit BacklightDevice(const QString& classFolder = QString::fromLatin1(kSystemFolder));

    bool exists() const { return !m_folder.isEmpty(); }
    // 0 to 1; none without a readable device.
    std::optional<double> brightness() const;
    bool setBrightness(double brightness) const;

private:
    std::optional<qint64> read(const char* file) const;

    QString m_folder;
};
