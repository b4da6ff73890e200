#pragma once

#include <QColor>
#include <QIcon>

// Icons for the gallery, painted from the FontAwesome 4.7 font of the system so that they follow the
// theme's text colour; a lettered disc stands in when the font is missing.
namespace gallery
{

void loadIconFont();
QIcon glyphIcon(ushort codePoint, const QColor &color);
QIcon logoIcon(const QColor &accent);

} // namespace gallery
