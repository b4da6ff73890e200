#pragma once

#include <QFont>

class QLabel;
class QString;
class QToolButton;
class QWidget;

// The selection and hover look shared by the docks' cards: selected, fill "accent" with a 2-pixel
// "canvas.selection" border; hovered, fill "hover" with a 1-pixel "border" border; else nothing.
void paintCardState(QWidget *card, bool selected, bool hovered, int radius);
// The card title's text colour: "accentText" when selected, else "windowText".
void applyCardTitleColour(QLabel *title, bool selected);
// A section header's look: text beside the collapsed (right-pointing) arrow, checkable, 8 points.
QToolButton *makeDockToggleButton(const QString &text, QWidget *parent, QFont::Weight weight);
// The checkable header of a collapsible dock section, closed, with its right-pointing arrow; the
// application style sheet styles it by its "fenRole" "dockToggle".
QToolButton *makeDockSectionHeader(const QString &text, QWidget *parent);
