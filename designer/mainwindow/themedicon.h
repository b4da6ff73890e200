#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// Where an icon reference is read from: "qrc:/" and ":/" paths are resources; a relative path is
// read beside the program when the file exists there, else from the embedded copy; an absolute
// path as it stands. Backslashes read as slashes; an empty reference stays empty.
QString resolveIconPath(const QString &path);

// The SVG icon of a bare name ("img/themes/fontawesome/<name>.svg") or of a path, its fills
// recoloured to the colour, rendered into a 64 x 64 transparent pixmap. A missing file or one that
// is not valid SVG gives a null icon.
QIcon themedIcon(const QString &name, const QColor &color);
