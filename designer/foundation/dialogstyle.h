#pragma once

#include <QString>

// The style block that the editing docks and the project dialogs set on themselves, so their spin
// boxes, labels and combo boxes look the same: roomy spin-box buttons, labels without a background
// of their own (no dark blocks beside the rows), and a combo-box arrow that the application style
// sheet would otherwise leave out.
QString dialogStyleSheet();
