/*
 * Lists font families in order of preference and builds fonts from them; uiFont hands its whole
 * list to Qt, which falls back along it when a family is missing.
 */
#include "designerfonts.h"

QStringList DesignerFonts::uiFamilies()
{
    return {QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("DejaVu Sans")};
}

QStringList DesignerFonts::emojiFamilies()
{
    return {QStringLiteral("Segoe UI Emoji"), QStringLiteral("Noto Color Emoji"), QStringLiteral("Noto Emoji"),
            QStringLiteral("Symbola"),        QStringLiteral("DejaVu Sans"),      QStringLiteral("Noto Sans CJK SC")};
}

QFont DesignerFonts::uiFont(int pointSize, int weight)
{
    QFont font;
    font.setFamilies(uiFamilies());
    font.setPointSize(pointSize);
    // A negative weight skips the call and leaves QFont's own default weight.
    if (weight >= 0)
        font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStyleHint(QFont::SansSerif);
    return font;
}
