/*
 * Checks how a project's records turn into JSON and back, and what the reader makes of incomplete,
 * older or damaged input. Helper functions wrap a JSON fragment in the surroundings the project
 * reader expects, and matching accessors fetch the record at that place again, so the two sets
 * have to agree on positions. One filled-in sample project drives the round trip, while a table of
 * JSON texts, accessors and expected values drives the tolerant reading. Further cases pin down
 * the written form, the conversion of single values, the built-in language variable and the
 * keeping of a binding graph in another version.
 */
#include "model/bindinggraph.h"
#include "model/datavariable.h"
#include "model/eventbinding.h"
#include "model/projectdata.h"
#include "model/projectjson.h"
#include "model/screendata.h"
#include "widgetlib/screentyperegistry.h"
#include "model/widgetinstance.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSize>
#include <QtTest>

#include <functional>

using Getter = std::function<QVariant(const ProjectData &)>;
// Gives the accessor type a place in Qt's meta type system, which the "get" column and QFETCH of
// forgivingRead go through.
Q_DECLARE_METATYPE(Getter)

namespace
{

// Aborts the whole run on malformed text. Otherwise a typo in a test row would give an empty
// object, which the project reader accepts and fills with defaults, and the row might pass for the
// wrong reason.
QJsonObject parse(const QByteArray &json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s in %s", qPrintable(err.errorString()), json.constData());
    return doc.object();
}

// Gives a form fit for byte comparison: no white space, and members in the sorted order
// QJsonObject keeps, so neither layout nor member order of the source text matters.
QByteArray compact(const QJsonObject &obj)
{
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

// A JSON text as a JSON string literal, for members that hold JSON documents as text.
QByteArray quoted(const QByteArray &json)
{
    // QJsonDocument holds an array or object at the top, not a bare string, so the text is escaped
    // as the one element of an array and the two brackets are cut off again. The text {} becomes
    // ["{}"] and then "{}" with its quotes.
    const QByteArray arr = QJsonDocument(QJsonArray{QString::fromUtf8(json)}).toJson(QJsonDocument::Compact);
    return arr.mid(1, arr.size() - 2);
}

// Wrappers that place a fragment where the project reader looks for it.
QByteArray withInstance(const QByteArray &inst)
{
    // The fragment is pasted in as raw text and lands at screen 0, widget 0, where inst0 looks for
    // it. It must be valid JSON by itself or parse aborts.
    return "{\"screens\":[{\"widgets\":[" + inst + "]}]}";
}
QByteArray withScreen(const QByteArray &screen)
{
    return "{\"screens\":[" + screen + "]}";
}
QByteArray withVariable(const QByteArray &var)
{
    return "{\"dataVariables\":[" + var + "]}";
}
QByteArray withAction(const QByteArray &action)
{
    // The variable needs a name because the reader drops nameless ones. The action ends up as the
    // first action of the first event of the first user variable, the path action0 follows.
    return withVariable("{\"name\":\"v\",\"events\":{\"changed\":{\"actions\":[" + action + "]}}}");
}
QByteArray withGraph(const QByteArray &graph)
{
    return "{\"bindingGraph\":" + graph + "}";
}

// Accessors into the first screen, instance, user variable, action and view of a read project.
WidgetInstance inst0(const ProjectData &p)
{
    // value(0) gives a default record when the list is empty, so a reader that loses an element
    // shows up as a failed comparison and not as an out-of-range access.
    return p.screens.value(0).widgets.value(0);
}
DataVariable var0(const ProjectData &p)
{
    // Index 0 is the built-in variable the reader adds.
    return p.dataVariables.value(1);
}
EventAction action0(const ProjectData &p)
{
    // Each step falls back to a default record, so a dropped variable, binding or action comes out
    // here as a default EventAction.
    return var0(p).events.value(0).actions.value(0);
}
BindingGraphView view(const ProjectData &p, const char *id)
{
    return p.bindingGraph.views.value(QString::fromLatin1(id));
}

// Sums up bindings in list order as event name and action count, for example "clicked:2", so that
// one comparison covers order, dropped bindings and dropped actions. The result is a QVariant
// holding a QStringList, like the expected column of the table.
QVariant names(const QList<EventBinding> &bindings)
{
    QStringList out;
    for (const EventBinding &b : bindings)
        out << b.eventName + QLatin1Char(':') + QString::number(b.actions.size());
    return out;
}

// The id tells the copies a1, a2 and a3 apart, so actions that end up under the wrong binding make
// the round trip fail.
EventAction sampleAction(const QString &id)
{
    EventAction a;
    a.id = id;
    a.type = QStringLiteral("set_property");
    a.label = QString::fromUtf8("设置文本");
    a.targetId = QStringLiteral("w1");
    a.targetName = QStringLiteral("Label_1");
    a.method = QStringLiteral("set_property");
    a.params = {{QStringLiteral("property"), QStringLiteral("text")}, {QStringLiteral("value"), 42}};
    a.code = QStringLiteral("print('x')");
    a.condition = QStringLiteral("$v > 3");
    a.delayMs = 250;
    a.enabled = false;
    a.logValue = true;
    // The second entry leaves its last text empty. The writer omits that member, so the entry also
    // checks that a missing one reads back as empty.
    a.conditionalValues = {{QStringLiteral("$v > 5"), QStringLiteral("big"), QStringLiteral("Big")},
                           {QStringLiteral("true"), QStringLiteral("small"), QString()}};
    return a;
}

// Every field of every record away from its default.
ProjectData fullProject()
{
    ProjectData p;
    p.id = QStringLiteral("p-1");
    p.schemaVersion = QStringLiteral("1.2");
    p.projectType = QStringLiteral("scada");
    p.templateId = QStringLiteral("tpl-7");
    p.name = QString::fromUtf8("泵站");
    p.description = QStringLiteral("line one\nline two");
    p.author = QStringLiteral("me");
    p.createdAt = QStringLiteral("2024-01-02T03:04:05");
    p.updatedAt = QStringLiteral("2024-02-03T04:05:06");
    p.target = {800, 480, 32, QStringLiteral("arm")};
    p.resources = {QStringLiteral("./img/"), QStringLiteral("/opt/img/")};
    p.font = {QStringLiteral("fonts/a.ttf"), 20};
    p.i18n.separator = QStringLiteral("##");
    p.i18n.locales = {QStringLiteral("zh_CN"), QStringLiteral("de")};
    p.dataClient.enabled = false;
    p.dataClient.server = QStringLiteral("10.0.0.5:8080");
    p.dataClient.websocketPath = QStringLiteral("/socket/");
    p.dataClient.token = QStringLiteral("tok");
    p.dataClient.timeoutMs = 1234;
    p.dataClient.protocolPlugin = QStringLiteral("networkplugin.other");
    // Mixes a real, an integer, a text and a boolean, partly inside a list in a nested map, so the
    // value conversion has to work at depth too.
    p.dataClient.protocolConfig = {
        {QStringLiteral("rate"), 1.5},
        {QStringLiteral("nested"),
         QVariantMap{{QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), true}}}}};
    p.webmirror = {true, 9000, 2, false, QStringLiteral("pw"), QStringLiteral("web")};

