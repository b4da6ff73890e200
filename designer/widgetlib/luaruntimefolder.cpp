/*
 * Probes a fixed list of folders relative to the program folder and derives the library folders
 * from the first one that exists, so the order of the list decides which runtime wins.
 */
#include "luaruntimefolder.h"

#include <QDir>
#include <QFileInfo>

QStringList luaRuntimeDirCandidates(const QString &programDir)
{
    // Without this check the first candidate would be "/lua" at the root of the file system.
    if (programDir.isEmpty())
        return {};
    static const char *const relative[] = {"/lua", "/../lua", "/../../lua", "/../../FenTarn/lua",
                                           "/../../../FenTarn/lua"};
    QStringList list;
    // For example, "/opt/app/bin" with "/../lua" becomes "/opt/app/lua".
    for (const char *rel : relative)
        list.append(QDir::cleanPath(programDir + QLatin1String(rel)));
    return list;
}

QString locateLuaRuntimeDir(const QString &programDir)
{
    const QStringList candidates = luaRuntimeDirCandidates(programDir);
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isDir())
            return info.absoluteFilePath();
    }
    return QString();
}

QString widgetLibraryDir(const QString &programDir)
{
    const QString root = locateLuaRuntimeDir(programDir);
    // The subfolder itself is not checked, so the returned path may not exist.
    return root.isEmpty() ? QString() : root + QStringLiteral("/widgets");
}

QString actionLibraryDir(const QString &programDir)
{
    const QString root = locateLuaRuntimeDir(programDir);
    return root.isEmpty() ? QString() : root + QStringLiteral("/common");
}
