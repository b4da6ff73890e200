/*
 * Defines the light and dark colour sets and turns either one into a QPalette and a style sheet.
 * palette and styleSheet read the same members, so parts drawn from palette roles and parts styled
 * by rules agree in colour. Both results are snapshots: after switching theme or changing a
 * colour, they have to be produced and applied again.
 */
#include "gallerytheme.h"

namespace gallery
{

// Sets the same members as dark. A new colour belongs in both, because a QColor left unset is
// invalid and its name() is "#000000", which would appear as black in the style sheet.
GalleryTheme GalleryTheme::light()
{
    GalleryTheme t;
    t.window = QColor("#f5f6f8");
    t.windowText = QColor("#1f2937");
    t.panel = QColor("#ffffff");
    t.border = QColor("#d0d5dd");
    t.textStrong = QColor("#111827");
    t.textSecondary = QColor("#6b7280");
    t.hover = QColor("#e8eef7");
    t.accent = QColor("#2563eb");
    t.highlightedText = QColor("#ffffff");
    t.tabBar = QColor("#e9ecf1");
    // Same value as window, here and in dark, so the selected tab merges with the window colour
    // while the rest of the tab bar stands apart.
    t.tabSelected = QColor("#f5f6f8");
    t.tabHover = QColor("#dde3ea");
    t.buttonHover = QColor("#dbe6f7");
    t.separator = QColor("#d0d5dd");
    t.midlight = QColor("#d6dae1");
    t.logoBackground = QColor("#ffffff");
    return t;
}

// States move the other way from light: hover is brighter than panel here (#2f3237 over #26282c),
// but darker than panel there (#e8eef7 over #ffffff).
GalleryTheme GalleryTheme::dark()
{
    GalleryTheme t;
    t.window = QColor("#1f2023");
    t.windowText = QColor("#e5e5e5");
    t.panel = QColor("#26282c");
    t.border = QColor("#3a3d42");
    t.textStrong = QColor("#f3f4f6");
    t.textSecondary = QColor("#9ca3af");
    t.hover = QColor("#2f3237");
    t.accent = QColor("#3b82f6");
    t.highlightedText = QColor("#ffffff");
    t.tabBar = QColor("#2b2d31");
    t.tabSelected = QColor("#1f2023");
    t.tabHover = QColor("#34373c");
    t.buttonHover = QColor("#3a3e45");
    // Slightly brighter than border, whereas light uses one value for both.
    t.separator = QColor("#44474d");
    t.midlight = QColor("#3f4248");
    t.logoBackground = QColor("#2b2d31");
    return t;
}

// setColor without a group writes the active, inactive and disabled groups at once. Roles not
// listed, such as Light or Shadow, are not defined by the theme.
QPalette GalleryTheme::palette() const
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, windowText);
    p.setColor(QPalette::Base, panel);
    // The hover colour doubles as the alternate row colour. Neither it nor midlight has a
    // placeholder in the style sheet, so here they take effect through the palette alone.
    p.setColor(QPalette::AlternateBase, hover);
    p.setColor(QPalette::Text, windowText);
    p.setColor(QPalette::Button, panel);
    p.setColor(QPalette::ButtonText, textStrong);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, highlightedText);
    p.setColor(QPalette::Midlight, midlight);
    p.setColor(QPalette::Mid, border);
    p.setColor(QPalette::ToolTipBase, panel);
    p.setColor(QPalette::ToolTipText, windowText);
    p.setColor(QPalette::PlaceholderText, textSecondary);
    // Has to follow the calls above, which also fill the disabled group and would overwrite these
    // greyed text colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, textSecondary);
    return p;
}