    // The reader puts this variable in front when a project lacks it. Without it here the project
    // read back would hold one variable more than this one and could not compare equal.
    DataVariable builtin = makeCurrentLanguageVariable();
    builtin.value = QStringLiteral("en");
    p.dataVariables.append(builtin);
    DataVariable v;
    v.id = QStringLiteral("var-1");
    v.name = QStringLiteral("$speed");
    v.type = QStringLiteral("list");
    v.value = QVariantList{1, 2.5, QStringLiteral("x")};
    // A null that is valid, unlike the invalid QVariant of a default that was never set. The
    // reader fills a missing default from the value, so the two have to stay distinct in the file.
    v.defaultValue = QVariant::fromValue(nullptr);
    v.min = -5.25;
    v.max = 1e6;
    v.limit = 7;
    v.description = QStringLiteral("d");
    v.source = QStringLiteral("gateway");
    v.group = QStringLiteral("a.b");
    v.externalId = QStringLiteral("pt-9");
    v.metaFields = {{QStringLiteral("unit"), QStringLiteral("number"), QStringLiteral("Unit"), QStringLiteral("u")}};
    // For a variable that is not built in, a missing removable or editable reads as true. The two
    // false flags below therefore come back only if they are really stored.
    v.builtIn = false;
    v.removable = false;
    v.editable = false;
    v.events = {{QStringLiteral("changed"), QStringLiteral("parallel"), {sampleAction(QStringLiteral("a1"))}}};
    p.dataVariables.append(v);

    BindingNode n;
    n.id = QStringLiteral("widget:w1");
    n.type = QStringLiteral("widget");
    n.refId = QStringLiteral("w1");
    n.refName = QStringLiteral("Label_1");
    n.title = QStringLiteral("Label_1");
    n.x = -12;
    n.y = 40;
    n.collapsed = true;
    n.visualState = {{QStringLiteral("color"), QStringLiteral("#ff0000")}};
    BindingEdge e;
    e.id = QStringLiteral("e1");
    e.type = QStringLiteral("property_binding");
    e.source = {QStringLiteral("data:$speed"), QStringLiteral("data"),  QStringLiteral("$speed"), QStringLiteral("s"),
                QStringLiteral("data_get"),    QStringLiteral("value"), QStringLiteral("number")};
    e.target = {QStringLiteral("widget:w1"), QStringLiteral("widget"), QStringLiteral("w1"),    QStringLiteral("L"),
                QStringLiteral("property"),  QStringLiteral("text"),   QStringLiteral("string")};
    e.label = QStringLiteral("$speed -> Label_1.text");
    e.executionMode = QStringLiteral("parallel");
    e.order = 3;
    e.condition = QStringLiteral("x");
    e.delayMs = 10;
    e.enabled = false;
    e.params = {{QStringLiteral("scale"), 2}};
    // Views are keyed by instance id, and the first member repeats that id as rootInstanceId. Here
    // key and member agree.
    p.bindingGraph.views.insert(QStringLiteral("w1"), {QStringLiteral("w1"), QStringLiteral("widget:w1"), {n}, {e}});
    // Key and rootInstanceId differ on purpose. The reader uses the key when the member is
    // missing, so this view shows that a stored "other" wins over the key "w2".
    p.bindingGraph.views.insert(QStringLiteral("w2"), {QStringLiteral("other"), QString(), {}, {}});

    WidgetInstance w;
    w.instanceId = QStringLiteral("w1");
    w.widgetId = QStringLiteral("lv_label_basic");
    w.name = QStringLiteral("Label_1");
    w.parentId = QStringLiteral("c1");
    w.coordinateMode = QStringLiteral("local");
    w.tabIndex = 2;
    w.isGroup = true;
    w.zOrder = 5;
    w.x = -3;
    w.y = 7;
    w.width = 320;
    w.height = 48;
    w.locked = true;
    w.visible = false;
    w.isLocked = true;
    w.isHidden = true;
    // Covers text, an int, a nested map and 1 << 53, which is 9007199254740992 and far outside 32
    // bits.
    w.properties = {{QStringLiteral("text"), QStringLiteral("$speed.unit")},
                    {QStringLiteral("color"), 255},
                    {QStringLiteral("font"), QVariantMap{{QStringLiteral("size"), 14}}},
                    {QStringLiteral("big"), qlonglong(1) << 53}};
    // The bindings stand in name order because the reader returns them sorted by event name. With
    // "pressed" first, the list read back would differ from this one.
    w.events = {
        {QStringLiteral("clicked"), QStringLiteral("sequence"), {sampleAction(QStringLiteral("a2")), EventAction()}},
        {QStringLiteral("pressed"), QStringLiteral("sequence"), {sampleAction(QStringLiteral("a3"))}}};

    ScreenData s;
    s.id = QStringLiteral("s1");
    s.name = QString::fromUtf8("主页");
    s.order = 1;
    s.bgColor = QStringLiteral("#123456");
    // A screen without a type is written without width and height, as writerForms checks. This one
    // has a type, and its 800 by 200 must come back.
    s.screenType = QStringLiteral("notification_panel");
    s.width = 800;
    s.height = 200;
    s.screenConfig = {{QStringLiteral("height"), 200}, {QStringLiteral("title"), QStringLiteral("T")}};
    s.gestureBindings = {{QStringLiteral("left"), QStringLiteral("s2")}};
    // The default widget, like the default screen on the next line, must keep its place in the
    // list and come back unchanged, though it holds nothing of its own.
    s.widgets = {w, WidgetInstance()};
    p.screens = {s, ScreenData()};

