#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// The gallery's own light and dark looks: a palette per theme and a small style sheet for the object
// names the ribbon sets. The designer takes both from its theme palette instead; this stays local.
namespace gallery
{

struct GalleryTheme {
    QColor window, windowText, panel, border, textStrong, textSecondary, hover, accent, highlightedText;
    QColor tabBar, tabSelected, tabHover, buttonHover, separator, midlight, logoBackground;

    static GalleryTheme light();
    static GalleryTheme dark();
    QPalette palette() const;
    QString styleSheet() const;
};

} // namespace gallery
