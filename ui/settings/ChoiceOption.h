#pragma once

#include <QString>
#include <QVariant>

// One row of a single-choice dialog: the value it stands for and its already translated label.
struct ChoiceOption {
    QVariant value;
    QString label;
};
