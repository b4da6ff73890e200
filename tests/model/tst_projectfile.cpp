/*
 * Checks how a project record becomes a file, is read back and is compiled to a Lua program.
 * Saving is held against the plain Qt JSON form of the same record, loading against one parse of
 * the whole text, and compiling against the program made from the record in memory, so the paths
 * that split a large project into parts must give the same bytes and records as the simple ones.
 * Failed loads and saves must leave the caller's record and the old file as they were. Kept
 * fixtures pin the exact bytes, and tests that compare generated programs fix the generation clock
 * first and clear it at the end.
 */
#include "model/projectdata.h"
#include "model/projectfile.h"
#include "model/parallelwork.h"
#include "model/compileprojectfile.h"
#include "model/compiletolua.h"
#include "model/passwordhash.h"
#include "filelimit.h"
#include "representativeproject.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace
{


// Reports a short write as a failure, so a test cannot go on with half of its input.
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

// Empty when equal, else the first line that differs on each side (whole files are too long to show).
QString firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    // Comparing the whole texts first keeps the splitting for the failing case.
    if (actual == expected)
        return QString();
    // QList::value gives an empty line past the end, so the shorter side needs no check of its own
    // in the loop.
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        if (a.value(i) != e.value(i))
            return QStringLiteral("line %1: got [%2], expected [%3]")
                .arg(i + 1)
                .arg(QString::fromUtf8(a.value(i)), QString::fromUtf8(e.value(i)));
    }
    // Reached when one side merely has an extra line break at the end: "a" splits into one line
    // and "a\n" into two, but the missing second line reads as empty and compares equal.
    return QStringLiteral("same lines, different bytes");
}

// The record holds one global widget whose property v carries the value, the smallest project that
// sends it through the property writer.
ProjectData projectWithProperty(const QVariant &value)
{
    ProjectData p;
    WidgetInstance w;
    w.instanceId = QStringLiteral("w1");
    w.properties.insert(QStringLiteral("v"), value);
    p.globalWidgets = {w};
    return p;
}

// Large enough to be read in parts and written and generated side by side: the representative
// project with 200 more copies of its first screen (1,000 more widgets), whose texts hold brackets
// and quotes that a scan for the screens must step over.
ProjectData largeProject()
{
    ProjectData p = representativeProject();
    // A copy, not a reference: the appends below may move the list's storage and would leave a
    // reference to its first screen dangling.
    const ScreenData model = p.screens.at(0);
    for (int s = 0; s < 200; ++s) {
        ScreenData copy = model;
        // The ids run from big0 to big199; the "cut short" row of largeFileReadsAsOneParse looks
        // for big150.
        copy.id = QStringLiteral("big%1").arg(s);
        for (WidgetInstance &w : copy.widgets)
            w.properties.insert(QStringLiteral("brackets"), QStringLiteral("}] {[ \" \\\" [%1").arg(s));
        p.screens.append(copy);
    }
    return p;
}

// The text with the n-th occurrence (from 1) of from replaced by to; n = 0 leaves it as it is.
QByteArray replaced(QByteArray text, const QByteArray &from, const QByteArray &to, int n)
{
    // Starting at -1 lets the first search begin at 0; each later one begins one byte after the
    // previous match.
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = text.indexOf(from, at + 1);
        // An empty result tells the caller that the text holds fewer than n occurrences, so an
        // edit that hit nothing is not taken for a test input.
        if (at < 0)
            return QByteArray();
    }
    if (n > 0)
        text.replace(at, from.size(), to);
    return text;
}

// The blocks of the screens in a generated program.
QByteArray screensPart(const QByteArray &lua)
{
    // The slice starts with the header line of the table and stops before its closing brace, so
    // the screens of several programs can be joined once the header is cut off. A program without
    // either marker gives an empty result.
    const qsizetype start = lua.indexOf("project.screens = {\n");
    const qsizetype end = lua.indexOf("}\n\nlocal ok_nav");
    return start < 0 || end < start ? QByteArray() : lua.mid(start, end - start);
}

} // namespace

