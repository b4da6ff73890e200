/*
 * Builds the simulator's argument list and sorts the lines it prints into kinds for the log.
 */
#include "model/simulatorcommand.h"

#include "model/projectdata.h"
#include "model/projectfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QStringList simulatorArguments(const ProjectData &project, const QString &projectPath)
{
    const QFileInfo file(projectPath);
    // For "demo.v2.tarn" the fallback title is "demo".
    const QString title = project.name.isEmpty() ? file.fileName().section(QLatin1Char('.'), 0, 0) : project.name;
    // The script path is absolute, so it holds whatever working directory the simulator starts in.
    return {file.absoluteDir().absoluteFilePath(generatedLuaFileName()),
            QStringLiteral("--width"),
            QString::number(project.target.width),
            QStringLiteral("--height"),
            QString::number(project.target.height),
            QStringLiteral("--title"),
            title};
}

SimulatorLineKind simulatorLineKind(const QString &line, bool fromStandardError)
{
    const QString trimmed = line.trimmed();
    // Tested before the stream, so a debug line that mentions an error stays a debug line on
    // either stream.
    if (trimmed.startsWith(QLatin1String("[DEBUG]")))
        return SimulatorLineKind::Debug;
    if (!fromStandardError)
        return SimulatorLineKind::Output;
    // The word boundaries keep "stderr" from matching; the Chinese words go without them, as
    // Chinese text puts no spaces between words.
    static const QRegularExpression says(
        QStringLiteral("\\b(error|errors|failed|failure|fatal|traceback|panic|abort(ed)?|cannot|unable)\\b|错误|失败"),
        QRegularExpression::CaseInsensitiveOption);
    return says.match(trimmed).hasMatch() ? SimulatorLineKind::Error : SimulatorLineKind::Output;
}
