#pragma once

#include <QString>

class QLabel;

// Fills the small label that marks a bound property: a "$" value is shown elided in the middle to
// the label's width, with the whole reference in the tooltip; any other value hides the label.
void showBoundLabel(QLabel *label, const QString &value);
