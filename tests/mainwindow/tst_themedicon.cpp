/*
 * Follows an icon reference through its stages: it is resolved to a file or an embedded resource,
 * the SVG there has its fills recoloured, and the result is rendered as a QIcon. A temporary
 * directory serves as the program folder for the whole run. initTestCase registers it in
 * ProgramEnvironment before a lookup takes place, and files added by a test through write() remain
 * there for the tests after it.
 */
#include "foundation/programenvironment.h"
#include "foundation/svgrecolor.h"
#include "foundation/welcomewidget.h"
#include "mainwindow/themedicon.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Where icon references are read from, the recolouring of their fills and the failure cases.
class TestThemedIcon : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;

    // Creates the parent folders first, because QFile::open does not make them. The file is
    // closed, and so flushed, when the function returns, which lets the caller read it at once.
    void write(const QString &relative, const QByteArray &content)
    {
        const QString path = m_program.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

  private slots:
    void initTestCase()
    {
        ProgramEnvironment::setProgramDir(m_program.path());
        // This file has to exist but not to draw anything: the path tests compare strings and do
        // not render it.
        write(QStringLiteral("img/themes/fontawesome/beside.svg"), "<svg/>");
        write(QStringLiteral("up.SVG"), "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2 2\">"
                                        "<rect fill=\"#333\" width=\"2\" height=\"2\"/></svg>");
    }
    void cleanupTestCase() { ProgramEnvironment::setProgramDir(QString()); }

    void resolvePath_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("expected"); // "@" stands for the program folder
        QTest::newRow("empty") << "  "
                               << "";
        QTest::newRow("qrc prefix") << "qrc:/img/themes/fontawesome/folder-open.svg"
                                    << ":/img/themes/fontawesome/folder-open.svg";
        QTest::newRow("resource") << ":/img/x.svg"
                                  << ":/img/x.svg";
        QTest::newRow("beside the program") << "img/themes/fontawesome/beside.svg"
                                            << "@/img/themes/fontawesome/beside.svg";
        // The folder is the same as in the "beside" row, but this file was not written there. The
        // choice between disk and embedded copy is thus made per file, not per folder.
        QTest::newRow("missing beside falls back to the embedded copy") << "img/themes/fontawesome/folder-open.svg"
                                                                        << ":/img/themes/fontawesome/folder-open.svg";
        QTest::newRow("backslashes") << "img\\themes\\fontawesome\\beside.svg"
                                     << "@/img/themes/fontawesome/beside.svg";
        // An absolute path comes back as given, even though nothing exists there.
        QTest::newRow("absolute") << "/no/such/icon.svg"
                                  << "/no/such/icon.svg";
        QTest::newRow("trimmed") << "  :/a.svg "
                                 << ":/a.svg";
    }

    void resolvePath()
    {
        QFETCH(QString, reference);
        QFETCH(QString, expected);
        // The temporary folder's name is known at run time only, hence the placeholder in the
        // table.
        expected.replace(QLatin1Char('@'), m_program.path());
        QCOMPARE(resolveIconPath(reference), expected);
    }

    void iconsFromNamesAndPaths()
    {
        // A bare name reads the icon folder; the embedded copy serves when the program has none.
        QVERIFY(!themedIcon(QStringLiteral("folder-open"), Qt::red).isNull());
        QVERIFY(!themedIcon(QStringLiteral("chevron-up"), Qt::red).isNull());
        // Same resource through both prefixes.
        const QImage a =
            themedIcon(QStringLiteral("qrc:/img/themes/fontawesome/folder-open.svg"), Qt::red).pixmap(64, 64).toImage();
        const QImage b =
            themedIcon(QStringLiteral(":/img/themes/fontawesome/folder-open.svg"), Qt::red).pixmap(64, 64).toImage();
        QVERIFY(!a.isNull());
        QCOMPARE(a, b);
        // A name ending in .SVG is a path, resolved against the program folder.
        QVERIFY(!themedIcon(QStringLiteral("up.SVG"), Qt::red).isNull());
        QVERIFY(themedIcon(QStringLiteral("no-such-icon"), Qt::red).isNull());
        // The file exists, so the null icon here comes from its content and not from a failed
        // lookup, as it does for the missing name above.
        write(QStringLiteral("img/text.svg"), "just some text");
        QVERIFY(themedIcon(QStringLiteral("img/text.svg"), Qt::red).isNull());
        // A slash makes a path, never put under the icon folder.
        QVERIFY(themedIcon(QStringLiteral("img/widgets/file-half-dashed.svg"), Qt::red).isNull());
    }

    void recolouring()
    {
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 30 20\">"
                               "<rect x=\"0\" width=\"10\" height=\"10\" fill=\"#abc\"/>"
                               "<rect x=\"10\" width=\"10\" height=\"10\" fill=\"#A0B1C2\"/>"
                               "<rect x=\"20\" width=\"10\" height=\"10\" fill=\"currentColor\"/>"
                               "<rect fill=\"none\"/><rect fill='#123'/><rect style=\"fill:#123\"/></svg>";
        // The colour's alpha of 0x80 is dropped and its hex digits come out in lower case:
        // #12abef. The three double-quoted colours #abc, #A0B1C2 and currentColor are replaced,
        // which gives the count of 3, while "none", the single-quoted fill and the style rule stay
        // as they are.
        const QByteArray out = recolorSvgFills(svg, QColor(0x12, 0xAB, 0xEF, 0x80));
        QCOMPARE(out.count("fill=\"#12abef\""), 3);
        QVERIFY(out.contains("fill=\"none\"") && out.contains("fill='#123'") && out.contains("style=\"fill:#123\""));
        // The welcome page recolours through the same function.
        QCOMPARE(WelcomeWidget::recolorSvg(svg, Qt::blue), recolorSvgFills(svg, Qt::blue));

        write(QStringLiteral("img/three.svg"), svg);
        const QImage image = themedIcon(QStringLiteral("img/three.svg"), QColor(0, 128, 0)).pixmap(64, 64).toImage();
        QCOMPARE(image.size(), QSize(64, 64));
        // The 30 units of the viewBox span 64 pixels, so a rectangle ten units wide takes about 21
        // of them. The samples at 10, 32 and 54 fall near the middle of the first, second and
        // third rectangle.
        for (int x : {10, 32, 54})
            QCOMPARE(image.pixelColor(x, 16).name(), QStringLiteral("#008000"));
        QCOMPARE(image.pixelColor(32, 54).alpha(), 0); // transparent outside the drawing
    }
};

QTEST_MAIN(TestThemedIcon)
#include "tst_themedicon.moc"
