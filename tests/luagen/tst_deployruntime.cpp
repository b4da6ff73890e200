/*
 * Checks how a Lua runtime folder reaches a project and how a saved project becomes a Lua program.
 * A deployment finds the runtime folder from the program's folder, copies it over the project and
 * then writes manifest.lua from the widget files now in the project; the tests run this chain as a
 * whole and its steps one by one. Results are read back from disk, and generated Lua is also run
 * in a LuaState. Failures must name their reason and leave the file that was to be replaced whole.
 */
#include "model/compileprojectfile.h"
#include "model/compiletolua.h"
#include "filelimit.h"
#include "luastate.h"
#include "model/projectdata.h"
#include "model/projectfile.h"
#include "testfiles.h"
#include "unprivileged.h"

#include <QTemporaryDir>
#include <QtTest>

namespace
{

// A small Lua runtime folder: widget files in folders, hidden entries, a manifest of its own.
void makeRuntime(const QString &lua, bool withWidgets = true)
{
    writeTestFile(lua + "/runtime.lua", "return { run = function() end }\n");
    writeTestFile(lua + "/common/page_navigation.lua", "return {}\n");
    writeTestFile(lua + "/.git/config", "hidden folder\n");
    writeTestFile(lua + "/.hidden.lua", "hidden file\n");
    // Without widgets the folder can still be copied, but no manifest can be built from it;
    // deployFailures needs that state.
    if (!withWidgets)
        return;
    const QString w = lua + "/widgets";
    writeTestFile(w + "/Button.lua", "return { kind = 'Button' }\n");
    // The suffix counts in any case, so this file is listed as the module "label".
    writeTestFile(w + "/label.LUA", "return { kind = 'label' }\n");
    // A manifest is no widget, whatever its case or depth: this one and charts/manifest.lua are
    // copied but get no entry in the list.
    writeTestFile(w + "/Manifest.LUA", "return {}\n");
    // Copied with the rest, but not listed, as it has no Lua suffix.
    writeTestFile(w + "/notes.txt", "not a widget\n");
    writeTestFile(w + "/.draft.lua", "return {}\n");
    writeTestFile(w + "/.cache/z.lua", "return {}\n");
    writeTestFile(w + "/charts/Line.lua", "return { kind = 'Line' }\n");
    writeTestFile(w + "/charts/manifest.lua", "return {}\n");
    writeTestFile(w + "/charts/sub/x.lua", "return { kind = 'x' }\n");
    writeTestFile(w + "/Basic/b.lua", "return { kind = 'b' }\n");
}

} // namespace

class TestDeployRuntime : public QObject
{
    Q_OBJECT
  private slots:
    // The runtime folder is looked for beside the program first, then further up.
    void findsRuntimeFolder_data()
    {
        // Folders are the ones to create below the root, and expected is the one to be found,
        // empty for none. The program always sits in a/b/c/bin.
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        // The first five rows also create a folder that ranks lower or does not count, so a wrong
        // search order gives a wrong path rather than a lucky hit.
        QTest::newRow("beside") << QStringList{"a/b/c/bin/lua", "a/b/c/lua"} << "a/b/c/bin/lua";
        QTest::newRow("one up") << QStringList{"a/b/c/lua", "a/b/lua"} << "a/b/c/lua";
        QTest::newRow("two up") << QStringList{"a/b/lua", "a/b/FenTarn/lua"} << "a/b/lua";
        QTest::newRow("sibling product") << QStringList{"a/b/FenTarn/lua", "a/FenTarn/lua"} << "a/b/FenTarn/lua";
        QTest::newRow("three up") << QStringList{"a/FenTarn/lua", "lua"} << "a/FenTarn/lua";
        // Three levels up only FenTarn/lua counts: a/lua has the right depth but is not accepted,
        // and a lua folder at the root is too far up.
        QTest::newRow("none") << QStringList{"lua", "a/lua"} << "";
    }

