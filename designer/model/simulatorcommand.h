#pragma once

#include <QString>
#include <QStringList>

struct ProjectData;

// The simulator's arguments for the project file at projectPath: the generated script beside it,
// "--width", "--height" with the target size and "--title" with the project's name, or the file
// name up to its first dot when the name is empty.
QStringList simulatorArguments(const ProjectData &project, const QString &projectPath);

// What a line of the simulator's output is, for the log panel: runtime debug lines ("[DEBUG] ...")
// go to the run log only; a line on standard error is an error only when it says so (programs
// write their ordinary progress there too); everything else is ordinary output.
enum class SimulatorLineKind { Debug, Output, Error };
SimulatorLineKind simulatorLineKind(const QString &line, bool fromStandardError);
