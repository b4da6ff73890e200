/*
 * Tests the clipboard reader on hand-written JSON and then the writer and reader together. The
 * tables go from the outside in: whole documents through widgetInstancesFromClipboard(), then the
 * fields and events of one element through widgetInstanceFromClipboardJson(), which needs no
 * schema. A refused document shows as an empty list. The round trip compares the parts that change
 * form, events and properties, on their own before it compares the whole widget.
 */
#include "model/clipboardformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// The clipboard document: its reader's refusals and fallbacks, and a lossless round trip.
class TestClipboardFormat : public QObject
{
    Q_OBJECT

  private:
    // Both arguments are pasted in as raw JSON. A text schema must therefore bring its own quotes,
    // as the default does, and a row can pass 1 to get a number instead. No version is written.
    static QByteArray doc(const QByteArray &widgets, const QByteArray &schema = "\"peltra-FenTarn-widget-instances\"")
    {
        return "{\"schema\":" + schema + ",\"widgets\":" + widgets + "}";
    }

  private slots:
    void readerTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("widgetIds");
        QTest::newRow("not json") << QByteArray("{nope") << QStringList();
        QTest::newRow("top-level array") << QByteArray("[{\"widgetId\":\"a\"}]") << QStringList();
        QTest::newRow("schema letter case")
            << doc("[{\"widgetId\":\"a\"}]", "\"Peltra-FenTarn-widget-instances\"") << QStringList();
        QTest::newRow("schema not text") << doc("[{\"widgetId\":\"a\"}]", "1") << QStringList();
        QTest::newRow("no version, fine") << doc("[{\"widgetId\":\"a\"}]") << QStringList{"a"};
        QTest::newRow("version 2, fine") << QByteArray("{\"schema\":\"peltra-FenTarn-widget-instances\",\"version\":2,"
                                                       "\"widgets\":[{\"widgetId\":\"a\"}]}")
                                         << QStringList{"a"};
        QTest::newRow("widgets not an array") << doc("{}") << QStringList();
        // Of five elements three are dropped: one without widgetId, one with an empty widgetId,
        // and the number 3. The remaining ones are kept, so one bad element does not refuse the
        // document.
        QTest::newRow("dropped without type, order kept")
            << doc("[{\"widgetId\":\"a\"},{\"name\":\"x\"},{\"widgetId\":\"\"},3,{\"widgetId\":\"b\"}]")
            << QStringList{"a", "b"};
    }
    void readerTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, widgetIds);
        QStringList got;
        for (const WidgetInstance &w : widgetInstancesFromClipboard(bytes))
            got.append(w.widgetId);
        QCOMPARE(got, widgetIds);
    }

    // A field that is missing or unusable takes its default: tab index -1, size 100 by 100,
    // visible.
    void elementFallbacks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("visible");
        QTest::newRow("only the type") << QByteArray("{\"widgetId\":\"a\"}") << -1 << 100 << 100 << true;
        // 2.5 is not rounded to 2 but treated as unusable.
        QTest::newRow("fractional tab index")
            << QByteArray("{\"widgetId\":\"a\",\"tabIndex\":2.5}") << -1 << 100 << 100 << true;
        QTest::newRow("width as text") << QByteArray("{\"widgetId\":\"a\",\"width\":\"120\"}") << -1 << 100 << 100
                                       << true;
        // 3000000000 exceeds 2147483647, the largest 32-bit int. It must give the default of 100,
        // not a wrapped negative height.
        QTest::newRow("height beyond 32 bits")
            << QByteArray("{\"widgetId\":\"a\",\"height\":3000000000}") << -1 << 100 << 100 << true;
        // The number 0 does not count as false, so the widget stays visible. The valid tabIndex
        // beside it is still read, which shows that each field falls back separately.
        QTest::newRow("visible not bool")
            << QByteArray("{\"widgetId\":\"a\",\"visible\":0,\"tabIndex\":2}") << 2 << 100 << 100 << true;
        QTest::newRow("given") << QByteArray("{\"widgetId\":\"a\",\"width\":7,\"height\":9,\"visible\":false}") << -1
                               << 7 << 9 << false;
    }
    void elementFallbacks()
    {
        QFETCH(QByteArray, json);
        const WidgetInstance w = widgetInstanceFromClipboardJson(QJsonDocument::fromJson(json).object());
        QFETCH(int, tabIndex);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, visible);
        QCOMPARE(w.tabIndex, tabIndex);
        QCOMPARE(w.width, width);
        QCOMPARE(w.height, height);
        QCOMPARE(w.visible, visible);
        // A missing instance id stays empty; the reader does not make one up.
        QVERIFY(w.instanceId.isEmpty());
        QCOMPARE(w.x, 0);
        QVERIFY(w.properties.isEmpty());
    }

    // An event name maps either to a bare array of actions or to an object with executionMode and
    // actions. The bare form has no place for a mode and reads as "sequence". A binding that ends
    // up without actions is left out, even when its mode is given.
    void eventForms_data()
    {
        QTest::addColumn<QByteArray>("events");
        QTest::addColumn<QStringList>("summary"); // "event:mode:actions"
        QTest::newRow("bare array") << QByteArray("{\"Clicked\":[{\"id\":\"1\"},{\"id\":\"2\"}]}")
                                    << QStringList{"Clicked:sequence:2"};
        QTest::newRow("empty actions") << QByteArray("{\"Clicked\":{\"executionMode\":\"parallel\",\"actions\":[]}}")
                                       << QStringList();
        // The three entries are skipped because none is an object, which leaves no action and so
        // no binding.
        QTest::newRow("only non-objects") << QByteArray("{\"Clicked\":{\"actions\":[1,\"x\",null]}}") << QStringList();
        // An empty object does count as an action; its fields take their defaults.
        QTest::newRow("mode missing") << QByteArray("{\"Clicked\":{\"actions\":[{}]}}")
                                      << QStringList{"Clicked:sequence:1"};
        QTest::newRow("sorted by name") << QByteArray("{\"Released\":[{}],\"Clicked\":[{}]}")
                                        << QStringList{"Clicked:sequence:1", "Released:sequence:1"};
    }
    void eventForms()
    {
        QFETCH(QByteArray, events);
        QFETCH(QStringList, summary);
        const WidgetInstance w = widgetInstanceFromClipboardJson(
            QJsonDocument::fromJson("{\"widgetId\":\"a\",\"events\":" + events + "}").object());
        QStringList got;
        for (const EventBinding &b : w.events)
            got.append(QStringLiteral("%1:%2:%3").arg(b.eventName, b.executionMode).arg(b.actions.size()));
        QCOMPARE(got, summary);
        // No row gives "enabled" or a delay, so these are the reader's defaults for an action.
        for (const EventBinding &b : w.events)
            for (const EventAction &a : b.actions) {
                QVERIFY(a.enabled);
                QCOMPARE(a.delayMs, 0);
            }
    }

    // Everything comes back by value: bindings, log flags, conditional values and properties.
    void roundTrip()
    {
        WidgetInstance w;
        w.instanceId = QStringLiteral("i1");
        w.widgetId = QStringLiteral("lv_button_basic");
        w.name = QStringLiteral("Button_1");
        w.parentId = QStringLiteral("g1");
        w.coordinateMode = QStringLiteral("local");
        w.tabIndex = 2;
        w.zOrder = 4;
        w.x = -3;
        w.y = 8;
        w.width = 160;
        w.height = 52;
        w.locked = true;
        w.isHidden = true;
        w.properties = {{QStringLiteral("label"), QStringLiteral("OK")},
                        {QStringLiteral("font_size"), 16},
                        {QStringLiteral("ratio"), 0.5},
                        {QStringLiteral("on"), true},
                        {QStringLiteral("list"), QVariantList{1, QStringLiteral("a")}}};
        EventAction a;
        a.id = QStringLiteral("a1");
        a.type = QStringLiteral("set_property");
        a.targetId = QStringLiteral("lbl");
        a.params = {{QStringLiteral("property"), QStringLiteral("text")}, {QStringLiteral("value"), 3}};
        a.condition = QStringLiteral("x > 1");
        a.delayMs = 250;
        a.enabled = false;
        a.logValue = true;
        a.conditionalValues = {{QStringLiteral("x > 2"), QStringLiteral("big"), QStringLiteral("Big")},
                               {QStringLiteral("true"), QStringLiteral("small"), QString()}};
        // Differs from the first action in its id, in the log flag and in having no conditional
        // values, so both states of these fields make the trip.
        EventAction b = a;
        b.id = QStringLiteral("a2");
        b.logValue = false;
        b.conditionalValues.clear();
        EventAction c;
        c.id = QStringLiteral("a3");
        c.type = QStringLiteral("custom_code");
        c.code = QStringLiteral("print(1)\n");
        // The bindings are deliberately unsorted, with one name used twice under different modes,
        // to show the merging and sorting checked below.
        w.events = {{QStringLiteral("Released"), QString(), {b}},
                    {QStringLiteral("Clicked"), QStringLiteral("parallel"), {a}},
                    {QStringLiteral("Clicked"), QStringLiteral("sequence"), {c}}};

        const QList<WidgetInstance> back = widgetInstancesFromClipboard(widgetInstancesToClipboard({w}));
        // Has to precede first(), which must not be called on an empty list; a failed QCOMPARE
        // leaves the test here.
        QCOMPARE(back.size(), 1);
        const WidgetInstance &r = back.first();
        // Two bindings of one name merge, actions in order; the first mode holds; an empty mode
        // comes back as "sequence"; names come back sorted.
        QCOMPARE(r.events.size(), 2);
        QCOMPARE(r.events.at(0).eventName, QStringLiteral("Clicked"));
        QCOMPARE(r.events.at(0).executionMode, QStringLiteral("parallel"));
        QCOMPARE(r.events.at(0).actions, (QList<EventAction>{a, c}));
        QCOMPARE(r.events.at(1).executionMode, QStringLiteral("sequence"));
        QCOMPARE(r.events.at(1).actions, QList<EventAction>{b});

        // Starts from the original and takes over just the events and properties that came back,
        // since those are compared separately. The final comparison then covers the remaining
        // fields. A field added to WidgetInstance is tested here once it is given a value other
        // than its default above.
        WidgetInstance expected = w;
        expected.events = r.events;
        // Whole numbers come back as integers of another width; compare properties by value.
        QCOMPARE(r.properties.keys(), w.properties.keys());
        for (const QString &key : w.properties.keys())
            QCOMPARE(r.properties.value(key).toString(), w.properties.value(key).toString());
        expected.properties = r.properties;
        QCOMPARE(r, expected);

        // The document is compact and carries the schema.
        const QByteArray bytes = widgetInstancesToClipboard({});
        // Looking for spaces works because the list is empty: a widget's name or code could
        // contain spaces of its own.
        QVERIFY(!bytes.contains(' '));
        QCOMPARE(QJsonDocument::fromJson(bytes).object().value("widgets").toArray().size(), 0);
    }
};

// The model code runs without a GUI, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestClipboardFormat)
#include "tst_clipboardformat.moc"
