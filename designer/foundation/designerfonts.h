#pragma once

#include <QFont>
#include <QStringList>

// Font families of the designer with fallbacks for systems that lack the preferred ones.
class DesignerFonts
{
  public:
    // "Microsoft YaHei", then the installed CJK sans-serif fonts.
    static QStringList uiFamilies();
    // "Segoe UI Emoji", then the installed fonts that carry the toast glyphs.
    static QStringList emojiFamilies();
    // A font of the UI families at the given point size and weight (-1 keeps the default weight).
    static QFont uiFont(int pointSize, int weight = -1);
};
