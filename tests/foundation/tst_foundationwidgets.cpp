/*
 * Runs the foundation's widgets, fonts, splash screen, window frame handling and translations on a
 * live Qt application and checks them through their public state, their child widgets and grabbed
 * pixels. The set-up slot first fills a temporary program folder with one SVG under ten names and
 * picks theme 0, and the slots after it draw their icons and colours from that. Each slot builds
 * its own widgets on the stack. The application itself is shared: slots that change its style
 * sheet, font, translators, environment or working folder put it back at their end. Timed
 * behaviour is polled while the event loop runs, so the order of showing, waiting and checking
 * matters.
 */
#include "foundation/designerfonts.h"
#include "foundation/designerpalette.h"
#include "foundation/designertheme.h"
#include "foundation/fensplashscreen.h"
#include "foundation/framehandler.h"
#include "foundation/notificationtoast.h"
#include "foundation/programenvironment.h"
#include "foundation/steadyscrollbars.h"
#include "foundation/welcomewidget.h"
#include "testfiles.h"

#include <QtTest>
#include <QtWidgets>

namespace
{
// Left half filled with a three-digit grey, right half with currentColor, a ring without fill.
const QByteArray fixtureIcon =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#333\"/>"
    "<rect x=\"10\" y=\"0\" width=\"10\" height=\"5\" fill=\"currentColor\"/>"
    "<rect x=\"12\" y=\"6\" width=\"6\" height=\"3\" fill=\"none\" stroke=\"#ff0000\"/></svg>";

// A label without a pixmap gives a null image, so callers pick labels known to hold an icon. The
// pixel coordinates used on the result are device pixels of the pixmap, not positions in the
// label.
QImage labelImage(QLabel *label)
{
    return label->pixmap().toImage();
}

// Delivers the event synchronously and straight to the target, so the window system neither picks
// the receiver nor grabs the mouse. The local position is worked out afresh from the global one at
// each call, which keeps it right after the window has moved between two events.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &globalPos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // For a move, button is NoButton and buttons holds what is held down; for a release, button
    // names the released one and buttons no longer contains it.
    QMouseEvent event(type, target->mapFromGlobal(globalPos), globalPos, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first. A slot
// whose name ends in _data fills the rows for the slot of the same name, which then runs once per
// row. The temporary folder is a member so that the icons stay on disk for the whole run.
class TestFoundationWidgets : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;

  private slots:
    void initTestCase()
    {
        // Icons are looked up below this folder, so it has to be set before the first
        // WelcomeWidget is built.
        ProgramEnvironment::setProgramDir(m_program.path());
        // Each name gets the same drawing, so one sample position serves whichever icon a label
        // shows. A name left out here would give a null pixmap, and accentChangeRetintsIcons
        // counts ten icons.
        for (const char *name :
             {"cubes.svg", "code.svg", "box-archive.svg", "desktop.svg", "microchip.svg", "globe.svg", "language.svg",
              "rotate-left.svg", "file-circle-plus.svg", "folder-open.svg"})
            writeFile(m_program.filePath(QStringLiteral("img/themes/fontawesome/") + name), fixtureIcon);
        // Fixes the theme, because later slots compare pixels with colours read from the palette.
        DesignerPalette::instance()->setTheme(0);
    }

    // Works in two passes: the toolkit parses the sheet while real widgets are shown, then the
    // text of the sheet is searched for the names and roles in use. The search is needed because a
    // missing rule causes no parse warning.
    void styleSheetParsesAndStylesTheNamesInUse()
    {
        const QString sheet = DesignerPalette::instance()->applicationStyleSheet();
        QVERIFY(!sheet.isEmpty());
        // The offscreen platform warns about window operations it lacks; only the style sheet counts.
        QTest::failOnWarning(QRegularExpression("(?i)style ?sheet|unknown property|parse"));
        // Has to come after failOnWarning, which only catches messages logged once it is set.
        qApp->setStyleSheet(sheet);
        // Polishing widgets of the styled classes makes the toolkit parse every rule.
        QMainWindow window;
        // The layout hands the widgets added below to this central widget, and the window owns
        // that, so the plain new calls need no delete.
        auto *central = new QWidget(&window);
        auto *layout = new QVBoxLayout(central);
        auto *tabs = new QTabWidget;
        tabs->setObjectName("centralTabs");
        tabs->addTab(new QLabel("x"), "t");
        layout->addWidget(tabs);
        for (QWidget *w : std::initializer_list<QWidget *>{new QComboBox, new QSpinBox, new QDoubleSpinBox,
                                                           new QLineEdit, new QPushButton("p"), new QTreeWidget,
                                                           new QGroupBox("g"), new QCheckBox("c"), new QToolButton})
            layout->addWidget(w);
        layout->addWidget(new WelcomeWidget);
        window.setCentralWidget(central);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The toast joins in so that its own style sheet is parsed under the same warning filter.
        NotificationToast::showToast(&window, "saved", NotificationToast::Success, 10);
        QCoreApplication::processEvents();
        // The sheet belongs to the whole application and would otherwise style the widgets of the
        // following slots. The checks below need only the text kept in sheet.
        qApp->setStyleSheet(QString());

        // Every object name and role that the foundation's widgets and the ribbon set has a rule.
        const QStringList names{"welcomeTitle",
                                "welcomeTech",
                                "welcomeEmpty",
                                "welcomeFooter",
                                "centralTabs",
                                "propertyPanelRoot",
                                "ribbonBottomLine",
                                "ribbonTopRow",
                                "ribbonTabBar",
                                "ribbonTabRow",
                                "ribbonPanelSmallGrid",
                                "ribbonPanelCheckGrid",
                                "ribbonPanelContent",
                                "ribbonToolButton",
                                "ribbonCheckItem",
                                "ribbonSeparator",
                                "ribbonRightButtonGroup",
                                "ribbonProductLogo",
                                "ribbonTitleLabel",
                                "ribbonWindowButtons",
                                "ribbonCaptionSeparator",
                                "ribbonWindowMin",
                                "ribbonWindowMax",
                                "ribbonWindowClose",
                                "ribbonQuickAccessBar",
                                "ribbonQuickAccessSeparator",
                                "ribbonQuickAccessBottomRow",
                                "ribbonPanelTitle",
                                "ribbonCollapse",
                                "ribbonQuickAccessCustomize",
                                "ribbonOverflow",
                                "ribbonCustomizePopup"};
        // The lookahead demands that the name ends there: "#ribbonWindowMaxed" would not count as
        // a rule for ribbonWindowMax.
        for (const QString &name : names)
            QVERIFY2(sheet.contains(QRegularExpression("#" + name + "(?![A-Za-z])")), qPrintable(name));
        const QStringList roles{"logPanel", "dialogTabs",      "dockTabBar", "heading",          "welcomeCard",
                                "cardDesc", "segmentedButton", "dockToggle", "notificationToast"};
        // This is a plain text search, so the sheet must write the selector in exactly this form,
        // with double quotes and no spaces.
        for (const QString &role : roles)
            QVERIFY2(sheet.contains("[fenRole=\"" + role + "\"]"), qPrintable(role));
        // The check in the other direction: a role set on a child of the page but absent from the
        // list fails here. Widgets without the property give an empty string and pass.
        WelcomeWidget page;
        for (QWidget *w : page.findChildren<QWidget *>()) {
            const QString role = w->property("fenRole").toString();
            QVERIFY(role.isEmpty() || roles.contains(role));
        }
    }

    // Goes from the empty page to two projects and back, since the list and the "empty" label must
    // swap places both ways.
    void welcomeRecentProjects()
    {
        WelcomeWidget page;
        auto *list = page.findChild<QListWidget *>("welcomeRecentList");
        auto *empty = page.findChild<QLabel *>("welcomeEmpty");
        QVERIFY(list && empty);
        // The page is never shown, so isVisible would be false for both children. isHidden reports
        // the explicit hide and works without a window.
        QVERIFY(list->isHidden());
        QVERIFY(!empty->isHidden());

        // An entry shows only the file name, "line1.tarn", and keeps the whole path in its tool
        // tip.
        page.setRecentProjects({"/data/plant/line1.tarn", "/data/other/press.tarn"});
        QVERIFY(!list->isHidden());
        QVERIFY(empty->isHidden());
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("line1.tarn"));
        QCOMPARE(list->item(1)->toolTip(), QStringLiteral("/data/other/press.tarn"));

        QSignalSpy spy(&page, &WelcomeWidget::openRecentRequested);
        // Signals are public members, so the double click can be emitted directly. The current row
        // is set to the same item, so that row and argument agree.
        list->setCurrentRow(1);
        emit list->itemDoubleClicked(list->item(1));
        QCOMPARE(spy.size(), 1);
        // The request must carry the whole path, not the shortened text of the entry.
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("/data/other/press.tarn"));

