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
    // The theme saved in "fentarn-theme.json" of the per-user configuration folder: its "theme"
    // member, "dark"/"light" or an index; 0 when the file is missing. A file that exists but
    // cannot be read or parsed also gives 0 and leaves a warning in the run log.
    static int savedTheme();
    // The UI families at 8 points, sans-serif as the fallback hint.
    static QFont applicationFont();
    static void applyApplicationFont();
};
