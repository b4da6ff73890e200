#pragma once

#include <QString>
#include <QStringList>

struct WebMirrorSettings;

// Making a project folder runnable: the Lua runtime folder shipped beside the program is
// copied into it with the widget manifest "manifest.lua", and the saved project file is
// compiled into a Lua program. Operations that can fail return false and fill *error when
// given; on success *error is not touched. Files are written through save-and-commit files,
// so a failed write keeps the previous file whole.

// Copies the Lua runtime folder found beside the running program into projectDir and writes
// "manifest.lua" there. The runtime folder itself, or a folder inside it, is refused as an
// invalid project folder, so the shipped folder never receives a project's files.
bool deployLuaRuntime(const QString &projectDir, QString *error = nullptr);
// The same; the second argument is not read (callers pass what they have at hand).
bool deployLuaRuntime(const QString &projectDir, const QString &unused, QString *error);
// The same with the Lua runtime folder looked up from programDir instead of the running
// program's folder (for tests and tools that run from elsewhere).
bool deployLuaRuntimeFromProgramDir(const QString &projectDir, const QString &programDir, QString *error = nullptr);

// Copies the web mirror's page (the folder "webroot" beside the Lua runtime folder found from
// programDir) into the project's web root when the mirror is on and that folder holds no
// "index.html": a page of the user's own is never replaced, and files the user keeps beside it
// stay. Succeeds without copying when the mirror is off or the page is there. The web root must
// be a folder inside the project, written relative to it (no absolute path, ".." part or
// backslash), as the runtime requires; another one fails.
bool deployWebMirrorPage(const QString &projectDir, const WebMirrorSettings &settings, const QString &programDir,
                         QString *error = nullptr);

// The runtime's rule for a web root, so the designer never deploys a page the panel will not
// serve: a folder inside the project written relative to it with "/" (not empty, not absolute,
// no drive, no backslash, no ".." part, not the project folder itself).
bool isProjectWebRoot(const QString &webroot);

// Reads the ".tarn" file at tarnPath and writes the generated program to luaPath.
bool compileProjectFile(const QString &tarnPath, const QString &luaPath, QString *error = nullptr);

// The absolute path of the Lua runtime folder: "lua", "../lua", "../../lua",
// "../../FenTarn/lua" or "../../../FenTarn/lua" of the program folder, the first that is a
// folder; empty when there is none.
QString findLuaRuntimeDir();
QString findLuaRuntimeDir(const QString &programDir);

// Copies the files and folders of source (hidden ones excepted) into target, creating it.
// With overwrite an existing file is replaced (only once its copy is complete, also when it is
// read-only); without, it is kept. A failed copy's error ends with the file layer's reason. Symbolic links that lead
// out of source are not followed, and a target that lies inside source is not copied into itself. Stops at the first
// failed copy.
bool copyDirectoryRecursive(const QString &source, const QString &target, bool overwrite, QString *error = nullptr);

// Writes projectDir/manifest.lua listing the widget modules below projectDir/widgets.
bool writeWidgetManifest(const QString &projectDir, QString *error = nullptr);

// Appends the module paths of the ".lua" files below folder (prefix names folder's module
// path, empty for "widgets" itself): in each folder its files sorted by name ignoring case,
// then its subfolders depth first in the same order; "manifest.lua" and hidden entries are
// left out. A file or folder whose module name would hold a dot cannot be loaded by
// `require` (it reads dots as folder separators); it is left out with a warning in the log.
void collectWidgetLuaFiles(const QString &folder, const QString &prefix, QStringList &modules);
