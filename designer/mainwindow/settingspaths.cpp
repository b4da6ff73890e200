/*
 * Works out where the settings and recent-project files live, and reads and writes them. The
 * per-user paths go through configFile(), which makes sure the folder exists, while the list
 * beside the program is only located. Writing replaces a file as a whole, so a failure part way
 * leaves the previous content.
 */
#include "mainwindow/settingspaths.h"

#include "foundation/programenvironment.h"
#include "model/filecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

namespace
{
QString configFile(const QString &name)
{
    QDir dir(ProgramEnvironment::configDir());
    // The result is not checked: if the folder cannot be made, the path is still returned and
    // opening the file fails later.
    dir.mkpath(QStringLiteral("."));
    return dir.absoluteFilePath(name);
}
} // namespace

QString themeSettingsFilePath()
{
    return configFile(QStringLiteral("fentarn-theme.json"));
}

QString snapSettingsFilePath()
{
    return configFile(QStringLiteral("fentarn-snap.json"));
}

QString quickAccessSettingsFilePath()
{
    return configFile(QStringLiteral("fentarn-qat.json"));
}

QString userRecentProjectsFilePath()
{
    return configFile(QStringLiteral("recent_projects.txt"));
}

QString recentProjectsFilePath()
{
    return QDir(ProgramEnvironment::programDir()).absoluteFilePath(QStringLiteral("recent_projects.txt"));
}

QStringList readRecentProjectsFile(const QString &path)
{
    QStringList entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream in(&file);
    // The limit counts kept entries, not lines: with 12 lines of which 3 name missing projects,
    // all 12 are read and 9 returned.
    while (!in.atEnd() && entries.size() < 10) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && QFileInfo::exists(line))
            entries.append(line);
    }
    return entries;
}

bool writeRecentProjectsFile(const QString &path, const QStringList &entries)
{
    // QSaveFile creates its temporary file in the target's folder, so that folder must exist
    // before open().
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString &entry : entries)
        out << entry << '\n';
    // The stream buffers text, so it is flushed before its status is tested and the file
    // committed. On a stream error commit() is not reached and the old list stays.
    out.flush();
    return out.status() == QTextStream::Ok && file.commit();
}

void writeSettingsFile(const QString &path, const QJsonObject &object)
{
    writeFileAtomically(path, QJsonDocument(object).toJson(QJsonDocument::Compact));
}
