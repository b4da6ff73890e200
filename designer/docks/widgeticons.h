#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The icons of the docks' cards and section headers. Icon files come from the widget-icon folder
// on disk, looked up in "FenTarn/img/widgets/" under the working directory, then beside the
// program; "currentColor" in a drawing becomes the theme's "windowText" colour.

// The file rendered into a transparent size x size pixmap; the fallback "question-circle.svg"
// when no folder has a drawable file of that name; a null pixmap when neither can be drawn.
QPixmap loadWidgetIcon(const QString &fileName, int size);
// The icon file the project tree shows for a widget type; "square.svg" for a type it does not know.
QString widgetTypeIconName(const QString &widgetTypeId);
// The 20 x 20 triangle of a collapsible header: pointing right for Qt::RightArrow, else down.
QIcon sectionArrowIcon(Qt::ArrowType direction);
// Every file name the type table maps to, once each (for the check that they all ship).
QStringList widgetTypeIconFileNames();
