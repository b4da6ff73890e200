/*
 * Checks the widget folder scan, the screen types it registers, the toolbox grouping and the
 * search for the runtime folder, using small trees in temporary folders. writeWidget() produces
 * the Lua files, scanWidgetLibrary() turns them into WidgetMeta entries, and ids() reduces those
 * to a list that can be compared in order. Registered screen types live in a registry shared by
 * the whole process and outlast the temporary folder, so type names must not clash between tests.
 * Tests that change the working folder have to restore it for the ones that follow.
 */
#include "testfiles.h"
#include "widgetlib/luaruntimefolder.h"
#include "widgetlib/screentyperegistry.h"
#include "widgetlib/widgetlibrary.h"

#include <QtTest>

namespace
{

// A widget file with the given id, an optional category and extra meta keys.
void writeWidget(const QString &path, const QByteArray &id, const QByteArray &category = {},
                 const QByteArray &extra = {})
{
    QByteArray text = "local M = {}\n__widget_meta = {\n    id = \"" + id + "\",\n";
    // isNull() tells an omitted category from an empty one: {} writes no category key, while ""
    // would write category = "".
    if (!category.isNull())
        text += "    category = \"" + category + "\",\n";
    // The extra text goes in unchanged, so callers must put commas between its keys; a comma at
    // the end is fine because Lua allows one before the closing brace.
    text += extra + "\n}\nreturn M\n";
    writeFile(path, text);
}

QStringList ids(const QList<WidgetMeta> &metas)
{
    // Keeps order and duplicates, since the tests check both.
    QStringList list;
    for (const WidgetMeta &m : metas)
        list.append(m.id);
    return list;
}

WidgetMeta metaWithCategory(const QString &id, const QString &category)
{
    // The other fields keep their defaults, so a grouping result depends on nothing but the id and
    // category given here.
    WidgetMeta m;
    m.id = id;
    m.category = category;
    return m;
}

} // namespace

class TestWidgetLibrary : public QObject
{
    Q_OBJECT
  private slots:
    void scanOrderAndCategories()
    {
        QTemporaryDir tmp;
        const QString w = tmp.path() + "/widgets";
        writeWidget(w + "/b_top.lua", "b_top");
        // The upper-case extension must be found too, and the name tests the order: B comes before
        // b in code units, so this file precedes b_top.lua.
        writeWidget(w + "/B_upper.LUA", "B_upper", "Buttons and Labels");
        writeWidget(w + "/Custom/c1.lua", "c1");
        writeWidget(w + "/global_widgets/g1.lua", "g1");
        writeWidget(w + "/Charts/z.lua", "chart_z");
        writeWidget(w + "/Charts/declared.lua", "chart_declared", "Chart Widgets");
        writeWidget(w + "/Charts/sub/deep/nested.lua", "chart_nested");
        writeWidget(w + "/Charts/a_sub/x.lua", "chart_a_sub");
        writeWidget(w + "/Charts/dup.lua", "c1"); // a second file with the same id

        // Within Charts the paths sort as a_sub/x.lua, declared.lua, dup.lua, sub/deep/nested.lua,
        // z.lua, so nested files fall between direct ones. Custom follows, and global_widgets is
        // last because lower-case letters sort after upper-case ones. The id c1 appears twice, as
        // the scan does not merge duplicates.
        const QList<WidgetMeta> metas = scanWidgetLibrary(w);
        // Top-level files by name in code-unit order, then folders by name, then full paths.
        QCOMPARE(ids(metas), (QStringList{"B_upper", "b_top", "chart_a_sub", "chart_declared", "c1", "chart_nested",
                                          "chart_z", "c1", "g1"}));
        // Keyed by file name, because the id c1 belongs to two files and one would overwrite the
        // other.
        QHash<QString, QString> categoryOf;
        for (const WidgetMeta &m : metas)
            categoryOf.insert(QFileInfo(m.luaFilePath).fileName(), m.category);
        // A declared category wins over the folder. Otherwise the first folder below the root
        // decides: Custom and global_widgets map to fixed names, Charts is used as it stands, also
        // for Charts/sub/deep, and a top-level file gets none.
        QCOMPARE(categoryOf.value("b_top.lua"), QString());
        QCOMPARE(categoryOf.value("B_upper.LUA"), QStringLiteral("Buttons and Labels"));
        QCOMPARE(categoryOf.value("c1.lua"), QStringLiteral("Custom Widgets"));
        QCOMPARE(categoryOf.value("g1.lua"), QStringLiteral("Global Widgets"));
        QCOMPARE(categoryOf.value("z.lua"), QStringLiteral("Charts"));
        QCOMPARE(categoryOf.value("declared.lua"), QStringLiteral("Chart Widgets"));
        QCOMPARE(categoryOf.value("nested.lua"), QStringLiteral("Charts"));
        QVERIFY(QFileInfo(metas.first().luaFilePath).isAbsolute());
    }

