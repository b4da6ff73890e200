/*
 * Answers where the program's folders are and what time it is, from an override if one is set and
 * otherwise from Qt. Each override is a function-local static shared by its setter and getter, so
 * it holds for the whole process until replaced.
 */
#include "programenvironment.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace
{
// Returns a reference so that the setter can assign through it; the string is created on first
// use.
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

// The folder set for a test, else the per-user standard location.
QString overriddenOr(const QString &dir, QStandardPaths::StandardLocation location)
{
    return dir.isEmpty() ? QStandardPaths::writableLocation(location) : dir;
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
    // Needs an existing application object, unlike a folder that has been set.
    return QCoreApplication::applicationDirPath();
}

void ProgramEnvironment::setProgramDir(const QString &dir)
{
    programDirOverride() = dir;
}

QString ProgramEnvironment::configDir()
{
    return overriddenOr(configDirOverride(), QStandardPaths::AppConfigLocation);
}

void ProgramEnvironment::setConfigDir(const QString &dir)
{
    configDirOverride() = dir;
}

QString ProgramEnvironment::dataDir()
{
    return overriddenOr(dataDirOverride(), QStandardPaths::AppLocalDataLocation);
}

void ProgramEnvironment::setDataDir(const QString &dir)
{
    dataDirOverride() = dir;
}

QDateTime ProgramEnvironment::now()
{
    const Clock &clock = clockOverride();
    // An empty std::function tests as false; calling it would throw.
    return clock ? clock() : QDateTime::currentDateTime();
}

void ProgramEnvironment::setClock(Clock clock)
{
    clockOverride() = std::move(clock);
}