    WidgetInstance g = w;
    g.instanceId = QStringLiteral("g1");
    // Has to be true, since the reader sets the flag on whatever it finds under globalWidgets and
    // a false would not survive the round trip.
    g.isGlobal = true;
    g.events.clear();
    p.globalWidgets = {g};
    return p;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first to fill the table for the slot of the same name. The cases build their own projects; what
// they share is the screen type registry, to which one of them adds a type.
class TestProjectRecords : public QObject
{
    Q_OBJECT
  private slots:
    void newProjectDefaults()
    {
        const ProjectData p;
        QCOMPARE(p.name, QStringLiteral("NewProject"));
        QCOMPARE(p.schemaVersion, QStringLiteral("1.0"));
        QCOMPARE(p.templateId, QStringLiteral("hmi"));
        // A new project gets height 600, while a file without a height reads as 768. The expected
        // project further down is changed for that reason.
        QCOMPARE(p.target, (TargetSettings{1024, 600, 16, QStringLiteral("linux")}));
        QCOMPARE(p.font.size, 16);
        QCOMPARE(p.resources.imagePath, QStringLiteral("./image/"));
        QCOMPARE(p.i18n.separator, QStringLiteral("||"));
        QCOMPARE(p.i18n.locales, (QStringList{QStringLiteral("en"), QStringLiteral("zh_CN")}));
        QVERIFY(p.dataClient.enabled);
        QCOMPARE(p.dataClient.timeoutMs, 5000);
        QCOMPARE(p.dataClient.websocketPath, QStringLiteral("/ws/"));
        QCOMPARE(p.dataClient.protocolPlugin, QStringLiteral("networkplugin.fenhmi_network"));
        // The braces fill the members by position: 8090 is the port, 4 maxClients and the true
        // after it auth. A member added or moved in the struct shifts the values here and in
        // fullProject.
        QCOMPARE(p.webmirror, (WebMirrorSettings{false, 8090, 4, true, QString(), QStringLiteral("webroot")}));
        QCOMPARE(p.bindingGraph.schemaVersion, QStringLiteral("4.0"));
        QVERIFY(p.dataVariables.isEmpty() && p.screens.isEmpty() && p.globalWidgets.isEmpty());

        // Reading {} differs only in the older default height and the built-in variable.
        ProjectData expected;
        expected.target.height = 768;
        ensureBuiltinVariables(expected);
        QCOMPARE(projectFromJson(QJsonObject()), expected);
    }

    // Writes the filled project, reads it back and compares records, then writes the result again
    // and compares the JSON.
    void everyRecordSurvivesARoundTrip()
    {
        const ProjectData p = fullProject();
        const QJsonObject written = projectToJson(p);
        const ProjectData back = projectFromJson(written);

        // Integers stay integers and reals reals on the way through the file.
        const QVariantMap props = back.screens.value(0).widgets.value(0).properties;
        // Goes in as the int 255 and comes back as a 64-bit integer. QVariant compares numbers by
        // value, so a 255 read as a real would still pass the record comparison below; this line
        // is what catches it.
        QCOMPARE(props.value(QStringLiteral("color")).typeId(), int(QMetaType::LongLong));
        QCOMPARE(props.value(QStringLiteral("big")).toLongLong(), qlonglong(1) << 53);
        QCOMPARE(back.dataClient.protocolConfig.value(QStringLiteral("rate")).typeId(), int(QMetaType::Double));
        // A stored null default stays null and is not replaced by the value.
        QVERIFY(back.dataVariables.value(1).defaultValue.isValid());
        QVERIFY(back.dataVariables.value(1).defaultValue.isNull());

        // The empty action of "clicked" travels too; only bindings without actions are dropped.
        QCOMPARE(back.screens.value(0).widgets.value(0).events.value(0).actions.size(), 2);
        QCOMPARE(back, p);
        // A second write has to give the same JSON, so loading and saving a project leaves its
        // content as it was.
        QCOMPARE(projectToJson(back), written);
    }

    // Each row is a whole project text, a function that picks one value from the project read, and
    // the value it must have. In these rows the reader never rejects a project: it replaces, skips
    // or keeps the single bad part.
    void forgivingRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Getter>("get");
        QTest::addColumn<QVariant>("expected");
        // The parameter types do the conversion. A bare lambda or a plain 1024 streamed into
        // newRow would not have the column types Getter and QVariant, and Qt Test stops on such a
        // mismatch.
        auto row = [](const char *name, const QByteArray &json, Getter get, const QVariant &expected) {
            QTest::newRow(name) << json << get << expected;
        };

