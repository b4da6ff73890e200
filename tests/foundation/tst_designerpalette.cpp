/*
 * Checks where the palette gets its colours and what it builds from them. A theme file beside the
 * program comes first, then the embedded theme file, and a file that is rejected leads to the
 * built-in table instead. The tests write such files into a temporary program folder, reload the
 * palette and compare single tokens, the application palette and the filled style sheet. The
 * palette is one shared instance, so its state survives from test to test and init has to reset
 * it. The light window colour tells the sources apart: #FFFFFF is embedded, #F7F8FA built in.
 */
#include "foundation/designerpalette.h"
#include "foundation/programenvironment.h"
#include "testfiles.h"

#include <QtTest>

namespace
{
// An unreadable resource gives an empty array, which then fails the comparisons of the calling
// test.
QByteArray embedded(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestDesignerPalette : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;
    DesignerPalette *palette() { return DesignerPalette::instance(); }

    // Points the palette at a fresh program folder and re-reads the given theme.
    void useTheme(int theme)
    {
        // Both calls are needed: setTheme does nothing when the theme is already set, and
        // reloadTheme reads the file of the current theme, so the theme has to be set first.
        palette()->setTheme(theme);
        palette()->reloadTheme();
    }

  private slots:
    // Runs before every test function and every data row, so no theme file written by one reaches
    // the next.
    void init()
    {
        // This removes the folder itself along with its contents, so it has to be created again.
        // The program folder must be set before useTheme, which already looks for files there.
        QDir(m_program.path()).removeRecursively();
        QDir().mkpath(m_program.path());
        ProgramEnvironment::setProgramDir(m_program.path());
        useTheme(0);
    }

    void builtInTables()
    {
        const QHash<QString, QColor> light = DesignerPalette::loadDefaults(0);
        const QHash<QString, QColor> dark = DesignerPalette::loadDefaults(1);
        QCOMPARE(light.size(), 62);
        QCOMPARE(dark.size(), 62);
        // Compared as sets because a QHash has no fixed order. Equal sets mean that a token added
        // to one table must be added to the other.
        QCOMPARE(QSet<QString>(light.keyBegin(), light.keyEnd()), QSet<QString>(dark.keyBegin(), dark.keyEnd()));
        for (const auto &table : {light, dark}) {
            // These two tokens repeat another one, so changing border or accent in a table means
            // changing its partner too.
            QCOMPARE(table.value("ribbon.separator"), table.value("border"));
            QCOMPARE(table.value("ribbon.buttonPressed"), table.value("accent"));
            for (const QColor &c : table)
                QCOMPARE(c.alpha(), 255);
        }
        // The light table carries highlightedText as the dark one does.
        QCOMPARE(light.value("highlightedText"), QColor("#FFFFFF"));
        QCOMPARE(light.value("window"), QColor("#F7F8FA"));
        QCOMPARE(light.value("canvas.groupText"), QColor("#255A98"));
        QCOMPARE(dark.value("window"), QColor("#1C1C1C"));
        QCOMPARE(dark.value("graph.nodePropertyBackground"), QColor("#31234A"));
        // A theme number without a table of its own gets the light one.
        QCOMPARE(DesignerPalette::loadDefaults(7), light);
    }

    void embeddedThemeFiles()
    {
        for (const char *name : {":/themes/theme-light.json", ":/themes/theme-dark.json"}) {
            const QJsonObject colors = QJsonDocument::fromJson(embedded(name)).object().value("colors").toObject();
            // One fewer than the 62 built-in tokens: ribbon.buttonPressed is the one the files
            // lack.
            QCOMPARE(colors.size(), 61);
            QVERIFY(!colors.contains("ribbon.buttonPressed"));
        }
        // Without a copy beside the program the embedded files give the colours.
        QCOMPARE(palette()->color("window"), QColor("#FFFFFF"));
        // The built-in table has this token, yet the answer is black. A theme file that loads is
        // not topped up from the built-in table.
        QCOMPARE(palette()->color("ribbon.buttonPressed"), QColor("#000000"));
        useTheme(1);
        QCOMPARE(palette()->themeName(), QStringLiteral("dark"));
        QCOMPARE(palette()->color("button"), QColor("#3A3A3A"));
        // The file's border wins over its own separator value.
        QCOMPARE(palette()->color("ribbon.separator"), QColor("#505050"));
        // An unknown token gives opaque black, not an invalid colour, so a misspelt name shows up
        // only on screen.
        QCOMPARE(palette()->color("no.such.token"), QColor("#000000"));
    }

    // Text on accent fills has its own token, and a ribbon page has its selected tab's colour, in
    // the theme files and in the built-in tables alike.
    void accentTextAndRibbonPageInEveryTable()
    {
        // Four tables go through the same checks: two built in and, added below, two read directly
        // from the embedded files without the palette's own loader.
        QList<QHash<QString, QColor>> tables{DesignerPalette::loadDefaults(0), DesignerPalette::loadDefaults(1)};
        for (const char *name : {":/themes/theme-light.json", ":/themes/theme-dark.json"}) {
            const QJsonObject colors = QJsonDocument::fromJson(embedded(name)).object().value("colors").toObject();
            QHash<QString, QColor> table;
            for (auto it = colors.begin(); it != colors.end(); ++it)
                table.insert(it.key(), QColor(it.value().toString()));
            tables << table;
        }
        for (const auto &table : tables) {
            QVERIFY(table.contains("accentText"));
            // Readable on the accent fill: far from it in lightness.
            QVERIFY(qAbs(table.value("accentText").lightness() - table.value("accent").lightness()) > 80);
            QCOMPARE(table.value("ribbon.panelBackground"), table.value("ribbon.tabSelectedBackground"));
            QVERIFY(table.value("ribbon.panelBackground") != table.value("ribbon.tabBarBackground"));
        }
        QVERIFY(DesignerPalette::styleSheetTokens().contains("accentText"));
        const QString sheet = palette()->applicationStyleSheet();
        // The expected rule is built from the palette's current colours, so it checks which token
        // lands in which slot and not a fixed colour.
        QVERIFY(sheet.contains(QStringLiteral("QPushButton:pressed { background-color: %1; color: %2; }")
                                   .arg(palette()->color("accent").name(), palette()->color("accentText").name())));
        QVERIFY(sheet.contains(QStringLiteral("#ribbonPageStack { background-color: %1;")
                                   .arg(palette()->color("ribbon.panelBackground").name())));
    }

    void rejectedThemeFileIsReported()
    {
        // The closing braces are missing, so the text does not parse and even its valid window
        // colour must not be used.
        writeFile(m_program.filePath("themes/theme-light.json"), "{\"colors\": {\"window\": \"#123456\"");
        // The expected warning has to be announced before the reload. The test fails if it does
        // not arrive.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^DesignerPalette: theme file .*theme-light\\.json rejected \\(.+\\)"));
        palette()->reloadTheme();
        // This is the built-in value. After a rejected file the embedded theme, with #FFFFFF, is
        // not tried.
        QCOMPARE(palette()->color("window"), QColor("#F7F8FA"));
        // A file without one valid colour is rejected as well, and says why.
        writeFile(m_program.filePath("themes/theme-light.json"), "{\"colors\": {\"window\": 7}}");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("rejected \\(no valid colour"));
        palette()->reloadTheme();
    }