    void scanSkipsHiddenBadAndLinkedEntries()
    {
        QTemporaryDir tmp;
        const QString w = tmp.path() + "/widgets";
        writeWidget(w + "/ok.lua", "ok");
        writeWidget(w + "/.hidden.lua", "hidden_file");
        writeWidget(w + "/.hiddendir/x.lua", "hidden_dir");
        writeWidget(w + "/cat/.secret/y.lua", "hidden_nested_dir");
        writeWidget(w + "/cat/readme.txt", "not_lua");
        // Correct Lua but no id, so there is nothing to list it under and it is dropped.
        writeFile(w + "/cat/no_id.lua", "__widget_meta = { name = \"nameless\" }\n");
        // The table is cut off in the middle. This must cost just the one file: good.lua in the
        // same folder still has to be found.
        writeFile(w + "/cat/broken.lua", "__widget_meta = { id = \"broken\", properties = {\n");
        // The length is given because the leading zero byte would otherwise end the text at once;
        // 7 covers the six bytes written and the closing zero of the literal.
        writeFile(w + "/cat/binary.lua", QByteArray("\0\xff\xfe{{{", 7));
        writeWidget(w + "/cat/good.lua", "good");
        writeWidget(tmp.path() + "/outside/linked.lua", "outside");
        // The file behind the link is a valid widget, so its absence from the result shows that
        // the scan does not follow linked folders.
        QVERIFY(QFile::link(tmp.path() + "/outside", w + "/cat/link"));

        QCOMPARE(ids(scanWidgetLibrary(w)), (QStringList{"ok", "good"}));
    }