        // Project and settings.
        row(
            "empty name kept", R"({"name":""})", [](auto &p) { return p.name; }, QString(""));
        // A number is not turned into the text "5" but treated like a missing name, whereas an
        // empty text is a valid name and stays.
        row(
            "number name", R"({"name":5})", [](auto &p) { return p.name; }, QStringLiteral("NewProject"));
        row(
            "templateId from projectType", R"({"projectType":"scada"})", [](auto &p) { return p.templateId; },
            QStringLiteral("scada"));
        row(
            "templateId default", "{}", [](auto &p) { return p.templateId; }, QStringLiteral("hmi"));
        row(
            "target not an object", R"({"target":[1,2]})", [](auto &p) { return p.target.width; }, 1024);
        // Text is not parsed as a number, so 600 is ignored. The result is the reader's 768 and
        // not the 600 of a new project.
        row(
            "height as text", R"({"target":{"height":"600"}})", [](auto &p) { return p.target.height; }, 768);
        // JSON has a single number type, so 20.0 counts as the integer 20.
        row(
            "whole real as integer", R"({"font":{"size":20.0}})", [](auto &p) { return p.font.size; }, 20);
        // Neither cut to 2 nor rounded to 3: a number with a fraction is no integer here, and the
        // default 4 applies.
        row(
            "fractional integer", R"({"webmirror":{"maxClients":2.5}})", [](auto &p) { return p.webmirror.maxClients; },
            4);
        // 3000000000 exceeds the 32-bit maximum 2147483647. The default is taken and not the
        // wrapped value -1294967296.
        row(
            "integer beyond 32 bits", R"({"webmirror":{"port":3000000000}})", [](auto &p) { return p.webmirror.port; },
            8090);
        // Zero does not count as false, so the default true stays.
        row(
            "boolean from number", R"({"webmirror":{"auth":0}})", [](auto &p) { return p.webmirror.auth; }, true);
        // " en " is trimmed, while the empty text, the number and the blanks drop out, leaving one
        // locale.
        row(
            "locales cleaned", R"({"i18n":{"locales":[" en ", "", 3, "   "]}})", [](auto &p) { return p.i18n.locales; },
            QStringList{QStringLiteral("en")});
        // A list with nothing in it falls back to both default locales, so a project read from a
        // file has at least one.
        row(
            "locales empty", R"({"i18n":{"locales":[]}})", [](auto &p) { return p.i18n.locales; },
            QStringList{QStringLiteral("en"), QStringLiteral("zh_CN")});
        row(
            "server from older gateway object", R"({"gateway":{"hmiAddress":"1.2.3.4:80"}})",
            [](auto &p) { return p.dataClient.server; }, QStringLiteral("1.2.3.4:80"));
        row(
            "server wins over gateway", R"({"dataClient":{"server":"a"},"gateway":{"hmiAddress":"b"}})",
            [](auto &p) { return p.dataClient.server; }, QStringLiteral("a"));
        row(
            "older protocolConfig object", R"({"dataClient":{"protocolConfig":{"k":1}}})",
            [](auto &p) { return p.dataClient.protocolConfig; }, QVariantMap{{QStringLiteral("k"), 1}});
        // Flattened maps spread their entries over numbered members: _pc_count holds the number of
        // entries, _pck0 the first key and _pcv0 its value. When present they replace the plain
        // object and are not merged with it, so "k" is gone.
        row(
            "flattened protocolConfig wins",
            R"({"dataClient":{"_pc_count":1,"_pck0":"a","_pcv0":2,"protocolConfig":{"k":1}}})",
            [](auto &p) { return p.dataClient.protocolConfig; }, QVariantMap{{QStringLiteral("a"), 2}});
        // The 2 is the built-in variable plus $a. The entry with just an id and the number 7 are
        // dropped.
        row(
            "variables without name or object dropped", R"({"dataVariables":[{"id":"x"}, 7, {"name":"$a"}]})",
            [](auto &p) { return p.dataVariables.size(); }, 2);
        row(
            "global widget forced global", R"({"globalWidgets":[{"isGlobal":false}, 3]})",
            [](auto &p) { return p.globalWidgets.size() == 1 && p.globalWidgets[0].isGlobal; }, true);
        // Unlike variables and global widgets, a bad screen keeps its slot as a default screen, so
        // the screens after it keep their index.
        row(
            "non-object screen kept as default", R"({"screens":[4, {"name":"b"}]})",
            [](auto &p) { return p.screens.size() == 2 && p.screens[0] == ScreenData(); }, true);
        row(
            "graph not an object", R"({"bindingGraph":[1]})", [](auto &p) { return p.bindingGraph == BindingGraph(); },
            true);

        // Data variables.
        row(
            "variable defaults", withVariable(R"({"name":"$a"})"),
            [](auto &p) {
                const DataVariable v = var0(p);
                return v.type == "number" && v.min == 0 && v.max == 100 && v.source == "user" && v.removable &&
                       v.editable && !v.value.isValid() && !v.defaultValue.isValid();
            },
            true);
        // The two digits are removable and editable in that order. A built-in variable has both
        // off unless the file says otherwise.
        row(
            "builtIn flags", withVariable(R"({"name":"$a","builtIn":true})"),
            [](auto &p) { return QString("%1%2").arg(var0(p).removable).arg(var0(p).editable); }, QString("00"));
        // A stored flag beats the one derived from builtIn, and removable, which is not stored,
        // still follows it.
        row(
            "builtIn editable", withVariable(R"({"name":"$a","builtIn":true,"editable":true})"),
            [](auto &p) { return QString("%1%2").arg(var0(p).removable).arg(var0(p).editable); }, QString("01"));
        // A missing default takes over the value. The next row shows that a default stored as null
        // is not missing.
        row(
            "default from value", withVariable(R"({"name":"$a","value":5})"),
            [](auto &p) { return var0(p).defaultValue; }, QVariant(qlonglong(5)));
        row(
            "null default kept", withVariable(R"({"name":"$a","value":5,"defaultValue":null})"),
            [](auto &p) { return var0(p).defaultValue.isValid() && var0(p).defaultValue.isNull(); }, true);
        row(
            "integer bound as real", withVariable(R"({"name":"$a","min":3})"), [](auto &p) { return var0(p).min; },
            3.0);
        // The entry without a name and the plain text are dropped, and the remaining field "f"
        // gets the type "string" because it stores none.
        row(
            "meta fields", withVariable(R"({"name":"$a","metaFields":[{"name":"f"},{"type":"x"},"s"]})"),
            [](auto &p) { return var0(p).metaFields.size() == 1 && var0(p).metaFields[0].type == "string"; }, true);

        // Event bindings and actions.
        row(
            "older array form", withVariable(R"({"name":"v","events":{"changed":[{"id":"a"},{"id":"b"}]}})"),
            [](auto &p) { return names(var0(p).events); }, QStringList{"changed:2"});
        // "m" has no actions, one binding has an empty name and "n" is no object, so these three
        // go. "z" stands before "a" in the text but comes after it in the result.
        row(
            "bindings sorted, empty ones dropped",
            withVariable(R"({"name":"v","events":{"z":{"actions":[{}]},"a":{"actions":[{}]},"m":{"actions":[]},)"
                         R"("":{"actions":[{}]},"n":5}})"),
            [](auto &p) { return names(var0(p).events); }, QStringList{"a:1", "z:1"});
        // Of the three entries only the empty object is an action, so the count is 1.
        row(
            "non-object actions skipped", withVariable(R"({"name":"v","events":{"e":{"actions":[1,{},"x"]}}})"),
            [](auto &p) { return names(var0(p).events); }, QStringList{"e:1"});
        row(
            "action defaults", withAction("{}"),
            [](auto &p) {
                const EventAction a = action0(p);
                return a.enabled && !a.logValue && a.delayMs == 0 && a.conditionalValues.isEmpty();
            },
            true);
        row(
            "fractional delay", withAction(R"({"delayMs":12.5})"), [](auto &p) { return action0(p).delayMs; }, 0);
        // A bad entry keeps its place as a default value here, whereas bad actions are skipped.
        row(
            "non-object conditional value", withAction(R"({"conditionalValues":[3]})"),
            [](auto &p) { return action0(p).conditionalValues == QList<ConditionalValue>{ConditionalValue()}; }, true);
        // The value is text, and a number is not converted, so it reads as empty and not as "5".
        row(
            "conditional value number", withAction(R"({"conditionalValues":[{"condition":"true","value":5}]})"),
            [](auto &p) { return action0(p).conditionalValues.value(0).value; }, QString());
        row(
            "older params object", withAction(R"({"params":{"property":"text"}})"),
            [](auto &p) { return action0(p).params; },
            QVariantMap{{QStringLiteral("property"), QStringLiteral("text")}});

