#pragma once

#include <QString>
#include <QStringList>

struct ProjectData;

// The simulator's arguments for the project file at projectPath: the generated script beside it,
// "--width", "--height" with the target size and "--title" with the project's name, or the file
// name up to its first dot when the name is empty.
QStringList simulatorArguments(const ProjectData &project, const QString &projectPath);
