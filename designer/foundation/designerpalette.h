#pragma once

#include "canvascolors.h"

#include <QColor>
#include <QHash>
#include <QPalette>
#include <QString>

// The designer's one source of colours: named tokens of the current theme (0 light, 1 dark),
// read from "themes/theme-<name>.json" beside the program, else from the embedded copy, else
// from the built-in table; and the application palette and style sheet derived from them.
// GUI thread only.
class DesignerPalette
{
  public:
    static DesignerPalette *instance();

    // The colour of a token; "#000000" for a token the current table lacks.
    QColor color(const QString &key) const;
    QColor accentColor() const;
    CanvasColors canvasColors() const;

    int theme() const { return m_theme; }
    // "dark" for theme 1, else "light".
    QString themeName() const;
    // 1 for 1, 0 for every other value.
    static int themeFromIndex(int index);
    // Stores the theme and re-reads its tokens; the current theme again does nothing.
    void setTheme(int theme);

    QPalette applicationPalette() const;
    // The style-sheet template with every colour slot filled; empty when no template is readable.
    QString applicationStyleSheet() const;
    // The combo boxes' arrow image in the tone of the theme's text (a resource path).
    QString comboArrowImage() const;

    // The slot numbers 1..31 of the style sheet and the token each one carries.
    static QStringList styleSheetTokens();
    // The built-in table of a theme (1 dark, anything else light).
    static QHash<QString, QColor> loadDefaults(int theme);
    // The template text: the copy beside the program when it exists, else the embedded one.
    static QString loadStyleSheetTemplate();
    // Fills every "%n" of a template (n from 1 to the number of colours) with the n-th colour,
    // by number, so an edited template cannot move colours onto other rules.
    static QString fillStyleSheet(const QString &templ, const QStringList &colorNames);

    // Re-reads the current theme's tokens (after the program folder or a theme file changed).
    void reloadTheme();

  private:
    DesignerPalette();
    bool loadThemeFile(const QString &fileName);

    int m_theme = 0;
    QHash<QString, QColor> m_colors;
    QHash<QString, QColor> m_lightDefaults;
    QHash<QString, QColor> m_darkDefaults;
};
