/*
 * Shows colours on swatch buttons and reads colours from stored values, falling back to black in
 * both.
 */
#include "docks/colorswatch.h"

#include <QPushButton>

void setColorSwatch(QPushButton *button, const QColor &color)
{
    if (!button)
        return;
    const QColor used = color.isValid() ? color : QColor(QStringLiteral("#000000"));
    // name() gives "#rrggbb" without alpha, so a translucent colour is shown opaque while
    // "currentColor" keeps its alpha.
    const QString style =
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid #555; border-radius: 2px; }")
            .arg(used.name());
    // A new style sheet restyles and lays out the button again; a refresh mostly shows the same colour.
    if (button->property("currentColor").value<QColor>() == used && button->styleSheet() == style)
        return;
    button->setProperty("currentColor", used);
    button->setToolTip(used.name().toUpper());
    button->setStyleSheet(style);
}

QColor colorFromVariant(const QVariant &value)
{
    // Text can pass this test as well, hence the validity check; "$tag" then fails as a colour
    // name too and ends as black.
    if (value.canConvert<QColor>()) {
        const QColor c = value.value<QColor>();
        if (c.isValid())
            return c;
    }
    const QString text = value.toString().trimmed();
    if (!text.isEmpty() && QColor::isValidColorName(text))
        return QColor::fromString(text);
    return QColor(QStringLiteral("#000000"));
}
