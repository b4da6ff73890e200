#pragma once

#include <QByteArray>
#include <QColor>

// The SVG text with every double-quoted fill of a three- to six-digit hexadecimal colour or
// currentColor replaced by the colour as #rrggbb. Fills written otherwise (none, single quotes,
// style attributes) stay. The designer's icons are all recoloured through this one function.
QByteArray recolorSvgFills(const QByteArray &svg, const QColor &color);
