#include "docks/colorswatch.h"

#include <QPushButton>

void setColorSwatch(QPushButton *button, const QColor &color)
{
    if (!button)
        return;
    const QColor used = color.isValid() ? color : QColor(QStringLiteral("#000000"));
    button->setProperty("currentColor", used);
    button->setToolTip(used.name().toUpper());
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid #555; border-radius: 2px; }")
            .arg(used.name()));
}

QColor colorFromVariant(const QVariant &value)
{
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
