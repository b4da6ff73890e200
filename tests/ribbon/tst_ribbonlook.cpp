// The ribbon as users see it, with the designer's theme and style sheet applied: pixel probes of
// the colours, check marks and caption buttons in both themes, and toasts placed below it.
#include "foundation/designerpalette.h"
#include "foundation/designertheme.h"
#include "foundation/notificationtoast.h"
#include "foundation/programenvironment.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonpage.h"
#include "ribbon/ribbonpagehandle.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribbonchevronbutton.h"
#include "ribbon/ribboncustomizepopup.h"
#include "ribbon/ribbonpanelhandle.h"
#include "ribbon/ribbontabbar.h"
#include "ribbon/ribbonwindowbutton.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace fenribbon;
using namespace fenribbon::ui;

namespace
{

// One flat colour is enough: the icon is there so that customiseMenuShowsCheckMarks() can compare
// entries that have an icon with entries that have none.
QIcon squareIcon()
{
    QPixmap pm(16, 16);
    pm.fill(QColor(0, 128, 255));
    return QIcon(pm);
}

// Pixels of an image inside a rectangle that differ from a colour by more than a tolerance.
int pixelsUnlike(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 60)
{
    // The distance is the sum of the three channel differences and has to exceed the tolerance.
    // Against white, (235, 235, 235) differs by 60 and is not counted at the default of 60, while
    // (234, 235, 235) differs by 61 and is. QRect's bottom() and right() are the last row and
    // column inside it, hence the "<=" in the loops. The area has to lie within the image.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) >
                tolerance)
                ++n;
        }
    }
    return n;
}

struct Window {
    QMainWindow window;
    RibbonBar *ribbon = nullptr;
    QAction save{QStringLiteral("Save")};
    QAction open{QStringLiteral("Open")};
    explicit Window(int theme)
    {
        // 0 is the light theme and 1 the dark one, as the data rows name them. The theme is set
        // before the ribbon is created, and anew for each window, so a test does not depend on the
        // theme an earlier one left behind.
        DesignerTheme::apply(theme);
        // The width leaves free space to the right of the two tabs and the single panel, which the
        // probes in pageJoinsTheSelectedTab() rely on.
        window.resize(1200, 500);
        ribbon = RibbonBar::create(&window);
        RibbonPageHandle *page = ribbon->addPage(QStringLiteral("File"));
        ribbon->addPanel(page, QStringLiteral("Project"))->addLargeAction(&save);
        // The second page gives the tab bar a tab that is not selected.
        ribbon->addPage(QStringLiteral("Edit"));
        save.setIcon(squareIcon());
        open.setIcon(squareIcon());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    RibbonBarWidget *bar() const { return ribbon->widget(); }
    template <typename T = QWidget> T *child(const char *name) const
    {
        // The lookup needs both the object name and the type to match and gives null otherwise, so
        // renaming a ribbon widget breaks the tests that ask for it.
        return bar()->findChild<T *>(QLatin1String(name));
    }
};

} // namespace

class TestRibbonLook : public QObject
{
    Q_OBJECT
    QTemporaryDir m_program;

  private slots:
    // Qt Test runs this once before the first test function, and so before any Window applies a
    // theme. The temporary directory is a member so that it lasts as long as the tests do.
    void initTestCase()
    {
        // The embedded theme files and style sheet, not copies a developer may have edited.
        ProgramEnvironment::setProgramDir(m_program.path());
    }

