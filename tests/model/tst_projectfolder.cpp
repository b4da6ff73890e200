// The project's own files carried into another folder: what is taken, what refuses the copy,
// and links that could bring in files from elsewhere.
#include "model/projectfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

class TestProjectFolder : public QObject
{
    Q_OBJECT

  private slots:
    void filesAndLinks()
    {
        QTemporaryDir from, outside;
        writeFile(from.filePath("image/a.png"), "A");
        writeFile(from.filePath("image/deep/b.png"), "B");
        writeFile(from.filePath("fonts/f.ttf"), "F");
        writeFile(from.filePath("screensaver_config.json"), "{}");
        writeFile(from.filePath("notes.txt"), "not the project's");
        writeFile(outside.filePath("secret.txt"), "elsewhere");
        QVERIFY(QFile::link(outside.filePath("secret.txt"), from.filePath("image/link.png")));
        QVERIFY(QFile::link(outside.path(), from.filePath("image/away")));
        QCOMPARE(projectFolderFiles(from.path()),
                 (QStringList{"fonts/f.ttf", "image/a.png", "image/deep/b.png", "screensaver_config.json"}));

        QTemporaryDir to;
        QStringList copied;
        QVERIFY(copyProjectFolderFiles(from.path(), to.path(), &copied));
        QCOMPARE(copied.size(), 4);
        QVERIFY(!QFileInfo::exists(to.filePath("image/link.png")));
        QVERIFY(!QFileInfo::exists(to.filePath("notes.txt")));
        // Again: everything is already there with the same bytes.
        copied.clear();
        QVERIFY(copyProjectFolderFiles(from.path(), to.path(), &copied));
        QVERIFY(copied.isEmpty());
    }

    void conflictsRefuseBeforeWriting()
    {
        QTemporaryDir from, to;
        writeFile(from.filePath("image/a.png"), "A");
        writeFile(from.filePath("image/b.png"), "B");
        writeFile(from.filePath("alarm_config.json"), "{}");
        // A folder where a file would go counts as a different file.
        QDir().mkpath(to.filePath("alarm_config.json"));
        QString error;
        QStringList copied;
        QVERIFY(!copyProjectFolderFiles(from.path(), to.path(), &copied, &error));
        QVERIFY2(error.contains("alarm_config.json"), qPrintable(error));
        QVERIFY(copied.isEmpty());
        QVERIFY(!QFileInfo::exists(to.filePath("image")));
        // The same folder is no copy at all.
        QVERIFY(copyProjectFolderFiles(from.path(), from.path() + "/.", &copied, &error));
    }
};

QTEST_MAIN(TestProjectFolder)
#include "tst_projectfolder.moc"