    void findsRuntimeFolder()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        // The result is compared as text, so links in the path of the temporary folder are
        // resolved first.
        const QString root = QFileInfo(tmp.path()).canonicalFilePath();
        QDir().mkpath(root + "/a/b/c/bin");
        // Outside the "beside" row a plain file takes the nearest place, so a search that tests
        // only for existence would stop there.
        if (!folders.contains("a/b/c/bin/lua"))
            writeTestFile(root + "/a/b/c/bin/lua", "a file named lua is no runtime folder");
        for (const QString &f : folders)
            QDir().mkpath(root + "/" + f);
        // The empty case is kept apart, as joining it would expect the root folder with a slash
        // instead of no path.
        QCOMPARE(findLuaRuntimeDir(root + "/a/b/c/bin"), expected.isEmpty() ? QString() : root + "/" + expected);
    }

    // Runtime files replace the project's copies, files of the project alone stay, hidden
    // entries are not copied, and the manifest lists the widget modules in order.
    void deploysIntoProject()
    {
        QTemporaryDir tmp;
        const QString bin = tmp.filePath("bin");
        const QString project = tmp.filePath("proj");
        makeRuntime(bin + "/lua");
        writeTestFile(project + "/runtime.lua", "old runtime");
        writeTestFile(project + "/mine.lua", "the user's own file");
        // The runtime has no manifest.lua at its top level, so only the manifest step can replace
        // this text.
        writeTestFile(project + "/manifest.lua", "old manifest");
        QString error = QStringLiteral("untouched");
        QVERIFY(deployLuaRuntimeFromProgramDir(project, bin, &error));
        QCOMPARE(error, QStringLiteral("untouched"));

        QCOMPARE(readTestFile(project + "/runtime.lua"), QByteArray("return { run = function() end }\n"));
        QCOMPARE(readTestFile(project + "/mine.lua"), QByteArray("the user's own file"));
        // Capitals sort before small letters in this list, unlike in the manifest below.
        QCOMPARE(allFiles(project),
                 (QStringList{"common/page_navigation.lua", "manifest.lua", "mine.lua", "runtime.lua",
                              "widgets/Basic/b.lua", "widgets/Button.lua", "widgets/Manifest.LUA",
                              "widgets/charts/Line.lua", "widgets/charts/manifest.lua", "widgets/charts/sub/x.lua",
                              "widgets/label.LUA", "widgets/notes.txt"}));
        // The files of a folder come before its subfolders, and both are sorted without regard to
        // case: Button and label first, then Basic/b, then charts/Line ahead of charts/sub/x.
        QCOMPARE(readTestFile(project + "/manifest.lua"), QByteArray("return {\n"
                                                                     "    \"Button\",\n"
                                                                     "    \"label\",\n"
                                                                     "    \"Basic/b\",\n"
                                                                     "    \"charts/Line\",\n"
                                                                     "    \"charts/sub/x\",\n"
                                                                     "}\n"));

        // Every entry is a module `require` finds below the project's widgets folder.
        LuaState L;
        // The second pattern is for label.LUA, which ?.lua does not match where file names are
        // case-sensitive. The slash in a name such as charts/Line goes into the pattern unchanged.
        QCOMPARE(L.run("package.path = '" + project.toUtf8() + "/widgets/?.lua;" + project.toUtf8() +
                       "/widgets/?.LUA' "
                       "kinds = {} for _, m in ipairs(dofile('" +
                       project.toUtf8() + "/manifest.lua')) do kinds[#kinds + 1] = require(m).kind end"),
                 QString());
        // The kinds come back in manifest order, which shows that each entry loaded its own file.
        QCOMPARE(L.eval("table.concat(kinds, ' ')"), QByteArray("Button label b Line x"));
    }

    // Names differing only in case, and names that `require` reads as folder paths.
    void manifestOrderAndDottedNames()
    {
        QTemporaryDir tmp;
        const QString w = tmp.filePath("widgets");
        // In require a dot stands for a folder separator: "a.b" would look for a/b.lua, and
        // "v1.2/k" for v1/2/k.lua. Such files cannot be loaded by name, so they must not be
        // listed.
        for (const char *name : {"b.lua", "A.lua", "a.lua", "C.lua", "a.b.lua", "z/k.lua", "Y/k.lua", "v1.2/k.lua"})
            writeTestFile(w + "/" + name, "return {}\n");
        // The expected warnings have to be announced before the call; Qt Test also fails the test
        // if one of them does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^\\[writeWidgetManifest\\] widget file left out.*a\\.b\\.lua\"$"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^\\[writeWidgetManifest\\] widget folder left out.*v1\\.2\"$"));
        QStringList modules;
        collectWidgetLuaFiles(w, QString(), modules);
        // Byte order would put C before a. Here case counts only to break a tie, so A comes before
        // a, and b before C.
        QCOMPARE(modules, (QStringList{"A", "a", "b", "C", "Y/k", "z/k"}));

        // Modules are appended, so an entry already in the list has to stay in front.
        QStringList prefixed{"kept"};
        // The second walk warns again, so both messages are announced once more.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("a\\.b\\.lua"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("v1\\.2"));
        // The prefix is joined with a slash and changes neither the order nor what is left out.
        collectWidgetLuaFiles(w, QStringLiteral("base"), prefixed);
        QCOMPARE(prefixed, (QStringList{"kept", "base/A", "base/a", "base/b", "base/C", "base/Y/k", "base/z/k"}));
    }

    // A link in the project's widgets folder back up to it ends the walk instead of looping.
    void manifestWithLinkLoop()
    {
        QTemporaryDir tmp;
        const QString w = tmp.filePath("widgets");
        writeTestFile(w + "/A.lua", "return {}\n");
        writeTestFile(w + "/sub/B.lua", "return {}\n");
        // Followed blindly, the link would add sub/up/A, sub/up/sub/B, sub/up/sub/up/A and so on.
        QVERIFY(QFile::link(w, w + "/sub/up"));
        QStringList modules;
        collectWidgetLuaFiles(w, QString(), modules);
        QCOMPARE(modules, (QStringList{"A", "sub/B"}));
    }

    // A widgets folder without modules is a success and gives an empty Lua table, whereas a
    // missing folder is a failure, as deployFailures shows.
    void emptyWidgetsFolder()
    {
        QTemporaryDir tmp;
        QDir().mkpath(tmp.filePath("widgets"));
        QVERIFY(writeWidgetManifest(tmp.path()));
        QCOMPARE(readTestFile(tmp.filePath("manifest.lua")), QByteArray("return {\n}\n"));
    }

    void deployFailures()
    {
        QTemporaryDir tmp;
        const QString bin = tmp.filePath("bin");
        const QString project = tmp.filePath("proj");
        QDir().mkpath(bin);
        QDir().mkpath(project);
        QString error;

        // The program folder has no runtime yet, but the message is about the project, so the
        // project path is checked before the search.
        QVERIFY(!deployLuaRuntimeFromProgramDir(QString(), bin, &error));
        QCOMPARE(error, QString::fromUtf8("工程目录无效："));
        QVERIFY(!deployLuaRuntimeFromProgramDir(tmp.filePath("nosuch"), bin, &error));
        QCOMPARE(error, QString::fromUtf8("工程目录无效：") + tmp.filePath("nosuch"));

        // No runtime folder anywhere: nothing is copied.
        QVERIFY(!deployLuaRuntimeFromProgramDir(project, bin, &error));
        QCOMPARE(error, QString::fromUtf8("未找到 FenTarn 的 lua 运行时目录（应位于可执行文件旁的 lua/）。"));
        QVERIFY(allFiles(project).isEmpty());

        // A runtime without widgets is copied, then the manifest step fails.
        makeRuntime(bin + "/lua", false);
        // The copy is not rolled back: a false result can leave the runtime files in the project,
        // only without a manifest.
        QVERIFY(!deployLuaRuntimeFromProgramDir(project, bin, &error));
        QCOMPARE(error, QString::fromUtf8("widgets 目录不存在：") + project + "/widgets");
        QCOMPARE(allFiles(project), (QStringList{"common/page_navigation.lua", "runtime.lua"}));
        // Called directly, the manifest step gives the same text, so the deployment passes its
        // error on unchanged.
        QVERIFY(!writeWidgetManifest(project, &error));
        QCOMPARE(error, QString::fromUtf8("widgets 目录不存在：") + project + "/widgets");
    }

    void manifestWriteFailures()
    {
        QTemporaryDir tmp;
        const QString project = tmp.path();
        writeTestFile(project + "/widgets/Button.lua", "return {}\n");
        writeTestFile(project + "/widgets/Switch.lua", "return {}\n");
        writeTestFile(project + "/manifest.lua", "old");
        QString error;
        {
            // Even the opening line "return {" with its newline takes nine bytes, so no manifest
            // fits into eight.
            FileSizeLimit limit(8);
            QVERIFY(!writeWidgetManifest(project, &error));
        }
        QVERIFY2(error.startsWith(QString::fromUtf8("写入 manifest.lua 失败：")) && error.size() > 17,
                 qPrintable(error));
        QCOMPARE(readTestFile(project + "/manifest.lua"), QByteArray("old"));
        // No partial or temporary file may stay beside the old manifest.
        QCOMPARE(allFiles(project), (QStringList{"manifest.lua", "widgets/Button.lua", "widgets/Switch.lua"}));

        QTemporaryDir other;
        writeTestFile(other.filePath("widgets/Button.lua"), "return {}\n");
        QDir().mkpath(other.filePath("manifest.lua")); // a folder where the file belongs
        // A target that cannot be opened has a message of its own, apart from the one for a write
        // that breaks off.
        QVERIFY(!writeWidgetManifest(other.path(), &error));
        QVERIFY2(error.startsWith(QString::fromUtf8("创建 manifest.lua 失败：")), qPrintable(error));
    }

    void copyOverwriteAndFailures()
    {
        QTemporaryDir tmp;
        const QString src = tmp.filePath("src");
        const QString dst = tmp.filePath("dst");
        writeTestFile(src + "/a.txt", "new a");
        writeTestFile(src + "/deep/er/b.txt", "new b");
        // Only a.txt exists on both sides, so it alone depends on the overwrite flag;
        // deep/er/b.txt is new and brings its folders along.
        writeTestFile(dst + "/a.txt", "old a");
        QString error = QStringLiteral("untouched");

        // Without overwrite an existing file is skipped, which is no failure, and the rest is
        // still copied.
        QVERIFY(copyDirectoryRecursive(src, dst, false, &error));
        QCOMPARE(readTestFile(dst + "/a.txt"), QByteArray("old a"));
        QCOMPARE(readTestFile(dst + "/deep/er/b.txt"), QByteArray("new b"));
        QVERIFY(copyDirectoryRecursive(src, dst, true, &error));
        QCOMPARE(readTestFile(dst + "/a.txt"), QByteArray("new a"));
        QCOMPARE(error, QStringLiteral("untouched"));

        QVERIFY(!copyDirectoryRecursive(tmp.filePath("nosuch"), dst, true, &error));
        QCOMPARE(error, QString::fromUtf8("源目录不存在：") + tmp.filePath("nosuch"));

        // A copy that fails half-way keeps the file it would have replaced whole.
        writeTestFile(src + "/a.txt", QByteArray(256 * 1024, 'x'));
        {
            // The source file now has 262144 bytes, so its copy breaks off at 100000. The block
            // ends the limit before the results are checked.
            FileSizeLimit limit(100000);
            QVERIFY(!copyDirectoryRecursive(src, dst, true, &error));
        }
        // Both paths go in with one arg call, so a percent sign in the first is not taken for a
        // place marker.
        const QString head = QString::fromUtf8("拷贝失败：%1 -> %2: ").arg(src + "/a.txt", dst + "/a.txt");
        QVERIFY2(error.startsWith(head) && error.size() > head.size(), qPrintable(error));
        QCOMPARE(readTestFile(dst + "/a.txt"), QByteArray("new a"));
        QCOMPARE(allFiles(dst), (QStringList{"a.txt", "deep/er/b.txt"}));
    }

    // A target inside the source is not copied into itself; a folder copied onto itself is
    // left as it is.
    void copyIntoItself()
    {
        QTemporaryDir tmp;
        const QString src = tmp.filePath("lua");
        writeTestFile(src + "/a.txt", "a");
        writeTestFile(src + "/widgets/w.lua", "w");
        // The walk through widgets meets the new proj folder. If it were copied like the others,
        // widgets/proj/widgets/proj would follow, and so on down.
        QVERIFY(copyDirectoryRecursive(src, src + "/widgets/proj", true));
        QCOMPARE(allFiles(src),
                 (QStringList{"a.txt", "widgets/proj/a.txt", "widgets/proj/widgets/w.lua", "widgets/w.lua"}));
        // The trailing slash makes the two paths differ as text, yet they must be recognised as
        // one folder. Replacing a file by itself could otherwise remove it before it is read.
        QVERIFY(copyDirectoryRecursive(src, src + "/", true));
        QCOMPARE(readTestFile(src + "/a.txt"), QByteArray("a"));
    }

    // Links that lead out of the source are not followed; links inside it are, without
    // looping on a link to an ancestor.
    void copyAndLinks()
    {
        QTemporaryDir tmp;
        const QString src = tmp.filePath("lua");
        const QString dst = tmp.filePath("proj");
        writeTestFile(tmp.filePath("outside/secret.txt"), "secret");
        writeTestFile(src + "/widgets/w.lua", "w");
        // One link to a folder and one to a file lead outside, since both kinds have to be held
        // back.
        QVERIFY(QFile::link(tmp.filePath("outside"), src + "/out"));
        QVERIFY(QFile::link(tmp.filePath("outside/secret.txt"), src + "/secret.txt"));
        QVERIFY(QFile::link(src + "/widgets", src + "/alias"));
        // This link sits below the folder it points to, so following it blindly would give
        // widgets/loop/widgets/loop without end.
        QVERIFY(QFile::link(src, src + "/widgets/loop"));
        QVERIFY(QFile::link(src + "/widgets/w.lua", src + "/same.lua"));
        // Each skipped link is reported by its own warning, while the copy as a whole still
        // succeeds.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[copyDirectoryRecursive\\] skipped link.*out\"$"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^\\[copyDirectoryRecursive\\] skipped link.*secret\\.txt\"$"));
        QVERIFY(copyDirectoryRecursive(src, dst, true));
        const QStringList files = allFiles(dst);
        QVERIFY2(!files.join(' ').contains("secret"), qPrintable(files.join(' ')));
        // The linked folder is copied under the link's name as well, so w.lua arrives twice, below
        // alias and below widgets.
        QVERIFY(files.contains("alias/w.lua"));
        QVERIFY(files.contains("widgets/w.lua"));
        QVERIFY(files.contains("same.lua"));
        // The link becomes a real file, so the project does not depend on the runtime folder
        // afterwards.
        QVERIFY(!QFileInfo(dst + "/same.lua").isSymLink());
    }

    // A runtime folder installed read-only still deploys again and again: the project's copies
    // are writable by their owner, and read-only copies left by an earlier version are replaced.
    // A copy that cannot be made names the file layer's reason.
    void readOnlyRuntimeDeploysRepeatedly()
    {
        // A privileged user can write regardless of file modes, which would leave nothing to test.
        // The lambda returns an empty text for success and otherwise the step that failed.
        TARN_VERIFY_UNPRIVILEGED([]() -> QString {
            QTemporaryDir tmp;
            if (!tmp.isValid())
                return QStringLiteral("no temporary folder");
            const QString bin = tmp.filePath("bin");
            const QString project = tmp.filePath("proj");
            makeRuntime(bin + "/lua");
            // Placed before the first deployment, so that round already has a read-only file to
            // replace.
            writeTestFile(project + "/common/page_navigation.lua", "old copy");
            const auto readOnly =
                QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
            QFile::setPermissions(project + "/common/page_navigation.lua", readOnly);
            // The runtime files lose their write permission too, since a plain copy would hand
            // that mode on to the project.
            QDirIterator it(bin + "/lua", QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                QFile::setPermissions(it.next(), readOnly);
            if (QFileInfo(bin + "/lua/runtime.lua").isWritable())
                return QStringLiteral("file modes are not honoured here");
            QString error;
            // The second round meets the copies of the first, and would fail on them if they had
            // been left read-only.
            for (int round = 0; round < 2; ++round) {
                if (!deployLuaRuntimeFromProgramDir(project, bin, &error))
                    return QStringLiteral("deployment %1 failed: %2").arg(round + 1).arg(error);
            }
            if (readTestFile(project + "/common/page_navigation.lua") != "return {}\n")
                return QStringLiteral("the read-only copy was not replaced");
            for (const QString &f : {QStringLiteral("runtime.lua"), QStringLiteral("widgets/charts/Line.lua")}) {
                if (!QFileInfo(project + "/" + f).isWritable())
                    return f + QStringLiteral(" was copied without owner write");
            }
            // A folder of the project that cannot be written: the copy fails with the reason.
            QFile::setPermissions(project + "/common", readOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser);
            // The result is kept instead of returned at once, because the folder's permissions
            // have to be restored first.
            const bool ok = deployLuaRuntimeFromProgramDir(project, bin, &error);
            // Removing a file needs write permission on its folder, so without this the temporary
            // folder could not be cleaned up.
            QFile::setPermissions(project + "/common",
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            const QString head =
                QString::fromUtf8("拷贝失败：%1 -> %2: ")
                    .arg(bin + "/lua/common/page_navigation.lua", project + "/common/page_navigation.lua");
            // The error must be longer than the prefix, which shows that a reason follows the two
            // paths.
            if (ok || !error.startsWith(head) || error.size() == head.size())
                return QStringLiteral("copy into a read-only folder: ") + (ok ? QStringLiteral("succeeded") : error);
            return QString();
        });
    }

    // The runtime folder itself, or a folder inside it, is refused before anything is written.
    void runtimeFolderIsNoProject()
    {
        QTemporaryDir tmp;
        const QString bin = tmp.filePath("bin");
        makeRuntime(bin + "/lua");
        // Taken before the empty proj folder is made; only files are listed, so that folder does
        // not disturb the comparison at the end.
        const QStringList before = allFiles(bin + "/lua");
        QDir().mkpath(bin + "/lua/widgets/proj");
        // The same folder is tried with and without a trailing slash, so comparing the paths as
        // plain text would not be enough to refuse both.
        for (const QString &dir : {bin + "/lua", bin + "/lua/", bin + "/lua/widgets/proj"}) {
            QString error;
            QVERIFY(!deployLuaRuntimeFromProgramDir(dir, bin, &error));
            // The message repeats the path as it was passed in, including a trailing slash.
            QCOMPARE(error, QString::fromUtf8("工程目录无效：") + dir);
        }
        QCOMPARE(allFiles(bin + "/lua"), before);
    }

    // The three-argument form reads no second argument: it looks beside the running program,
    // where this test has no runtime folder.
    void secondArgumentNotRead()
    {
        QTemporaryDir tmp;
        const QString bin = tmp.filePath("bin");
        // A complete runtime lies in the folder that is passed, so the deployment would succeed
        // from there if the argument were read.
        makeRuntime(bin + "/lua");
        QDir().mkpath(tmp.filePath("proj"));
        QString two, three;
        // Whether a runtime lies near the test program depends on where it runs, so the fixed
        // message is checked only if none is found.
        const bool found = !findLuaRuntimeDir().isEmpty();
        // Both forms must agree in result and in error text, whichever way the search ends.
        QCOMPARE(deployLuaRuntime(tmp.filePath("proj"), bin, &three), deployLuaRuntime(tmp.filePath("proj"), &two));
        QCOMPARE(three, two);
        if (!found)
            QCOMPARE(three, QString::fromUtf8("未找到 FenTarn 的 lua 运行时目录（应位于可执行文件旁的 lua/）。"));
    }

    // The saved project file is compiled; a bad file or a failed write keeps the old program.
    void compilesProjectFile()
    {
        QTemporaryDir tmp;
        ProjectData p;
        p.name = QStringLiteral("Compiled");
        ScreenData s;
        s.id = QStringLiteral("s1");
        WidgetInstance w;
        w.instanceId = QStringLiteral("w1");
        // Text outside ASCII has to pass through the saved file, the compiled program and the Lua
        // state unchanged.
        w.properties.insert(QStringLiteral("text"), QString::fromUtf8("温度"));
        s.widgets = {w};
        p.screens = {s};
        const QString tarn = tmp.filePath("Compiled.tarn");
        const QString lua = tmp.filePath("project.lua");
        QVERIFY(saveProjectFile(p, tarn));
        QString error = QStringLiteral("untouched");
        QVERIFY(compileProjectFile(tarn, lua, &error));
        QCOMPARE(error, QStringLiteral("untouched"));

        const QByteArray bytes = readTestFile(lua);
        // The program is plain UTF-8 with no byte order mark and no carriage returns.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!bytes.contains('\r'));
        ProjectData loaded;
        QVERIFY(loadProjectFile(&loaded, tarn));
        // The expected program is compiled from the project as loaded from the file, the same
        // input compileProjectFile works from, rather than from the one built in memory.
        QCOMPARE(bytes, compileToLua(loaded).toUtf8());
        LuaState L;
        // Entries in package.preload are used before require searches for files, so the program
        // runs without a runtime folder.
        QCOMPARE(L.run("package.preload['common.page_navigation'] = function() return {} end "
                       "package.preload.runtime = function() return { run = function() end } end"),
                 QString());
        QCOMPARE(L.run(bytes), QString());
        // Lua counts from 1, so this is the first widget of the first screen, w1 in s1.
        QCOMPARE(L.eval("__result.screens[1].widgets[1].properties.text"), QByteArray("温度"));

        const QString broken = tmp.filePath("broken.tarn");
        // The JSON ends after the name's colon, so it cannot be parsed.
        writeTestFile(broken, "{ \"name\": ");
        QVERIFY(!compileProjectFile(broken, lua, &error));
        QString loadError;
        QVERIFY(!loadProjectFile(&loaded, broken, &loadError));
        // The loader's own message is the expected one: compileProjectFile hands it on without
        // adding to it.
        QCOMPARE(error, loadError);
        QVERIFY(!error.isEmpty());
        // A failed load must not touch the program written earlier.
        QCOMPARE(readTestFile(lua), bytes);

        const QString array = tmp.filePath("array.tarn");
        // This is valid JSON, but its top level is an array and not an object, which the loader
        // refuses as well.
        writeTestFile(array, "[1, 2]");
        QVERIFY(!compileProjectFile(array, lua, &error));
        QVERIFY(!loadProjectFile(&loaded, array, &loadError));
        QCOMPARE(error, loadError);
        QVERIFY(!compileProjectFile(tmp.filePath("missing.tarn"), lua, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readTestFile(lua), bytes);

        {
            // Loading only reads, so the limit first bites when the program is written; the
            // program has to be longer than 64 bytes for that.
            FileSizeLimit limit(64);
            QVERIFY(!compileProjectFile(tarn, lua, &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(readTestFile(lua), bytes);
        // A missing output folder is a failure and is not created on the way.
        QVERIFY(!compileProjectFile(tarn, tmp.filePath("nosuch/project.lua"), &error));
        QVERIFY(!QFileInfo::exists(tmp.filePath("nosuch")));
    }
};

QTEST_GUILESS_MAIN(TestDeployRuntime)
#include "tst_deployruntime.moc"
