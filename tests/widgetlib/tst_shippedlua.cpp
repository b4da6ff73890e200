/*
 * Compares the Lua folder deployed beside the programs with its source tree, then puts it through
 * the Lua tools and the library scanners. initTestCase() stores the folder in m_root, on which the
 * copy, compile, module and action checks build; the widget scans find their folder from the
 * program folder instead. The paths come from TARN_ macros that must be defined when this is
 * compiled. Tests that need an external Lua tool skip themselves when its path is empty.
 */
#include "widgetlib/actionlibrary.h"
#include "widgetlib/luaruntimefolder.h"
#include "widgetlib/screentyperegistry.h"
#include "widgetlib/widgetlibrary.h"

#include <QtTest>

namespace
{

QStringList luaFilesBelow(const QString &root)
{
    // QDirIterator promises no order, so the list is sorted to make two trees comparable. The
    // paths begin with the same root, which therefore has no influence on the order.
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.lua")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

QString relative(const QString &root, const QString &path)
{
    // Strips the root so that one file gives the same text under two roots, for example
    // common/page_navigation.lua for both the copy and the source.
    return QDir(root).relativeFilePath(path);
}

} // namespace

// The runtime folder as it is copied beside the programs: what the designer reads and deploys.
class TestShippedLua : public QObject
{
    Q_OBJECT
    QString m_root;

  private slots:
    void initTestCase()
    {
        // QtTest runs this before the test functions and skips them if it fails, so they can take
        // m_root to be non-empty.
        m_root = locateLuaRuntimeDir(QStringLiteral(TARN_PROGRAM_DIR));
        QVERIFY2(!m_root.isEmpty(), "no lua folder beside the programs");
    }

    void copyMatchesSource()
    {
        const QString source = QStringLiteral(TARN_LUA_SOURCE_DIR);
        QStringList shipped, expected;
        for (const QString &f : luaFilesBelow(m_root))
            shipped.append(relative(m_root, f));
        for (const QString &f : luaFilesBelow(source))
            expected.append(relative(source, f));
        // Comparing the name lists first catches missing and surplus files; after it, every name
        // in expected is known to exist under both roots.
        QCOMPARE(shipped, expected);
        for (const QString &rel : expected) {
            QFile a(source + "/" + rel), b(m_root + "/" + rel);
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(rel + " differs from its source"));
        }
        // The comparison above would also pass if a file were missing from both trees, and it
        // looks at Lua files alone, so the files that must be there, the font among them, are
        // named here.
        for (const char *file : {"runtime.lua", "PermissionGroup.lua", "common/page_navigation.lua",
                                 "networkplugin/fenhmi_network.lua", "fonts/DejaVuSans.ttf"})
            QVERIFY2(QFileInfo::exists(m_root + "/" + file), file);
    }

