/*
 * Checks the Lua text made from a project in two ways: as text, against a golden file or expected
 * lines, and by running it in a fresh LuaState and reading the resulting tables. The usual path is
 * to build a ProjectData, call compileToLua(), run kStubs, run the text, then evaluate expressions
 * on RAN or __result. The screen type registry and the generation clock are shared by the whole
 * process; initTestCase() sets both, and a test that changes the clock puts the fixed one back
 * before its checks.
 */
#include "model/compiletolua.h"
#include "luastate.h"
#include "sampleproject.h"
#include "testfiles.h"

#include <QtTest>

namespace
{

// LUAGEN_DIR must be defined by the build as a string literal, because the path is formed by
// joining adjacent literals at compile time.
QString goldenPath()
{
    return QStringLiteral(LUAGEN_DIR "/golden/project.lua");
}

// Call this right before a single compile of the complete sample. Each ignoreMessage() covers one
// occurrence, and Qt Test fails the test if an announced message does not arrive, so these lines
// also assert that the warnings are given. The texts must match exactly, including the ids and
// names of screens s2 and s4.
void expectSampleWarnings()
{
    QTest::ignoreMessage(QtWarningMsg, "[compileToLua] screenConfig non-empty for screen: \"s2\" \"Notice\" - widget "
                                       "properties should be in widgets[0].properties");
    QTest::ignoreMessage(QtWarningMsg,
                         "[compileToLua] unknown screenType: \"foo\" for screen: \"s4\" \"Odd\" - treating as normal");
    QTest::ignoreMessage(QtWarningMsg, "ScreenTypeRegistry::info: unknown screenType: \"foo\" - returning normalType");
}

// The sample's time of generation, so the golden file stays exact.
QDateTime fixedClock()
{
    // The 250 milliseconds do not show in the output, which ends at whole seconds:
    // 2026-03-05T14:07:09.
    return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 250));
}

// require() looks in package.preload before searching for files, so these loaders stand in for the
// two modules the generated program asks for. The fake run() keeps its argument in the global RAN,
// which lets a test see what the runtime was given. Run this in a state before the generated
// chunk.
const char kStubs[] = "package.preload['common.page_navigation'] = function() return { tag = 'nav' } end\n"
                      "package.preload['runtime'] = function() return { run = function(p) RAN = p end } end\n";

} // namespace

