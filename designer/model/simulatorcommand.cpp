#include "model/simulatorcommand.h"

#include "model/projectdata.h"
#include "model/projectfile.h"

#include <QDir>
#include <QFileInfo>

QStringList simulatorArguments(const ProjectData &project, const QString &projectPath)
{
    const QFileInfo file(projectPath);
    const QString title = project.name.isEmpty() ? file.fileName().section(QLatin1Char('.'), 0, 0) : project.name;
    return {file.absoluteDir().absoluteFilePath(generatedLuaFileName()),
            QStringLiteral("--width"),
            QString::number(project.target.width),
            QStringLiteral("--height"),
            QString::number(project.target.height),
            QStringLiteral("--title"),
            title};
}