    void missingOrEmptyFolderScansNothing()
    {
        QTemporaryDir tmp;
        writeWidget(tmp.path() + "/cwd.lua", "from_working_folder", {},
                    "is_screen_type_widget = true, screen_type_name = \"cwd_type\",");
        // The working folder now holds a valid widget, which would turn up if an empty path were
        // taken as relative to it.
        const QString oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(tmp.path()));
        const QList<WidgetMeta> fromEmpty = scanWidgetLibrary(QString());
        const QList<WidgetMeta> fromMissing = scanWidgetLibrary(tmp.path() + "/nope");
        // Restored before the checks: a failing QVERIFY returns from the function and would leave
        // later tests running in a folder that is about to be deleted.
        QDir::setCurrent(oldCwd);
        QVERIFY(fromEmpty.isEmpty());
        QVERIFY(fromMissing.isEmpty());
        QVERIFY(!ScreenTypeRegistry::instance().contains("cwd_type"));
    }

    void scanRegistersScreenTypes()
    {
        QTemporaryDir tmp;
        const QString w = tmp.path() + "/widgets";
        writeWidget(w + "/g/panel.lua", "panel_w", "Global Widgets",
                    "name = \"Panel\", is_screen_type_widget = true, screen_type_name = \"lib_panel\",\n"
                    "has_independent_canvas = true, default_size = { w = 800, h = 300 }, default_thickness = 12,");
        writeWidget(w + "/g/bar.lua", "bar_w", {},
                    "name = \"Bar\", is_screen_type_widget = true, screen_type_name = \"lib_bar\",\n"
                    "is_status_bar_widget = true,");
        // Neither this file nor the next may register a type: here the flag is set but the name is
        // empty, there a name is given without the flag.
        writeWidget(w + "/g/unnamed.lua", "unnamed_w", {}, "is_screen_type_widget = true, screen_type_name = \"\",");
        writeWidget(w + "/g/plain.lua", "plain_w", {}, "screen_type_name = \"lib_plain\",");

        const QList<WidgetMeta> metas = scanWidgetLibrary(w);
        // All four files are still listed as widgets, whether or not they register a screen type.
        QCOMPARE(metas.size(), 4);
        auto &reg = ScreenTypeRegistry::instance();
        const ScreenTypeInfo panel = reg.info("lib_panel");
        QCOMPARE(panel.id, QStringLiteral("lib_panel"));
        QCOMPARE(panel.label, QStringLiteral("Panel"));
        QCOMPARE(panel.widgetId, QStringLiteral("panel_w"));
        QVERIFY(panel.hasIndependentCanvas);
        QVERIFY(panel.hidesGlobalWidgets);
        QVERIFY(!panel.isStatusBar);
        QCOMPARE(panel.defaultSize, QSize(800, 300));
        QCOMPARE(panel.defaultThickness, 12);
        QVERIFY(panel.icon.isEmpty());
        const ScreenTypeInfo bar = reg.info("lib_bar");
        QVERIFY(bar.isStatusBar);
        // Being a status bar does not imply an independent canvas; that needs its own key in the
        // file. Hiding the global widgets, in contrast, holds for both types without any key.
        QVERIFY(!bar.hasIndependentCanvas);
        QVERIFY(bar.hidesGlobalWidgets);
        // The bar file gives no default_size, so this is the size the scan fills in.
        QCOMPARE(bar.defaultSize, QSize(120, 60));
        QVERIFY(!reg.isScreenTypeWidget("unnamed_w"));
        QVERIFY(!reg.contains("lib_plain"));

        // A later scan replaces a type; a type whose file has gone stays registered.
        writeWidget(w + "/g/panel.lua", "panel_w2", {},
                    "name = \"Panel 2\", is_screen_type_widget = true, screen_type_name = \"lib_panel\",");
        // With its file gone the second scan has no bar widget to report, so the lib_bar entry
        // found afterwards can only come from the first scan.
        QFile::remove(w + "/g/bar.lua");
        scanWidgetLibrary(w);
        QCOMPARE(reg.info("lib_panel").label, QStringLiteral("Panel 2"));
        QCOMPARE(reg.info("lib_panel").widgetId, QStringLiteral("panel_w2"));
        QVERIFY(reg.contains("lib_bar"));
    }

    void grouping()
    {
        QList<WidgetMeta> metas = {
            metaWithCategory("pc", "Page Containers"),
            metaWithCategory("mine", "Mine"),
            metaWithCategory("bl1", "Buttons and Labels"),
            metaWithCategory("lower", "chart widgets"),
            metaWithCategory("empty_cat", QString()),
            metaWithCategory("chart", "Chart Widgets"),
            metaWithCategory("bl2", "Buttons and Labels"),
            metaWithCategory("", "Buttons and Labels"),
            metaWithCategory("dup", "Mine"),
            metaWithCategory("dup", "Mine"),
        };
        WidgetMeta hidden = metaWithCategory("hidden", "Buttons and Labels");
        hidden.hideInWidgetToolbox = true;
        WidgetMeta screen = metaWithCategory("screen", "Global Widgets");
        screen.isScreenTypeWidget = true; // left out even without a screen type name
        metas << hidden << screen;

        // Fixed categories lead in their own order, so Chart Widgets precedes Page Containers
        // although the input has them the other way round. The rest follow by first appearance:
        // Mine, then chart widgets, which differs in case and so is a group of its own, then the
        // empty name. Global Widgets has no group because its one entry is left out.
        const QList<WidgetCategoryGroup> groups = groupWidgetMetasByCategory(metas);
        QStringList categories;
        for (const WidgetCategoryGroup &g : groups)
            categories.append(g.category);
        QCOMPARE(categories, (QStringList{"Buttons and Labels", "Chart Widgets", "Page Containers", "Mine",
                                          "chart widgets", QString()}));
        // The hidden widget and the one with an empty id are dropped, and the others keep their
        // input order although they were not adjacent.
        QCOMPARE(groups.at(0).widgetIds, (QStringList{"bl1", "bl2"}));
        // Repeated ids stay in the list; grouping does not remove duplicates.
        QCOMPARE(groups.at(3).widgetIds, (QStringList{"mine", "dup", "dup"}));
        QCOMPARE(groups.at(5).widgetIds, QStringList{"empty_cat"});
        QVERIFY(groupWidgetMetasByCategory({}).isEmpty());
        QCOMPARE(widgetCategoryOrder().size(), 8);
        QCOMPARE(widgetCategoryOrder().first(), QStringLiteral("Buttons and Labels"));
        QCOMPARE(widgetCategoryOrder().last(), QStringLiteral("Global Widgets"));
    }

    void runtimeFolderFromProgramFolder()
    {
        QTemporaryDir tmp;
        const QString root = tmp.path();
        // Deep enough that the parent folders used in the search below still lie inside the
        // temporary folder, where this test controls what exists.
        const QString program = root + "/a/b/c/bin";
        QVERIFY(QDir().mkpath(program));
        QVERIFY(locateLuaRuntimeDir(program).isEmpty());
        // With no runtime folder the result must be empty, not a bare "/widgets", which would
        // point at the root of the file system.
        QVERIFY(widgetLibraryDir(program).isEmpty());
        QVERIFY(actionLibraryDir(program).isEmpty());
        QVERIFY(locateLuaRuntimeDir(QString()).isEmpty());

        // Each candidate in turn, the nearer one winning once it exists; a file named lua is no folder.
        writeFile(root + "/a/FenTarn/lua", "not a folder");
        QVERIFY(locateLuaRuntimeDir(program).isEmpty());
        // The folders are created from the farthest to the nearest, so each new one has to
        // displace the previous result. In the opposite order the result would stay the same and
        // prove nothing.
        QVERIFY(QDir().mkpath(root + "/a/b/FenTarn/lua"));
        QCOMPARE(locateLuaRuntimeDir(program), QDir::cleanPath(root + "/a/b/FenTarn/lua"));
        QVERIFY(QDir().mkpath(root + "/a/b/lua"));
        QCOMPARE(locateLuaRuntimeDir(program), QDir::cleanPath(root + "/a/b/lua"));
        QVERIFY(QDir().mkpath(root + "/a/b/c/lua"));
        QCOMPARE(locateLuaRuntimeDir(program), QDir::cleanPath(root + "/a/b/c/lua"));
        QVERIFY(QDir().mkpath(program + "/lua"));
        QCOMPARE(locateLuaRuntimeDir(program), QDir::cleanPath(program + "/lua"));
        // Neither subfolder has been created, so these functions append the name to the folder
        // found without checking that it exists.
        QCOMPARE(widgetLibraryDir(program), QDir::cleanPath(program + "/lua") + "/widgets");
        QCOMPARE(actionLibraryDir(program), QDir::cleanPath(program + "/lua") + "/common");
        QCOMPARE(luaRuntimeDirCandidates(program).size(), 5);

        // The working folder plays no part.
        const QString oldCwd = QDir::currentPath();
        QVERIFY(QDir().mkpath(root + "/cwd/lua/widgets"));
        QVERIFY(QDir::setCurrent(root + "/cwd"));
        // No lua folder exists near this path, so a result could come only from the working
        // folder, which does have one.
        const QString none = locateLuaRuntimeDir(root + "/x/y/elsewhere/bin");
        QDir::setCurrent(oldCwd);
        QVERIFY(none.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestWidgetLibrary)
#include "tst_widgetlibrary.moc"