    void partialFileBesideProgramKeepsOtherColours()
    {
        // The file names one colour only. It replaces accent, while window keeps the embedded
        // #FFFFFF, so the file is laid over the embedded theme and not over the built-in table.
        writeFile(m_program.filePath("themes/theme-light.json"), "{\"colors\": {\"accent\": \"#123456\"}}");
        palette()->reloadTheme();
        QCOMPARE(palette()->color("accent"), QColor("#123456"));
        QCOMPARE(palette()->color("window"), QColor("#FFFFFF"));
        QCOMPARE(palette()->color("windowText"), QColor("#1F2933"));
        // The application palette must follow the same mix: Window from the embedded theme,
        // Highlight from the file's accent.
        QCOMPARE(palette()->applicationPalette().color(QPalette::Active, QPalette::Window), QColor("#FFFFFF"));
        QCOMPARE(palette()->applicationPalette().color(QPalette::Active, QPalette::Highlight), QColor("#123456"));
    }

    void fileMembers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected");
        // The valid hover colour keeps the file from being rejected as a whole, so the case shows
        // that just the bad member is skipped and accent keeps its value.
        QTest::newRow("not a colour is skipped")
            << QByteArray("{\"colors\": {\"accent\": \"bogus\", \"hover\": \"#010203\"}}") << "accent"
            << "#2F6DB5";
        QTest::newRow("a number is skipped")
            << QByteArray("{\"colors\": {\"accent\": 42, \"hover\": \"#010203\"}}") << "accent"
            << "#2F6DB5";
        QTest::newRow("the others load") << QByteArray("{\"colors\": {\"accent\": 42, \"hover\": \"#010203\"}}")
                                         << "hover"
                                         << "#010203";
        // Values are read the way QColor reads names, so SVG colour names work and a short form
        // doubles each digit: #abc becomes #AABBCC.
        QTest::newRow("svg name") << QByteArray("{\"colors\": {\"hover\": \"red\"}}") << "hover"
                                  << "#FF0000";
        QTest::newRow("three digits") << QByteArray("{\"colors\": {\"hover\": \"#abc\"}}") << "hover"
                                      << "#AABBCC";
        // Both are given and differ, and border still decides: the separator's own #222222 is
        // dropped.
        QTest::newRow("separator follows border")
            << QByteArray("{\"colors\": {\"border\": \"#111111\", \"ribbon.separator\": \"#222222\"}}")
            << "ribbon.separator"
            << "#111111";
        QTest::newRow("malformed file gives built-in table")
            << QByteArray("{\"colors\": {\"window\": \"#123456\"") << "window"
            << "#F7F8FA";
        QTest::newRow("no colours gives built-in table") << QByteArray("{\"colors\": {}}") << "window"
                                                         << "#F7F8FA";
        // Valid JSON is not enough. The document has to be an object with colours in it.
        QTest::newRow("array document gives built-in table") << QByteArray("[1, 2]") << "window"
                                                             << "#F7F8FA";
        // A single brace is a short way to get a file rejected and so reach the built-in table.
        QTest::newRow("built-in light has highlightedText") << QByteArray("{") << "highlightedText"
                                                            << "#FFFFFF";
        QTest::newRow("built-in has buttonPressed") << QByteArray("{") << "ribbon.buttonPressed"
                                                    << "#2F6DB5";
    }
    void fileMembers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, token);
        QFETCH(QString, expected);
        // init has selected theme 0, so the light file is the one the reload reads.
        writeFile(m_program.filePath("themes/theme-light.json"), json);
        palette()->reloadTheme();
        QCOMPARE(palette()->color(token), QColor(expected));
    }

    void setThemeRereadsOnlyOnChange()
    {
        useTheme(1);
        // Written after the dark theme was loaded, so the palette does not know this file yet.
        writeFile(m_program.filePath("themes/theme-dark.json"), "{\"colors\": {\"accent\": \"#00FF00\"}}");
        // The theme is already 1, so nothing is read and the old accent stays.
        palette()->setTheme(1);
        QCOMPARE(palette()->color("accent"), QColor("#4A9EFF"));
        // The number 2 is kept as given, but its name and colours are those of the light theme.
        palette()->setTheme(2);
        QCOMPARE(palette()->theme(), 2);
        QCOMPARE(palette()->themeName(), QStringLiteral("light"));
        QCOMPARE(palette()->color("accent"), QColor("#2F6DB5"));
        // Now the theme does change, from 2 to 1, and the file written earlier is read at last.
        palette()->setTheme(1);
        QCOMPARE(palette()->color("accent"), QColor("#00FF00"));
    }

    void themeFromIndex()
    {
        // Only 1 selects dark; other values, negative ones included, become 0. Unlike setTheme,
        // this does not let an unknown number through.
        QCOMPARE(DesignerPalette::themeFromIndex(1), 1);
        for (int i : {0, -1, 7})
            QCOMPARE(DesignerPalette::themeFromIndex(i), 0);
    }

    void canvasColorsAndApplicationPalette()
    {
        useTheme(1);
        const CanvasColors c = palette()->canvasColors();
        // A sample from several token families, to catch a field filled from the wrong token.
        QCOMPARE(c.outerBackground, palette()->color("canvas.outerBackground"));
        QCOMPARE(c.canvasBorder, palette()->color("canvas.border"));
        QCOMPARE(c.nodePropertyBackground, palette()->color("graph.nodePropertyBackground"));
        QCOMPARE(c.portData, palette()->color("port.data"));

        const QPalette p = palette()->applicationPalette();
        // Inactive windows keep the normal text colour; only the disabled group differs.
        QCOMPARE(p.color(QPalette::Inactive, QPalette::Text), palette()->color("windowText"));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::Text), palette()->color("text.disabled"));
        QCOMPARE(p.color(QPalette::Active, QPalette::Text), palette()->color("windowText"));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::Base), palette()->color("input.disabledBackground"));
        // Midlight and Shadow are calculated from border and window: lighter(112) raises the
        // brightness by 12 percent, darker(125) divides it by 1.25. They follow any change to
        // those two tokens.
        QCOMPARE(p.color(QPalette::Active, QPalette::Midlight), palette()->color("border").lighter(112));
        QCOMPARE(p.color(QPalette::Active, QPalette::Shadow), palette()->color("window").darker(125));
        QCOMPARE(p.color(QPalette::Active, QPalette::HighlightedText), QColor("#FFFFFF"));
    }

    void templateHasEverySlot()
    {
        const QString templ = QString::fromUtf8(embedded(":/themes/qss/common.qss"));
        QVERIFY(templ.contains("DesignerPalette::applicationStyleSheet"));
        QVERIFY(templ.contains("designerpalette"));
        // The token list and the template's slots belong together: a new token needs a new slot in
        // the template and a higher number here and in the loop.
        QCOMPARE(DesignerPalette::styleSheetTokens().size(), 31);
        // For n = 3 the pattern becomes "%3" not followed by a digit. Without that condition "%31"
        // would also count as slot 3.
        for (int n = 1; n <= 31; ++n)
            QVERIFY2(templ.contains(QRegularExpression(QStringLiteral("%%1(?!\\d)").arg(n))),
                     qPrintable(QString::number(n)));
    }

    void slotsAreFilledByNumber()
    {
        // %3 takes the third colour even though %2 is absent. Chained QString::arg calls would
        // fill the lowest number left and put the second colour there. "%%", a lone "%" and "%9",
        // which has no colour, stay as they are.
        const QStringList colours{"#aaaaaa", "#bbbbbb", "#cccccc"};
        // A template that skips a number keeps every other colour on its own slot.
        QCOMPARE(DesignerPalette::fillStyleSheet("a{x:%3;y:%1} b{z:%3} %% 50% %9", colours),
                 QStringLiteral("a{x:#cccccc;y:#aaaaaa} b{z:#cccccc} %% 50% %9"));
        QCOMPARE(DesignerPalette::fillStyleSheet("%1%2", colours), QStringLiteral("#aaaaaa#bbbbbb"));
    }

    void filledStyleSheet()
    {
        // Any warning fails this test, so neither loading the theme nor filling the sheet may
        // complain.
        QTest::failOnWarning(QRegularExpression(".*"));
        // The first colour is written as #AARRGGBB. The sheet must show #112233, without the alpha
        // part.
        writeFile(
            m_program.filePath("themes/theme-light.json"),
            "{\"colors\": {\"ribbon.tabBarBackground\": \"#80112233\", \"welcome.cardBackground\": \"#445566\"}}");
        palette()->reloadTheme();
        const QString sheet = palette()->applicationStyleSheet();
        // A slot left unfilled would remain as a percent sign and a digit.
        QVERIFY(!sheet.contains(QRegularExpression("%\\d")));
        QVERIFY(sheet.contains("#ribbonTopRow { background-color: #112233;"));
        QVERIFY(sheet.contains("QWidget[fenRole=\"welcomeCard\"] { background-color: #445566;"));
        // The file does not name these colours, so they come from the embedded theme. They are in
        // lower case because QColor::name writes them so.
        QVERIFY(sheet.contains("QMainWindow, QDialog { background-color: #ffffff; color: #1f2933; }"));
    }

    void templateBesideProgram()
    {
        const QByteArray original = embedded(":/themes/qss/common.qss");
        const QString disk = m_program.filePath("themes/qss/common.qss");
        {
            // A disk copy with the same bytes as the embedded one must load without a warning.
            QTest::failOnWarning(QRegularExpression(".*"));
            writeFile(disk, original);
            QCOMPARE(DesignerPalette::loadStyleSheetTemplate(), QString::fromUtf8(original));
        }
        QByteArray edited = original;
        // One extra byte is enough to make the sizes in the warning differ: disk is embedded plus
        // 1. The warning only informs, and the edited file is still the one used.
        edited.append('\n');
        writeFile(disk, edited);
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("disk=%1 / embedded=%2 ").arg(edited.size()).arg(original.size())));
        QCOMPARE(DesignerPalette::loadStyleSheetTemplate(), QString::fromUtf8(edited));
    }

    void unreadableTemplateYieldsEmptySheet()
    {
        // A folder in place of the file exists but cannot be read; the embedded copy is not tried.
        QDir().mkpath(m_program.filePath("themes/qss/common.qss"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("样式表加载失败"));
        // The sheet is empty as a whole; no partly filled text is returned.
        QCOMPARE(palette()->applicationStyleSheet(), QString());
    }
};

// Colours, palettes and text are tested without a window, so a core application is enough and no
// display is needed.
QTEST_GUILESS_MAIN(TestDesignerPalette)
#include "tst_designerpalette.moc"
