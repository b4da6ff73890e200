/*
 * Prepares a project folder for running and compiles a saved project into a Lua program.
 * Deployment finds the runtime folder, copies it recursively and then writes the manifest, in that
 * order, because the manifest is gathered from the project's widgets folder as it stands after the
 * copy. The recursion shares a context of canonical paths that stops it at link loops and at its
 * own target. Compilation first tries to go screen by screen and falls back to loading the whole
 * record. Failures travel as a false result with a text in an optional string.
 */
#include "compileprojectfile.h"
#include "widgetlib/luaruntimefolder.h"

#include "compiletolua.h"
#include "filecopy.h"
#include "luaquote.h"
#include "projectdata.h"
#include "projectfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>

#include <algorithm>

namespace
{

// Returns false so that a caller can report and leave in one statement. A null error drops the
// text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Compares plain text, so both paths have to be canonical already: links and ".." parts are not
// resolved here. A folder counts as inside itself.
bool isInside(const QString &path, const QString &root)
{
    if (path == root)
        return true;
    // The slash keeps "/a/bc" from counting as inside "/a/b". A root that ends in one, such as
    // "/", is taken as it is, since "//" would match nothing.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix);
}

// Shared by reference through one whole recursion of copyTree: the two roots stay fixed, while
// openDirs works as a stack.
struct CopyContext {
    QString sourceRoot;   // canonical
    QString targetRoot;   // canonical once created
    QStringList openDirs; // canonical folders on the current path, to stop link loops
};

// Copies one folder level and calls itself for the subfolders. At the first failed file the whole
// recursion ends with false; files copied before that stay in the target.
bool copyTree(const QString &source, const QString &target, bool overwrite, QString *error, CopyContext &ctx)
{
    // A failure to create the folder shows as the first failed copy into it.
    QDir().mkpath(target);
    // A folder that is already open means a link leads back to one of its ancestors. With a link
    // "loop" in the source root that points to the root itself, the inner call finds the root in
    // openDirs and returns, leaving an empty "loop" folder in the target.
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    if (ctx.openDirs.contains(canonicalSource))
        return true;
    ctx.openDirs.append(canonicalSource);

    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString targetPath = target + QLatin1Char('/') + entry.fileName();
        const QString canonical = entry.canonicalFilePath();
        // An empty canonical path means that the link's target does not exist. A link that stays
        // within the source is copied like the file or folder it names; a skipped one does not
        // fail the copy.
        if (entry.isSymLink() && (canonical.isEmpty() || !isInside(canonical, ctx.sourceRoot))) {
            qWarning() << "[copyDirectoryRecursive] skipped link leading out of the source:"
                       << entry.absoluteFilePath();
            continue;
        }
        if (entry.isDir()) {
            if (canonical == ctx.targetRoot)
                continue; // the target lies inside the source: never copy it into itself
            if (!copyTree(entry.absoluteFilePath(), targetPath, overwrite, error, ctx))
                return false;
            continue;
        }
        // The test is made for each file, so an existing target folder is still entered and
        // receives the files it lacks.
        if (!overwrite && QFileInfo::exists(targetPath))
            continue;
        QString reason;
        if (!copyFileReplacing(entry.absoluteFilePath(), targetPath, &reason))
            return fail(error, QObject::tr("拷贝失败：%1 -> %2").arg(entry.absoluteFilePath(), targetPath) +
                                   QStringLiteral(": ") + reason);
    }
    // Leaving the folder takes it off the stack, so a later link to it from a sibling is copied
    // and not mistaken for a loop.
    ctx.openDirs.removeLast();
    return true;
}

bool isHiddenName(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

// Case-insensitive name order, with the exact names breaking ties so the order never
// depends on the file system.
void sortByName(QFileInfoList &list)
{
    // "b.lua", "a.lua" and "A.lua" come out as "A.lua", "a.lua", "b.lua": the first two tie
    // without case, and the exact comparison puts the capital first.
    std::sort(list.begin(), list.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const int c = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.fileName() < b.fileName();
    });
}

} // namespace

QString findLuaRuntimeDir()
{
    return findLuaRuntimeDir(QCoreApplication::applicationDirPath());
}

QString findLuaRuntimeDir(const QString &programDir)
{
    // The same lookup as the widget and action scans, so the designer deploys what it shows.
    return locateLuaRuntimeDir(programDir);
}

bool copyDirectoryRecursive(const QString &source, const QString &target, bool overwrite, QString *error)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir())
        return fail(error, QObject::tr("源目录不存在：%1").arg(source));
    CopyContext ctx;
    ctx.sourceRoot = sourceInfo.canonicalFilePath();
    // The target has to exist before its canonical path is read, because Qt returns an empty one
    // for a missing folder and the comparisons with targetRoot would then not match.
    QDir().mkpath(target);
    ctx.targetRoot = QFileInfo(target).canonicalFilePath();
    if (ctx.targetRoot == ctx.sourceRoot)
        return true; // every file already lies where it would be copied
    return copyTree(source, target, overwrite, error, ctx);
}