        // Binding graph.
        row(
            "other version", withGraph(R"({"schemaVersion":"3.0","views":{"a":{}}})"),
            [](auto &p) { return p.bindingGraph.views.size(); }, 0);
        // A missing version is treated like a foreign one: views are taken over from a graph
        // marked "4.0".
        row(
            "no version", withGraph(R"({"views":{"a":{}}})"), [](auto &p) { return p.bindingGraph.views.size(); }, 0);
        row(
            "root instance from key", withGraph(R"({"schemaVersion":"4.0","views":{"a":{}}})"),
            [](auto &p) { return view(p, "a").rootInstanceId; }, QStringLiteral("a"));
        // View "a" is an array and is dropped. In "b" the number and the text are skipped, which
        // leaves one view, one node and one edge.
        row(
            "non-object view and elements",
            withGraph(R"({"schemaVersion":"4.0","views":{"a":[],"b":{"nodes":[1,{}],"edges":[{},"x"]}}})"),
            [](auto &p) {
                return QString("%1/%2/%3")
                    .arg(p.bindingGraph.views.size())
                    .arg(view(p, "b").nodes.size())
                    .arg(view(p, "b").edges.size());
            },
            QString("1/1/1"));
        // The fraction makes x unusable as an integer, so the node equals a default one and x is
        // not cut to 12.
        row(
            "node defaults", withGraph(R"({"schemaVersion":"4.0","views":{"a":{"nodes":[{"x":12.5}]}}})"),
            [](auto &p) { return view(p, "a").nodes.value(0) == BindingNode(); }, true);
        // An endpoint that is no object becomes a default endpoint, and the edge itself is kept.
        row(
            "edge defaults", withGraph(R"({"schemaVersion":"4.0","views":{"a":{"edges":[{"source":3}]}}})"),
            [](auto &p) { return view(p, "a").edges.value(0) == BindingEdge(); }, true);
        row(
            "older edge params and visual state",
            withGraph(R"({"schemaVersion":"4.0","views":{"a":{"edges":[{"params":{"k":1}}],)"
                      R"("nodes":[{"visualState":{"c":"r"}}]}}})"),
            [](auto &p) {
                return view(p, "a").edges.value(0).params.value("k").toInt() == 1 &&
                       view(p, "a").nodes.value(0).visualState.value("c") == "r";
            },
            true);

        // Screens.
        row(
            "screen defaults", withScreen("{}"), [](auto &p) { return p.screens.value(0) == ScreenData(); }, true);
        row(
            "non-object widget kept as default", withScreen(R"({"widgets":[3]})"),
            [](auto &p) { return p.screens.value(0).widgets == QList<WidgetInstance>{WidgetInstance()}; }, true);
        row(
            "older screenConfig", withScreen(R"({"screenConfig":{"a":1},"notificationPanelConfig":{"b":2}})"),
            [](auto &p) { return p.screens.value(0).screenConfig; }, QVariantMap{{QStringLiteral("a"), 1}});
        // An empty screenConfig counts as absent, so the notification panel settings are used. In
        // the row before, the filled one won.
        row(
            "older notification panel config", withScreen(R"({"screenConfig":{},"notificationPanelConfig":{"b":2}})"),
            [](auto &p) { return p.screens.value(0).screenConfig; }, QVariantMap{{QStringLiteral("b"), 2}});

        // Widget instances.
        row(
            "instance defaults", withInstance("{}"), [](auto &p) { return inst0(p) == WidgetInstance(); }, true);
        // The default tab index is -1, not 0, and the fraction brings it back.
        row(
            "fractional tab index", withInstance(R"({"tabIndex":2.5})"), [](auto &p) { return inst0(p).tabIndex; }, -1);
        // The digits are locked, isLocked, visible and isHidden. Only isLocked is 1, so neither
        // lock flag sets the other, and visible false does not make isHidden true.
        row(
            "two independent lock flags", withInstance(R"({"isLocked":true,"locked":false,"visible":false})"),
            [](auto &p) {
                const WidgetInstance w = inst0(p);
                return QString("%1%2%3%4").arg(w.locked).arg(w.isLocked).arg(w.visible).arg(w.isHidden);
            },
            QString("0100"));
        row(
            "properties as JSON text", withInstance(R"({"properties":)" + quoted(R"({"text":"A"})") + "}"),
            [](auto &p) { return inst0(p).properties; }, QVariantMap{{QStringLiteral("text"), QStringLiteral("A")}});
        // Of several older keys, "props" is asked before "properties", and the two maps are not
        // merged.
        row(
            "properties first present key", withInstance(R"({"props":{"a":1},"properties":{"b":2}})"),
            [](auto &p) { return inst0(p).properties; }, QVariantMap{{QStringLiteral("a"), 1}});
        // Text that does not parse as JSON under one key does not end the search; the next key,
        // _propsJson, supplies the map.
        row(
            "properties _propsJson",
            withInstance(R"({"_props":"not json","_propsJson":)" + quoted(R"({"c":true})") + "}"),
            [](auto &p) { return inst0(p).properties; }, QVariantMap{{QStringLiteral("c"), true}});
        row(
            "flattened properties win", withInstance(R"({"_p_count":1,"_pk0":"a","_pv0":1,"properties":{"b":2}})"),
            [](auto &p) { return inst0(p).properties; }, QVariantMap{{QStringLiteral("a"), 1}});
        // A count of 0 does not win over the plain object, so "b" is still read.
        row(
            "empty flattened map falls back", withInstance(R"({"_p_count":0,"properties":{"b":2}})"),
            [](auto &p) { return inst0(p).properties; }, QVariantMap{{QStringLiteral("b"), 2}});
        // The entries are taken by index, not by their place in the text. _ev0 gives "clicked"
        // with one action, and _ev1, an object without any event, still gives a binding with no
        // name and no actions, shown as ":0".
        row(
            "counted older events",
            withInstance(R"({"_e_count":2,"_ev1":"{}","_ev0":)" + quoted(R"({"clicked":{"actions":[{}]}})") + "}"),
            [](auto &p) { return names(inst0(p).events); }, QStringList{"clicked:1", ":0"});
        row(
            "older events object", withInstance(R"({"events":{"clicked":[{}]}})"),
            [](auto &p) { return names(inst0(p).events); }, QStringList{"clicked:1"});
        row(
            "older events JSON text", withInstance(R"({"_evtsJson":)" + quoted(R"({"pressed":[{}]})") + "}"),
            [](auto &p) { return names(inst0(p).events); }, QStringList{"pressed:1"});
        // An _e_raw that cannot be used is passed over and the older "evts" object is read, so the
        // events are not lost with it.
        row(
            "bad _e_raw falls back", withInstance(R"({"_e_raw":"!!notbase64","evts":{"x":[{}]}})"),
            [](auto &p) { return names(inst0(p).events); }, QStringList{"x:1"});

