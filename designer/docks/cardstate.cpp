/*
 * Draws the card background for selection and hover and colours card titles from the designer
 * palette; selection wins when both flags are set.
 */
#include "docks/cardstate.h"

#include "foundation/designerpalette.h"

#include <QLabel>
#include <QPainter>

void paintCardState(QWidget *card, bool selected, bool hovered, int radius)
{
    if (!selected && !hovered)
        return;
    // A QPainter on a widget works only during its paint event, so call this from there.
    QPainter painter(card);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignerPalette *palette = DesignerPalette::instance();
    if (selected) {
        painter.setBrush(palette->color(QStringLiteral("accent")));
        painter.setPen(QPen(palette->color(QStringLiteral("canvas.selection")), 2));
    } else {
        painter.setBrush(palette->color(QStringLiteral("hover")));
        painter.setPen(QPen(palette->color(QStringLiteral("border")), 1));
    }
    // Inset by one pixel, 100x60 becoming 98x58, because the pen is centred on the outline and
    // would otherwise be clipped.
    painter.drawRoundedRect(card->rect().adjusted(1, 1, -1, -1), radius, radius);
}

void applyCardTitleColour(QLabel *title, bool selected)
{
    if (!title)
        return;
    const QColor colour =
        DesignerPalette::instance()->color(selected ? QStringLiteral("accentText") : QStringLiteral("windowText"));
    QPalette pal = title->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, colour);
    title->setPalette(pal);
}