// The tests share no fields. Those that write files do so in a QTemporaryDir of their own, which
// removes its contents when the test ends.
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
        // Loading into a filled record shows that the old screen, name and width are replaced and
        // not merged with what the file holds.
        ProjectData loaded = openProject();
        QVERIFY2(loadProjectFile(&loaded, path, &error), qPrintable(error));
        ProjectData expected;
        // Loading adds the built-in variables, so the default record needs them too before the two
        // can be equal.
        ensureBuiltinVariables(expected);
        QCOMPARE(loaded, expected);
        QCOMPARE(loaded.target.height, 600);

        // An empty object is a valid project. Its missing height reads as 768, not as the 600 of a
        // new record, and the variable list holds one entry again, so a second load into the same
        // record does not pile up variables.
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
        // The dot resolves to the temporary folder itself, a path that exists but cannot be read
        // as a file.
        QTest::newRow("a directory") << "." << QByteArray();
        QTest::newRow("syntax error") << "bad.tarn" << QByteArray(R"({"name": "x",)");
        // A single blank stands for the empty file, because an empty content column means that no
        // file is written.
        QTest::newRow("empty file") << "empty.tarn" << QByteArray(" ");
        // The explicit length keeps all four bytes; taken as a C string, the content would end at
        // the leading zero byte.
        QTest::newRow("binary") << "bin.tarn" << QByteArray("\x00\xff\xfe{", 4);
        // This row and the two below are well-formed JSON whose root is not an object, which a
        // load has to refuse as well.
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
        // openProject builds the same record on each call, so a fresh one serves as the copy from
        // before the load.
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
        // The expected message is taken from Qt's own parser on the same text, so the test does
        // not depend on its wording.
        QJsonDocument::fromJson(R"({"name": )", &expected);
        QCOMPARE(error, expected.errorString());
    }

    void nullProjectLeavesErrorAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.tarn"));
        QVERIFY(saveProjectFile(ProjectData(), path));
        QString error = QStringLiteral("untouched");
        // Without a record to fill, the load returns false before it reports anything, even though
        // the file itself is good.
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
        // The folder must be empty: neither the missing parent folders nor a temporary file may be
        // left by the failed save.
        QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

        // A folder in the file's place stays as it is.
        const QString folder = dir.filePath(QStringLiteral("taken.tarn"));
        // The inner folder makes the obstacle non-empty, so its survival shows that the save
        // neither removed nor replaced it.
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
        const QByteArray before = readTestFile(path);

        ProjectData big = openProject();
        big.screens.first().widgets.first().properties.insert(QStringLiteral("text"), QString(20000, u'x'));
        QString error;
        // Starts as true, so the check below passes through the result of the save and not through
        // the initial value.
        bool saved = true;
        {
            // The limit leaves 100 bytes more than the old file has, while the new text alone
            // takes 20,000, so the write cannot finish. The block ends the limit before the
            // results are checked.
            FileSizeLimit limit(before.size() + 100);
            saved = saveProjectFile(big, path, &error);
        }
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readTestFile(path), before);
    }

    void savedBytesAreStable()
    {
        // The same record saved twice, and a record whose views were inserted in another order,
        // give the same bytes.
        ProjectData a;
        ProjectData b;
        // The two loops insert the same four ids in opposite orders, so equal files show that the
        // order of insertion leaves no trace.
        for (const char *id : {"w1", "w2", "w10", "a"})
            a.bindingGraph.views.insert(QString::fromLatin1(id), BindingGraphView());
        for (const char *id : {"a", "w10", "w2", "w1"})
            b.bindingGraph.views.insert(QString::fromLatin1(id), BindingGraphView());
        WidgetInstance w;
        // Twelve properties give two-digit entry numbers, which the sort check at the end of this
        // test needs.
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
        const QByteArray bytes = readTestFile(p1);
        QCOMPARE(readTestFile(p2), bytes);
        QCOMPARE(readTestFile(p3), bytes);

        // Indented by four spaces, UTF-8 unescaped, members in ascending key order.
        QVERIFY(bytes.startsWith("{\n    \"author\": \"\",\n    \"bindingGraph\": {\n"));
        QVERIFY(bytes.contains("\"name\": \"中文 ü\""));
        QStringList top;
        for (const QByteArray &line : bytes.split('\n')) {
            // A quote after exactly four blanks marks a member of the root object. The name starts
            // at index 5 and runs to the next quote: for author that is at index 11, which gives 6
            // characters.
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

    // The bytes of a saved project and of the program generated from it are those of the kept
    // files: the file form, key order, indentation and number forms never change by accident.
    void representativeProjectKeepsItsBytes()
    {
        // The generated program depends on the generation time, so the clock is fixed to the
        // moment the kept Lua file was made with; otherwise its bytes would change from run to
        // run.
        setGenerationClock([] { return representativeGenerationTime(); });
        const QByteArray savedForm = readTestFile(QFINDTESTDATA("fixtures/representative.tarn"));
        const QByteArray luaForm = readTestFile(QFINDTESTDATA("fixtures/representative.lua"));
        // An empty fixture stops the test here with a plain failure instead of a difference at the
        // first line.
        QVERIFY(!savedForm.isEmpty() && !luaForm.isEmpty());

        QTemporaryDir dir;
        const QString tarn = dir.filePath(QStringLiteral("r.tarn"));
        const QString again = dir.filePath(QStringLiteral("again.tarn"));
        const QString lua = dir.filePath(QStringLiteral("project.lua"));
        const ProjectData project = representativeProject();
        QString error;
        QVERIFY2(saveProjectFile(project, tarn, &error), qPrintable(error));
        // The files are compared with == and explained by firstDifference, since QCOMPARE would
        // print and cut off the long texts.
        QVERIFY2(readTestFile(tarn) == savedForm, qPrintable(firstDifference(readTestFile(tarn), savedForm)));
        // The file holds exactly the document form of the record.
        const QByteArray documentForm = QJsonDocument(projectToJson(project)).toJson(QJsonDocument::Indented);
        QVERIFY2(documentForm == savedForm, qPrintable(firstDifference(documentForm, savedForm)));

        // Read and saved again, nothing changes.
        ProjectData loaded;
        QVERIFY2(loadProjectFile(&loaded, tarn, &error), qPrintable(error));
        QVERIFY2(saveProjectFile(loaded, again, &error), qPrintable(error));
        QVERIFY2(readTestFile(again) == savedForm, qPrintable(firstDifference(readTestFile(again), savedForm)));

        // The program is made twice, from the file on disk and from the loaded record, and both
        // must give the kept bytes.
        QVERIFY2(compileProjectFile(tarn, lua, &error), qPrintable(error));
        QVERIFY2(readTestFile(lua) == luaForm, qPrintable(firstDifference(readTestFile(lua), luaForm)));
        QVERIFY2(compileToLua(loaded).toUtf8() == luaForm,
                 qPrintable(firstDifference(compileToLua(loaded).toUtf8(), luaForm)));
        // An empty function removes the fixed clock, so later tests are not tied to this time.
        setGenerationClock({});
    }

    // Values whose text form is easy to get wrong are written as the document form writes them,
    // also where a large project's screens are written apart and put together.
    void valuesAreWrittenAsTheDocumentFormWritesThem_data()
    {
        QTest::addColumn<QVariant>("value");
        // Builds the text from single UTF-16 units, because the rows below need unpaired
        // surrogates, which have no valid UTF-8 form to write in a literal.
        const auto text = [](std::initializer_list<char16_t> units) {
            QString s;
            for (const char16_t u : units)
                s.append(QChar(u));
            return QVariant(s);
        };
        QString controls;
        // Covers the 32 control characters including zero, which a writer working on C strings
        // would take for the end. 0x7f is added because it is a control character that JSON does
        // not require to be escaped.
        for (char16_t c = 0; c < 0x20; ++c)
            controls.append(QChar(c));
        controls.append(QChar(0x7f));
        QTest::newRow("empty text") << QVariant(QString());
        QTest::newRow("controls") << QVariant(controls);
        QTest::newRow("quotes, backslash, slash") << QVariant(QStringLiteral("\"\\/"));
        QTest::newRow("line separators") << text({0x2028, 0x2029, 0x85});
        QTest::newRow("surrogate pair") << QVariant(QString::fromUtf8("a😀b"));
        QTest::newRow("lone high surrogate") << text({u'a', 0xd800, u'b'});
        QTest::newRow("lone low surrogate") << text({u'a', 0xdc00, u'b'});
        // Low before high is not a pair, so both units count as lone surrogates.
        QTest::newRow("swapped pair") << text({0xdc00, 0xd800});
        QTest::newRow("high at the end") << text({u'a', u'b', 0xdbff});
        QTest::newRow("noncharacters") << text({0xfffe, 0xffff, 0xfeff});
        QTest::newRow("zero") << QVariant(0.0);
        QTest::newRow("negative zero") << QVariant(-0.0);
        // Up to 2^53 a double holds each whole number exactly; above it the next one is 2^53 + 2.
        // The rows on both sides of this border catch a writer that changes its number form there.
        QTest::newRow("2^53") << QVariant(9007199254740992.0);
        QTest::newRow("2^53 + 2") << QVariant(9007199254740994.0);
        QTest::newRow("-2^53") << QVariant(-9007199254740992.0);
        // One more than the largest 64-bit signed integer: the value is whole but does not fit
        // qlonglong, so it cannot be written by way of an integer.
        QTest::newRow("2^63") << QVariant(9223372036854775808.0);
        QTest::newRow("1e15") << QVariant(1e15);
        QTest::newRow("one third") << QVariant(1.0 / 3);
        QTest::newRow("smallest") << QVariant(5e-324);
        QTest::newRow("largest") << QVariant(1.7976931348623157e308);
        // JSON has no form for NaN and the infinities, so what counts is that the writer puts the
        // same replacement as QJsonDocument.
        QTest::newRow("nan") << QVariant(std::nan(""));
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity());
        QTest::newRow("minus infinity") << QVariant(-std::numeric_limits<double>::infinity());
        // As a double this is 0.10000000149011612, not 0.1, so the digits show whether the value
        // was widened before it was written.
        QTest::newRow("float") << QVariant(0.1f);
        QTest::newRow("int64 max") << QVariant(std::numeric_limits<qlonglong>::max());
        QTest::newRow("int64 min") << QVariant(std::numeric_limits<qlonglong>::min());
        // Too large for qlonglong and not exact as a double, so a writer that prints the integer
        // directly would differ from the document form.
        QTest::newRow("uint64 max") << QVariant(std::numeric_limits<qulonglong>::max());
        QTest::newRow("uint max") << QVariant(std::numeric_limits<uint>::max());
        QTest::newRow("invalid") << QVariant();
        QTest::newRow("byte array") << QVariant(QByteArray("bytes"));
        QTest::newRow("date") << QVariant(QDate(2026, 1, 2));
        QTest::newRow("point") << QVariant(QPoint(1, 2));
        QTest::newRow("text list") << QVariant(QStringList{QStringLiteral("a"), QString()});
        QTest::newRow("hash") << QVariant(QVariantHash{{QStringLiteral("b"), 1}, {QStringLiteral("a"), 2}});
        // The emoji starts with the unit 0xd83d and the full-width mark is 0xff01, so by UTF-16
        // units the emoji comes first. Sorted by UTF-8 bytes or code points it would come last.
        QTest::newRow("keys out of code unit order") << QVariant(
            QVariantMap{{QString::fromUtf8("😀"), 1}, {QString::fromUtf8("！"), 2}, {QString::fromUtf8("é"), 3}});
        QTest::newRow("empty map in a list") << QVariant(QVariantList{QVariantMap(), QVariantList(), QVariant()});
    }

    void valuesAreWrittenAsTheDocumentFormWritesThem()
    {
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("v.tarn"));
        ProjectData project = largeProject();
        // Guards the purpose of the test: if the project were too small to be shared out, the
        // part-by-part writer would go unchecked.
        QVERIFY(worthSharing(widgetCount(project)));
        project.globalWidgets = projectWithProperty(value).globalWidgets;
        // In the first and the last screen, and as a screen's own setting.
        project.screens.first().widgets.first().properties.insert(QStringLiteral("v"), value);
        // The last screen lies in the last part and the first screen in the first, so the value is
        // checked at both ends of the joined text; the global widget lies outside the screens.
        project.screens.last().widgets.last().properties.insert(QStringLiteral("v"), value);
        project.screens.last().screenConfig.insert(QStringLiteral("v"), value);
        QVERIFY(saveProjectFile(project, path));
        const QByteArray documentForm = QJsonDocument(projectToJson(project)).toJson(QJsonDocument::Indented);
        QVERIFY2(readTestFile(path) == documentForm, qPrintable(firstDifference(readTestFile(path), documentForm)));
    }

    // Event names are members of an object: written in the object's order, a later binding of a
    // name in place of an earlier one, also where names are not ASCII.
    void eventNamesAreWrittenInTheDocumentOrder()
    {
        ProjectData project = projectWithProperty(1);
        EventAction action;
        action.id = QStringLiteral("a");
        // The name b comes twice and the empty name once; the other names sort differently by
        // UTF-16 units than by UTF-8 bytes.
        for (const QString &name : {QString::fromUtf8("😀"), QStringLiteral("b"), QString::fromUtf8("！"),
                                    QStringLiteral("a"), QString::fromUtf8("é"), QStringLiteral("b"), QString()}) {
            EventBinding binding;
            binding.eventName = name;
            binding.actions = {action};
            // The id grows by one x per binding, so the output shows which binding won: the first
            // b carries ax, the second axxxxx.
            action.id += QLatin1Char('x');
            project.globalWidgets[0].events.append(binding);
        }
        // The project was built without built-in variables, so the appended one has index 0. It
        // gets the same events because variables write theirs too.
        project.dataVariables.append(DataVariable());
        project.dataVariables[0].name = QStringLiteral("v");
        project.dataVariables[0].events = project.globalWidgets[0].events;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("e.tarn"));
        QVERIFY(saveProjectFile(project, path));
        const QByteArray documentForm = QJsonDocument(projectToJson(project)).toJson(QJsonDocument::Indented);
        QVERIFY2(readTestFile(path) == documentForm, qPrintable(firstDifference(readTestFile(path), documentForm)));
    }

    // A large file is read in parts, side by side; whatever its text, the result is the one a
    // single parse of the whole text gives: the same record, or the same failure and message
    // with the record left alone.
    void largeFileReadsAsOneParse_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("occurrence");
        // Occurrence 0 leaves the text unedited, so this row reads a good file in parts.
        QTest::newRow("as saved") << QByteArray() << QByteArray() << 0;
        // The missing colon sits at the 600th match, deep inside the screens, so the failure
        // arises in a part and must still carry the message of a whole parse.
        QTest::newRow("syntax error in a screen") << QByteArray("\"zOrder\": ") << QByteArray("\"zOrder\" ") << 600;
        // The first brace with a line break opens the root object, so the file gets an empty
        // screens member ahead of the real one.
        QTest::newRow("screens twice") << QByteArray("{\n") << QByteArray("{\n    \"screens\": [],\n") << 1;
        QTest::newRow("escaped name") << QByteArray("\"screens\": [") << QByteArray("\"scr\\u0065ens\": [") << 1;
        // The real array moves to a member named spare, which keeps the text valid JSON while
        // screens is a number.
        QTest::newRow("screens not an array")
            << QByteArray("\"screens\": [") << QByteArray("\"screens\": 5,\n    \"spare\": [") << 1;
        QTest::newRow("element not an object")
            << QByteArray("\"screens\": [") << QByteArray("\"screens\": [\n        7,") << 1;
        // In key order target follows screens, so this text marks the end of the array and the
        // comma lands after its last element.
        QTest::newRow("trailing comma") << QByteArray("}\n    ],\n    \"target\"")
                                        << QByteArray("},\n    ],\n    \"target\"") << 1;
        QTest::newRow("unterminated text") << QByteArray("\"bgColor\": \"") << QByteArray("\"bgColor\": \"\\") << 150;
        // Qt's parser gives up beyond 1024 nested levels, and 1100 brackets exceed that wherever
        // they stand. The repeated key after them takes the original value, so depth is the one
        // error in the text.
        QTest::newRow("nested too deep") << QByteArray("\"bgColor\": ")
                                         << QByteArray(1100, '[') + QByteArray(1100, ']') + ", \"bgColor\": " << 90;
        QTest::newRow("cut short") << QByteArray("\"big150\"") << QByteArray("\"big150") << 1;
    }

    void largeFileReadsAsOneParse()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, occurrence);
        // The text is built in memory and edited before it is written, so the file holds exactly
        // the bytes that the reference parse below gets.
        const QByteArray saved = projectToJsonText(largeProject());
        QVERIFY(saved.size() > 2 * 1024 * 1024); // well above the size read in parts
        const QByteArray text = replaced(saved, from, to, occurrence);
        QVERIFY(!text.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.tarn"));
        QVERIFY(writeAll(path, text));

        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
        // A text that parses but has no object at its root counts as a failure too, matching what
        // the load does.
        const bool wholeReads = parseError.error == QJsonParseError::NoError && doc.isObject();
        // For a failing text the expected record is the one that actual starts from, so the same
        // comparison covers both the loaded and the untouched case.
        const ProjectData expected = wholeReads ? projectFromJson(doc.object()) : openProject();

        ProjectData actual = openProject();
        QString error;
        QCOMPARE(loadProjectFile(&actual, path, &error), wholeReads);
        QVERIFY(actual == expected);
        // The messages are compared for syntax errors alone; a root that is no object gives no
        // parser message to compare with.
        if (parseError.error != QJsonParseError::NoError)
            QCOMPARE(error, parseError.errorString());
        // Compiled in parts, the same program as from the record, or the same failure.
        setGenerationClock([] { return representativeGenerationTime(); });
        const QString lua = dir.filePath(QStringLiteral("project.lua"));
        QString compileError;
        // Compiling reads the same file again and must succeed or fail together with the load, in
        // the failing case with the same message.
        QCOMPARE(compileProjectFile(path, lua, &compileError), wholeReads);
        if (wholeReads)
            QVERIFY(readTestFile(lua) == compileToLuaUtf8(expected));
        else
            QCOMPARE(compileError, error);
        setGenerationClock({});
        if (wholeReads) {
            // Screens read side by side are those read one after the other.
            const QJsonArray screens = doc.object().value(QLatin1String("screens")).toArray();
            QCOMPARE(actual.screens.size(), screens.size());
            // The sizes are compared first, because at() must not run past the shorter list.
            for (qsizetype i = 0; i < screens.size(); ++i)
                QVERIFY(actual.screens.at(i) == screenFromJson(screens.at(i).toObject()));
        }
    }

    // Written and generated side by side, a large project gives what its parts give one by one.
    void largeProjectIsWrittenAsItsParts()
    {
        setGenerationClock([] { return representativeGenerationTime(); });
        const ProjectData large = largeProject();
        const QByteArray text = projectToJsonText(large);
        QVERIFY2(text == QJsonDocument(projectToJson(large)).toJson(QJsonDocument::Indented),
                 qPrintable(firstDifference(text, QJsonDocument(projectToJson(large)).toJson())));

        const QByteArray lua = compileToLuaUtf8(large);
        QVERIFY(lua == compileToLua(large).toUtf8());
        QByteArray oneByOne = "project.screens = {\n";
        for (const ScreenData &screen : large.screens) {
            // Each round keeps the rest of the project and swaps in one screen, so a block that
            // depended on its neighbours or its place in the list would differ.
            ProjectData alone = large;
            alone.screens = {screen};
            // The header line is cut from each slice because it was put in once at the start; the
            // slices already end before the closing brace.
            oneByOne += screensPart(compileToLuaUtf8(alone)).mid(qstrlen("project.screens = {\n"));
        }
        QVERIFY2(screensPart(lua) == oneByOne, qPrintable(firstDifference(screensPart(lua), oneByOne)));
        ProjectData head = large;
        head.screens.clear();
        // The text ahead of the screens must be the same for a project without any, so the
        // generation in parts does not disturb the head.
        QCOMPARE(lua.left(lua.indexOf("project.screens = {\n")),
                 compileToLuaUtf8(head).left(compileToLuaUtf8(head).indexOf("project.screens = {\n")));
        setGenerationClock({});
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
        // The file name comes from the loaded project name, so the name from the older file passes
        // through projectFileName as well.
        const QString path = dir.filePath(projectFileName(p.name));
        QVERIFY2(saveProjectFile(p, path, &error), qPrintable(error));
        const QJsonObject saved = QJsonDocument::fromJson(readTestFile(path)).object();
        QVERIFY(!saved.contains("gateway"));
        QCOMPARE(saved["dataClient"]["server"].toString(), QStringLiteral("192.168.1.20:8080"));
        // A map is flattened into numbered keys, here _pck0 for the key of entry 0; the nested map
        // that was read above is not written back.
        QCOMPARE(saved["dataClient"]["_pck0"].toString(), QStringLiteral("station"));
        QVERIFY(!saved["screens"][0].toObject().contains("notificationPanelConfig"));
        // The count goes with the flattened entries: the screen setting read above has one entry,
        // the widget's properties below have two.
        QCOMPARE(saved["screens"][0]["_sc_count"].toInt(), 1);
        const QJsonObject inst = saved["screens"][0]["widgets"][0].toObject();
        QVERIFY(!inst.contains("properties") && !inst.contains("_e_count"));
        QCOMPARE(inst["_p_count"].toInt(), 2);
        // The graph of an unknown version comes back exactly as it was stored.
        const QJsonObject original = QJsonDocument::fromJson(readTestFile(QFINDTESTDATA("fixtures/legacy.tarn"))).object();
        QCOMPARE(saved["bindingGraph"].toObject(), original["bindingGraph"].toObject());

        // Reloaded, the empty binding of the older form is gone and everything else is the same.
        ProjectData again;
        QVERIFY(loadProjectFile(&again, path, &error));
        // The empty binding was the second of two, as checked above, so removing the last one
        // adapts the expected record.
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
        QVERIFY(!readTestFile(path).contains("secret"));
        ProjectData loaded;
        // The password is hashed on the way into the file, so the loaded record holds the hash and
        // no longer the typed text.
        QVERIFY(loadProjectFile(&loaded, path));
        QVERIFY(isPasswordHash(loaded.webmirror.password));
        QVERIFY(passwordMatches(loaded.webmirror.password, QStringLiteral("secret")));
        const QByteArray first = readTestFile(path);
        QVERIFY(saveProjectFile(loaded, path));
        // Equal bytes show that a stored hash is not hashed again: a new round would draw another
        // salt and change the file.
        QCOMPARE(readTestFile(path), first);

        const QString lua = dir.filePath(QStringLiteral("project.lua"));
        QString error;
        QVERIFY2(compileProjectFile(path, lua, &error), qPrintable(error));
        QVERIFY(readTestFile(lua).contains(loaded.webmirror.password.toUtf8()));
        // The quotes make this a search for the password as a string in the program, not for the
        // word inside a longer text.
        QVERIFY(!readTestFile(lua).contains("\"secret\""));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Plant"
                               << "Plant.tarn";
        // The suffix is added without looking for one that is already there, so a name ending in
        // .tarn gets it twice.
        QTest::newRow("suffix appended again") << "a.tarn"
                                               << "a.tarn.tarn";
        // A dot between other characters stays, unlike those in the rows below that end the name
        // or form a parent reference.
        QTest::newRow("inner dot kept") << "v1.2"
                                        << "v1.2.tarn";
        QTest::newRow("non-ASCII kept") << QString::fromUtf8("泵站 1") << QString::fromUtf8("泵站 1.tarn");
        QTest::newRow("separators") << "a/b\\c:d"
                                    << "a_b_c_d.tarn";
        // The six characters before etc, four dots and two slashes, become six underscores, so the
        // result is a plain name within its folder.
        QTest::newRow("parent reference") << "../../etc/x"
                                          << "______etc_x.tarn";
        QTest::newRow("dots only") << ".."
                                   << "__.tarn";
        QTest::newRow("trailing dot") << "name."
                                      << "name_.tarn";
        // 0x7f is replaced like the characters below 0x20.
        QTest::newRow("control characters") << QString::fromUtf8("a\nb\tc\x7f") << "a_b_c_.tarn";
        QTest::newRow("empty") << ""
                               << "project.tarn";
        // A name of blanks counts as empty and gets the fallback name.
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
        // An empty path gives the bare suffix; the fallback name project belongs to
        // projectFileName.
        QCOMPARE(ensureProjectFileSuffix(QString()), QStringLiteral(".tarn"));
    }
};

// Runs the tests without an application object, so the save, load and compile functions must work
// without an event loop.
QTEST_APPLESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