    void pageJoinsTheSelectedTab_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void pageJoinsTheSelectedTab()
    {
        QFETCH(int, theme);
        Window w(theme);
        // The whole bar is drawn into one image, so points inside the tab bar and the page stack
        // are first mapped to the bar's coordinates.
        const QImage shot = w.bar()->grab().toImage();
        auto *tabs = w.child<RibbonTabBar>("ribbonTabBar");
        const QRect tab = tabs->tabRect(tabs->currentIndex());
        // Three pixels in from the corner is inside the tab but away from its text.
        const QPoint inTab = tabs->mapTo(w.bar(), QPoint(tab.left() + 3, tab.top() + 3));
        auto *stack = w.child<QStackedWidget>("ribbonPageStack");
        // The point lies 60 pixels from the right edge at half height, clear of the panel on the
        // left. In a stack 1200 wide x would be 1140.
        const QPoint inPage = stack->mapTo(w.bar(), QPoint(stack->width() - 60, stack->height() / 2));
        const QPoint inTabRow = tabs->mapTo(w.bar(), QPoint(tabs->width() - 5, 5));
        const DesignerPalette *palette = DesignerPalette::instance();
        QCOMPARE(shot.pixelColor(inPage), palette->color("ribbon.panelBackground"));
        QCOMPARE(shot.pixelColor(inTab), shot.pixelColor(inPage));
        // Without this check a bar painted in a single colour would pass: the tab and page must
        // match each other and also stand out from the row behind the tabs.
        QVERIFY(shot.pixelColor(inTabRow) != shot.pixelColor(inPage));
    }

    void windowButtonsStayReadable_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void windowButtonsStayReadable()
    {
        QFETCH(int, theme);
        Window w(theme);
        for (const char *name : {"ribbonWindowMin", "ribbonWindowMax", "ribbonWindowClose"}) {
            auto *button = w.child<RibbonWindowButton>(name);
            QVERIFY(button);
            // Setting the attribute by hand gives the hover look without moving the real pointer.
            // It is cleared after the grab so that the button does not stay in that state.
            button->setAttribute(Qt::WA_UnderMouse, true);
            const QImage hover = button->grab().toImage();
            button->setAttribute(Qt::WA_UnderMouse, false);
            // A point near the corner lies outside the centred glyph and gives the plain hover
            // fill to compare with.
            const QColor fill = hover.pixelColor(2, 2);
            // The 12x12 glyph box in the middle must show a glyph clearly apart from the hover fill.
            const QRect box((button->width() - 12) / 2, (button->height() - 12) / 2, 12, 12);
            // Eight of the box's 144 pixels are enough, since a glyph made of thin lines covers
            // little of it. The name is passed on so that a failure tells which button it was.
            QVERIFY2(pixelsUnlike(hover, box, fill, 150) >= 8, name);
            // The close button must also turn red on hover: strong red with little green or blue.
            if (QByteArray(name) == "ribbonWindowClose")
                QVERIFY2(fill.red() > 180 && fill.green() < 80 && fill.blue() < 80, qPrintable(fill.name()));
        }
    }

    void customiseMenuShowsCheckMarks_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void customiseMenuShowsCheckMarks()
    {
        QFETCH(int, theme);
        Window w(theme);
        RibbonCustomizePopup *popup = w.bar()->customizePopup();
        // The items and flags cover each case once: checked and unchecked with an icon (save,
        // open), checked and unchecked without one (minimise, below).
        popup->setItems({{QStringLiteral("save"), &w.save, true, true}, {QStringLiteral("open"), &w.open, false, true}},
                        false, true);
        // The popup is never shown here, so it has to be given its size before it is drawn and
        // measured.
        popup->adjustSize();
        const QImage shot = popup->grab().toImage();
        // The sample is taken 4 pixels from the right edge, away from the check box, icon and
        // text.
        const QColor fill = shot.pixelColor(popup->width() - 4, popup->actionGeometry(popup->actions().first()).center().y());
        auto markPixels = [&](QAction *entry) {
            const QRect item = popup->actionGeometry(entry);
            // The area is the check box less 3 pixels on each side, so that its frame is not taken
            // for a mark. A box of 16 pixels would leave 10 by 10.
            const QRect box(item.left() + RibbonCustomizePopup::kCheckBoxLeft + 3,
                            item.top() + (item.height() - RibbonCustomizePopup::kCheckBoxSize) / 2 + 3,
                            RibbonCustomizePopup::kCheckBoxSize - 6, RibbonCustomizePopup::kCheckBoxSize - 6);
            return pixelsUnlike(shot, box, fill, 120);
        };
        QVERIFY(markPixels(popup->entryForId(QStringLiteral("save"))) >= 6); // checked, with an icon
        QCOMPARE(markPixels(popup->entryForId(QStringLiteral("open"))), 0); // unchecked
        QVERIFY(markPixels(popup->minimizeAction()) >= 6);                    // checked, no icon
        QCOMPARE(markPixels(popup->belowAction()), 0);
    }

