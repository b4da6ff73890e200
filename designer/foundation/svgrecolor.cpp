/*
 * Works on the SVG as plain text through one regular expression, compiled once, so strokes and
 * fill-opacity attributes stay unchanged.
 */
#include "svgrecolor.h"

#include <QRegularExpression>
#include <QString>

QByteArray recolorSvgFills(const QByteArray &svg, const QColor &color)
{
    static const QRegularExpression fill(QStringLiteral("fill=\"(?:#[0-9a-fA-F]{3,6}|currentColor)\""));
    QString text = QString::fromUtf8(svg);
    text.replace(fill, QStringLiteral("fill=\"%1\"").arg(color.name(QColor::HexRgb)));
    return text.toUtf8();
}
