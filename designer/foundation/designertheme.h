#pragma once

#include <QFont>

// How every program of the designer takes on its look, written once: the theme's palette, then its
// style sheet, and the application font.
class DesignerTheme
{
  public:
    // Switches the palette to a theme (0 light, 1 dark) and applies it to the application: the old
    // style sheet is dropped first, so the palette lands on unstyled widgets, then the new sheet is
    // set, whose rules may read the palette's roles.
    static void apply(int theme);
    // The UI families at 8 points, sans-serif as the fallback hint.
    static QFont applicationFont();
    static void applyApplicationFont();
};
