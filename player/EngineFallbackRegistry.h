#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The stream keys stored under mpv_streams. Loaded at start and emptied by the player settings'
// reset; no playback decision reads it.
class EngineFallbackRegistry {
public:
    using Load = std::function<QStringList()>;
    using Save = std::function<void(const QStringList& keys)>;

    static EngineFallbackRegistry& instance();

    void attachStorage(Load load, Save save);
    void reset();
    const QSet<QString>& keys() const { return m_keys; }

private:
    QSet<QString> m_keys;
    Save m_save;
};