class TestCompileToLua : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        // Has to come before the first compile of the sample; otherwise "notification_panel" and
        // "status_bar" would be unknown to the registry as well, and their sizes would be missing.
        registerSampleScreenTypes();
        setGenerationClock(fixedClock);
    }
    // Passing nullptr puts the system clock back.
    void cleanupTestCase() { setGenerationClock(nullptr); }

    // The generated text of the sample project, byte for byte. TARN_UPDATE_GOLDEN=1 rewrites
    // the golden file from the current output.
    void matchesGoldenFile()
    {
        expectSampleWarnings();
        const QByteArray actual = compileToLua(sampleProject()).toUtf8();
        // In update mode the file is written first and then read back below, so the comparison
        // also checks that the write worked.
        if (qEnvironmentVariableIsSet("TARN_UPDATE_GOLDEN"))
            QVERIFY(writeTestFile(goldenPath(), actual));
        const QByteArray golden = readTestFile(goldenPath());
        // readTestFile() returns empty bytes when the file can't be opened, so a missing file is
        // reported here rather than as a difference.
        QVERIFY2(!golden.isEmpty(), "golden file missing");
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> g = golden.split('\n');
        // Stops at the first differing line and prints it with its number, counted from 1. The
        // loop covers just the lines both texts have; a text that is longer than the other is
        // caught by the full comparison after it.
        for (int i = 0; i < qMin(a.size(), g.size()); ++i)
            QVERIFY2(a.at(i) == g.at(i), qPrintable(QStringLiteral("line %1: got [%2] want [%3]")
                                                        .arg(i + 1)
                                                        .arg(QString::fromUtf8(a.at(i)), QString::fromUtf8(g.at(i)))));
        QCOMPARE(actual, golden);
    }

    // The sample project loads and runs in Lua 5.4; the tables it hands to the runtime hold
    // what the project holds.
    void evaluatesInLua_data()
    {
        QTest::addColumn<QByteArray>("expression");
        QTest::addColumn<QByteArray>("expected");
        // The expression doubles as the row name, so a failing row shows what was evaluated. Many
        // rows join several fields into one text to check them together.
        auto row = [](const char *expr, const char *want) {
            QTest::newRow(expr) << QByteArray(expr) << QByteArray(want);
        };
        // The table given to the runtime must be the same one the chunk returns, not a copy, since
        // Lua compares tables by identity.
        row("RAN == __result", "true");
        row("PageNavigation.tag .. _G.PageNavigation.tag .. RAN.page_navigation.tag", "navnavnav");
        row("RAN.name", "Boiler Panel");
        row("RAN.description", "Line 1\nsays \"hot\"");
        row("RAN.author", "张工");
        row("RAN.target.width .. 'x' .. RAN.target.height .. ' ' .. RAN.target.colorDepth .. RAN.target.platform",
            "800x480 16linux");
        row("RAN.resources.imagePath .. RAN.resources.linuxPath", "./img//root/image/");
        row("RAN.font.file .. RAN.font.size", "fonts/a.ttf-3");
        row("RAN.i18n.separator .. table.concat(RAN.i18n.locales, ',')", "||en,zh_CN");
        // The path was cleared and the timeout set to 0 in the sample, so "/ws/" and 5000 are
        // fallbacks.
        row("RAN.dataClient.websocketPath .. RAN.dataClient.timeoutMs .. RAN.dataClient.protocolPlugin",
            "/ws/5000networkplugin.fenhmi_network");
        row("RAN.dataClient.protocolConfig.station .. RAN.dataClient.protocolConfig.mode", "7fast");
        row("RAN.webmirror.port .. ' ' .. RAN.webmirror.maxClients .. RAN.webmirror.webroot .. RAN.webmirror.password",
            "8090 4webrootpw\\1");
        row("#RAN.dataVariables", "3");
        row("RAN.dataVariables[1].id .. RAN.dataVariables[1].value", "system.currentLanguagezh_CN");
        row("RAN.dataVariables[2].max == math.huge", "true");
        // The value 12 must arrive as a Lua integer; written as 12.0 it would be a float, and
        // math.type() would tell them apart.
        row("RAN.dataVariables[2].min .. ' ' .. math.type(RAN.dataVariables[2].value)", "-10.25 integer");
        row("#RAN.dataVariables[2].metaFields .. RAN.dataVariables[2].metaFields[1].type", "1string");
        row("RAN.dataVariables[2].events.changed.executionMode", "sequence");
        row("RAN.dataVariables[2].events.changed.actions[1].code", "print(\"v\")\nreturn 1");
        row("RAN.dataVariables[3].type .. RAN.dataVariables[3].source .. RAN.dataVariables[3].value[2]",
            "numberusertwo");
        row("RAN.dataVariables[3].value[3].k", "true");
        row("RAN.dataVariables[3].defaultValue", "nil");
        row("RAN.bindingGraph.schemaVersion", "4.0");
        // The view "alpha" has a root but no nodes. Its nodes must be an empty table rather than
        // nil, or taking the length would raise an error.
        row("RAN.bindingGraph.views.alpha.rootInstanceId .. #RAN.bindingGraph.views.alpha.nodes", "lbl0");
        row("#RAN.bindingGraph.views.zeta.nodes .. #RAN.bindingGraph.views.zeta.edges", "11");
        row("RAN.bindingGraph.views.zeta.nodes[1].visualState.color", "#ff0000");
        row("RAN.bindingGraph.views.zeta.edges[1].delayMs .. RAN.bindingGraph.views.zeta.edges[1].executionMode",
            "0sequence");
        row("RAN.bindingGraph.views.zeta.edges[1].target.portKind .. RAN.bindingGraph.views.zeta.edges[1].params.value",
            "data_set3");
        // The first global widget has isGlobal set to false in the sample, yet true is expected.
        row("#RAN.globalWidgets .. tostring(RAN.globalWidgets[1].isGlobal) .. RAN.globalWidgets[2].widgetId",
            "2truestatus_bar");
        row("#RAN.screens", "4");
        row("RAN.screens[1].name .. RAN.screens[1].gestureBindings.left .. tostring(RAN.screens[1].width)",
            "主页s2nil");
        row("RAN.screens[1].screenConfig", "nil");
        // The width equals the target width of 800. The height is not the 300 from the
        // screenConfig of this screen.
        row("RAN.screens[2].width .. 'x' .. RAN.screens[2].height", "800x200");
        row("RAN.screens[3].width .. 'x' .. RAN.screens[3].height", "300x32");
        row("RAN.screens[4].screenType .. tostring(RAN.screens[4].width)", "foonil");
        row("next(RAN.screens[4].widgets)", "nil");
        // Groups first (g1, g2, g3, g0 in list order), then the widgets.
        row("local s = '' for _, w in ipairs(RAN.screens[1].widgets) do s = s .. w.instanceId .. ' ' end return s",
            "g1 g2 g3 g0 panel1 w_inner w_top btn1 w_still idle ");
        row("RAN.screens[1].widgets[1].widgetId .. tostring(RAN.screens[1].widgets[1].properties.visible)",
            "__group__false");
        row("RAN.screens[1].widgets[1].properties.other", "nil");
        row("RAN.screens[1].widgets[2].parentId .. tostring(RAN.screens[1].widgets[2].visible)", "g1false");
        row("RAN.screens[1].widgets[1].x", "nil");
        // Nested groups in a container: nearest non-group parent, outermost group, summed offsets.
        row("local w = RAN.screens[1].widgets[6] return w.parentId .. ' ' .. w.groupId .. ' ' .. w.x .. ',' .. w.y .. "
            "' ' .. w.coordinateMode",
            "panel1 g1 115,75 local");
        row("local w = RAN.screens[1].widgets[7] return '[' .. w.parentId .. '] ' .. w.groupId .. ' ' .. w.x .. ',' .. "
            "w.y .. ' [' .. w.coordinateMode .. ']'",
            "[] g3 110,70 []");
        row("local w = RAN.screens[1].widgets[9] return '[' .. w.parentId .. '] ' .. w.groupId .. ' ' .. w.x .. ',' .. "
            "w.y .. ' ' .. w.coordinateMode",
            "[] g0 7,8 local");
        // panel1 has no group above it, so groupId is left out instead of being written as an
        // empty text.
        row("RAN.screens[1].widgets[5].groupId", "nil");
        row("local w = RAN.screens[1].widgets[8] return w.properties.text .. w.properties.ratio .. "
            "tostring(w.properties.checked) .. #w.properties.points .. w.properties.style.radius",
            "$speed0.25false24");
        // Read in pieces: tabIndex 2, zOrder 5, width 120, height 48, locked true, visible false.
        // The final nil shows that isLocked is not written.
        row("local w = RAN.screens[1].widgets[8] return w.tabIndex .. w.zOrder .. w.width .. w.height .. "
            "tostring(w.locked) .. tostring(w.visible) .. tostring(w.isLocked)",
            "2512048truefalsenil");
        // The second "clicked" binding overwrites the first under the same key.
        row("local e = RAN.screens[1].widgets[8].events return e.clicked.executionMode .. #e.clicked.actions .. "
            "e.clicked.actions[1].method .. tostring(e.pressed)",
            "parallel1blinknil");
        // The single binding of "idle" has no actions; events must still be a table, because
        // next() raises an error on nil.
        row("next(RAN.screens[1].widgets[10].events)", "nil");
    }

    // Runs once per row, each time with a new compile and a new Lua state, so no row can see
    // globals left by another.
    void evaluatesInLua()
    {
        QFETCH(QByteArray, expression);
        QFETCH(QByteArray, expected);
        expectSampleWarnings();
        const QByteArray text = compileToLua(sampleProject()).toUtf8();
        LuaState L;
        QCOMPARE(L.run(kStubs), QString());
        QCOMPARE(L.run(text, "=project.lua"), QString());
        // eval() puts its text inside tostring(), which takes an expression and no statements.
        // Wrapping the row in a function that is called at once allows rows with local variables
        // or loops; such rows start with "local" and bring their own return.
        QCOMPARE(
            L.eval("(function() " + (expression.startsWith("local") ? expression : "return " + expression) + " end)()"),
            expected);
    }

    // The first binding of an event survives in Lua only when no later one has its name, so
    // check the actions of a single binding through its own table.
    void actionFieldsInLua()
    {
        ProjectData p;
        ScreenData s;
        // Taken by its position in the project's list, where groups and widgets are mixed, not by
        // its position in the Lua output.
        WidgetInstance w = sampleProject().screens.at(0).widgets.at(6); // btn1
        // Drops the later "clicked" binding, which would replace the one with the two actions
        // under the same key.
        w.events.removeLast();
        s.widgets = {w};
        p.screens = {s};
        LuaState L;
        QCOMPARE(L.run(kStubs), QString());
        QCOMPARE(L.run(compileToLua(p).toUtf8()), QString());
        const QByteArray a = "RAN.screens[1].widgets[1].events.clicked.actions";
        // The delay of -100 is raised to 0, and an action without conditional values has no such
        // field.
        QCOMPARE(L.eval(a + "[1].delayMs .. " + a + "[1].targetName .. tostring(" + a + "[1].conditionalValues)"),
                 QByteArray("0Settingsnil"));
        QCOMPARE(L.eval(a + "[2].params.value .. " + a + "[2].condition .. tostring(" + a +
                        "[2].enabled) .. tostring(" + a + "[2].logValue) .. tostring(" + a + "[1].logValue)"),
                 QByteArray("5speed < 10falsetruenil"));
        // The quotes belong to the stored value and must survive. The second entry has an empty
        // label, which is left out and reads as nil.
        QCOMPARE(L.eval(a + "[2].conditionalValues[1].value .. " + a + "[2].conditionalValues[1].label .. " + a +
                        "[2].conditionalValues[2].condition .. tostring(" + a + "[2].conditionalValues[2].label)"),
                 QByteArray("\"high\"Hightruenil"));
    }

    // Without the page navigation the program warns once and goes on. Without a runtime it
    // can run, it prints why and raises, so the script runner reports a failed start.
    void tailWithoutModules_data()
    {
        QTest::addColumn<QByteArray>("runtime"); // preload of the module "runtime", or none
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("module 'runtime' not found:");
        // The level 0 given to error() keeps Lua from putting a chunk name and position before the
        // message, so the reason can be compared as it stands.
        QTest::newRow("raises") << QByteArray("function() error('broken runtime', 0) end")
                                << QStringLiteral("broken runtime");
        QTest::newRow("no run function") << QByteArray("function() return {} end")
                                         << QStringLiteral("module has no run function");
    }

    void tailWithoutModules()
    {
        QFETCH(QByteArray, runtime);
        QFETCH(QString, reason);
        LuaState L;
        // Replaces print() before the program runs, so its output is collected in PRINTED. kStubs
        // is left out on purpose here: the navigation module must fail to load in each row.
        QCOMPARE(L.run("PRINTED = {} print = function(...) PRINTED[#PRINTED + 1] = table.concat({...}, ' ') end"),
                 QString());
        if (!runtime.isEmpty())
            QCOMPARE(L.run("package.preload.runtime = " + runtime), QString());
        const QString error = L.run(compileToLua(ProjectData()).toUtf8());
        // Compares just the beginning, since the message for a module that isn't found goes on
        // with the places Lua searched.
        QVERIFY2(error.startsWith(QStringLiteral("failed to load runtime: ") + reason), qPrintable(error));
        // The warning about the navigation module comes first and the runtime error second. The
        // printed error must contain exactly the message that was raised, as checked below.
        QCOMPARE(L.eval("#PRINTED"), QByteArray("2"));
        QCOMPARE(L.eval("PRINTED[1]:match('^%[project%] warning: failed to load common.page_navigation: ') ~= nil"),
                 QByteArray("true"));
        QCOMPARE(QString::fromUtf8(L.eval("PRINTED[2]")), QStringLiteral("[project] error: ") + error);
        QCOMPARE(L.eval("PageNavigation"), QByteArray("nil"));
    }

    // A default project: no screens, the built-in variable, and the caller's record unchanged.
    void defaultProject()
    {
        const ProjectData p;
        const QString text = compileToLua(p);
        // The built-in variable is added to the output, so this makes sure that it was not added
        // to the project passed in.
        QCOMPARE(p, ProjectData());
        QVERIFY(p.dataVariables.isEmpty());
        QVERIFY(text.contains(QLatin1String("\nproject.screens = {\n}\n\nlocal ok_nav")));
        QVERIFY(text.contains(QLatin1String("\nproject.globalWidgets = {}\n\n")));
        QVERIFY(text.endsWith(QLatin1String("\nreturn project\n")));
        QVERIFY(text.startsWith(QLatin1String("-- Auto-generated by FenTarn\n-- Project: NewProject\n-- Generated: ")));
        LuaState L;
        QCOMPARE(L.run(kStubs), QString());
        QCOMPARE(L.run(text.toUtf8()), QString());
        QCOMPARE(L.eval("#__result.dataVariables .. __result.dataVariables[1].name"), QByteArray("1$currentLanguage"));
    }

    // The generation line shows the time of generation from the clock, whatever the project's
    // own stamp says, so a stamp can never break the comment.
    void generatedLine_data()
    {
        QTest::addColumn<QString>("updatedAt");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("line");
        // 999 milliseconds would give 14:07:10 if the time were rounded; the rows expect 14:07:09.
        const QDateTime t(QDate(2026, 3, 5), QTime(14, 7, 9, 999));
        QTest::newRow("milliseconds dropped") << "2020-01-01T00:00:00" << t << "-- Generated: 2026-03-05T14:07:09";
        QTest::newRow("no stamp") << "" << t.addSecs(3600) << "-- Generated: 2026-03-05T15:07:09";
        QTest::newRow("hostile stamp") << "gestern\nINJECTED = true" << t << "-- Generated: 2026-03-05T14:07:09";
        // The same moment expressed in UTC must give the same line, whatever time zone the test
        // runs in.
        QTest::newRow("utc clock shown as local time") << "" << t.toUTC() << "-- Generated: 2026-03-05T14:07:09";
    }

    void generatedLine()
    {
        QFETCH(QString, updatedAt);
        QFETCH(QDateTime, now);
        QFETCH(QString, line);
        setGenerationClock([now] { return now; });
        ProjectData p;
        p.updatedAt = updatedAt;
        const QString text = compileToLua(p);
        // Restored before the checks, because a failing QCOMPARE returns from the function at once
        // and would leave this row's clock in place for later tests.
        setGenerationClock(fixedClock);
        // Section 2 is the third line of the text, as sections count from 0.
        QCOMPARE(text.section(QLatin1Char('\n'), 2, 2), line);
        LuaState L;
        QCOMPARE(L.run(kStubs), QString());
        QCOMPARE(L.run(text.toUtf8()), QString());
        QCOMPARE(L.eval("INJECTED"), QByteArray("nil"));
    }

    // The system clock stands behind the line when no clock is set.
    void generatedLineFromSystemClock()
    {
        setGenerationClock(nullptr);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QString line = compileToLua(ProjectData()).section(QLatin1Char('\n'), 2, 2);
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        setGenerationClock(fixedClock);
        // The prefix "-- Generated: " is 14 characters long, so the rest of the line is the time
        // stamp.
        const QDateTime stamp = QDateTime::fromString(line.mid(14), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        // The stamp has no milliseconds, so the lower limit is cut to a whole second too. If the
        // limit is 10:00:04.700, it becomes 10:00:04.000. The second added on either side leaves
        // some room around the compile.
        QVERIFY2(stamp.isValid() && stamp >= before.addMSecs(-before.time().msec()) && stamp <= after,
                 qPrintable(line));
    }

    // Hostile texts anywhere in the project come back as the same texts and run nothing:
    // not in the header comment, not in strings, not in table keys.
    void userTextsCannotEscape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("comment"); // the header line naming the project
        // The trailing "--" would turn the rest of the line into a comment, so if the line feed
        // got through, the assignment would be valid Lua and set INJECTED.
        QTest::newRow("line feed") << QStringLiteral("x\nINJECTED = true --")
                                   << QStringLiteral("-- Project: x\\nINJECTED = true --");
        QTest::newRow("carriage return") << QStringLiteral("x\rINJECTED = true --")
                                         << QStringLiteral("-- Project: x\\rINJECTED = true --");
        QTest::newRow("crlf") << QStringLiteral("x\r\nINJECTED = true --")
                              << QStringLiteral("-- Project: x\\r\\nINJECTED = true --");
        QTest::newRow("quote") << QStringLiteral("\" INJECTED = true --")
                               << QStringLiteral("-- Project: \" INJECTED = true --");
        // In the header a backslash is doubled while a quote stays as it is. This keeps a written
        // \n for a line feed distinct from a backslash followed by the letter n.
        QTest::newRow("backslash quote") << QStringLiteral("\\\" INJECTED = true --")
                                         << QStringLiteral("-- Project: \\\\\" INJECTED = true --");
        QTest::newRow("bracket") << QStringLiteral("\"] = 1, INJECTED = true, [\"")
                                 << QStringLiteral("-- Project: \"] = 1, INJECTED = true, [\"");
        QTest::newRow("long string") << QStringLiteral("]]\nINJECTED = true --[[")
                                     << QStringLiteral("-- Project: ]]\\nINJECTED = true --[[");
    }

    // Puts the same text in many places at once: names, values, table keys and nested parameters.
    // It must come back unchanged from those read below, and the global INJECTED must stay unset.
    void userTextsCannotEscape()
    {
        QFETCH(QString, text);
        QFETCH(QString, comment);
        ProjectData p;
        p.name = text;
        p.description = text;
        p.dataClient.protocolConfig.insert(text, text);
        DataVariable v;
        v.name = text;
        v.value = QVariantList{text};
        p.dataVariables = {v};
        BindingGraphView view;
        view.rootNodeId = text;
        p.bindingGraph.views.insert(text, view);
        ScreenData s;
        s.id = text;
        WidgetInstance w;
        w.name = text;
        w.properties.insert(text, text);
        EventBinding b;
        b.eventName = text;
        EventAction a;
        a.code = text;
        a.params.insert(QStringLiteral("value"), QVariantMap{{text, text}});
        b.actions = {a};
        w.events = {b};
        s.widgets = {w};
        p.screens = {s};

        const QString lua = compileToLua(p);
        // The header is three comment lines and an empty one. A line break leaking out of the
        // project name would push the others down and leave the fourth line filled.
        QStringList header = lua.split(QLatin1Char('\n')).mid(0, 4);
        QVERIFY(header.at(0).startsWith(QLatin1String("-- ")) && header.at(1).startsWith(QLatin1String("-- ")) &&
                header.at(2).startsWith(QLatin1String("-- ")) && header.at(3).isEmpty());
        QCOMPARE(header.at(1), comment);
        LuaState L;
        QCOMPARE(L.run(kStubs), QString());
        QCOMPARE(L.run(lua.toUtf8()), QString());
        QCOMPARE(L.eval("INJECTED"), QByteArray("nil"));
        const QByteArray t = text.toUtf8();
        QCOMPARE(L.eval("__result.name"), t);
        QCOMPARE(L.eval("__result.description"), t);
        // Uses the name read back from Lua as the key, so the test needs no escaping of its own.
        // This works because the name was just shown to equal the text.
        QCOMPARE(L.eval("__result.dataClient.protocolConfig[__result.name]"), t);
        // Index 2, because the built-in variable takes the first place.
        QCOMPARE(L.eval("__result.dataVariables[2].name .. __result.dataVariables[2].value[1]"), t + t);
        QCOMPARE(L.eval("__result.bindingGraph.views[__result.name].rootNodeId"), t);
        QCOMPARE(L.eval("__result.screens[1].id"), t);
        QCOMPARE(L.eval("__result.screens[1].widgets[1].properties[__result.name]"), t);
        QCOMPARE(L.eval("__result.screens[1].widgets[1].events[__result.name].actions[1].code"), t);
        QCOMPARE(L.eval("__result.screens[1].widgets[1].events[__result.name].actions[1].params.value[__result.name]"),
                 t);
    }

    // Views live in a hash whose order varies with its history; the text does not.
    void outputIsDeterministic()
    {
        BindingGraph forward;
        BindingGraph backward;
        // The large reserve and the reversed insertion give this hash another layout than the
        // first one, though both hold the same 64 views.
        backward.views.reserve(4096);
        for (int i = 0; i < 64; ++i) {
            BindingGraphView v;
            v.rootInstanceId = QString::number(i);
            forward.views.insert(QStringLiteral("view%1").arg(i), v);
        }
        for (int i = 63; i >= 0; --i) {
            BindingGraphView v;
            v.rootInstanceId = QString::number(i);
            backward.views.insert(QStringLiteral("view%1").arg(i), v);
        }
        const QString a = bindingGraphToLua(forward, 0);
        QCOMPARE(bindingGraphToLua(backward, 0), a);
        // The keys are sorted as texts, not as numbers, so "view10" comes before "view2".
        QVERIFY(a.indexOf(QLatin1String("[\"view10\"]")) < a.indexOf(QLatin1String("[\"view2\"]")));

        ProjectData p = sampleProject();
        p.screens.removeLast(); // keep the unknown screen type out: no warnings here
        // After the last screen is gone, index 1 is "Notice", whose screenConfig would cause the
        // other warning.
        p.screens.removeAt(1);
        ProjectData q = p;
        q.bindingGraph = backward;
        p.bindingGraph = forward;
        QCOMPARE(compileToLua(q).toUtf8(), compileToLua(p).toUtf8());
    }

    // Group chains that loop or reach unknown ids still end, and every widget is written.
    void groupFlatteningEdges()
    {
        // ga and gb are each other's parent, and "nosuch" names no widget in the list. In the
        // output the three groups come first, so loop, orphan and under are entries 4, 5 and 6.
        const QList<WidgetInstance> widgets = {
            sampleGroup(QStringLiteral("ga"), QStringLiteral("gb"), 1, 1),
            sampleGroup(QStringLiteral("gb"), QStringLiteral("ga"), 10, 10),
            sampleWidget(QStringLiteral("loop"), QStringLiteral("t"), QStringLiteral("ga"), 0, 0),
            sampleWidget(QStringLiteral("orphan"), QStringLiteral("t"), QStringLiteral("nosuch"), 3, 4),
            sampleGroup(QStringLiteral("gc"), QStringLiteral("nosuch"), 2, 2),
            sampleWidget(QStringLiteral("under"), QStringLiteral("t"), QStringLiteral("gc"), 1, 1),
        };
        LuaState L;
        // widgetsToLua() gives a bare table constructor, so "return" makes it a chunk, and no
        // stubs are needed.
        QCOMPARE(L.run("return " + widgetsToLua(widgets, 0).toUtf8()), QString());
        // The loop stops at the first group met twice: the parent stays ga, so nothing moves.
        QCOMPARE(L.eval("__result[4].parentId .. ' ' .. __result[4].groupId .. ' ' .. __result[4].x"),
                 QByteArray("ga gb 0"));
        QCOMPARE(L.eval("__result[5].parentId .. ' ' .. tostring(__result[5].groupId) .. ' ' .. __result[5].x"),
                 QByteArray("nosuch nil 3"));
        // A group with an unknown parent still counts: x is 1 + 2 = 3 and the groupId is gc, while
        // the unknown id is kept as the parent.
        QCOMPARE(L.eval("__result[6].parentId .. ' ' .. __result[6].groupId .. ' ' .. __result[6].x"),
                 QByteArray("nosuch gc 3"));
    }
};

// Runs the tests with a core application and no GUI. The moc file has to be included after the
// class, because a class with Q_OBJECT declared in a .cpp file gets its meta-object code that way.
QTEST_GUILESS_MAIN(TestCompileToLua)
#include "tst_compiletolua.moc"
