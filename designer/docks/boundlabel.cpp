/*
 * Marks a bound property by showing its "$" reference in a label; text is elided to the label's
 * maximum width but never below 40, so a maximum of 20 still gives 40.
 */
#include "docks/boundlabel.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

void showBoundLabel(QLabel *label, const QString &value)
{
    if (!label)
        return;
    if (!value.startsWith(QLatin1Char('$'))) {
        label->hide();
        return;
    }
    label->setToolTip(QStringLiteral("Bound data point: %1").arg(value));
    const int width = std::max(40, label->maximumWidth());
    label->setText(QFontMetrics(label->font()).elidedText(value, Qt::ElideMiddle, width));
    label->show();
}
