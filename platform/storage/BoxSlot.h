#pragma once

#include <QByteArray>
#include <QVariant>

// One value of an open box: kept in its stored form and decoded on its first read, so opening a
// box of many entries costs little more than reading its file.
struct BoxSlot {
    QByteArray stored;
    mutable QVariant value;
    mutable bool decoded = false;
};
