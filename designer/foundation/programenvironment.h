#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Where the designer finds its program folder and per-user configuration folder, and what
// time it is. Each can be replaced, so tests run against temporary folders and a fixed clock.
class ProgramEnvironment
{
  public:
    using Clock = std::function<QDateTime()>;

    // The folder of the executable, or the folder set with setProgramDir.
    static QString programDir();
    // An empty folder restores the executable's folder.
    static void setProgramDir(const QString &dir);

    // The per-user configuration folder (named after the program's file), or the one set.
    static QString configDir();
    static void setConfigDir(const QString &dir);

    // The per-user data folder (run log and crash dumps go there when the program folder is not
    // writable), or the one set.
    static QString dataDir();
    static void setDataDir(const QString &dir);

    // The current local date and time, or what the replaced clock answers.
    static QDateTime now();
    // An empty function restores the system clock.
    static void setClock(Clock clock);
};
