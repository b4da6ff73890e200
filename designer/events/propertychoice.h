#pragma once

#include <QString>
#include <QVariant>

// One row of the property and method picker, and its result; an empty key means nothing was chosen.
struct PropertyChoice {
    QString key;
    QString label;
    QString type;
    QString group; // header rows only; not carried into a result
    QVariant value;
    bool isVariableAction = false;
    QString metaField;
};