// Builds the sheet from a template whose "@" names stand for theme colours. Selectors starting
// with "#" match widget object names, so renaming an object silently drops its rules. The
// translucent greys of the collapse, customize and overflow buttons are written out as rgba values
// and stay the same in both themes.
QString GalleryTheme::styleSheet() const
{
    // Modelled on the ribbon rules of the designer's style sheet, with fixed colours per theme.
    QString sheet = QStringLiteral(R"(
QMainWindow { background-color: @window; color: @text; }
QLabel { color: @text; }
QMenu { background-color: @panel; color: @text; border: 1px solid @border; }
QMenu::item:selected { background-color: @accent; color: @hlText; }
QMenu::icon:checked { background-color: @buttonHover; border: 1px solid @accent; border-radius: 2px; }
QToolTip { background-color: @panel; color: @text; border: 1px solid @border; }
QComboBox { background-color: @panel; color: @text; border: 1px solid @border; border-radius: 2px; padding: 2px 4px; }
QComboBox QAbstractItemView { background-color: @panel; color: @text; selection-background-color: @accent; }
#ribbonBottomLine { background-color: @separator; border: none; }
#ribbonTopRow { background-color: @tabBar; border: none; }
#ribbonTabBar { background-color: @tabBar; border: none; }
#ribbonTabRow { background-color: @tabBar; border: none; }
#ribbonTabBar::tab { background-color: transparent; color: @text; border: none; border-bottom: 3px solid transparent; padding: 4px 16px; margin: 0 1px; min-height: 22px; font-weight: normal; }
#ribbonTabBar::tab:selected { background-color: @tabSelected; color: @strong; border-bottom: 3px solid @accent; }
#ribbonTabBar::tab:hover:!selected { background-color: @tabHover; color: @text; }
#ribbonPanelSmallGrid, #ribbonPanelCheckGrid, #ribbonPanelContent { background-color: transparent; border: none; border-radius: 3px; padding: 2px; }
QToolButton { color: @strong; }
#ribbonToolButton { color: @strong; background-color: transparent; border: 1px solid transparent; border-radius: 3px; }
#ribbonToolButton:hover { background-color: @buttonHover; border-color: @border; }
#ribbonToolButton:pressed { background-color: @accent; }
#ribbonCheckItem { color: @strong; background-color: transparent; border: 1px solid transparent; border-radius: 3px; }
#ribbonCheckItem:hover { background-color: @buttonHover; border-color: @border; }
#ribbonCheckItem:pressed { background-color: @accent; }
#ribbonSeparator { background-color: @separator; }
#ribbonRightButtonGroup { background-color: transparent; border: none; }
#ribbonProductLogo { background-color: @logoBg; border: 1px solid @separator; border-radius: 4px; padding: 0; }
#ribbonProductLogo:hover { background-color: @buttonHover; }
#ribbonTitleLabel { background-color: transparent; color: @text; border: none; }
#ribbonWindowButtons { background-color: transparent; border: none; }
#ribbonCaptionSeparator { background-color: @separator; border: none; }
#ribbonWindowMin, #ribbonWindowMax, #ribbonWindowClose { background-color: transparent; border: none; border-radius: 0; padding: 0; }
#ribbonWindowMin:hover, #ribbonWindowMax:hover, #ribbonWindowClose:hover { background-color: @buttonHover; }
#ribbonWindowMin:pressed, #ribbonWindowMax:pressed, #ribbonWindowClose:pressed { background-color: @accent; }
#ribbonQuickAccessBar { background-color: transparent; border: none; }
#ribbonQuickAccessSeparator { background-color: @separator; border: none; }
#ribbonQuickAccessBottomRow { background-color: @tabBar; border: none; }
#ribbonPanelTitle { color: @secondary; font-size: 12px; }
#ribbonCollapse, #ribbonQuickAccessCustomize, #ribbonOverflow { background-color: rgba(140, 140, 140, 40); border: 1px solid rgba(140, 140, 140, 70); border-radius: 3px; padding: 0; }
#ribbonCollapse:hover, #ribbonQuickAccessCustomize:hover, #ribbonOverflow:hover { background-color: rgba(140, 140, 140, 95); border-color: rgba(140, 140, 140, 130); }
#ribbonCollapse:pressed, #ribbonQuickAccessCustomize:pressed, #ribbonOverflow:pressed { background-color: @accent; border-color: @accent; }
#ribbonCustomizePopup::item { padding: 4px 22px 4px 24px; }
#ribbonCustomizePopup::separator { background-color: @border; height: 1px; margin: 4px 8px; }
)");
    // Needs an entry for every "@" name in the template; one without an entry would stay in the
    // sheet as text that is not a valid colour. Replacement works on plain substrings, so no key
    // may be the beginning of a later one: "@tab" placed before "@tabBar" would leave a colour
    // followed by "Bar".
    const struct {
        const char *key;
        QColor color;
    } colours[] = {{"@window", window},           {"@text", windowText},        {"@panel", panel},
                   {"@border", border},           {"@strong", textStrong},      {"@secondary", textSecondary},
                   {"@accent", accent},           {"@hlText", highlightedText}, {"@tabBar", tabBar},
                   {"@tabSelected", tabSelected}, {"@tabHover", tabHover},      {"@buttonHover", buttonHover},
                   {"@separator", separator},     {"@logoBg", logoBackground}};
    // name() gives "#rrggbb" without alpha, so a translucent theme colour would come out opaque.
    // In the light theme "background-color: @window" becomes "background-color: #f5f6f8". The
    // inserted values contain no "@", so later passes leave them alone.
    for (const auto &c : colours)
        sheet.replace(QLatin1String(c.key), c.color.name());
    return sheet;
}

} // namespace gallery
