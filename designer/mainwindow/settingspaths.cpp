#include "mainwindow/settingspaths.h"

#include "foundation/programenvironment.h"
#include "model/filecopy.h"

#include <QDir>
#include <QJsonDocument>

namespace
{
QString configFile(const QString &name)
{
    QDir dir(ProgramEnvironment::configDir());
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

QString recentProjectsFilePath()
{
    return QDir(ProgramEnvironment::programDir()).absoluteFilePath(QStringLiteral("recent_projects.txt"));
}

void writeSettingsFile(const QString &path, const QJsonObject &object)
{
    writeFileAtomically(path, QJsonDocument(object).toJson(QJsonDocument::Compact));
}
