// Deploying the web mirror's page into a project's web root.
#include "model/compileprojectfile.h"
#include "model/projectdata.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// A program folder with the Lua runtime folder and the page beside it.
void makeProgram(const QString &bin)
{
    // Both files that a program folder needs go in here. refuses() writes this same line alone for
    // its row without a page, so there only the missing webroot folder can cause the refusal.
    writeTestFile(bin + "/lua/runtime.lua", "return {}\n");
    writeTestFile(bin + "/webroot/index.html", "<p>page</p>\n");
    writeTestFile(bin + "/webroot/mirror.js", "// script\n");
    writeTestFile(bin + "/webroot/mirror.css", "/* style */\n");
}

// Sets just the two fields these tests vary; the rest of the settings keep their defaults.
WebMirrorSettings mirror(bool enabled, const QString &webroot)
{
    WebMirrorSettings s;
    s.enabled = enabled;
    s.webroot = webroot;
    return s;
}

} // namespace

class TestDeployWebPage : public QObject
{
    Q_OBJECT
  private slots:
    // Where the page lands, and what the project folder holds afterwards.
    void deploys_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("webroot");
        QTest::addColumn<QStringList>("before"); // files of the project before the deploy
        QTest::addColumn<QStringList>("after");
        const QStringList page{"webroot/index.html", "webroot/mirror.css", "webroot/mirror.js"};
        // A mirror that is off counts as success with nothing written, so the deploy returns true
        // and the project stays empty.
        QTest::newRow("mirror off") << false << "webroot" << QStringList{} << QStringList{};
        QTest::newRow("default web root") << true << "webroot" << QStringList{} << page;
        // An empty web root falls back to webroot, so it must give the same three files as the row
        // before.
        QTest::newRow("empty means default") << true << "" << QStringList{} << page;
        QTest::newRow("nested web root") << true << "site/www" << QStringList{}
                                         << QStringList{"site/www/index.html", "site/www/mirror.css",
                                                        "site/www/mirror.js"};
        // The index.html already there decides the case: the deploy leaves the folder as it is and
        // does not add mirror.css or mirror.js beside it.
        QTest::newRow("the user's page stays")
            << true << "webroot" << QStringList{"webroot/index.html"} << QStringList{"webroot/index.html"};
        // Without an index.html the deploy goes ahead file by file. The user's mirror.js is kept,
        // while index.html and mirror.css are added, which gives four files with logo.png.
        QTest::newRow("the user's other files stay")
            << true << "webroot" << QStringList{"webroot/mirror.js", "webroot/logo.png"}
            << QStringList{"webroot/index.html", "webroot/logo.png", "webroot/mirror.css", "webroot/mirror.js"};
    }

    void deploys()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, webroot);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QTemporaryDir tmp;
        const QString bin = tmp.filePath("bin");
        const QString project = tmp.filePath("proj");
        makeProgram(bin);
        // The folder has to exist before the call even when the row puts no files in it, because
        // the deploy refuses a missing project folder.
        QDir().mkpath(project);
        for (const QString &f : before)
            writeTestFile(project + "/" + f, "the user's own");
        // A marker text shows that a successful deploy leaves the error string alone instead of
        // clearing it.
        QString error = QStringLiteral("untouched");
        QVERIFY(deployWebMirrorPage(project, mirror(enabled, webroot), bin, &error));
        QCOMPARE(error, QStringLiteral("untouched"));
        QCOMPARE(allFiles(project), after);
        for (const QString &f : before)
            QCOMPARE(readTestFile(project + "/" + f), QByteArray("the user's own"));
        // No row puts a mirror.css in place beforehand, so where one is expected its content must
        // have come from the program folder.
        if (after.contains("webroot/mirror.css"))
            QCOMPARE(readTestFile(project + "/webroot/mirror.css"), QByteArray("/* style */\n"));
    }

    // A web root the panel would refuse, a missing project folder or page: an error, nothing written.
    void refuses_data()
    {
        QTest::addColumn<QString>("webroot");
        QTest::addColumn<bool>("withPage");
        QTest::addColumn<bool>("withProject");
        QTest::newRow("absolute") << "/tmp/www" << true << true;
        // Starting in proj, this goes down into www and up twice, which ends at x beside the
        // project folder. refuses() checks that place as well.
        QTest::newRow("parent part") << "www/../../x" << true << true;
        QTest::newRow("parent") << ".." << true << true;
        QTest::newRow("backslash") << "www\\x" << true << true;
        QTest::newRow("drive") << "C:/www" << true << true;
        // The page may not be mixed in with the project's own files at the top of its folder.
        QTest::newRow("project folder itself") << "." << true << true;
        QTest::newRow("no page beside the program") << "webroot" << false << true;
        QTest::newRow("no project folder") << "webroot" << true << false;
    }

    void refuses()
    {
        QFETCH(QString, webroot);
        QFETCH(bool, withPage);
        QFETCH(bool, withProject);
        QTemporaryDir tmp;
        const QString bin = tmp.filePath("bin");
        const QString project = tmp.filePath("proj");
        if (withPage)
            makeProgram(bin);
        else
            writeTestFile(bin + "/lua/runtime.lua", "return {}\n");
        if (withProject)
            QDir().mkpath(project);
        QString error;
        QVERIFY(!deployWebMirrorPage(project, mirror(true, webroot), bin, &error));
        QVERIFY(!error.isEmpty());
        // The listing starts at the parent folder, so it also works in the row where proj was
        // never made, and it would show a proj created by a refused deploy that had put files in
        // it.
        QCOMPARE(allFiles(tmp.path()).filter(QStringLiteral("proj")), QStringList{});
        QVERIFY(!QFileInfo::exists(tmp.filePath("x")));
    }
};

QTEST_GUILESS_MAIN(TestDeployWebPage)
#include "tst_deploywebpage.moc"
