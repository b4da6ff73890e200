/*
 * Provides the docks' card look and the checkable buttons that head their sections. Card colours
 * are looked up in the designer palette at each call, and makeDockSectionHeader is a bold toggle
 * button with a role added for the style sheet.
 */
#include "docks/dockstyle.h"

#include "docks/widgeticons.h"
#include "foundation/designerpalette.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

void paintCardState(QWidget *card, bool selected, bool hovered, int radius)
{
    if (!selected && !hovered)
        return;
    // Needs to run inside the card's paint event, the only time a widget can be painted on.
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
    // The one-pixel inset leaves room for the outer half of the 2-pixel selection pen.
    painter.drawRoundedRect(card->rect().adjusted(1, 1, -1, -1), radius, radius);
}

void applyCardTitleColour(QLabel *title, bool selected)
{
    if (!title)
        return;
    const QColor colour =
        DesignerPalette::instance()->color(selected ? QStringLiteral("accentText") : QStringLiteral("windowText"));
    // Starts from the title's own palette so that its other colour roles survive.
    QPalette pal = title->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, colour);
    title->setPalette(pal);
}

QToolButton *makeDockToggleButton(const QString &text, QWidget *parent, QFont::Weight weight)
{
    auto *header = new QToolButton(parent);
    header->setText(text);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Matches the unchecked start state; nothing here turns the arrow on a toggle, so that falls
    // to the caller.
    header->setIcon(sectionArrowIcon(Qt::RightArrow));
    header->setIconSize(QSize(10, 10));
    header->setCheckable(true);
    header->setChecked(false);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = header->font();
    font.setWeight(weight);
    font.setPointSize(8);
    header->setFont(font);
    return header;
}

QToolButton *makeDockSectionHeader(const QString &text, QWidget *parent)
{
    QToolButton *header = makeDockToggleButton(text, parent, QFont::Bold);
    // Set before the button is first shown, since a style sheet does not re-evaluate property
    // selectors by itself afterwards.
    header->setProperty("fenRole", QStringLiteral("dockToggle"));
    return header;
}