    void everyLuaFileCompiles()
    {
        const QString luac = QStringLiteral(TARN_LUAC);
        if (luac.isEmpty())
            QSKIP("luac5.4 is not installed");
        const QStringList files = luaFilesBelow(m_root);
        // Without this check an empty folder would pass, since the loop would have nothing to run.
        QVERIFY(!files.isEmpty());
        // One file per run: Debian's luac5.4 crashes when given several files.
        for (const QString &file : files) {
            QProcess p;
            // With -p luac just parses the file and writes no output, so the deployed folder stays
            // unchanged.
            p.start(luac, {QStringLiteral("-p"), file});
            QVERIFY(p.waitForFinished(60000));
            // Both conditions are needed: a syntax error ends luac normally with a non-zero code,
            // while after a crash the exit code has no meaning.
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                     qPrintable(file + ": " + QString::fromUtf8(p.readAllStandardError())));
        }
    }

    // The widget modules and the framework run against a stand-in of the lvgl module that knows
    // only its real names and checks argument kinds; a small project is built and clicked through.
    void modulesRunAgainstTheModuleNames()
    {
        const QString lua = QStringLiteral(TARN_LUA);
        if (lua.isEmpty())
            QSKIP("lua5.4 is not installed");
        QProcess p;
        // Set before the start so that a single readAll() returns normal output and error text
        // together, which then serves as the failure message.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(lua, {QStringLiteral(TARN_LUA_CHECK), m_root});
        QVERIFY(p.waitForFinished(60000));
        const QByteArray out = p.readAll();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, out.constData());
    }

    void everyWidgetFileParsesInFull()
    {
        const QString widgets = widgetLibraryDir(QStringLiteral(TARN_PROGRAM_DIR));
        const QStringList files = luaFilesBelow(widgets);
        const QList<WidgetMeta> metas = scanWidgetLibrary(widgets);
        // The scan leaves out files it cannot read as a widget, so equal counts show that none was
        // lost.
        QCOMPARE(metas.size(), files.size()); // no widget file is dropped

        const QStringList categories = widgetCategoryOrder();
        // A property type missing from this list fails the test. A new type has to be added here
        // and, if its default is not held as a string, also needs a branch in the type checks
        // below.
        static const QStringList knownTypes = {"string", "number", "int",  "integer",  "float", "double", "boolean",
                                               "bool",   "color",  "enum", "resource", "font",  "code",   "frame_list"};
        QSet<QString> ids;
        for (const WidgetMeta &m : metas) {
            const QString where = relative(widgets, m.luaFilePath);
            QVERIFY2(!ids.contains(m.id), qPrintable("duplicate id in " + where));
            ids.insert(m.id);
            QVERIFY2(!m.name.isEmpty(), qPrintable(where));
            QVERIFY2(!m.description.isEmpty(), qPrintable(where));
            QVERIFY2(categories.contains(m.category), qPrintable(where + ": " + m.category));
            QVERIFY2(!m.type.isEmpty() && !m.version.isEmpty(), qPrintable(where));
            // Width and height are checked separately: with a minimum of 100 by 40, a default of
            // 120 by 30 fails on the height.
            QVERIFY2(m.defaultSize.width() >= m.minSize.width() && m.defaultSize.height() >= m.minSize.height(),
                     qPrintable(where));
            QVERIFY2(!m.properties.isEmpty(), qPrintable(where));
            QVERIFY2(!m.events.isEmpty(), qPrintable(where));
            // Starts afresh for every widget, so two widgets may share a property name but one
            // widget may not use it twice.
            QSet<QString> names;
            for (const PropertyMeta &p : m.properties) {
                const QString what = where + ": " + p.name;
                QVERIFY2(!p.name.isEmpty() && !names.contains(p.name), qPrintable(what));
                names.insert(p.name);
                QVERIFY2(knownTypes.contains(p.type), qPrintable(what + " type " + p.type));
                QVERIFY2(!p.label.isEmpty() && !p.group.isEmpty(), qPrintable(what));
                QVERIFY2(p.defaultValue.isValid(), qPrintable(what + " has no default"));
                if (p.type == "boolean" || p.type == "bool") {
                    QVERIFY2(p.defaultValue.typeId() == QMetaType::Bool, qPrintable(what));
                } else if (p.type == "number" || p.type == "int") {
                    QVERIFY2(p.defaultValue.typeId() == QMetaType::Double, qPrintable(what));
                    const double v = p.defaultValue.toDouble();
                    // Both bounds are inclusive: with a range of 0 to 100, a default of 100 passes
                    // and 101 fails.
                    QVERIFY2(p.min <= v && v <= p.max, qPrintable(what + " default out of bounds"));
                } else if (p.type == "frame_list") {
                    QVERIFY2(p.defaultValue.typeId() == QMetaType::QVariantList, qPrintable(what));
                } else {
                    QVERIFY2(p.defaultValue.typeId() == QMetaType::QString, qPrintable(what));
                }
                if (p.type == "enum") {
                    QStringList values;
                    for (const PropertyOption &o : p.options) {
                        QVERIFY2(!o.value.isEmpty() && !o.label.isEmpty(), qPrintable(what));
                        values.append(o.value);
                    }
                    // The default must equal the stored value of an option, not its label. An enum
                    // with no options fails here as well, because the list is then empty.
                    QVERIFY2(values.contains(p.defaultValue.toString()), qPrintable(what + " default not an option"));
                }
                // Exactly six hex digits are required after the hash, so a short form like #fff or
                // one with eight digits is rejected.
                if (p.type == "color")
                    QVERIFY2(QRegularExpression("^#[0-9a-fA-F]{6}$").match(p.defaultValue.toString()).hasMatch(),
                             qPrintable(what));
            }
            for (const WidgetEventMeta &e : m.events) {
                QVERIFY2(!e.label.isEmpty(), qPrintable(where + ": " + e.name));
                QVERIFY2(e.lvEventCode.startsWith("EVENT_"), qPrintable(where + ": " + e.name));
            }
            // Runs after the property loop because names must be complete by then. A set_property
            // action may refer just to a property of its own widget; other kinds are not checked
            // here.
            for (const WidgetActionMeta &a : m.actions) {
                if (a.kind == "set_property")
                    QVERIFY2(names.contains(a.property), qPrintable(where + ": action " + a.name));
            }
        }

        for (const char *id : {"lv_button_basic", "lv_label_basic", "notification_panel", "status_bar"})
            QVERIFY2(ids.contains(id), id);
        // Collected over all widgets: at least one plain container and one tab container must
        // exist. Tab containers and screen type widgets do not count as plain ones, so they cannot
        // hide the lack of one.
        bool container = false, tabContainer = false;
        for (const WidgetMeta &m : metas) {
            container |= m.isContainer && !m.isTabContainer && !m.isScreenTypeWidget;
            tabContainer |= m.isTabContainer && m.isContainer;
        }
        QVERIFY(container && tabContainer);

        // Every fixed category but the global one has toolbox entries (global types are screen types).
        QStringList grouped;
        for (const WidgetCategoryGroup &g : groupWidgetMetasByCategory(metas))
            grouped.append(g.category);
        // The last of the eight fixed categories is the global one, so the first seven remain.
        // Equality also checks their order and rules out a group with a name outside the fixed
        // list.
        QCOMPARE(grouped, categories.mid(0, 7));
    }

    void screenTypesAreRegistered()
    {
        // Called for its side effect of filling the registry; scanning here lets this test pass
        // when it is run alone.
        scanWidgetLibrary(widgetLibraryDir(QStringLiteral(TARN_PROGRAM_DIR)));
        auto &reg = ScreenTypeRegistry::instance();
        const ScreenTypeInfo panel = reg.info("notification_panel");
        // An unregistered id would come back as the normal type, so the id is compared first to
        // tell a real entry from that fallback.
        QCOMPARE(panel.id, QStringLiteral("notification_panel"));
        QCOMPARE(panel.widgetId, QStringLiteral("notification_panel"));
        QVERIFY(panel.hasIndependentCanvas && !panel.isStatusBar && panel.hidesGlobalWidgets);
        // isValid() holds when neither side is negative, so this rules out a default-constructed
        // QSize but would accept 0 by 0.
        QVERIFY(panel.defaultSize.isValid());
        const ScreenTypeInfo bar = reg.info("status_bar");
        QCOMPARE(bar.widgetId, QStringLiteral("status_bar"));
        QVERIFY(bar.isStatusBar && bar.hasIndependentCanvas && bar.hidesGlobalWidgets);
        QVERIFY(bar.defaultThickness > 0);
    }

    void actionModules()
    {
        const QList<ActionModuleMeta> modules = scanActionLibrary(actionLibraryDir(QStringLiteral(TARN_PROGRAM_DIR)));
        QVERIFY(!modules.isEmpty());
        for (const ActionModuleMeta &m : modules) {
            QVERIFY2(!m.name.isEmpty() && m.modulePath.startsWith("common."), qPrintable(m.id));
            // Turns the dotted module path into a file path: common.page_navigation becomes
            // common/page_navigation.lua below m_root. The QString copy is needed because
            // replace() changes its object and m is const.
            QVERIFY(QFileInfo::exists(m_root + "/" + QString(m.modulePath).replace('.', '/') + ".lua"));
            for (const ModuleActionMeta &a : m.actions) {
                QVERIFY2(!a.name.isEmpty(), qPrintable(m.id + "." + a.id));
                for (const ActionParamMeta &p : a.params)
                    QVERIFY2(!p.type.isEmpty() && !p.label.isEmpty(), qPrintable(m.id + "." + a.id + "." + p.name));
            }
        }
    }
};

// No application object is created, so no event loop runs; the process tests rely on
// waitForFinished() to block until the tool ends.
QTEST_APPLESS_MAIN(TestShippedLua)
#include "tst_shippedlua.moc"