        page.setRecentProjects({});
        QCOMPARE(list->count(), 0);
        QVERIFY(list->isHidden());
        QVERIFY(!empty->isHidden());
    }

    void welcomeButtonsEmitRequests()
    {
        WelcomeWidget page;
        QSignalSpy newSpy(&page, &WelcomeWidget::newProjectRequested);
        QSignalSpy openSpy(&page, &WelcomeWidget::openProjectRequested);
        // The count also guards the at(0) and at(1) below, which need two buttons.
        const QList<QPushButton *> buttons = page.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 2);
        buttons.at(0)->click();
        buttons.at(1)->click();
        QCOMPARE(newSpy.size(), 1);
        QCOMPARE(openSpy.size(), 1);
        // The first check looks the type up through the cast, the second by its name as a string,
        // which also works for code that does not know the type.
        QVERIFY(qobject_cast<ThemeAware *>(&page));
        QVERIFY(page.inherits("ThemeAware"));
    }

    // A button here is built from an icon label and a caption label laid over it. The labels must
    // let the mouse through and must follow the pressed state, because the button does not paint
    // their content itself.
    void welcomeButtonsOwnTheirMouseAndPress()
    {
        WelcomeWidget page;
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QColor light = DesignerPalette::instance()->color("accentText");
        for (QPushButton *button : page.findChildren<QPushButton *>()) {
            const QList<QLabel *> labels = button->findChildren<QLabel *>();
            QCOMPARE(labels.size(), 2);
            QLabel *icon = labels.at(0);
            QLabel *caption = labels.at(1);
            // Over the icon and the caption the pointer is over the button itself.
            for (QLabel *label : labels) {
                QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
                // childAt skips widgets that are transparent for mouse events, so a null result
                // means the button gets the event. Label positions are relative to the button.
                QCOMPARE(button->childAt(label->geometry().center()), nullptr);
            }
            const QColor accent = page.accentColor();
            // Pixel (3, 9) lies in the filled left half of the fixture at the icon sizes in use.
            // rgb() leaves out the alpha, so only the colour is compared.
            QCOMPARE(labelImage(icon).pixelColor(3, 9).rgb(), accent.rgb());
            // Press and release are sent apart, so the state in between can be looked at; a click
            // call would skip it.
            QTest::mousePress(button, Qt::LeftButton, {}, caption->geometry().center());
            QVERIFY(button->isDown());
            QCOMPARE(labelImage(icon).pixelColor(3, 9).rgb(), light.rgb());
            // The caption's colour is read through its palette role. The empty style sheet checked
            // after the release shows that the colour is not set by a sheet on the label.
            QCOMPARE(caption->palette().color(caption->foregroundRole()).rgb(), light.rgb());
            QTest::mouseRelease(button, Qt::LeftButton, {}, caption->geometry().center());
            QCOMPARE(labelImage(icon).pixelColor(3, 9).rgb(), accent.rgb());
            QVERIFY(caption->styleSheet().isEmpty());
        }
    }

    // A point size of 0 keeps the application font, and an empty catalogue installs no translator.
    // Each row thus strains one thing: text length in the first, text height in the second.
    void welcomeTextsAreNeverCut_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("English, minimum width") << QStringLiteral(":/i18n/FenTarn_en") << 0;
        QTest::newRow("Chinese, large font") << QString() << 18;
    }
    void welcomeTextsAreNeverCut()
    {
        QFETCH(QString, catalogue);
        QFETCH(int, pointSize);
        // Installing does not pass ownership, so the translator has to live until it is removed at
        // the end of the slot.
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue));
            QApplication::installTranslator(&translator);
        }
        // Kept for the end of the slot, because the font set below applies to the whole
        // application.
        const QFont oldFont = QApplication::font();
        if (pointSize > 0) {
            QFont big = oldFont;
            big.setPointSize(pointSize);
            QApplication::setFont(big);
        }
        {
            // The inner block destroys the page before the font and the translator are restored,
            // so no live page has to react to those changes.
            WelcomeWidget page;
            // The narrowest main window: 974 pixels.
            page.resize(974, 640);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            // Counts the texts that were cut, so that the loop cannot pass merely because nothing
            // was too long.
            int elided = 0;
            for (QLabel *label : page.findChildren<QLabel *>()) {
                // Hidden labels may have no proper geometry yet, and icon labels have no text to
                // measure.
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                const QFontMetrics fm(label->font());
                // Every line of text gets its full height.
                QVERIFY2(label->contentsRect().height() >= fm.height(), qPrintable(label->text()));
                // Wrapped text spreads over several lines, so its one-line width says nothing
                // about being cut.
                if (label->wordWrap())
                    continue;
                // Compares the width of the whole text in the label's own font with the room
                // inside the label, frame and margins excluded.
                const bool cut = fm.horizontalAdvance(label->text()) > label->contentsRect().width();
                // A one-line text that does not fit shows the whole text as its tool tip.
                if (cut) {
                    QCOMPARE(label->toolTip(), label->text());
                    ++elided;
                }
            }
            if (!catalogue.isEmpty())
                QVERIFY(elided > 0); // the English descriptions are longer than the narrow card
        }
        QApplication::setFont(oldFont);
        QApplication::removeTranslator(&translator);
    }

    void iconsFollowThePixelRatio()
    {
        // A size of 28 at ratio 2.0 must give 56 device pixels that still lay out as 28. Losing
        // the ratio on the pixmap would show the icon at twice its size.
        const QPixmap pixmap = WelcomeWidget::themedPixmap("cubes.svg", 28, Qt::red, 2.0);
        QCOMPARE(pixmap.size(), QSize(56, 56));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(28, 28));
        // Drawn at the full resolution: a one-pixel step of the drawing, not a doubled one.
        const QImage image = pixmap.toImage();
        // At 56 pixels one unit of the 20 by 10 drawing is 2.8 wide and 5.6 high, so (10, 28)
        // falls at about (3.6, 5), inside the left rectangle.
        QCOMPARE(image.pixelColor(10, 28).rgb(), QColor(Qt::red).rgb());
    }

    void iconsAreTintedFromTheProgramFolder()
    {
        const QColor accent("#2f6db5");
        const QPixmap pixmap = WelcomeWidget::themedPixmap("cubes.svg", 40, accent);
        QVERIFY(!pixmap.isNull());
        const QImage image = pixmap.toImage();
        // With 40 pixels a drawing unit is 2 wide and 4 high. The samples below are then (5, 20)
        // at (2.5, 5) in the grey half, (30, 8) at (15, 2) in the currentColor part, and (30, 30)
        // at (15, 7.5) inside the unfilled ring.
        QCOMPARE(image.size(), QSize(40, 40));
        // Stretched to the square; grey and currentColor both become the accent; no fill stays empty.
        QCOMPARE(image.pixelColor(5, 20).rgb(), accent.rgb());
        QCOMPARE(image.pixelColor(30, 8).rgb(), accent.rgb());
        QCOMPARE(image.pixelColor(30, 30).alpha(), 0);

        // The working folder is no source of icons.
        QTemporaryDir cwd;
        writeFile(cwd.filePath("img/themes/fontawesome/only-here.svg"), fixtureIcon);
        const QString old = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        // The result is stored and the working folder put back before it is checked, because a
        // failing QVERIFY returns at once and would leave the process in a folder about to be
        // deleted.
        const bool found = !WelcomeWidget::themedPixmap("only-here.svg", 20, accent).isNull();
        QDir::setCurrent(old);
        QVERIFY(!found);
        // A missing file gives a null pixmap, which callers can test for, rather than a blank one
        // of the asked size.
        QVERIFY(WelcomeWidget::themedPixmap("missing.svg", 20, accent).isNull());
    }

    void accentChangeRetintsIcons()
    {
        WelcomeWidget page;
        QList<QLabel *> icons;
        for (QLabel *label : page.findChildren<QLabel *>()) {
            // The icon labels are told apart by their fixed widths, 28 and 22. A new icon size in
            // the page has to be added here, or the count below fails.
            if (!label->pixmap().isNull() && (label->width() == 28 || label->width() == 22))
                icons << label;
        }
        QCOMPARE(icons.size(), 10);
        const QColor initial = DesignerPalette::instance()->accentColor();
        QCOMPARE(labelImage(icons.first()).pixelColor(4, 14).rgb(), initial.rgb());

        // The cache key changes when a label gets a newly drawn pixmap, so an equal key proves
        // that setting the same accent again redraws nothing.
        const qint64 before = icons.first()->pixmap().cacheKey();
        page.setAccentColor(initial);
        QCOMPARE(icons.first()->pixmap().cacheKey(), before);

        const QColor green("#16a34a");
        page.setAccentColor(green);
        // One position fits both sizes: (3, 9) is about (2.1, 3.2) in drawing units at 28 pixels
        // and (2.7, 4.1) at 22, both within the left rectangle of 10 by 10.
        for (QLabel *icon : icons)
            QCOMPARE(labelImage(icon).pixelColor(3, 9).rgb(), green.rgb());
    }

    // The rule works on the text of the file: double-quoted fill values that are a hex colour or
    // currentColor are replaced, while "none", strokes and single-quoted values stay byte for
    // byte.
    void recolourRule_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("six digits") << QByteArray("<p fill=\"#A1B2C3\"/>") << QByteArray("<p fill=\"#ff0000\"/>");
        QTest::newRow("currentColor") << QByteArray("<p fill=\"currentColor\"/>")
                                      << QByteArray("<p fill=\"#ff0000\"/>");
        QTest::newRow("none stays") << QByteArray("<p fill=\"none\"/>") << QByteArray("<p fill=\"none\"/>");
        QTest::newRow("stroke stays") << QByteArray("<p stroke=\"#333\"/>") << QByteArray("<p stroke=\"#333\"/>");
        QTest::newRow("single quotes stay") << QByteArray("<p fill='#333'/>") << QByteArray("<p fill='#333'/>");
    }
    void recolourRule()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QByteArray, expected);
        // The new colour is written in lower-case "#rrggbb" form, which is why red is expected as
        // "#ff0000".
        QCOMPARE(WelcomeWidget::recolorSvg(svg, Qt::red), expected);
    }

    // Follows one toast from the start of its fade-in to its deletion. The checks run in time
    // order, and those before the first QTRY rely on the event loop not having run since
    // showToast.
    void toastLifecycle()
    {
        QWidget parent;
        parent.resize(800, 600);
        parent.move(100, 100);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Shown long enough that a loaded machine still sees it whole before the fade-out.
        NotificationToast::showToast(&parent, "Project saved", NotificationToast::Success, 1500);
        // The toast deletes itself, so it is held by a QPointer, which turns null at that moment;
        // the last check waits for exactly that.
        QPointer<NotificationToast> toast = parent.findChild<NotificationToast *>();
        QVERIFY(toast);
        QVERIFY(toast->isVisible());
        QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Without this attribute the toast, being a window of its own, could take the focus from
        // the window the user works in.
        QVERIFY(toast->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(toast->windowFlags() & Qt::Tool);
        const QList<QLabel *> labels = toast->findChildren<QLabel *>();
        QCOMPARE(labels.at(0)->text(), QString(QChar(0x2705)));
        QCOMPARE(labels.at(1)->text(), QStringLiteral("Project saved"));
        QVERIFY(toast->styleSheet().contains(DesignerPalette::instance()->color("status.running").name()));
        // 16 pixels inside the parent's right edge, 54 below its top.
        const QPoint parentTopRight = parent.mapToGlobal(QPoint(parent.width(), 0));
        // right() is the last pixel inside the rectangle, hence the + 1. With the parent's left
        // edge at 100 and a width of 800, the parent ends at 900 and the toast at 884, so right()
        // is 883.
        QCOMPARE(toast->geometry().right() + 1, parentTopRight.x() - 16);
        QCOMPARE(toast->geometry().top(), parentTopRight.y() + 54);

        // Has to be read before events are processed, while the fade-in has hardly begun.
        QVERIFY(toast->opacity() < 0.5);
        QTRY_COMPARE_WITH_TIMEOUT(toast->opacity(), 1.0, 1000);
        // Gone durationMs plus the 300 ms fade-out after it appeared, not before the fade began.
        QTest::qWait(100);
        QVERIFY(toast);
        QCOMPARE(toast->opacity(), 1.0);
        // The pointer is tested first because the toast can vanish between two polls, and reading
        // the opacity through a null pointer would crash.
        QTRY_VERIFY_WITH_TIMEOUT(toast && toast->opacity() < 1.0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!toast, 5000);
    }

    // Grabs the toast and its icon label and judges the drawn pixels, as the attributes alone
    // would not show whether the corners are clear and the glyph is white.
    void toastHasRoundedCornersAndALightErrorGlyph()
    {
        DesignerTheme::apply(0);
        QWidget parent;
        parent.resize(600, 400);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        NotificationToast::showToast(&parent, "Download failed", NotificationToast::Error, 50);
        auto *toast = parent.findChild<NotificationToast *>();
        QVERIFY(toast);
        QVERIFY(toast->testAttribute(Qt::WA_TranslucentBackground));
        // Converted to a format with plain alpha so that the corner's transparency can be read
        // directly.
        const QImage shot = toast->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor alarm = DesignerPalette::instance()->color("status.alarm");
        // The corner pixel lies outside the rounded rectangle, the margin inside it is the fill.
        QVERIFY2(shot.pixelColor(0, 0).alpha() < 128, qPrintable(shot.pixelColor(0, 0).name(QColor::HexArgb)));
        // Column 4 at half height is in the left margin, clear of both the rounded corners and the
        // labels.
        QCOMPARE(shot.pixelColor(4, shot.height() / 2).rgb(), alarm.rgb());
        // The error glyph is a text-presentation glyph drawn in the labels' white, not a red emoji.
        QLabel *icon = toast->findChildren<QLabel *>().at(0);
        // U+FE0E is the variation selector asking for the text form of the character before it, so
        // the glyph takes the label's colour instead of a coloured emoji picture.
        QCOMPARE(icon->text(), QString(QChar(0x2716)) + QChar(0xFE0E));
        const QImage glyph = icon->grab().toImage();
        // Counts the nearly white pixels. A few are enough, because the strokes are thin and their
        // smoothed edges come out darker.
        int light = 0;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                light += glyph.pixelColor(x, y).lightness() > 200;
        QVERIFY2(light >= 6, qPrintable(QString::number(light)));
        QTRY_VERIFY_WITH_TIMEOUT(parent.findChildren<NotificationToast *>().isEmpty(), 5000);
        // Clears the application-wide sheet, so that the slots that follow start unstyled.
        qApp->setStyleSheet(QString());
    }

    // With a main window as parent the toast is placed over the central tab page, not at the
    // window's right edge, where it would cover the title of a dock.
    void toastLeavesDockHeadersUncovered()
    {
        QMainWindow window;
        window.resize(1000, 600);
        auto *tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("Page"));
        window.setCentralWidget(tabs);
        auto *dock = new QDockWidget(QStringLiteral("Properties"));
        dock->setWidget(new QWidget);
        // A wide dock makes the two placements clearly different: measured from the window's edge,
        // the toast would overlap it.
        dock->widget()->setMinimumWidth(300);
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NotificationToast::showToast(&window, QStringLiteral("Compilation finished"), NotificationToast::Success, 50);
        auto *toast = window.findChild<NotificationToast *>();
        QVERIFY(toast);
        // Dock and tab bar are mapped to the screen, because the toast's geometry is already in
        // screen coordinates.
        const QRect dockOnScreen(dock->mapToGlobal(QPoint(0, 0)), dock->size());
        QVERIFY(!toast->geometry().intersects(dockOnScreen));
        const QRect tabBarOnScreen(tabs->tabBar()->mapToGlobal(QPoint(0, 0)), tabs->tabBar()->size());
        QVERIFY(toast->geometry().top() > tabBarOnScreen.bottom());
        QVERIFY(QRect(tabs->mapToGlobal(QPoint(0, 0)), tabs->size()).contains(toast->geometry()));
        QTRY_VERIFY_WITH_TIMEOUT(window.findChildren<NotificationToast *>().isEmpty(), 1500);
    }

    // A second toast neither replaces nor pushes away the first: both exist at once with the same
    // top and right edge, and extra width grows to the left.
    void longToastWidensAndTwoToastsShareThePlace()
    {
        QWidget parent;
        parent.resize(900, 500);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        NotificationToast::showToast(&parent, "short", NotificationToast::Info, 50);
        NotificationToast::showToast(&parent, QString(120, QLatin1Char('w')), NotificationToast::Error, 50);
        // Children are listed in the order they were added, so index 0 is the short toast and
        // index 1 the long one.
        const QList<NotificationToast *> toasts = parent.findChildren<NotificationToast *>();
        QCOMPARE(toasts.size(), 2);
        QVERIFY(toasts.at(1)->width() > toasts.at(0)->width());
        QCOMPARE(toasts.at(0)->geometry().right(), toasts.at(1)->geometry().right());
        QCOMPARE(toasts.at(0)->y(), toasts.at(1)->y());
        QVERIFY(toasts.at(1)->styleSheet().contains(DesignerPalette::instance()->color("status.alarm").name()));
        QTRY_VERIFY_WITH_TIMEOUT(parent.findChildren<NotificationToast *>().isEmpty(), 5000);
    }

    // Covers the two fallbacks in one call: no parent gives a toast that stands alone, and the
    // unknown type 9 gets the U+2139 glyph.
    void toastWithoutParentOrKnownType()
    {
        NotificationToast::showToast(nullptr, "no window", 9, 20);
        QCoreApplication::processEvents();
        QPointer<NotificationToast> toast;
        // Without a parent there is no object to search from, so the toast is looked for among the
        // application's top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<NotificationToast *>(w))
                toast = t;
        QVERIFY(toast);
        QCOMPARE(toast->findChildren<QLabel *>().at(0)->text(), QString(QChar(0x2139)));
        QTRY_VERIFY_WITH_TIMEOUT(!toast, 5000);
    }

    void splashProgress()
    {
        // The bar is 3 pixels per percent, kept between 4 and 300: 1 percent would be 3 and
        // becomes 4, 2 percent gives 6, and 250 counts as 100.
        for (auto [percent, width] : {std::pair{-5, 4}, {0, 4}, {1, 4}, {2, 6}, {50, 150}, {100, 300}, {250, 300}})
            QCOMPARE(FenSplashScreen::barWidth(percent), width);
        FenSplashScreen splash;
        QCOMPARE(splash.size(), QSize(600, 400));
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        splash.show();
        splash.setProgress("Loading translations...", 250);
        QCOMPARE(splash.progress(), 100);
        QCOMPARE(splash.message(), QStringLiteral("Loading translations..."));
        const QImage full = splash.grab().toImage();
        // The bar starts at x 150 and is 300 wide when full, so offset 290 is filled only near the
        // end of the progress.
        QCOMPARE(full.pixelColor(150 + 290, 192).rgb(), QColor(0x4A9EFF).rgb());
        QCOMPARE(full.pixelColor(300, 1).rgb(), QColor(0x4A9EFF).rgb());
        // Progress may also go back. At 2 percent the bar is 6 pixels wide, so offset 3 is still
        // filled while offset 290 shows the track colour.
        splash.setProgress(QString(), 2);
        const QImage small = splash.grab().toImage();
        QCOMPARE(small.pixelColor(150 + 290, 192).rgb(), QColor(0x2A313B).rgb());
        QCOMPARE(small.pixelColor(150 + 3, 192).rgb(), QColor(0x4A9EFF).rgb());
    }

    // Asks the handler about single points, in window coordinates, without showing the window or
    // sending events.
    void frameHandlerDragTest()
    {
        QWidget window;
        window.resize(600, 400);
        auto *topRow = new QWidget(&window);
        topRow->setGeometry(0, 0, 600, 40);
        auto *button = new QToolButton(topRow);
        button->setGeometry(500, 0, 40, 40);
        auto *edit = new QLineEdit(topRow);
        edit->setGeometry(300, 5, 100, 30);
        auto *title = new QLabel("title", topRow);
        title->setGeometry(100, 5, 100, 30);
        auto *body = new QWidget(&window);
        body->setGeometry(0, 40, 600, 360);
        // Declared after the window, so it is destroyed first and never outlives the window it
        // works on.
        fenwindow::FrameHandler handler(&window, &window);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        handler.setDragWidgets({topRow});

        QVERIFY(handler.isDragPoint(QPoint(50, 20)));
        QVERIFY(handler.isDragPoint(QPoint(150, 20)));  // a plain label inside the drag area
        QVERIFY(!handler.isDragPoint(QPoint(520, 20))); // a button receives the click
        QVERIFY(!handler.isDragPoint(QPoint(350, 20))); // so does a focusable widget
        QVERIFY(!handler.isDragPoint(QPoint(50, 200)));
        // At y 2 the drag area and the top resize band overlap. Over the empty row the caption
        // wins; over the button, which is no drag point, the band does.
        QCOMPARE(int(handler.hitTest(QPoint(50, 2))), int(fenwindow::HitCaption));
        QCOMPARE(int(handler.hitTest(QPoint(520, 2))), int(fenwindow::HitTop));
        QCOMPARE(int(handler.hitTest(QPoint(2, 200))), int(fenwindow::HitLeft));
        QCOMPARE(int(handler.hitTest(QPoint(300, 200))), int(fenwindow::HitNone));

        // The handler must forget a drag widget that is deleted. The same strip then counts as
        // nothing, where a kept pointer would be used after its object is gone.
        delete topRow;
        QCOMPARE(int(handler.hitTest(QPoint(50, 20))), int(fenwindow::HitNone));
        // An event type the handler has no use for is reported as not handled, so Qt goes on with
        // it. The result pointer is null, so this path must not write through it.
        QVERIFY(!handler.handleNativeEvent("xcb_generic_event_t", &window, nullptr));
    }

    void frameHandlerMovesAndResizesByHand()
    {
        // The offscreen platform refuses system moves and resizes, so the fallback runs.
        QWidget window;
        window.setGeometry(100, 100, 600, 400);
        auto *topRow = new QWidget(&window);
        topRow->setGeometry(0, 0, 600, 40);
        auto *body = new QWidget(&window);
        body->setGeometry(0, 40, 600, 360);
        fenwindow::FrameHandler handler(&window, &window);
        handler.setDragWidgets({topRow});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QPoint grab = window.mapToGlobal(QPoint(200, 20));
        sendMouse(topRow, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        // This single move passes the drag distance and must carry the window the full way from
        // the press point: 100 + 30 and 100 + 15 give the expected 130 and 115.
        sendMouse(topRow, QEvent::MouseMove, grab + QPoint(30, 15), Qt::NoButton, Qt::LeftButton);
        sendMouse(topRow, QEvent::MouseButtonRelease, grab + QPoint(30, 15), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(window.geometry(), QRect(130, 115, 600, 400));

        // Mapped anew, because the window has just moved. x 598 of 600 lies in the right resize
        // band.
        const QPoint edge = window.mapToGlobal(QPoint(598, 200));
        // The press goes to the child that covers the edge, so the handler has to catch it before
        // that child does. Only the right edge follows: 600 + 50 gives 650, and the position
        // stays.
        sendMouse(body, QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
        sendMouse(body, QEvent::MouseMove, edge + QPoint(50, 0), Qt::NoButton, Qt::LeftButton);
        sendMouse(body, QEvent::MouseButtonRelease, edge + QPoint(50, 0), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(window.geometry(), QRect(130, 115, 650, 400));

        // Pointer motion over a band shows the resize cursor, and the arrow again inside.
        QWindow *handle = window.windowHandle();
        const auto hover = [&](const QPoint &local) {
            const QPoint global = window.mapToGlobal(local);
            QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
        };
        hover(QPoint(648, 200));
        QCOMPARE(window.cursor().shape(), Qt::SizeHorCursor);
        // In the window of 650 by 400 this point is in both the left and the bottom band, so the
        // corner's diagonal cursor is expected.
        hover(QPoint(2, 398));
        QCOMPARE(window.cursor().shape(), Qt::SizeBDiagCursor);
        hover(QPoint(300, 200));
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);

        // A press in the body is left to the widget under it.
        const QPoint inside = window.mapToGlobal(QPoint(300, 200));
        sendMouse(body, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        sendMouse(body, QEvent::MouseMove, inside + QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
        sendMouse(body, QEvent::MouseButtonRelease, inside + QPoint(40, 40), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(window.geometry(), QRect(130, 115, 650, 400));
    }

    // Plays the event order of a real double click, in which the second press arrives as
    // MouseButtonDblClick, so the first press must not already start a move.
    void frameHandlerDoubleClickMaximises()
    {
        QWidget window;
        window.setGeometry(100, 100, 600, 400);
        auto *topRow = new QWidget(&window);
        topRow->setGeometry(0, 0, 600, 40);
        fenwindow::FrameHandler handler(&window, &window);
        handler.setDragWidgets({topRow});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Press, a jitter below the drag distance, release, then the double click: no move is
        // started by the first press, and the second click maximises, a third restores.
        const QPoint at = window.mapToGlobal(QPoint(200, 20));
        // Half the drag distance keeps the movement under the threshold whatever the platform's
        // setting is.
        const QPoint jitter = at + QPoint(QApplication::startDragDistance() / 2, 0);
        const QRect before = window.geometry();
        sendMouse(topRow, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(topRow, QEvent::MouseMove, jitter, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(window.geometry(), before);
        sendMouse(topRow, QEvent::MouseButtonRelease, jitter, Qt::LeftButton, Qt::NoButton);
        sendMouse(topRow, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(topRow, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        // Polled, because a change of window state may be applied only after the call that asked
        // for it has returned.
        QTRY_VERIFY(window.isMaximized());
        // The maximised window has another origin, so the old global point may no longer lie in
        // the row.
        const QPoint again = window.mapToGlobal(QPoint(200, 20));
        sendMouse(topRow, QEvent::MouseButtonPress, again, Qt::LeftButton, Qt::LeftButton);
        sendMouse(topRow, QEvent::MouseButtonRelease, again, Qt::LeftButton, Qt::NoButton);
        sendMouse(topRow, QEvent::MouseButtonDblClick, again, Qt::LeftButton, Qt::LeftButton);
        sendMouse(topRow, QEvent::MouseButtonRelease, again, Qt::LeftButton, Qt::NoButton);
        QTRY_VERIFY(!window.isMaximized());
    }

    void fontsFallBackToInstalledFamilies()
    {
        // Without "Microsoft YaHei" the UI font still draws Chinese, and the toast glyphs exist.
        const QRawFont ui = QRawFont::fromFont(DesignerFonts::uiFont(9));
        QVERIFY2(ui.supportsCharacter(QChar(0x5DE5)), qPrintable(ui.familyName()));
        QFont emoji;
        emoji.setFamilies(DesignerFonts::emojiFamilies());
        const QFontMetrics metrics(emoji);
        // The characters are tested against the whole family list, and a missing one is reported
        // by its code in hexadecimal.
        for (uint glyph : {0x2139u, 0x2705u, 0x26A0u, 0x274Cu})
            QVERIFY2(metrics.inFontUcs4(glyph), qPrintable(QString::number(glyph, 16)));
    }

    // The value is trimmed and compared without regard to case, and an unknown word such as
    // "enable" means no. The variable is read at each call, since the three answers differ within
    // one run.
    void nativeFrameSwitch()
    {
        qputenv("FENTARN_NATIVE_FRAME", "  YES ");
        QVERIFY(fenwindow::FrameHandler::useNativeFrame());
        qputenv("FENTARN_NATIVE_FRAME", "enable");
        QVERIFY(!fenwindow::FrameHandler::useNativeFrame());
        qunsetenv("FENTARN_NATIVE_FRAME");
        QVERIFY(!fenwindow::FrameHandler::useNativeFrame());
    }

    // An area that lays its bars out only when one appears or goes ends each change exactly as
    // Qt's own area does: the same bars shown, the same viewport, the same ranges.
    void scrollBarsComeAndGoAsInAPlainArea()
    {
        // The window is declared before the two areas on purpose. The layout makes them its
        // children, and as they are destroyed first they leave it in time; the other way round the
        // window would delete objects that live on the stack.
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        QScrollArea plain, steady;
        for (QScrollArea *area : {&plain, &steady}) {
            // The content follows the viewport but does not shrink below its minimum size, so
            // setting that minimum is enough to make bars appear and go.
            area->setWidgetResizable(true);
            area->setWidget(new QWidget);
            layout->addWidget(area);
        }
        layOutScrollBarsOnlyWhenShownChanges(&steady);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Puts the compared values into one string, so a mismatch prints both states whole.
        // isVisibleTo asks about the bar inside its area and does not depend on the window being
        // visible.
        const auto state = [](QScrollArea &a) {
            return QStringList{QString::number(a.horizontalScrollBar()->isVisibleTo(&a)),
                               QString::number(a.verticalScrollBar()->isVisibleTo(&a)),
                               QString::number(a.horizontalScrollBar()->maximum()),
                               QString::number(a.verticalScrollBar()->maximum()),
                               QStringLiteral("%1x%2").arg(a.viewport()->width()).arg(a.viewport()->height())}
                .join(QLatin1Char(' '));
        };
        // The steps cover no bar, the vertical one alone, a new range with the same bar (900 to
        // 910), both bars, sizes near that of the viewport where one bar can call for the other,
        // and the way back to none.
        const QList<QSize> contents{{10, 10},   {10, 900},  {10, 910},  {900, 910},
                                    {150, 200}, {190, 280}, {150, 900}, {10, 10}};
        for (const QSize &size : contents) {
            for (QScrollArea *area : {&plain, &steady})
                area->widget()->setMinimumSize(size);
            QTRY_COMPARE_WITH_TIMEOUT(state(steady), state(plain), 2000);
            // A few more rounds of events show that the matching state is the final one and not
            // passed through on the way to another.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(state(steady), state(plain));
        }
        QVERIFY(!steady.verticalScrollBar()->isVisibleTo(&steady));
    }

    // Loads a Chinese and an English pair of catalogues and relies on Qt asking the translator
    // installed last first.
    void translationCatalogues()
    {
        QTranslator ui, meta, uiEn, metaEn;
        QVERIFY(ui.load(":/i18n/FenTarn_zh_CN"));
        QVERIFY(meta.load(":/i18n/FenTarn_meta_zh_CN"));
        QVERIFY(uiEn.load(":/i18n/FenTarn_en"));
        QVERIFY(metaEn.load(":/i18n/FenTarn_meta_en"));
        QCoreApplication::installTranslator(&ui);
        QCoreApplication::installTranslator(&meta);
        QCOMPARE(QCoreApplication::translate("PropertyMeta", "Width"), QString::fromUtf8("宽度"));
        QCOMPARE(QCoreApplication::translate("WidgetMeta", "Button"), QString::fromUtf8("按钮"));
        QCOMPARE(QCoreApplication::translate("ConditionValueDialog", "+ Add IF"), QString::fromUtf8("+ 添加 IF"));
        {
            // Each language gets a page of its own, so the text checked is the one set while the
            // page is built.
            WelcomeWidget page;
            QVERIFY(page.findChild<QLabel *>("welcomeEmpty")->text() == QString::fromUtf8("还没有打开过工程"));
        }
        // The English pair goes on top; the start-up pair stays underneath.
        QCoreApplication::installTranslator(&uiEn);
        QCoreApplication::installTranslator(&metaEn);
        {
            WelcomeWidget page;
            QCOMPARE(page.findChild<QLabel *>("welcomeEmpty")->text(), QStringLiteral("No projects opened yet"));
        }
        // The source text of this entry is itself Chinese, and translate expects it as UTF-8
        // bytes.
        QCOMPARE(QCoreApplication::translate("RibbonGroup", QString::fromUtf8("基础").toUtf8()),
                 QStringLiteral("Basic"));
        // Source and result look alike, but the entry must exist: without it the lookup would fall
        // through to the Chinese pair underneath and return its text.
        QCOMPARE(QCoreApplication::translate("PropertyMeta", "Width"), QStringLiteral("Width"));
        // The translators live on the stack and serve the whole application, so they are taken out
        // before the slot ends.
        QCoreApplication::removeTranslator(&metaEn);
        QCoreApplication::removeTranslator(&uiEn);
        QCoreApplication::removeTranslator(&meta);
        QCoreApplication::removeTranslator(&ui);
    }
};

// Creates the QApplication that the widgets need before any slot runs. The moc output is included
// below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestFoundationWidgets)
#include "tst_foundationwidgets.moc"
