#pragma once

#include <QColor>
#include <QVariant>

class QPushButton;

// Makes the button show the colour ("#000000" for an invalid one): its "currentColor" property,
// its tooltip (the name in upper case) and its background.
void setColorSwatch(QPushButton *button, const QColor &color);

// The colour a stored property value stands for: a colour variant, else a colour name or keyword
// in its text; "#000000" for anything else (also a "$" binding).
QColor colorFromVariant(const QVariant &value);