        // Flattened maps.
        row(
            "missing key member", withInstance(R"({"_p_count":3,"_pk0":"a","_pv0":1,"_pk2":"c","_pv2":3})"),
            [](auto &p) { return inst0(p).properties.keys(); }, QStringList{"a", "c"});
        // The key is kept with an invalid value, so a missing value member does not remove the
        // property.
        row(
            "missing value member", withInstance(R"({"_p_count":1,"_pk0":"a"})"),
            [](auto &p) { return inst0(p).properties.contains("a") && !inst0(p).properties["a"].isValid(); }, true);
        // Members with an index at or above the count are ignored: with a count of 1, only index 0
        // is read.
        row(
            "entries beyond the count", withInstance(R"({"_p_count":1,"_pk0":"a","_pv0":1,"_pk1":"b","_pv1":2})"),
            [](auto &p) { return inst0(p).properties.keys(); }, QStringList{"a"});
        // Both indexes name "a", and the higher index overwrites the value of the lower one,
        // giving 2.
        row(
            "later duplicate wins", withInstance(R"({"_p_count":2,"_pk0":"a","_pv0":1,"_pk1":"a","_pv1":2})"),
            [](auto &p) { return inst0(p).properties; }, QVariantMap{{QStringLiteral("a"), 2}});
        row(
            "empty or non-text keys skipped",
            withInstance(R"({"_p_count":3,"_pk0":"","_pv0":1,"_pk1":5,"_pv1":2,"_pk2":"c","_pv2":3})"),
            [](auto &p) { return inst0(p).properties.keys(); }, QStringList{"c"});
        // A fractional count is no count, so the flattened entries are ignored and the map stays
        // empty.
        row(
            "fractional count", withInstance(R"({"_p_count":1.5,"_pk0":"a","_pv0":1})"),
            [](auto &p) { return inst0(p).properties.size(); }, 0);
        // Both "01" and "+1" would convert to 1, which lies below the count of 2. An index is
        // accepted only in its plain written form, so neither is taken as entry 1.
        row(
            "index not as written", withInstance(R"({"_p_count":2,"_pk01":"a","_pv01":1,"_pk+1":"b"})"),
            [](auto &p) { return inst0(p).properties.size(); }, 0);
    }