    void languageSwitchReachesTheRibbonTexts()
    {
        Window w(0);
        auto *page = w.ribbon->pages().first()->page();
        // With no translator installed the source text itself is shown, and the source texts are
        // Chinese.
        QCOMPARE(page->overflowButton()->toolTip(), QStringLiteral("更多"));
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/FenTarn_en")));
        QApplication::installTranslator(&english);
        // A null receiver with an event type delivers the waiting LanguageChange events to all
        // objects at once and leaves other posted events in the queue.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange); // posted to every widget
        QCOMPARE(w.child("ribbonQuickAccessCustomize")->toolTip(), QStringLiteral("Customize Quick Access Toolbar"));
        QCOMPARE(w.child("ribbonCollapse")->toolTip(), QStringLiteral("Collapse Ribbon"));
        QCOMPARE(page->overflowButton()->toolTip(), QStringLiteral("More"));
        // The tip depends on both the language and the minimised state, so the state is changed
        // while the English texts are active.
        w.ribbon->setMinimized(true);
        QCOMPARE(w.child("ribbonCollapse")->toolTip(), QStringLiteral("Expand Ribbon"));
        RibbonCustomizePopup *popup = w.bar()->customizePopup();
        popup->setItems({}, false, true);
        QCOMPARE(popup->title(), QStringLiteral("Customize Quick Access Toolbar"));
        QCOMPARE(popup->minimizeAction()->text(), QStringLiteral("Minimize the Ribbon"));
        QApplication::removeTranslator(&english);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // The ribbon is still minimised, so going back to the source language must give "expand"
        // and not "collapse".
        QCOMPARE(w.child("ribbonCollapse")->toolTip(), QStringLiteral("展开功能区"));
    }

    void toastsSitBelowTheRibbon()
    {
        Window w(0);
        NotificationToast::showToast(&w.window, QStringLiteral("Project saved"), NotificationToast::Success, 50);
        auto *toast = w.window.findChild<NotificationToast *>();
        QVERIFY(toast);
        // The toast's geometry is compared in screen coordinates, so the bar's lower edge is
        // mapped to the screen first.
        const int ribbonBottom = w.bar()->mapToGlobal(QPoint(0, w.bar()->height())).y();
        QCOMPARE(toast->geometry().top(), ribbonBottom + NotificationToast::kAnchorGap);
        // QRect::right() is one less than the true edge, hence the 1. If the window ended at x =
        // 1200, the toast would end at 1184 and right() would be 1183.
        QCOMPARE(toast->geometry().right() + 1, w.window.mapToGlobal(QPoint(w.window.width(), 0)).x() - 16);
        // A minimised ribbon is lower than 54 pixels' worth of nothing: the toast keeps its margin.
        w.ribbon->setMinimized(true);
        QVERIFY(NotificationToast::topOffset(&w.window) >= NotificationToast::kTopMargin);
        // The larger value wins. With a margin of 54 and a gap of 8, a bar 30 high would give 54
        // and a bar 120 high would give 128.
        QCOMPARE(NotificationToast::topOffset(&w.window),
                 std::max(NotificationToast::kTopMargin, w.bar()->height() + NotificationToast::kAnchorGap));
        // The lookup turns null once the toast is no longer a child of the window, so this waits
        // for its removal and not merely for it to be hidden.
        QTRY_VERIFY_WITH_TIMEOUT(!w.window.findChild<NotificationToast *>(), 5000);
    }
};

QTEST_MAIN(TestRibbonLook)
#include "tst_ribbonlook.moc"
