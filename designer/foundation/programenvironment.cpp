#include "programenvironment.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace
{
QString &programDirOverride()
{
    static QString dir;
    return dir;
}

QString &configDirOverride()
{
    static QString dir;
    return dir;
}

QString &dataDirOverride()
{
    static QString dir;
    return dir;
}

ProgramEnvironment::Clock &clockOverride()
{
    static ProgramEnvironment::Clock clock;
    return clock;
}
} // namespace

QString ProgramEnvironment::programDir()
{
    if (!programDirOverride().isEmpty())
        return programDirOverride();
    return QCoreApplication::applicationDirPath();
}

void ProgramEnvironment::setProgramDir(const QString &dir)
{
    programDirOverride() = dir;
}

QString ProgramEnvironment::configDir()
{
    if (!configDirOverride().isEmpty())
        return configDirOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

void ProgramEnvironment::setConfigDir(const QString &dir)
{
    configDirOverride() = dir;
}

QString ProgramEnvironment::dataDir()
{
    if (!dataDirOverride().isEmpty())
        return dataDirOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void ProgramEnvironment::setDataDir(const QString &dir)
{
    dataDirOverride() = dir;
}

QDateTime ProgramEnvironment::now()
{
    const Clock &clock = clockOverride();
    return clock ? clock() : QDateTime::currentDateTime();
}

void ProgramEnvironment::setClock(Clock clock)
{
    clockOverride() = std::move(clock);
}