namespace
{

// openDirs holds the canonical folders on the current path, so a link back up ends there.
void collectModules(const QString &folder, const QString &prefix, QStringList &modules, QStringList &openDirs)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (openDirs.contains(canonical))
        return;
    openDirs.append(canonical);
    const QDir dir(folder);
    QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Unsorted);
    QFileInfoList subdirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    sortByName(files);
    sortByName(subdirs);
    // With the prefix "controls" a file "button.lua" becomes "controls/button"; at the top level
    // the lead is empty and the module is just "button".
    const QString lead = prefix.isEmpty() ? QString() : prefix + QLatin1Char('/');
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        if (isHiddenName(name) || !name.endsWith(QLatin1String(".lua"), Qt::CaseInsensitive) ||
            name.compare(QLatin1String("manifest.lua"), Qt::CaseInsensitive) == 0)
            continue;
        // Cuts the four characters of the ending in whatever case: "Dial.LUA" gives "Dial".
        // "dial.v2.lua" gives "dial.v2", which the next test leaves out.
        const QString module = name.left(name.size() - 4);
        if (module.contains(QLatin1Char('.'))) {
            qWarning() << "[writeWidgetManifest] widget file left out, require cannot load a module name with a dot:"
                       << file.absoluteFilePath();
            continue;
        }
        modules.append(lead + module);
    }
    // Skipping a folder here leaves out everything below it as well.
    for (const QFileInfo &sub : subdirs) {
        const QString name = sub.fileName();
        if (isHiddenName(name))
            continue;
        if (name.contains(QLatin1Char('.'))) {
            qWarning() << "[writeWidgetManifest] widget folder left out, require cannot load a module path with a dot:"
                       << sub.absoluteFilePath();
            continue;
        }
        collectModules(sub.absoluteFilePath(), lead + name, modules, openDirs);
    }
    openDirs.removeLast();
}

} // namespace

void collectWidgetLuaFiles(const QString &folder, const QString &prefix, QStringList &modules)
{
    QStringList openDirs;
    collectModules(folder, prefix, modules, openDirs);
}

bool writeWidgetManifest(const QString &projectDir, QString *error)
{
    const QString widgetsDir = projectDir + QLatin1String("/widgets");
    if (!QFileInfo(widgetsDir).isDir())
        return fail(error, QObject::tr("widgets 目录不存在：%1").arg(widgetsDir));
    QStringList modules;
    collectWidgetLuaFiles(widgetsDir, QString(), modules);

    QSaveFile file(projectDir + QLatin1String("/manifest.lua"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text | QIODevice::Unbuffered))
        return fail(error, QObject::tr("创建 manifest.lua 失败：%1").arg(file.errorString()));
    QString text = QStringLiteral("return {\n");
    // Each entry ends in a comma, which Lua also accepts after the last one. Without modules the
    // text is still a valid, empty table.
    for (const QString &module : modules)
        text += QLatin1String("    ") + luaQuote(module) + QLatin1String(",\n");
    text += QLatin1String("}\n");
    QString reason;
    if (!writeAllBytes(file, text.toUtf8(), &reason)) {
        // Cancelling discards the partly written text, so a manifest from an earlier run stays in
        // place.
        file.cancelWriting();
        return fail(error, QObject::tr("写入 manifest.lua 失败：%1").arg(reason));
    }
    if (!file.commit())
        return fail(error, QObject::tr("写入 manifest.lua 失败：%1").arg(file.errorString()));
    return true;
}

bool deployLuaRuntime(const QString &projectDir, QString *error)
{
    return deployLuaRuntimeFromProgramDir(projectDir, QCoreApplication::applicationDirPath(), error);
}

bool deployLuaRuntime(const QString &projectDir, const QString &, QString *error)
{
    return deployLuaRuntime(projectDir, error);
}

bool deployLuaRuntimeFromProgramDir(const QString &projectDir, const QString &programDir, QString *error)
{
    if (projectDir.isEmpty() || !QFileInfo(projectDir).isDir())
        return fail(error, QObject::tr("工程目录无效：%1").arg(projectDir));
    const QString runtimeDir = findLuaRuntimeDir(programDir);
    if (runtimeDir.isEmpty())
        return fail(error, QObject::tr("未找到 FenTarn 的 lua 运行时目录（应位于可执行文件旁的 lua/）。"));
    // The shipped folder itself (or a folder inside it) is no project folder: deploying there
    // would write the project's manifest and copies into what every later project receives.
    if (isInside(QFileInfo(projectDir).canonicalFilePath(), QFileInfo(runtimeDir).canonicalFilePath()))
        return fail(error, QObject::tr("工程目录无效：%1").arg(projectDir));
    // Overwriting brings the runtime's files back to their shipped state on each deployment,
    // including copies edited in the project. Files that the runtime folder does not have are left
    // alone.
    if (!copyDirectoryRecursive(runtimeDir, projectDir, true, error))
        return false;
    // Has to follow the copy, since it lists the files on disk: the widgets that came with the
    // runtime and those the project folder already held.
    return writeWidgetManifest(projectDir, error);
}