    void forgivingRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(Getter, get);
        QFETCH(QVariant, expected);
        // The accessors return int, double, bool, text or a list size. QVariant compares numbers
        // by value, so a size and the plain int 2 in a row match although their types differ.
        QCOMPARE(get(projectFromJson(parse(json))), expected);
    }

    // The entries sit at both ends of the index range: 2147483646 is the last one that a count of
    // 2147483647 allows. They have to be found from the members that exist, not by trying each
    // index.
    void corruptCountsAreCheap()
    {
        // A count near the 32-bit limit must neither loop to it nor allocate for it.
        const QByteArray json = withInstance(R"({"_p_count":2147483647,"_pk0":"a","_pv0":1,"_pk2147483646":"z",)"
                                             R"("_pv2147483646":2,"_e_count":2147483647,)"
                                             R"("_ev5":)" +
                                             quoted(R"({"clicked":[{}]})") + "}");
        QElapsedTimer timer;
        timer.start();
        const WidgetInstance w = inst0(projectFromJson(parse(json)));
        // The limit is far above what reading a handful of members takes, so a slow machine passes
        // while a loop over two billion indexes should not.
        QVERIFY2(timer.elapsed() < 5000, "reading took as long as the stored count");
        QCOMPARE(w.properties, (QVariantMap{{QStringLiteral("a"), 1}, {QStringLiteral("z"), 2}}));
        // _ev5 is the one event entry stored. The indexes without a member add no bindings, or
        // there would be more than this single name.
        QCOMPARE(names(w.events), QVariant(QStringList{"clicked:1"}));
    }

    // Looks at the JSON itself, since the round trip would also succeed with a different but
    // consistent pair of writer and reader.
    void writerForms()
    {
        // Defaults written for empty settings; read back they stay.
        ProjectData p;
        p.i18n.separator.clear();
        // Blank and empty names are cleaned away on writing as on reading, which leaves an empty
        // list and so the two default locales.
        p.i18n.locales = {QStringLiteral(" "), QString()};
        p.dataClient.protocolPlugin.clear();
        p.webmirror.webroot.clear();
        const QJsonObject o = projectToJson(p);
        QCOMPARE(o["i18n"]["separator"].toString(), QStringLiteral("||"));
        QCOMPARE(o["i18n"]["locales"].toArray(), QJsonArray({"en", "zh_CN"}));
        QCOMPARE(o["dataClient"]["protocolPlugin"].toString(), QStringLiteral("networkplugin.fenhmi_network"));
        QCOMPARE(o["webmirror"]["webroot"].toString(), QStringLiteral("webroot"));
        QVERIFY(!o["dataClient"].toObject().contains("_pc_count"));
        QCOMPARE(compact(o["bindingGraph"].toObject()), QByteArray(R"({"schemaVersion":"4.0","views":{}})"));
        // The built-in variable is written first, and only into the output.
        QVERIFY(p.dataVariables.isEmpty());
        // The project was empty, yet entry 0 of the output is the built-in variable: the writer
        // adds it to what it writes and leaves its argument alone.
        QCOMPARE(o["dataVariables"][0]["id"].toString(), QStringLiteral("system.currentLanguage"));

        // The flattened form, and no member at all for an empty map.
        WidgetInstance w;
        w.properties = {{QStringLiteral("text"), QStringLiteral("OK")}, {QStringLiteral("color"), 255}};
        const QJsonObject wo = widgetInstanceToJson(w);
        QCOMPARE(wo["_p_count"].toInt(), 2);
        // "text" was given first, but a QVariantMap is sorted by key, so "color" gets index 0.
        // This keeps the numbering the same from one save to the next.
        QCOMPARE(wo["_pk0"].toString(), QStringLiteral("color"));
        QCOMPARE(wo["_pv0"].toVariant(), QVariant(qlonglong(255)));
        QCOMPARE(wo["_pk1"].toString(), QStringLiteral("text"));
        QCOMPARE(wo["_pv1"].toString(), QStringLiteral("OK"));
        // Without any bindings the member is left out. A list whose bindings are all dropped still
        // writes it, as checked further down.
        QVERIFY(!wo.contains("_e_raw"));
        QVERIFY(!widgetInstanceToJson(WidgetInstance()).contains("_p_count"));

        // _e_raw is the Base64 of the compact events object, also when every binding is dropped.
        w.events = {{QStringLiteral("clicked"), QString(), {EventAction()}}};
        const QByteArray raw = QByteArray::fromBase64(widgetInstanceToJson(w)["_e_raw"].toString().toLatin1());
        QCOMPARE(raw, compact(eventBindingsToJson(w.events)));
        // The binding was given no execution mode and is written with "sequence".
        QVERIFY(raw.startsWith(R"({"clicked":{"actions":[{)") && raw.endsWith(R"(],"executionMode":"sequence"}})"));
        w.events = {{QString(), QStringLiteral("sequence"), {EventAction()}}};
        QCOMPARE(widgetInstanceToJson(w)["_e_raw"].toString(), QStringLiteral("e30="));

        // Optional members of actions, screens and bindings.
        const QJsonObject plain = eventActionToJson(EventAction());
        QVERIFY(!plain.contains("logValue") && !plain.contains("conditionalValues") && !plain.contains("_ap_count"));
        EventAction a;
        a.conditionalValues = {{QStringLiteral("true"), QStringLiteral("v"), QString()}};
        // The third text of the conditional value is empty and its member is left out.
        QCOMPARE(compact(eventActionToJson(a)["conditionalValues"][0].toObject()),
                 QByteArray(R"({"condition":"true","value":"v"})"));
        ScreenData s;
        // The width is set but the screen has no type, so neither it nor a height reaches the
        // file.
        s.width = 800;
        const QJsonObject so = screenToJson(s);
        QVERIFY(!so.contains("screenType") && !so.contains("width") && !so.contains("height"));
        QVERIFY(so["widgets"].isArray());
        EventAction first, second;
        first.id = QStringLiteral("first");
        second.id = QStringLiteral("second");
        // Event names become the members of one object, so two bindings of the same event cannot
        // both be stored. The later one replaces the earlier, and the action "first" is not
        // written.
        const QJsonObject twice = eventBindingsToJson(
            {{QStringLiteral("e"), QString(), {first}}, {QStringLiteral("e"), QString(), {second}}});
        QCOMPARE(twice.size(), 1);
        QCOMPARE(twice["e"]["actions"][0]["id"].toString(), QStringLiteral("second"));

        // Meta fields without a name are not written.
        DataVariable v;
        // The nameless field disappears even though it has a type, while the named one without a
        // type is written as "string".
        v.metaFields = {{QString(), QStringLiteral("x"), QString(), QString()},
                        {QStringLiteral("f"), QString(), {}, {}}};
        const QJsonArray fields = dataVariableToJson(v)["metaFields"].toArray();
        QCOMPARE(fields.size(), 1);
        QCOMPARE(fields[0]["type"].toString(), QStringLiteral("string"));
    }

    void screenTypeWidgetsStayOutOfGlobals()
    {
        ScreenTypeInfo info;
        info.id = QStringLiteral("status_bar_test");
        info.widgetId = QStringLiteral("status_bar_test_widget");
        // The registry is a single shared instance and keeps this type for the tests that follow,
        // hence an id and widget id that no other test uses.
        ScreenTypeRegistry::instance().registerType(info);
        ProjectData p;
        WidgetInstance page, global;
        page.widgetId = info.widgetId;
        global.widgetId = QStringLiteral("lv_button_basic");
        p.globalWidgets = {page, global};
        // The writer leaves out the widget whose widgetId belongs to a registered screen type. The
        // other is written as global although its flag was never set here, and the project itself
        // still holds both.
        const QJsonArray globals = projectToJson(p)["globalWidgets"].toArray();
        QCOMPARE(globals.size(), 1);
        QCOMPARE(globals[0]["widgetId"].toString(), QStringLiteral("lv_button_basic"));
        QCOMPARE(globals[0]["isGlobal"].toBool(), true);
        QCOMPARE(p.globalWidgets.size(), 2);
    }

    // The json column holds the text of a single value; the test adds the array brackets around
    // it.
    void variantConversion_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("invalid") << QVariant() << QByteArray("null");
        // Qt converts a null variant to "" as text; it must stay null.
        QTest::newRow("null") << QVariant::fromValue(nullptr) << QByteArray("null");
        QTest::newRow("bool") << QVariant(true) << QByteArray("true");
        QTest::newRow("int") << QVariant(-7) << QByteArray("-7");
        // 1 << 62 lies far beyond the range in which a double holds every integer, so the digits
        // come out right only if the value travels as a 64-bit integer.
        QTest::newRow("long long") << QVariant(qlonglong(1) << 62) << QByteArray("4611686018427387904");
        // All 64 bits set are 18446744073709551615 unsigned. The value is stored through the
        // signed type, where the same bits mean -1.
        QTest::newRow("unsigned as signed") << QVariant(~qulonglong(0)) << QByteArray("-1");
        // The text has no decimal part, so nothing in the file tells 100.0 from the integer 100.
        QTest::newRow("whole real") << QVariant(100.0) << QByteArray("100");
        QTest::newRow("real") << QVariant(0.1) << QByteArray("0.1");
        // 0.5 is exact in binary, so widening the float to a double adds no stray digits, as it
        // would with 0.1f.
        QTest::newRow("float") << QVariant(0.5f) << QByteArray("0.5");
        // JSON has no notation for infinity, so null takes its place.
        QTest::newRow("not finite") << QVariant(qInf()) << QByteArray("null");
        QTest::newRow("text") << QVariant(QString::fromUtf8("ü")) << QByteArray("\"ü\"");
        QTest::newRow("text list") << QVariant(QStringList{"a", "b"}) << QByteArray(R"(["a","b"])");
        QTest::newRow("nested") << QVariant(QVariantMap{{"l", QVariantList{1, QVariant(), QVariantMap{}}}})
                                << QByteArray(R"({"l":[1,null,{}]})");
        QTest::newRow("date as text") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)))
                                      << QByteArray("\"2024-01-02T03:04:05.000\"");
        // A QSize has no conversion to text, and such a value becomes null rather than an empty
        // text.
        QTest::newRow("no text form") << QVariant(QSize(1, 2)) << QByteArray("null");
    }

    void variantConversion()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, json);
        // The value is wrapped in an array because a document cannot hold a bare number, text or
        // null at the top.
        const QByteArray doc = QJsonDocument(QJsonArray{variantToJsonValue(value)}).toJson(QJsonDocument::Compact);
        QCOMPARE(doc, "[" + json + "]");
    }

    void builtinVariable()
    {
        // Added at the front when missing.
        ProjectData p;
        DataVariable user;
        user.name = QStringLiteral("$a");
        p.dataVariables = {user};
        ensureBuiltinVariables(p);
        // The user's variable moves to index 1. This is why var0 reads that index.
        QCOMPARE(p.dataVariables.size(), 2);
        QCOMPARE(p.dataVariables[0], makeCurrentLanguageVariable());

        // A user-made variable of that name keeps its value and id but becomes the system one.
        DataVariable own;
        own.id = QStringLiteral("mine");
        own.name = QStringLiteral("$currentLanguage");
        own.source = QStringLiteral("user");
        own.group = QStringLiteral("G");
        own.value = QStringLiteral("en");
        own.editable = false;
        own.min = 3;
        p.dataVariables = {user, own};
        ensureBuiltinVariables(p);
        QCOMPARE(p.dataVariables.size(), 2);
        const DataVariable fixed = p.dataVariables[1];
        QCOMPARE(fixed.id, QStringLiteral("mine"));
        QCOMPARE(fixed.value, QVariant(QStringLiteral("en")));
        // No default was set, so it comes out as the variable's own value "en".
        QCOMPARE(fixed.defaultValue, QVariant(QStringLiteral("en")));
        QCOMPARE(fixed.source, QStringLiteral("system"));
        QCOMPARE(fixed.group, QStringLiteral("I18n"));
        QCOMPARE(fixed.type, QStringLiteral("number")); // not empty, so left alone
        // editable was false beforehand and stays so, while removable was true by default and is
        // forced to false.
        QVERIFY(fixed.builtIn && !fixed.removable && !fixed.editable);
        QCOMPARE(fixed.min, 3.0);

        // Matched by id whatever the name; a later match is left alone; a second run changes nothing.
        DataVariable byId;
        byId.id = QStringLiteral("system.currentLanguage");
        byId.name = QStringLiteral("$lang");
        DataVariable later = own;
        // The first entry matches by id and the second by name. Only the first one is completed,
        // and the missing value becomes "zh_CN".
        p.dataVariables = {byId, later};
        ensureBuiltinVariables(p);
        QCOMPARE(p.dataVariables[0].name, QStringLiteral("$lang"));
        QVERIFY(p.dataVariables[0].builtIn);
        QCOMPARE(p.dataVariables[0].value, QVariant(QStringLiteral("zh_CN")));
        QCOMPARE(p.dataVariables[1], later);
        const ProjectData once = p;
        ensureBuiltinVariables(p);
        // Reading and writing both make sure of this variable, so a repeated run must neither add
        // another nor change the first.
        QCOMPARE(p, once);

        // A null pointer is accepted and nothing happens.
        ensureBuiltinVariablesIfProject(nullptr);
        ProjectData fresh;
        ensureBuiltinVariablesIfProject(&fresh);
        QCOMPARE(fresh.dataVariables.size(), 1);
    }

    void unknownGraphVersionIsKept()
    {
        // Holds members the current form does not know, and a fractional x that reading into
        // records would lose. The text can come back unchanged only if the object is kept as it
        // was read.
        const QByteArray graph = R"({"schemaVersion":"3.0","views":{"w1":{"legacyNodes":[{"id":"n","x":1.5}]}},)"
                                 R"("extra":[1,2]})";
        ProjectData p = projectFromJson(parse(withGraph(graph)));
        QVERIFY(p.bindingGraph.views.isEmpty());
        // The version in the record is the current one, not the "3.0" of the file;
        // hasUnsupportedForm tells that an unread graph is being held.
        QCOMPARE(p.bindingGraph.schemaVersion, QStringLiteral("4.0"));
        QVERIFY(p.bindingGraph.hasUnsupportedForm());
        QCOMPARE(compact(projectToJson(p)["bindingGraph"].toObject()), compact(parse(graph)));
        // Once the graph has views of its own, the current form is written.
        p.bindingGraph.views.insert(QStringLiteral("v"), BindingGraphView());
        const QJsonObject rewritten = projectToJson(p);
        QCOMPARE(rewritten["bindingGraph"]["schemaVersion"].toString(), QStringLiteral("4.0"));
        // An empty graph object is nothing worth keeping.
        QVERIFY(!projectFromJson(parse(withGraph("{}"))).bindingGraph.hasUnsupportedForm());
    }
};

// Creates no application object, so nothing called from these tests may depend on one or on a
// running event loop.
QTEST_APPLESS_MAIN(TestProjectRecords)
#include "tst_projectrecords.moc"
