#include "model/projectdata.h"
#include "model/projectfile.h"
#include "model/compileprojectfile.h"
#include "model/passwordhash.h"
#include "filelimit.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A record that differs from every default, to see that a failed load leaves it alone.
ProjectData openProject()
{
    ProjectData p;
    p.name = QStringLiteral("Open");
    p.target.width = 320;
    ScreenData s;
    s.id = QStringLiteral("s1");
    WidgetInstance w;
    w.instanceId = QStringLiteral("w1");
    w.properties.insert(QStringLiteral("text"), QStringLiteral("hello"));
    s.widgets.append(w);
    p.screens.append(s);
    ensureBuiltinVariables(p);
    return p;
}

} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT
  private slots:
    void saveAndLoadDefaultProject()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.tarn"));
        QString error;
        QVERIFY2(saveProjectFile(ProjectData(), path, &error), qPrintable(error));
        ProjectData loaded = openProject();
        QVERIFY2(loadProjectFile(&loaded, path, &error), qPrintable(error));
        ProjectData expected;
        ensureBuiltinVariables(expected);
        QCOMPARE(loaded, expected);
        QCOMPARE(loaded.target.height, 600);

        QVERIFY(writeAll(path, "{}"));
        QVERIFY(loadProjectFile(&loaded, path, &error));
        QCOMPARE(loaded.target.height, 768);
        QCOMPARE(loaded.dataVariables.size(), 1);
    }

    void failedLoadKeepsTheRecord_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // written to file unless empty
        QTest::newRow("missing file") << "missing.tarn" << QByteArray();
        QTest::newRow("a directory") << "." << QByteArray();
        QTest::newRow("syntax error") << "bad.tarn" << QByteArray(R"({"name": "x",)");
        QTest::newRow("empty file") << "empty.tarn" << QByteArray(" ");
        QTest::newRow("binary") << "bin.tarn" << QByteArray("\x00\xff\xfe{", 4);
        QTest::newRow("array") << "array.tarn" << QByteArray("[{}]");
        QTest::newRow("number") << "number.tarn" << QByteArray("5");
        QTest::newRow("text") << "text.tarn" << QByteArray("\"x\"");
    }

    void failedLoadKeepsTheRecord()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        if (!content.isEmpty())
            QVERIFY(writeAll(path, content));
        ProjectData project = openProject();
        QString error;
        QVERIFY(!loadProjectFile(&project, path, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(project, openProject());
        // No error text is required of the caller.
        QVERIFY(!loadProjectFile(&project, path, nullptr));
        QCOMPARE(project, openProject());
    }

    void parseErrorIsNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.tarn"));
        QVERIFY(writeAll(path, R"({"name": )"));
        ProjectData project;
        QString error;
        QVERIFY(!loadProjectFile(&project, path, &error));
        QJsonParseError expected;
        QJsonDocument::fromJson(R"({"name": )", &expected);
        QCOMPARE(error, expected.errorString());
    }

    void nullProjectLeavesErrorAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.tarn"));
        QVERIFY(saveProjectFile(ProjectData(), path));
        QString error = QStringLiteral("untouched");
        QVERIFY(!loadProjectFile(nullptr, path, &error));
        QCOMPARE(error, QStringLiteral("untouched"));
    }

    void failedSaveLeavesNothingBehind()
    {
        QTemporaryDir dir;
        QString error;
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/p.tarn"));
        QVERIFY(!saveProjectFile(ProjectData(), missing, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(missing));
        QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

        // A folder in the file's place stays as it is.
        const QString folder = dir.filePath(QStringLiteral("taken.tarn"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
        error.clear();
        QVERIFY(!saveProjectFile(ProjectData(), folder, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    }

    void fullDiskKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.tarn"));
        QVERIFY(saveProjectFile(openProject(), path));
        const QByteArray before = readAll(path);

        ProjectData big = openProject();
        big.screens.first().widgets.first().properties.insert(QStringLiteral("text"), QString(20000, u'x'));
        QString error;
        bool saved = true;
        {
            FileSizeLimit limit(before.size() + 100);
            saved = saveProjectFile(big, path, &error);
        }
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), before);
    }

    void savedBytesAreStable()
    {
        // The same record saved twice, and a record whose views were inserted in another order,
        // give the same bytes.
        ProjectData a;
        ProjectData b;
        for (const char *id : {"w1", "w2", "w10", "a"})
            a.bindingGraph.views.insert(QString::fromLatin1(id), BindingGraphView());
        for (const char *id : {"a", "w10", "w2", "w1"})
            b.bindingGraph.views.insert(QString::fromLatin1(id), BindingGraphView());
        WidgetInstance w;
        for (int i = 0; i < 12; ++i)
            w.properties.insert(QStringLiteral("p%1").arg(i), i);
        a.globalWidgets = {w};
        b.globalWidgets = {w};
        a.name = b.name = QString::fromUtf8("中文 ü");

        QTemporaryDir dir;
        const QString p1 = dir.filePath(QStringLiteral("1.tarn"));
        const QString p2 = dir.filePath(QStringLiteral("2.tarn"));
        const QString p3 = dir.filePath(QStringLiteral("3.tarn"));
        QVERIFY(saveProjectFile(a, p1));
        QVERIFY(saveProjectFile(a, p2));
        QVERIFY(saveProjectFile(b, p3));
        const QByteArray bytes = readAll(p1);
        QCOMPARE(readAll(p2), bytes);
        QCOMPARE(readAll(p3), bytes);

        // Indented by four spaces, UTF-8 unescaped, members in ascending key order.
        QVERIFY(bytes.startsWith("{\n    \"author\": \"\",\n    \"bindingGraph\": {\n"));
        QVERIFY(bytes.contains("\"name\": \"中文 ü\""));
        QStringList top;
        for (const QByteArray &line : bytes.split('\n')) {
            if (line.startsWith("    \"") && !line.startsWith("     "))
                top << QString::fromUtf8(line.mid(5, line.indexOf('"', 5) - 5));
        }
        QCOMPARE(top, (QStringList{"author", "bindingGraph", "createdAt", "dataClient", "dataVariables", "description",
                                   "font", "globalWidgets", "i18n", "id", "name", "projectType", "resources",
                                   "schemaVersion", "screens", "target", "templateId", "updatedAt", "webmirror"}));
        // Flattened keys sort as text: entry 10 before entry 2.
        QVERIFY(bytes.indexOf("\"_pk10\"") < bytes.indexOf("\"_pk2\""));
        QVERIFY(bytes.indexOf("\"_p_count\"") < bytes.indexOf("\"_pk0\""));
    }

    void olderFileIsReadAndRewrittenInTheCurrentForm()
    {
        ProjectData p;
        QString error;
        QVERIFY2(loadProjectFile(&p, QFINDTESTDATA("fixtures/legacy.tarn"), &error), qPrintable(error));
        QCOMPARE(p.dataClient.server, QStringLiteral("192.168.1.20:8080"));
        QCOMPARE(p.dataClient.protocolConfig, (QVariantMap{{QStringLiteral("station"), 3}}));
        QCOMPARE(p.i18n.locales, QStringList{QStringLiteral("zh_CN")});
        QCOMPARE(p.target.height, 768);
        QCOMPARE(p.screens.value(0).screenConfig, (QVariantMap{{QStringLiteral("height"), 120}}));
        const WidgetInstance w = p.screens.value(0).widgets.value(0);
        QCOMPARE(w.properties,
                 (QVariantMap{{QStringLiteral("text"), QStringLiteral("Start")}, {QStringLiteral("color"), 255}}));
        QCOMPARE(w.events.size(), 2);
        QCOMPARE(w.events[0].actions.value(0).params, (QVariantMap{{QStringLiteral("anim"), QStringLiteral("fade")}}));
        QVERIFY(w.events[1].eventName.isEmpty());
        QCOMPARE(p.dataVariables.value(1).defaultValue, QVariant(12));

        QTemporaryDir dir;
        const QString path = dir.filePath(projectFileName(p.name));
        QVERIFY2(saveProjectFile(p, path, &error), qPrintable(error));
        const QJsonObject saved = QJsonDocument::fromJson(readAll(path)).object();
        QVERIFY(!saved.contains("gateway"));
        QCOMPARE(saved["dataClient"]["server"].toString(), QStringLiteral("192.168.1.20:8080"));
        QCOMPARE(saved["dataClient"]["_pck0"].toString(), QStringLiteral("station"));
        QVERIFY(!saved["screens"][0].toObject().contains("notificationPanelConfig"));
        QCOMPARE(saved["screens"][0]["_sc_count"].toInt(), 1);
        const QJsonObject inst = saved["screens"][0]["widgets"][0].toObject();
        QVERIFY(!inst.contains("properties") && !inst.contains("_e_count"));
        QCOMPARE(inst["_p_count"].toInt(), 2);
        // The graph of an unknown version comes back exactly as it was stored.
        const QJsonObject original = QJsonDocument::fromJson(readAll(QFINDTESTDATA("fixtures/legacy.tarn"))).object();
        QCOMPARE(saved["bindingGraph"].toObject(), original["bindingGraph"].toObject());

        // Reloaded, the empty binding of the older form is gone and everything else is the same.
        ProjectData again;
        QVERIFY(loadProjectFile(&again, path, &error));
        p.screens[0].widgets[0].events.removeLast();
        QCOMPARE(again, p);
    }

    // An old clear-text web mirror password keeps working and leaves the designer only hashed, in
    // the ".tarn" and so in the program compiled from it; a stored hash is written as it is.
    void clearTextMirrorPasswordIsSavedHashed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.tarn"));
        ProjectData p;
        p.webmirror.password = QStringLiteral("secret");
        QVERIFY(saveProjectFile(p, path));
        QVERIFY(!readAll(path).contains("secret"));
        ProjectData loaded;
        QVERIFY(loadProjectFile(&loaded, path));
        QVERIFY(isPasswordHash(loaded.webmirror.password));
        QVERIFY(passwordMatches(loaded.webmirror.password, QStringLiteral("secret")));
        const QByteArray first = readAll(path);
        QVERIFY(saveProjectFile(loaded, path));
        QCOMPARE(readAll(path), first);

        const QString lua = dir.filePath(QStringLiteral("project.lua"));
        QString error;
        QVERIFY2(compileProjectFile(path, lua, &error), qPrintable(error));
        QVERIFY(readAll(lua).contains(loaded.webmirror.password.toUtf8()));
        QVERIFY(!readAll(lua).contains("\"secret\""));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Plant"
                               << "Plant.tarn";
        QTest::newRow("suffix appended again") << "a.tarn"
                                               << "a.tarn.tarn";
        QTest::newRow("inner dot kept") << "v1.2"
                                        << "v1.2.tarn";
        QTest::newRow("non-ASCII kept") << QString::fromUtf8("泵站 1") << QString::fromUtf8("泵站 1.tarn");
        QTest::newRow("separators") << "a/b\\c:d"
                                    << "a_b_c_d.tarn";
        QTest::newRow("parent reference") << "../../etc/x"
                                          << "______etc_x.tarn";
        QTest::newRow("dots only") << ".."
                                   << "__.tarn";
        QTest::newRow("trailing dot") << "name."
                                      << "name_.tarn";
        QTest::newRow("control characters") << QString::fromUtf8("a\nb\tc\x7f") << "a_b_c_.tarn";
        QTest::newRow("empty") << ""
                               << "project.tarn";
        QTest::newRow("blank") << "   "
                               << "project.tarn";
    }

    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(projectFileName(name), file);
        QCOMPARE(generatedLuaFileName(), QStringLiteral("project.lua"));
    }

    // The suffix is appended as it stands: no check, no sanitising.
    void suffixAlwaysAppended()
    {
        QCOMPARE(ensureProjectFileSuffix(QStringLiteral("plant")), QStringLiteral("plant.tarn"));
        QCOMPARE(ensureProjectFileSuffix(QStringLiteral("plant.tarn")), QStringLiteral("plant.tarn.tarn"));
        QCOMPARE(ensureProjectFileSuffix(QStringLiteral("/a/b")), QStringLiteral("/a/b.tarn"));
        QCOMPARE(ensureProjectFileSuffix(QString()), QStringLiteral(".tarn"));
    }
};

QTEST_APPLESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
