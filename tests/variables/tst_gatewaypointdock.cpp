// The gateway point browser against the stand-in gateway as a process: the requests it sends (as
// the gateway records them), its failures, the tree it builds, the variables and meta fields it
// derives, its filter and its import texts.

#include "gatewaytestsupport.h"
#include "model/gatewayimport.h"
#include "model/projectdata.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace
{
// Reads the label by its object name and uses the result at once, so the dock must keep the name
// gwStatusLabel.
QString status(GatewayPointDock &dock)
{
    return dock.findChild<QLabel *>(QStringLiteral("gwStatusLabel"))->text();
}

QPushButton *connectButton(GatewayPointDock &dock)
{
    return dock.findChild<QPushButton *>(QStringLiteral("gwConnectButton"));
}

QTreeWidget *tree(GatewayPointDock &dock)
{
    return dock.findChild<QTreeWidget *>(QStringLiteral("gwPointTree"));
}

// Walks the tree from top to bottom and returns the first item with this id, so of a repeated id
// the later items are not reachable here. Gives null when nothing matches; the callers use the
// result without a check.
QTreeWidgetItem *itemById(GatewayPointDock &dock, const QString &id)
{
    QTreeWidgetItemIterator it(tree(dock));
    for (; *it; ++it)
        if ((*it)->data(0, GatewayPointDock::IdRole).toString() == id)
            return *it;
    return nullptr;
}

// Matches the whole text of column 0, including any suffix: "Misc  (3)" is found, "Misc" would not
// be. Items hidden by the filter are found too, which the filter test needs to check that they are
// hidden.
QTreeWidgetItem *itemByText(GatewayPointDock &dock, const QString &text)
{
    QTreeWidgetItemIterator it(tree(dock));
    for (; *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

// points_tree.json: folders, a nested point, a numeric id, a repeated id, a blank-and-slash id,
// an id holding every import separator and a quote, and a point whose description is its id.
QByteArray treeFixture()
{
    // A missing fixture gives an empty array instead of a failure here, so the trouble first shows
    // in the test that writes the bytes out.
    QFile f(QFINDTESTDATA("points_tree.json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The tests drive the dock through its named widgets and public calls, then check both ends: the
// texts, variables and signals of the dock, and the requests the gateway process wrote down. The
// gateway object exists from init() on, but its process runs only once a test calls start(). Files
// are written before that, because their paths are passed as arguments.
class TstGatewayPointDock : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test calls this before each data row as well as each plain test, so every row begins with
    // a new folder and an empty request record.
    void init() { m_gateway = std::make_unique<StandinGateway>(); }
    // Within the gateway object the process is destroyed before the folder, the reverse of their
    // declaration, so the folder with the record outlasts the process object.
    void cleanup() { m_gateway.reset(); }

    void projectSettings_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hmi port dropped") << "10.0.0.5:8085"
                                          << "http://10.0.0.5";
        QTest::newRow("https other port kept") << "https://gw.example:9443"
                                               << "https://gw.example:9443";
        QTest::newRow("empty") << ""
                               << "http://127.0.0.1";
        QTest::newRow("blanks") << "  h:81  "
                                << "http://h:81";
    }
    void projectSettings()
    {
        QFETCH(QString, server);
        QFETCH(QString, shown);
        // Declared before the dock, so it is destroyed after it; the dock is handed a pointer to
        // it.
        ProjectData project;
        project.dataClient.server = server;
        project.dataClient.token = QStringLiteral("t0k");
        GatewayPointDock dock;
        // Typed before setProject() to show that taking over a project fills the server and the
        // token but leaves the path alone.
        dockEdit(dock, "gwPathEdit")->setText(QStringLiteral("/typed"));
        dock.setProject(&project);
        QCOMPARE(dockEdit(dock, "gwServerEdit")->text(), shown);
        QCOMPARE(dockEdit(dock, "gwPathEdit")->text(), QStringLiteral("/typed"));
        QCOMPARE(dockEdit(dock, "gwTokenEdit")->text(), QStringLiteral("t0k"));
        QCOMPARE(dockEdit(dock, "gwTokenEdit")->echoMode(), QLineEdit::Password);
    }

    // URL forms; the token is never a query item, whatever the path already carries.
    void urls_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("real");
        // ws becomes http, and the slash after the port and the missing one before "api" still
        // join with exactly one slash.
        QTest::newRow("ws and relative path") << "ws://host:81/"
                                              << "api/getTagsTree"
                                              << "http://host:81/api/getTagsTree"
                                              << "http://host:81/api/getRealData";
        // Scheme and end point are recognised in any letter case. The tree URL keeps the path as
        // typed, while the real data URL has the last part replaced by getRealData in its own
        // spelling.
        QTest::newRow("wss") << "WSS://host"
                             << "/x/GETTAGSTREE"
                             << "https://host/x/GETTAGSTREE"
                             << "https://host/x/getRealData";
        // An empty path falls back to /scada/getTagsTree. Port 8085 stays here, because the server
        // is typed and does not come from a project.
        QTest::newRow("no scheme") << "h:8085"
                                   << ""
                                   << "http://h:8085/scada/getTagsTree"
                                   << "http://h:8085/scada/getRealData";
        // "points" does not name getTagsTree, so there is nothing to replace and the real data URL
        // uses the default /scada/getRealData.
        QTest::newRow("https with port") << "https://gw:9443"
                                         << "points"
                                         << "https://gw:9443/points"
                                         << "https://gw:9443/scada/getRealData";
        QTest::newRow("empty fields") << ""
                                      << ""
                                      << "http://127.0.0.1:8080/scada/getTagsTree"
                                      << "http://127.0.0.1:8080/scada/getRealData";
        QTest::newRow("query kept") << "h"
                                    << "/t/getTagsTree?x=1"
                                    << "http://h/t/getTagsTree?x=1"
                                    << "http://h/t/getRealData?x=1";
    }
    void urls()
    {
        QFETCH(QString, server);
        QFETCH(QString, path);
        QFETCH(QString, tree);
        QFETCH(QString, real);
        GatewayPointDock dock;
        dockEdit(dock, "gwServerEdit")->setText(server);
        dockEdit(dock, "gwPathEdit")->setText(path);
        // With a token set, comparing the complete URLs also proves that it was added to neither
        // of them.
        dockEdit(dock, "gwTokenEdit")->setText(QStringLiteral("secret"));
        QCOMPARE(dock.tagsTreeUrl().toString(), tree);
        QCOMPARE(dock.realDataUrl().toString(), real);
    }

    // What reaches the gateway: the POST with "token", the GET with "Authorization: Bearer", and
    // the token in no query and in no status text.
    void requestsAsRecorded_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("treePath");
        QTest::addColumn<QString>("realPath");
        // %1 stands for the port, which is known only after the gateway has started; the test
        // fills it in when it connects.
        QTest::newRow("ws and relative path") << "ws://127.0.0.1:%1/"
                                              << "api/getTagsTree"
                                              << "/api/getTagsTree"
                                              << "/api/getRealData";
        QTest::newRow("no scheme") << "127.0.0.1:%1"
                                   << ""
                                   << "/scada/getTagsTree"
                                   << "/scada/getRealData";
        // The gateway records path and query as separate fields, so the expected paths come
        // without "?site=2".
        QTest::newRow("query in the path") << "http://127.0.0.1:%1"
                                           << "/scada/getTagsTree?site=2"
                                           << "/scada/getTagsTree"
                                           << "/scada/getRealData";
        // A tree path that holds "getRealData" itself: replies are told apart by object.
        QTest::newRow("tree path naming real data") << "http://127.0.0.1:%1"
                                                    << "/gw/getRealData/getTagsTree"
                                                    << "/gw/getRealData/getTagsTree"
                                                    << "/gw/getRealData/getRealData";
    }
    void requestsAsRecorded()
    {
        QFETCH(QString, server);
        QFETCH(QString, path);
        QFETCH(QString, treePath);
        QFETCH(QString, realPath);
        QVERIFY(m_gateway->start({"--token", "s3cr et", "--tree-path", treePath}));
        GatewayPointDock dock;
        // The outer blanks must be trimmed and the inner one kept: the headers are compared with
        // "s3cr et" below.
        dockEdit(dock, "gwTokenEdit")->setText(QStringLiteral(" s3cr et "));
        QSignalSpy changed(&dock, &GatewayPointDock::gatewayVariablesChanged);
        // Starts as the opposite of the expected result, so the check below cannot pass on a value
        // that was left untouched.
        bool ok = false;
        QVERIFY(connectAndWait(dock, server.arg(m_gateway->port()), path, &ok));
        QVERIFY2(ok, qPrintable(status(dock)));
        QVERIFY(!status(dock).contains(QStringLiteral("s3cr")));
        QTRY_COMPARE(changed.count(), 2); // the tree, then the meta fields of the real data
        // connectAndWait() returns at the end of the tree request. The real data request follows
        // it, so its record has to be polled for.
        QTRY_COMPARE(m_gateway->records().size(), 2);
        const QList<QJsonObject> records = m_gateway->records();
        // The records are in order of arrival: the tree request comes first, the real data request
        // second.
        const QJsonObject post = records.at(0), get = records.at(1);
        QCOMPARE(post.value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(post.value("path").toString(), treePath);
        QCOMPARE(post.value("body").toString(), QStringLiteral("{}"));
        QCOMPARE(post.value("headers").toObject().value("token").toString(), QStringLiteral("s3cr et"));
        QVERIFY(post.value("headers").toObject().value("content-type").toString().startsWith("application/json"));
        QCOMPARE(get.value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(get.value("path").toString(), realPath);
        QCOMPARE(get.value("headers").toObject().value("authorization").toString(), QStringLiteral("Bearer s3cr et"));
        for (const QJsonObject &r : records)
            QVERIFY2(!r.value("query").toString().contains(QStringLiteral("token")),
                     qPrintable(r.value("query").toString()));
        QVERIFY(connectButton(dock)->isEnabled());
        // Started without --tree-file, the gateway serves a tree of its own that yields 8
        // variables; failures() relies on the same number.
        QCOMPARE(dock.gatewayVariables().size(), 8);
    }

    // With an empty token field both headers must be absent altogether, not sent with an empty
    // value. Two records are awaited first, so that the loop covers the POST and the GET.
    void noTokenNoHeaders()
    {
        QVERIFY(m_gateway->start());
        GatewayPointDock dock;
        QVERIFY(connectAndWait(dock, m_gateway->base(), QString()));
        QTRY_COMPARE(m_gateway->records().size(), 2);
        for (const QJsonObject &r : m_gateway->records()) {
            QVERIFY(!r.value("headers").toObject().contains("token"));
            QVERIFY(!r.value("headers").toObject().contains("authorization"));
        }
    }

    // A gateway that never answers: aborted after the (shortened) time-out.
    void hangingGateway()
    {
        QVERIFY(m_gateway->start({"--hang"}));
        GatewayPointDock dock;
        dock.setRequestTimeout(200);
        dockEdit(dock, "gwServerEdit")->setText(m_gateway->base());
        // The spy is set up before connecting, because the busy state has to be checked between
        // the call and the signal; connectAndWait() would return too late for that.
        QSignalSpy finished(&dock, &GatewayPointDock::gatewayConnectionFinished);
        dock.connectGateway();
        QVERIFY(!connectButton(dock)->isEnabled());
        QCOMPARE(connectButton(dock)->text(), QStringLiteral("连接中..."));
        QVERIFY(status(dock).startsWith(QStringLiteral("正在连接：")));
        dock.connectGateway(); // busy: ignored
        QVERIFY(finished.wait(3000));
        // One signal here and one record at the end show that the second connectGateway() neither
        // sent a request nor reported a result.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        // The box says what was tried and why it failed.
        QVERIFY2(status(dock).startsWith(QStringLiteral("连接失败：") + m_gateway->base()), qPrintable(status(dock)));
        // The number in the message is the time-out set above, so both have to change together.
        QVERIFY2(status(dock).endsWith(QStringLiteral("超时（200 ms 内无应答）")), qPrintable(status(dock)));
        QCOMPARE(dock.lastConnectionError(), status(dock));
        QVERIFY(connectButton(dock)->isEnabled());
        QCOMPARE(connectButton(dock)->text(), QStringLiteral("连接网关"));
        QCOMPARE(m_gateway->records().size(), 1);
    }

    // The address is refused inside connectGateway(), so the signal has been emitted when the call
    // returns. connectAndWait() does not fit here: its wait() looks for a further signal and would
    // run into its 5 seconds.
    void invalidAddress()
    {
        GatewayPointDock dock;
        dockEdit(dock, "gwServerEdit")->setText(QStringLiteral("http://[::1"));
        QSignalSpy finished(&dock, &GatewayPointDock::gatewayConnectionFinished);
        dock.connectGateway();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(status(dock), QStringLiteral("服务器地址无效：http://[::1"));
        QVERIFY(connectButton(dock)->isEnabled());
    }

    // Failed replies keep the tree that was loaded before.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("statusPrefix");
        // The file names in these rows are bare. The data function runs before init() has made the
        // gateway of the row, so the test turns them into full paths later.
        QTest::newRow("http error") << QStringList{"--status", "500"} << "连接失败：";
        QTest::newRow("invalid json") << QStringList{"--tree-file", "bad.json"} << "点表 JSON 解析失败：";
        // Valid JSON, but the root has to be an object; an array is reported with the same prefix
        // as broken JSON.
        QTest::newRow("array root") << QStringList{"--tree-file", "array.json"} << "点表 JSON 解析失败：";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, statusPrefix);
        // A second gateway loads a good tree first. The one of the fixture is then started with
        // the failing arguments, and the dock is moved over to it.
        StandinGateway good;
        QVERIFY(good.start());
        GatewayPointDock dock;
        QVERIFY(connectAndWait(dock, good.base(), QString()));
        QCOMPARE(dock.gatewayVariables().size(), 8);

        m_gateway->write("bad.json", "{\"data\": [");
        m_gateway->write("array.json", "[{\"id\":\"A\"}]");
        // Changes just the arguments that are file names: "bad.json" becomes its path in the
        // temporary folder, while "--status" and "500" stay as they are.
        for (QString &a : args)
            if (a.endsWith(".json"))
                a = m_gateway->path(a);
        QVERIFY(m_gateway->start(args));
        bool ok = true;
        QVERIFY(connectAndWait(dock, m_gateway->base(), QString(), &ok));
        QVERIFY(!ok);
        QVERIFY2(status(dock).startsWith(statusPrefix), qPrintable(status(dock)));
        // The prefix ends with a colon, so a text that still ends with one would lack the reason
        // for the failure.
        QVERIFY(!status(dock).endsWith(QStringLiteral("：")));
        // Still the 8 variables of the good gateway: the failed reply has not replaced the tree.
        QCOMPARE(dock.gatewayVariables().size(), 8);
        if (args.value(0) == QLatin1String("--status"))
            QVERIFY2(status(dock).endsWith(QStringLiteral("HTTP 500 Internal Server Error")), qPrintable(status(dock)));
        QVERIFY(dock.hasPoints());
    }

    // A root object whose "data" is empty becomes a node itself, and its id makes it a point.
    // Having no folder above it, its variable gets the bare group name, where treeAndVariables()
    // sees ".Plant" added.
    void emptyDataIsOneRootNode()
    {
        m_gateway->write("tree.json", R"({"id":"A.1","name":"Temp","data":[]})");
        QVERIFY(m_gateway->start({"--tree-file", m_gateway->path("tree.json")}));
        GatewayPointDock dock;
        bool ok = false;
        QVERIFY(connectAndWait(dock, m_gateway->base(), QString(), &ok));
        QVERIFY(ok);
        QCOMPARE(tree(dock)->topLevelItemCount(), 1);
        QTreeWidgetItem *item = tree(dock)->topLevelItem(0);
        QCOMPARE(item->text(0), QStringLiteral("Temp  <A.1>"));
        // Without a description in the JSON, the dock builds one from the id, and the tool tip
        // shows it below the id.
        QCOMPARE(item->data(0, GatewayPointDock::DescriptionRole).toString(), QStringLiteral("网关点位：A.1"));
        QCOMPARE(item->toolTip(0), QStringLiteral("A.1\n网关点位：A.1"));
        const QList<DataVariable> vars = dock.gatewayVariables();
        QCOMPARE(vars.size(), 1);
        // The variable name is "$" plus the id with its dot replaced: A.1 gives $A_1.
        QCOMPARE(vars.first().name, QStringLiteral("$A_1"));
        QCOMPARE(vars.first().group, QStringLiteral("📡 网关变量"));
    }

    // An object with neither id nor name still gets a row, with a placeholder as its text, but it
    // yields no variable. Success of the connection therefore does not mean that there are points.
    void emptyObjectIsNoPoint()
    {
        m_gateway->write("tree.json", R"({"code":"200","data":[]})");
        QVERIFY(m_gateway->start({"--tree-file", m_gateway->path("tree.json")}));
        GatewayPointDock dock;
        bool ok = true;
        QVERIFY(connectAndWait(dock, m_gateway->base(), QString(), &ok));
        QVERIFY(ok); // one unnamed folder: the tree is not empty
        QCOMPARE(tree(dock)->topLevelItem(0)->text(0), QStringLiteral("未命名节点"));
        QVERIFY(dock.gatewayVariables().isEmpty());
    }

    void treeAndVariables()
    {
        m_gateway->write("tree.json", treeFixture());
        // Three cases in one list: "id" is not taken as a meta field, the plain string "no" is
        // skipped, and the second "value" adds nothing. That leaves quality, value and unit.
        m_gateway->write("real.json",
                         R"({"data":[{"id":"x","value":"1","quality":"good"},"no",{"unit":"C","value":"2"}]})");
        QVERIFY(m_gateway->start(
            {"--tree-file", m_gateway->path("tree.json"), "--real-file", m_gateway->path("real.json")}));
        GatewayPointDock dock;
        QSignalSpy changed(&dock, &GatewayPointDock::gatewayVariablesChanged);
        QVERIFY(connectAndWait(dock, m_gateway->base(), QString()));
        // Every point item counts, the repeated id too; the numeric id makes a folder.
        QCOMPARE(status(dock), QStringLiteral("点表加载完成：6 个点位"));
        QVERIFY(!itemByText(dock, QStringLiteral("Numeric"))->data(0, GatewayPointDock::IsPointRole).toBool());
        // A point whose name differs from its id shows both, with the id in angle brackets; where
        // they are equal, the text appears once.
        QCOMPARE(itemById(dock, "Line1.Temp")->text(0), QStringLiteral("Line 1 temperature  <Line1.Temp>"));
        QCOMPARE(itemById(dock, "Same")->text(0), QStringLiteral("Same"));
        QCOMPARE(itemById(dock, "B/2 c")->text(0), QStringLiteral("B/2 c"));

        // The second change brings the meta fields. Reading the variables before it could miss the
        // 3 fields checked in the loop.
        QTRY_COMPARE(changed.count(), 2);
        const QList<DataVariable> vars = dock.gatewayVariables();
        QStringList names, groups;
        for (const DataVariable &v : vars) {
            names << v.name;
            groups << v.group;
            QCOMPARE(v.source, QStringLiteral("gateway"));
            QCOMPARE(v.type, QStringLiteral("string"));
            QVERIFY(v.id.isEmpty());
            QVERIFY(!v.removable);
            QCOMPARE(v.metaFields.size(), 3);
        }
        // Five names for 6 counted points, since the repeated id "Same" gives one variable. Dot,
        // slash and blank turn into underscores, but comma, semicolon, tab and quote stay in the
        // name.
        QCOMPARE(names, (QStringList{"$Line1_Temp", "$Line1_Temp_Max", "$B_2_c", "$a,b;c\td\"e", "$Same"}));
        // A group is the path of parents joined by dots. A point can be a parent too:
        // Line1.Temp.Max lies under Line1.Temp, whose part of the path is Line1_Temp.
        QCOMPARE(groups, (QStringList{"📡 网关变量.Plant", "📡 网关变量.Plant.Line1_Temp", "📡 网关变量.Misc",
                                      "📡 网关变量.Misc", "📡 网关变量.Misc"}));
        QCOMPARE(vars.first().externalId, QStringLiteral("Line1.Temp"));
        QCOMPARE(vars.first().description, QStringLiteral("Line 1 temperature"));
        QStringList meta;
        for (const VariableMetaField &f : dock.gatewayMetaFields()) {
            meta << f.name;
            QCOMPARE(f.label, f.name);
            QCOMPARE(f.type, QStringLiteral("string"));
        }
        // Element order; within an element the order the JSON object keeps (by name).
        QCOMPARE(meta, (QStringList{"quality", "value", "unit"}));
    }

    // Real data whose objects hold only "id" keeps the old meta fields and says nothing.
    void realDataWithoutKeys()
    {
        StandinGateway first;
        QVERIFY(first.start());
        GatewayPointDock dock;
        QSignalSpy changed(&dock, &GatewayPointDock::gatewayVariablesChanged);
        QVERIFY(connectAndWait(dock, first.base(), QString()));
        QTRY_COMPARE(changed.count(), 2);
        const int metaCount = int(dock.gatewayMetaFields().size());
        // Guards the last comparison, which would prove nothing if there had been no meta fields
        // to keep.
        QVERIFY(metaCount > 0);

        m_gateway->write("real.json", R"({"data":[{"id":"a"},{"id":"b"}]})");
        QVERIFY(m_gateway->start({"--real-file", m_gateway->path("real.json")}));
        QVERIFY(connectAndWait(dock, m_gateway->base(), QString()));
        QTRY_COMPARE(m_gateway->records().size(), 2);
        // Two changes came from the first gateway and the third is the new tree. Real data without
        // usable keys must not add a fourth.
        QTRY_COMPARE(changed.count(), 3);
        // The record shows that the request arrived, not that its reply was handled. The pause
        // gives a late signal time to appear before the count is checked again.
        QTest::qWait(100); // and no further change follows
        QCOMPARE(changed.count(), 3);
        QCOMPARE(dock.gatewayMetaFields().size(), metaCount);
    }

    void filter()
    {
        m_gateway->write("tree.json", treeFixture());
        QVERIFY(m_gateway->start({"--tree-file", m_gateway->path("tree.json")}));
        GatewayPointDock dock;
        QVERIFY(connectAndWait(dock, m_gateway->base(), QString()));
        // Blanks around the search text and its letter case must not matter.
        dockEdit(dock, "gwSearchEdit")->setText(QStringLiteral("  TEMP "));
        QTreeWidgetItem *plant = itemByText(dock, QStringLiteral("Plant"));
        QTreeWidgetItem *misc = itemByText(dock, QStringLiteral("Misc  (3)"));
        // "Plant" does not match "temp" itself; it stays visible, and is opened, because points
        // below it match.
        QVERIFY(!plant->isHidden());
        QVERIFY(plant->isExpanded());
        QVERIFY(misc->isHidden());
        QVERIFY(itemByText(dock, QStringLiteral("Numeric"))->isHidden());
        QVERIFY(!itemById(dock, "Line1.Temp.Max")->isHidden()); // its id holds "temp"

        QSignalSpy import(&dock, &GatewayPointDock::importGatewayVariablesRequested);
        dock.importVisiblePoints();
        QCOMPARE(import.count(), 1);
        // One line per visible point, as id, name and type. The name comes without the "$" that
        // gatewayVariables() puts in front.
        QCOMPARE(import.first().first().toString(),
                 QStringLiteral("Line1.Temp,Line1_Temp,string\nLine1.Temp.Max,Line1_Temp_Max,string"));
        QCOMPARE(status(dock), QStringLiteral("已提交当前搜索结果导入"));

        dockEdit(dock, "gwSearchEdit")->setText(QStringLiteral("nothing like it"));
        dock.importVisiblePoints();
        // With nothing visible no signal is sent, so the count stays at 1 and the status text
        // tells why.
        QCOMPARE(import.count(), 1);
        QCOMPARE(status(dock), QStringLiteral("当前没有可导入的点位"));
        dockEdit(dock, "gwSearchEdit")->clear();
        // The item pointer is still usable here, because filtering hides and shows the items and
        // does not rebuild the tree.
        QVERIFY(!misc->isHidden());
    }

    // Import lines: the Part's plain form, and quoted ids that the one reader reads back whole.
    void importSelected()
    {
        m_gateway->write("tree.json", treeFixture());
        QVERIFY(m_gateway->start({"--tree-file", m_gateway->path("tree.json")}));
        GatewayPointDock dock;
        QVERIFY(connectAndWait(dock, m_gateway->base(), QString()));
        QSignalSpy import(&dock, &GatewayPointDock::importGatewayVariablesRequested);
        // Nothing is selected yet, so this must ask for a selection and send no signal.
        dock.importSelectedPoints();
        QCOMPARE(status(dock), QStringLiteral("请先选择需要导入的点位"));
        QCOMPARE(import.count(), 0);

        itemById(dock, "a,b;c\td\"e")->setSelected(true);
        itemById(dock, "B/2 c")->setSelected(true);
        itemByText(dock, QStringLiteral("Plant"))->setSelected(true); // a folder adds nothing
        dock.importSelectedPoints();
        QCOMPARE(import.count(), 1);
        const QString text = import.first().first().toString();
        QVERIFY(text.contains(QStringLiteral("B/2 c,B_2_c,string")));
        // This id holds a comma, a semicolon, a tab and a quote, so splitting the line naively
        // would break it. Reading the text back with the parser checks the quoting without fixing
        // its exact form.
        const QList<GatewayImportEntry> entries = parseGatewayImportText(text);
        QCOMPARE(entries.size(), 2);
        // The three parts are joined by "|", which occurs in neither id. The checks use
        // contains(), so the order of the lines is left open.
        QStringList ids;
        for (const GatewayImportEntry &e : entries)
            ids << e.pointId + QLatin1Char('|') + e.name + QLatin1Char('|') + e.type;
        QVERIFY(ids.contains(QStringLiteral("a,b;c\td\"e|a,b;c\td\"e|string")));
        QVERIFY(ids.contains(QStringLiteral("B/2 c|B_2_c|string")));
        QCOMPARE(status(dock), QStringLiteral("已提交选中点位导入"));
    }

    void ensureVariableImported()
    {
        QVERIFY(m_gateway->start());
        ProjectData project;
        // A variable already in the project suppresses the import, so the test starts from an
        // empty list.
        project.dataVariables.clear();
        GatewayPointDock dock;
        dock.setProject(&project);
        QSignalSpy import(&dock, &GatewayPointDock::importGatewayVariablesRequested);
        dock.ensureVariableImported(QStringLiteral("$line1_temp.quality"));
        QCOMPARE(import.count(), 0); // no tree yet
        QVERIFY(connectAndWait(dock, m_gateway->base(), QString()));

        // Letter case is ignored and the field ".quality" is cut off. The import line takes its
        // spelling from the tree: Line1_Temp, not line1_TEMP.
        dock.ensureVariableImported(QStringLiteral("$line1_TEMP.quality"));
        QCOMPARE(import.count(), 1);
        // takeFirst() also empties the spy, so the later counts start from zero again.
        QCOMPARE(import.takeFirst().first().toString(), QStringLiteral("Line1.Temp,Line1_Temp,string"));
        // A name without "$" and without a field is found just as well.
        dock.ensureVariableImported(QStringLiteral("Tank_Level"));
        QCOMPARE(import.takeFirst().first().toString(), QStringLiteral("Tank.Level,Tank_Level,string"));
        // Neither an unknown name nor an empty one may send a signal.
        dock.ensureVariableImported(QStringLiteral("$Nowhere"));
        dock.ensureVariableImported(QString());
        QCOMPARE(import.count(), 0);

        DataVariable known;
        known.name = QStringLiteral("$LINE1_TEMP");
        // Added after setProject(), so the dock has to look at the project's current list when
        // called. $LINE1_TEMP matches $Line1_Temp in spite of the case, and nothing is imported.
        project.dataVariables.append(known);
        dock.ensureVariableImported(QStringLiteral("$Line1_Temp.quality"));
        QCOMPARE(import.count(), 0);
    }

    void languageChangeResetsTexts()
    {
        GatewayPointDock dock;
        dockEdit(dock, "gwServerEdit")->setText(QStringLiteral("http://[::1"));
        // The invalid address gives a status other than the initial one without a gateway;
        // otherwise the reset below could not be told from a text that had never changed.
        dock.connectGateway();
        QCOMPARE(status(dock), QStringLiteral("服务器地址无效：http://[::1"));
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers the event before it returns, so the texts can be compared at once.
        QCoreApplication::sendEvent(&dock, &change);
        QCOMPARE(status(dock), QStringLiteral("未连接"));
        QCOMPARE(dock.windowTitle(), QStringLiteral("网关点位"));
    }

  private:
    std::unique_ptr<StandinGateway> m_gateway;
};

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// unit.
QTEST_MAIN(TstGatewayPointDock)
#include "tst_gatewaypointdock.moc"
