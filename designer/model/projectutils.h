#pragma once

#include "model/screendata.h"

#include <QRectF>
#include <QSet>
#include <QString>

struct ProjectData;

// The band a status bar reserves on a canvas of width by height: "top", "bottom", "left", any
// other text the right edge; an empty position is "bottom". The thickness is clamped to the
// canvas on every edge, so the band never leaves it.
QRectF statusBarBandRect(const QString &position, int width, int height, int thickness);

// "template" for an id beginning with "tpl_", "svg" for one beginning with "svg", else "hmi";
// case-sensitive.
QString projectTypeForTemplate(const QString &templateId);

// Creates projectDir/fonts, copies the program folder's "fonts/YaHei.ttf" there when the target
// is missing, and names it as the project's font (size 16) only when the file is there; otherwise
// the project keeps the runtime's default font. Returns whether the font is named.
bool installDefaultFont(ProjectData &project, const QString &projectDir, const QString &programDir);

// The wanted name trimmed, with every character that is neither letter nor digit made "_";
// "widget" when nothing is left.
QString cleanInstanceName(const QString &wanted);
// The first "%1_%2" of base with n = first, first + 1, ... that is not in taken.
QString firstFreeName(const QString &base, const QSet<QString> &taken, int first = 1);
// The trimmed name ("widget" when empty), kept when free, else the first free "%1_%2" from 2;
// the result joins taken.
QString uniqueWidgetName(const QString &name, QSet<QString> &taken);
// A copy with a new screen id and name, new instance and action ids, parents and action targets
// remapped, and every instance name made unique over taken (a copy; the caller's set is kept).
ScreenData copyScreenWithNewIds(const ScreenData &screen, const QString &newName, QSet<QString> taken);

// Empty when the name can be a project folder and file name; otherwise why not: a separator,
// "..", a leading dot or a control character.
QString projectNameProblem(const QString &name);

// A new random id without braces.
QString newUuidText();

// The id and the ids of all its descendants in list (through parentId, in any list order).
QSet<QString> subtreeIds(const QList<WidgetInstance> &list, const QString &rootId);
