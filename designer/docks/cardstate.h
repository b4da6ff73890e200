#pragma once

class QLabel;
class QWidget;

// The selection and hover look shared by the docks' cards: selected, fill "accent" with a 2-pixel
// "canvas.selection" border; hovered, fill "hover" with a 1-pixel "border" border; else nothing.
void paintCardState(QWidget *card, bool selected, bool hovered, int radius);
// The card title's text colour: "accentText" when selected, else "windowText".
void applyCardTitleColour(QLabel *title, bool selected);
