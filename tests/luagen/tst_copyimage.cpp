/*
 * Checks copyImageIntoProject against real files in temporary folders. Source pictures go below
 * pick/, the call copies them to the project's image folder, and the tests compare the
 * project-relative path it returns, the bytes on disk and the error text. An empty path means that
 * nothing was imported, and a successful import leaves the error text as it was. The tests share
 * no state, since the folders are built anew inside them.
 */
#include "model/copyimageintoproject.h"
#include "filelimit.h"
#include "testfiles.h"
#include "unprivileged.h"

#include <QTemporaryDir>
#include <QtTest>

class TestCopyImage : public QObject
{
    Q_OBJECT
  private:
    // The name may contain a folder, so a/logo.png and b/logo.png are separate sources that
    // collide only once both are imported as logo.png. Missing parent folders are left to
    // writeTestFile.
    QString src(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("pick/") + name);
        writeTestFile(path, bytes);
        return path;
    }
    // Sorted and without hidden files, so one comparison shows both the expected copies and the
    // absence of extra ones.
    QStringList images(const QString &project) { return QDir(project + "/image").entryList(QDir::Files, QDir::Name); }

  private slots:
    // Same bytes reuse the existing copy; different bytes, also of the same size, get the
    // next free numbered name, and a repeated import of those finds its own copy again.
    void namesAndReuse()
    {
        QTemporaryDir tmp;
        const QString project = tmp.filePath("proj");
        QDir().mkpath(project);
        // A marker that must survive all five successful imports below.
        QString error = QStringLiteral("untouched");

        const QString a = src(tmp, "a/logo.png", "AAAA");
        QCOMPARE(copyImageIntoProject(project, a, false, &error), QStringLiteral("image/logo.png"));
        QCOMPARE(copyImageIntoProject(project, a, false, &error), QStringLiteral("image/logo.png"));
        QCOMPARE(images(project), QStringList{"logo.png"});

        // Four bytes like the first picture, so comparing sizes alone would wrongly reuse
        // logo.png.
        const QString sameSize = src(tmp, "b/logo.png", "BBBB");
        QCOMPARE(copyImageIntoProject(project, sameSize, false, &error), QStringLiteral("image/logo_1.png"));
        QCOMPARE(readTestFile(project + "/image/logo_1.png"), QByteArray("BBBB"));
        // logo.png and logo_1.png both hold other bytes by now, so the search moves on to
        // logo_2.png.
        const QString longer = src(tmp, "c/logo.png", "CCCCCC");
        QCOMPARE(copyImageIntoProject(project, longer, false, &error), QStringLiteral("image/logo_2.png"));
        QCOMPARE(copyImageIntoProject(project, sameSize, false, &error), QStringLiteral("image/logo_1.png"));
        QCOMPARE(images(project), (QStringList{"logo.png", "logo_1.png", "logo_2.png"}));
        QCOMPARE(readTestFile(project + "/image/logo.png"), QByteArray("AAAA"));
        QCOMPARE(error, QStringLiteral("untouched"));
    }

    // The number goes before the last dot only, so a.tar.gz becomes a.tar_1.gz and not a_1.tar.gz;
    // a name without a dot gets it at the end.
    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("double suffix") << "a.tar.gz"
                                       << "image/a.tar.gz"
                                       << "image/a.tar_1.gz";
        QTest::newRow("no suffix") << "README"
                                   << "image/README"
                                   << "image/README_1";
        QTest::newRow("Chinese name") << QString::fromUtf8("图标.bmp") << QString::fromUtf8("image/图标.bmp")
                                      << QString::fromUtf8("image/图标_1.bmp");
    }

    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QTemporaryDir tmp;
        const QString project = tmp.filePath("proj");
        QDir().mkpath(project);
        // Both sources have three bytes and the same name, so only their content forces the
        // numbered second name.
        QCOMPARE(copyImageIntoProject(project, src(tmp, "1/" + name, "one"), false), first);
        QCOMPARE(copyImageIntoProject(project, src(tmp, "2/" + name, "two"), false), second);
    }

    void overwriteReplaces()
    {
        QTemporaryDir tmp;
        const QString project = tmp.path();
        // Seventeen bytes against three: writing over them without truncating would leave "new
        // image, longer".
        writeTestFile(project + "/image/logo.png", "old image, longer");
        QCOMPARE(copyImageIntoProject(project, src(tmp, "logo.png", "new"), true), QStringLiteral("image/logo.png"));
        QCOMPARE(readTestFile(project + "/image/logo.png"), QByteArray("new"));
        QCOMPARE(images(project), QStringList{"logo.png"});
    }

    // Importing the file that already lies in the image folder copies nothing, also with
    // overwrite (the file must not be removed before it is read).
    void importOfTheCopyItself()
    {
        QTemporaryDir tmp;
        const QString inPlace = tmp.filePath("image/logo.png");
        writeTestFile(inPlace, "keep me");
        QCOMPARE(copyImageIntoProject(tmp.path(), inPlace, true), QStringLiteral("image/logo.png"));
        QCOMPARE(readTestFile(inPlace), QByteArray("keep me"));
    }

    // The error text is carried from step to step, so the empty source has to come first, while
    // the marker is still in place.
    void failures()
    {
        QTemporaryDir tmp;
        const QString project = tmp.filePath("proj");
        QDir().mkpath(project);
        QString error = QStringLiteral("untouched");

        // An empty source path counts as nothing to import: no path comes back, but no error is
        // set either.
        QCOMPARE(copyImageIntoProject(project, QString(), false, &error), QString());
        QCOMPARE(error, QStringLiteral("untouched"));

        // A folder exists but is no file, so it gets the same message as a missing path.
        QCOMPARE(copyImageIntoProject(project, tmp.path(), false, &error), QString());
        QCOMPARE(error, QStringLiteral("Source image not found: ") + tmp.path());
        const QString missing = tmp.filePath("missing.png");
        QCOMPARE(copyImageIntoProject(project, missing, false, &error), QString());
        QCOMPARE(error, QStringLiteral("Source image not found: ") + missing);

        const QString image = src(tmp, "logo.png", "x");
        QCOMPARE(copyImageIntoProject(QString(), image, false, &error), QString());
        QCOMPARE(error, QStringLiteral("Project folder not found: "));

        // A plain file named "image" blocks the folder.
        writeTestFile(project + "/image", "not a folder");
        QCOMPARE(copyImageIntoProject(project, image, false, &error), QString());
        QCOMPARE(error, QStringLiteral("Failed to create image folder: ") + project + "/image");
        // The blocking file is not removed to make room for the folder.
        QCOMPARE(readTestFile(project + "/image"), QByteArray("not a folder"));
    }

    // Overwriting a read-only image of the project replaces it and leaves a writable copy.
    void overwriteReadOnlyImage()
    {
        // The lambda reports by text, empty for success, because QCOMPARE and QVERIFY leave with a
        // plain return that does not fit a QString result.
        TARN_VERIFY_UNPRIVILEGED([]() -> QString {
            QTemporaryDir tmp;
            if (!tmp.isValid())
                return QStringLiteral("no temporary folder");
            const QString existing = tmp.filePath("image/logo.png");
            writeTestFile(existing, "the old image");
            const QString image = tmp.filePath("src/logo.png");
            writeTestFile(image, "the new image");
            const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
            QFile::setPermissions(existing, readOnly);
            // QFile::copy passes the source's permissions on, so a read-only source could by
            // itself give a read-only copy; the owner write check below covers that.
            QFile::setPermissions(image, readOnly);
            if (QFileInfo(existing).isWritable())
                return QStringLiteral("file modes are not honoured here");
            QString error;
            if (copyImageIntoProject(tmp.path(), image, true, &error) != QStringLiteral("image/logo.png"))
                return QStringLiteral("import failed: ") + error;
            if (readTestFile(existing) != "the new image")
                return QStringLiteral("the read-only image was not replaced");
            if (!QFileInfo(existing).isWritable())
                return QStringLiteral("the copy has no owner write");
            return QString();
        });
    }

    // A copy that fails half-way (the disk fills up) reports the target and keeps the
    // existing file of that name whole.
    void failedCopyKeepsExistingFile()
    {
        QTemporaryDir tmp;
        const QString existing = tmp.filePath("image/logo.png");
        writeTestFile(existing, "the old image");
        // 262144 bytes exceed the limit of 100000, so the copy starts and then breaks off.
        const QString big = src(tmp, "logo.png", QByteArray(256 * 1024, 'n'));
        QString error;
        {
            FileSizeLimit limit(100000); // not at a chunk boundary: the cut lands inside a write
            QCOMPARE(copyImageIntoProject(tmp.path(), big, true, &error), QString());
        }
        // The reason after the prefix comes from the system and varies, so it is only required to
        // be there.
        const QString head = QStringLiteral("Failed to copy image to: ") + existing + QStringLiteral(": ");
        QVERIFY2(error.startsWith(head) && error.size() > head.size(), qPrintable(error));
        QCOMPARE(readTestFile(existing), QByteArray("the old image"));
        // Hidden files are listed too, so that a partial temporary file left behind would show.
        QCOMPARE(QDir(tmp.filePath("image")).entryList(QDir::Files | QDir::Hidden), QStringList{"logo.png"});
    }
};

QTEST_GUILESS_MAIN(TestCopyImage)
#include "tst_copyimage.moc"
