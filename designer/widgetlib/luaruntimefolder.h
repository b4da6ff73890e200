#pragma once

#include <QString>
#include <QStringList>

// Where the Lua runtime folder is found. The widget scan, the action scan and the deployment
// all look it up from the same program folder, so the designer offers exactly the widget types
// it deploys. The program folder is a parameter (the designer passes its executable's folder;
// tests pass their own), never the working folder.

// The candidates, in search order: "lua", "../lua", "../../lua", "../../FenTarn/lua" and
// "../../../FenTarn/lua" below the program folder.
QStringList luaRuntimeDirCandidates(const QString &programDir);

// Absolute path of the first candidate that is a folder, or an empty text when there is none
// (also for an empty program folder).
QString locateLuaRuntimeDir(const QString &programDir);

// The runtime folder's "widgets" and "common" folders, or an empty text without a runtime folder.
QString widgetLibraryDir(const QString &programDir);
QString actionLibraryDir(const QString &programDir);