bool isProjectWebRoot(const QString &webroot)
{
    // Turns away the forms that could name a place outside the project. The letter and colon test
    // catches "C:/www" and also "C:www", which has no slash after the drive.
    if (webroot.isEmpty() || webroot.contains(QLatin1Char('\\')) || webroot.startsWith(QLatin1Char('/')) ||
        (webroot.size() >= 2 && webroot.at(0).isLetter() && webroot.at(1) == QLatin1Char(':')))
        return false;
    // Becomes true at the first part that names something. "./web" splits into "." and "web" and
    // passes, "./" has only "." and fails, and "web/../x" is refused at its ".." although it would
    // end inside the project.
    bool inside = false;
    const QStringList parts = webroot.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return false;
        inside = inside || part != QLatin1String(".");
    }
    return inside;
}

bool deployWebMirrorPage(const QString &projectDir, const WebMirrorSettings &settings, const QString &programDir,
                         QString *error)
{
    if (!settings.enabled)
        return true;
    if (projectDir.isEmpty() || !QFileInfo(projectDir).isDir())
        return fail(error, QObject::tr("工程目录无效：%1").arg(projectDir));
    // An empty setting means "webroot", the same default that the generated program receives in
    // luaHead.
    const QString webroot = settings.webroot.isEmpty() ? QStringLiteral("webroot") : settings.webroot;
    // The rule has to be checked before the paths are joined, because QDir::filePath returns an
    // absolute argument unchanged.
    if (!isProjectWebRoot(webroot))
        return fail(error, QObject::tr("网页根目录必须是工程目录内的相对目录：%1").arg(webroot));
    const QString target = QDir(projectDir).filePath(webroot);
    if (QFileInfo::exists(target + QLatin1String("/index.html")))
        return true;
    const QString runtimeDir = findLuaRuntimeDir(programDir);
    // "/opt/app/lua" leads to "/opt/app/webroot". An empty runtimeDir is kept empty, since joining
    // it would give a path at the root of the file system.
    const QString pageDir =
        runtimeDir.isEmpty() ? QString() : QDir::cleanPath(runtimeDir + QLatin1String("/../webroot"));
    if (pageDir.isEmpty() || !QFileInfo(pageDir + QLatin1String("/index.html")).isFile())
        return fail(error, QObject::tr("未找到网页镜像的页面目录（应位于 lua/ 旁的 webroot/）。"));
    return copyDirectoryRecursive(pageDir, target, false, error);
}

namespace
{

// A large file: each screen read, generated and encoded on its own, side by side, and freed
// at once, so the whole record never stands in memory. False when the file is not read so.
bool compileInParts(const QByteArray &text, QByteArray *lua)
{
    ProjectFileParts parts;
    if (!splitProjectFileText(text, &parts))
        return false;
    // One slot for each screen, in screen order, is made before the work starts. Each call fills
    // its own slot, so the order in which screens finish does not show in the result.
    QList<QByteArray> blocks(parts.screens.size());
    // The pointer is taken once because a non-const access to a QList may detach it, which must
    // not happen from several calls at the same time.
    QByteArray *made = blocks.data();
    const bool read = readProjectFileScreens(
        parts, [&](qsizetype i, ScreenData &screen) { made[i] = screenToLua(parts.head, screen).toUtf8(); });
    if (!read)
        return false;
    *lua = luaAroundScreenBlocks(parts.head, blocks);
    return true;
}

} // namespace

bool compileProjectFile(const QString &tarnPath, const QString &luaPath, QString *error)
{
    QByteArray text;
    if (!readProjectFileText(tarnPath, &text, error))
        return false;
    QByteArray lua;
    // A false result carries no reason. The text is then read again as a whole record, and that
    // attempt supplies the error message if it fails too. Both ways end in luaAroundScreenBlocks,
    // so the program is put together alike.
    if (!compileInParts(text, &lua)) {
        ProjectData project;
        if (!projectFromFileText(text, &project, error))
            return false;
        lua = compileToLuaUtf8(project);
    }
    QString reason;
    if (!writeFileAtomically(luaPath, lua, &reason))
        return fail(error, reason);
    return true;
}
