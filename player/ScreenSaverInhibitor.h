#pragma once

#include <QObject>

// The session's screen saver, asked through org.freedesktop.ScreenSaver on the session bus not to
// blank the display. Without a bus or a screen saver nothing happens.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    static ScreenSaverInhibitor& instance();
    void setInhibited(bool inhibited);

private:
    void inhibit();
    void uninhibit();

    bool m_wanted = false;
    // The cookie of the inhibition held, or 0.
    uint m_cookie = 0;
    bool m_requesting = false;
};
