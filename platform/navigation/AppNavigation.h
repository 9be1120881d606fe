#pragma once

#include <QObject>

class Navigator;
class OverlayHost;

// The back operation of the application: a showing notice is dismissed first, then the top dialog
// or sheet closes, and only then the top route leaves the stack.
class AppNavigation : public QObject {
    Q_OBJECT
public:
    AppNavigation(Navigator& navigator, OverlayHost& overlays, QObject* parent = nullptr);

    Q_INVOKABLE bool back();

private:
    Navigator& m_navigator;
    OverlayHost& m_overlays;
};
