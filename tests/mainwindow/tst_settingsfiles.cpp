/*
 * Builds MainWindow objects on a configuration folder supplied by MainWindowFixture and checks
 * what they read from and write to the theme and snap JSON files. The table tests put a file in
 * place before the window is constructed, since that is when the settings are read, then compare
 * the window's state and lastly the bytes on disk. The switching and saving tests run the other
 * way, from a changed selector or a save call to the file. Theme state sits in the shared
 * DesignerPalette and in qApp, so it outlives a window and is reset between tests.
 */
#include "mainwindowfixture.h"
#include "projectbuilder.h"

#include "canvas/canvasscene.h"
#include "canvas/screentab.h"

#include "foundation/designerpalette.h"
#include "foundation/welcomewidget.h"
#include "mainwindow/settingspaths.h"

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace pb = projectbuilder;

// The per-user theme and snap files and the theme switch.
class TestSettingsFiles : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test runs this after every test function and every data row. A row such as "3" ends with
    // theme 1 in the shared palette, and without the reset the next test would start from it.
    void cleanup() { MainWindow::applyTheme(0); }

    void pathsCreateTheFolder()
    {
        MainWindowFixture fx;
        const QString folder = fx.config.path() + QStringLiteral("/tarnhmi");
        QVERIFY(!QFileInfo::exists(folder));
        // Asking for the path is what creates the folder: it was absent just above and must be a
        // directory right after this call.
        QCOMPARE(themeSettingsFilePath(), folder + QStringLiteral("/fentarn-theme.json"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(snapSettingsFilePath(), folder + QStringLiteral("/fentarn-snap.json"));
        QCOMPARE(quickAccessSettingsFilePath(), folder + QStringLiteral("/fentarn-qat.json"));
    }

    // Empty content means that no file is written. The numbers 1, 2 and 3 end as theme 1; 4, 7 and
    // -2 fall back to 0 without a warning.
    void themeTable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("warns");
        QTest::newRow("no file") << QByteArray() << 0 << false;
        QTest::newRow("1") << QByteArray("{\"theme\":1}") << 1 << false;
        QTest::newRow("2") << QByteArray("{\"theme\":2}") << 1 << false;
        QTest::newRow("3") << QByteArray("{\"theme\":3}") << 1 << false;
        QTest::newRow("4") << QByteArray("{\"theme\":4}") << 0 << false;
        QTest::newRow("7") << QByteArray("{\"theme\":7}") << 0 << false;
        QTest::newRow("-2") << QByteArray("{\"theme\":-2}") << 0 << false;
        // Numbers are not truncated and text is not converted: neither 1.5 nor "1" becomes theme
        // 1. The file is still a JSON object, so the fallback to 0 is silent, unlike the array row
        // below.
        QTest::newRow("1.5") << QByteArray("{\"theme\":1.5}") << 0 << false;
        QTest::newRow("string") << QByteArray("{\"theme\":\"1\"}") << 0 << false;
        QTest::newRow("missing key") << QByteArray("{}") << 0 << false;
        QTest::newRow("array") << QByteArray("[1]") << 0 << true;
        QTest::newRow("not JSON") << QByteArray("theme=1") << 0 << true;
    }

    void themeTable()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, theme);
        QFETCH(bool, warns);
        MainWindowFixture fx;
        if (!content.isEmpty())
            fx.writeConfigFile(QStringLiteral("fentarn-theme.json"), content);
        // A file that is there but rejected leaves one run-log line; a missing one none.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^settings file .*fentarn-theme\\.json rejected"));
        // The expected warning has to be registered before this line, because the window reads the
        // file while it is being constructed. Qt Test also fails the row if a registered message
        // does not arrive.
        MainWindow w;
        QCOMPARE(w.loadThemeSetting(), theme);
        QCOMPARE(DesignerPalette::instance()->theme(), theme);
        QCOMPARE(w.themeSelector()->currentData().toInt(), theme);
        // Construction reads the file and never writes it.
        QCOMPARE(fx.readConfigFile(QStringLiteral("fentarn-theme.json")), content);
    }

    void switchingToDark()
    {
        MainWindowFixture fx;
        fx.writeConfigFile(QStringLiteral("fentarn-theme.json"), "not JSON");
        MainWindow w;
        QComboBox *box = w.themeSelector();
        QCOMPARE(box->itemText(1), QStringLiteral("Dark"));
        // Sampled before the switch, while the light icon is in use. Pixel (32, 40) has to lie on
        // a drawn part of the icon: on a transparent spot both samples would be equal and the
        // later comparison would fail.
        const QColor lightIcon =
            w.ribbonActions().value(QStringLiteral("save"))->icon().pixmap(64).toImage().pixelColor(32, 40);
        box->setCurrentIndex(1);
        QCOMPARE(fx.readConfigFile(QStringLiteral("fentarn-theme.json")), QByteArray("{\"theme\":1}"));
        QVERIFY(logLines(w).last().endsWith(QStringLiteral("] 已切换主题：Dark")));
        QCOMPARE(DesignerPalette::instance()->theme(), 1);
        QCOMPARE(qApp->palette(), DesignerPalette::instance()->applicationPalette());
        QCOMPARE(qApp->styleSheet(), DesignerPalette::instance()->applicationStyleSheet());
        // The command icons take the dark icon colour of the layout.
        const QImage save = w.ribbonActions().value(QStringLiteral("save"))->icon().pixmap(64).toImage();
        QVERIFY(lightIcon != save.pixelColor(32, 40));
        // The welcome page takes the layout's dark icon colour as its accent.
        QCOMPARE(w.findChild<WelcomeWidget *>()->accentColor(), QColor(QStringLiteral("#E5E5E5")));
        // Open pages follow the switch, and pages opened later start in the theme in use.
        QTemporaryDir dir;
        // The project is opened while dark is in use, so its tabs must take the dark colours at
        // creation, with no switch to push them.
        w.onOpenRecentProject(pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("p.tarn"))));
        // An empty tab map would let the colour loops below pass without comparing anything.
        QVERIFY(!w.screenTabMap().isEmpty());
        const auto outerColours = [&w] {
            QList<QColor> out;
            for (ScreenTab *tab : w.screenTabMap())
                out.append(tab->scene()->backgroundBrush().color());
            return out;
        };
        const QColor darkOuter = DesignerPalette::instance()->canvasColors().outerBackground;
        for (const QColor &c : outerColours())
            QCOMPARE(c, darkOuter);
        box->setCurrentIndex(0);
        const QColor lightOuter = DesignerPalette::instance()->canvasColors().outerBackground;
        // If both themes had the same outer colour, the checks after a switch would prove nothing.
        QVERIFY(lightOuter != darkOuter);
        for (const QColor &c : outerColours())
            QCOMPARE(c, lightOuter);
        box->setCurrentIndex(1);
        for (const QColor &c : outerColours())
            QCOMPARE(c, darkOuter);
        box->setCurrentIndex(0);
        QCOMPARE(fx.readConfigFile(QStringLiteral("fentarn-theme.json")), QByteArray("{\"theme\":0}"));
        QVERIFY(logLines(w).last().endsWith(QStringLiteral("] 已切换主题：Light")));
    }

    // The defaults are showGrid off and snapToGrid on, and a row changes just the key it names:
    // with showGrid alone set to true both are on, because the absent snapToGrid keeps its
    // default.
    void snapFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("showGrid");
        QTest::addColumn<bool>("snapToGrid");
        QTest::newRow("no file") << QByteArray() << false << true;
        QTest::newRow("only showGrid") << QByteArray("{\"snap\":{\"showGrid\":true}}") << true << true;
        QTest::newRow("grid off") << QByteArray("{\"snap\":{\"snapToGrid\":false}}") << false << false;
        QTest::newRow("snap is a string") << QByteArray("{\"snap\":\"showGrid\"}") << false << true;
        QTest::newRow("snap empty") << QByteArray("{\"snap\":{}}") << false << true;
        QTest::newRow("not JSON") << QByteArray("{\"snap\":") << false << true;
    }

    void snapFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, showGrid);
        QFETCH(bool, snapToGrid);
        MainWindowFixture fx;
        if (!content.isEmpty())
            fx.writeConfigFile(QStringLiteral("fentarn-snap.json"), content);
        MainWindow w;
        const SnapSettings &s = w.currentSnapSettings();
        QCOMPARE(s.showGrid, showGrid);
        QCOMPARE(s.snapToGrid, snapToGrid);
        // No row mentions these five settings, so they must hold their defaults whatever the file
        // contains.
        QCOMPARE(s.gridSize, 8);
        QCOMPARE(s.snapThreshold, 5);
        QVERIFY(s.enabled && s.snapToObjects && s.snapProximity);
        const QHash<QString, QAction *> actions = w.ribbonActions();
        QCOMPARE(actions.value(QStringLiteral("showGrid"))->isChecked(), showGrid);
        QCOMPARE(actions.value(QStringLiteral("snapGrid"))->isChecked(), snapToGrid);
        QVERIFY(actions.value(QStringLiteral("snapObjects"))->isChecked());
        // Setting the check states runs no command: nothing is logged and nothing written.
        QCOMPARE(logLines(w).size(), 1);
        QCOMPARE(fx.readConfigFile(QStringLiteral("fentarn-snap.json")), content);
    }

    void snapSave()
    {
        MainWindowFixture fx;
        fx.writeConfigFile(QStringLiteral("fentarn-snap.json"), "{\"snap\":{\"showGrid\":true,\"gridSize\":12}}");
        MainWindow w;
        w.saveSnapSettings();
        const QJsonObject snap = QJsonDocument::fromJson(fx.readConfigFile(QStringLiteral("fentarn-snap.json")))
                                     .object()
                                     .value(QStringLiteral("snap"))
                                     .toObject();
        QCOMPARE(snap, w.currentSnapSettings().toJson());
        // The count catches a setting missing from toJson(), which the comparison above would let
        // through as long as the file lacked it too. A setting added to the saved object has to
        // raise it.
        QCOMPARE(snap.size(), 7);
        QVERIFY(!fx.readConfigFile(QStringLiteral("fentarn-snap.json")).contains('\n'));
    }
};

QTEST_MAIN(TestSettingsFiles)
#include "tst_settingsfiles.moc"
