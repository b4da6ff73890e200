// Tool buttons (forms, size hints, split menu zone, drag), check items, chevrons and window buttons.
#include "ribbon/ribbonchevronbutton.h"
#include "ribbon/ribboncheckitem.h"
#include "ribbon/ribbontoolbutton.h"
#include "ribbon/ribbonwindowbutton.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cmath>

using namespace fenribbon::ui;

namespace
{

// The callers only need an icon that is not null. The size checks expect the widgets' own icon
// sizes, 22 or 30, and never the 32 of this pixmap.
QIcon solidIcon(const QColor &color)
{
    QPixmap pm(32, 32);
    pm.fill(color);
    return QIcon(pm);
}

// Delivers one event synchronously, so the widget's handler has finished when this returns. The
// button argument is the one that changed and buttons is the state afterwards: a press passes left
// and left, a move none and left, a release left and none. The widget is read only before the
// event is sent, which matters when the handler deletes it.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

// Qt Test runs the private slots in the order of declaration, and a slot ending in _data supplies
// the rows for the test of the same name. Each test builds its own actions and widgets, so no
// state passes from one to another.
class TestRibbonButtons : public QObject
{
    Q_OBJECT
  private slots:
    void toolButtonFollowsAction();
    void toolButtonSizeHint_data();
    void toolButtonSizeHint();
    void toolButtonRowHeightAndForms();
    void dragDataNeedsBoth_data();
    void dragDataNeedsBoth();
    void dragStartsCopyAndSuppressesClick();
    void buttonDeletedDuringDrag();
    void splitMenuZone();
    void menuZoneOfShortButton();
    void smallCaptionIsElided();
    void checkItem();
    void checkItemWithoutAction();
    void checkedItemShowsNoPressedPanel();
    void chevron();
    void windowButtonGlyphColour();
};

// The action is on the heap because it has to die before the button. Its text and icon text
// differ, which shows that the caption comes from the icon text.
void TestRibbonButtons::toolButtonFollowsAction()
{
    auto *action = new QAction(QStringLiteral("保存"));
    action->setIconText(QStringLiteral("Save"));
    action->setCheckable(true);
    RibbonToolButton button(action, RibbonToolButton::Large);
    QCOMPARE(button.objectName(), QStringLiteral("ribbonToolButton"));
    QCOMPARE(button.text(), QStringLiteral("Save"));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QVERIFY(button.autoRaise());
    // These changes come after construction, so they reach the button only if it keeps listening
    // to the action.
    action->setChecked(true);
    action->setEnabled(false);
    action->setToolTip(QStringLiteral("Save the project"));
    QVERIFY(button.isChecked());
    QVERIFY(!button.isEnabled());
    QCOMPARE(button.toolTip(), QStringLiteral("Save the project"));
    // Deleting the action must clear the button's pointer to it, otherwise action() would return a
    // dangling address.
    delete action;
    QCOMPARE(button.action(), nullptr);
    QCOMPARE(button.text(), QStringLiteral("Save")); // keeps its last caption
}

// Kind 0 is the large form and 1 the small one. The line break in one caption makes the width
// depend on its longest line, not on the whole string.
void TestRibbonButtons::toolButtonSizeHint_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("withIcon");
    QTest::newRow("small, empty caption") << 1 << QString() << true;
    QTest::newRow("small, caption") << 1 << QStringLiteral("Align left") << true;
    QTest::newRow("large, two lines") << 0 << QStringLiteral("Compile\nand run the project") << true;
    QTest::newRow("large, short") << 0 << QStringLiteral("Go") << false;
    QTest::newRow("large, long") << 0 << QStringLiteral("A rather long caption") << true;
}

void TestRibbonButtons::toolButtonSizeHint()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(bool, withIcon);
    // QAction derives a missing icon text from its text, so an action cannot simply carry an empty
    // caption. The empty row uses placeholders here and clears the caption on the button itself
    // below.
    QAction action(caption.isEmpty() ? QStringLiteral("x") : caption);
    action.setIconText(caption.isEmpty() ? QStringLiteral(" ") : caption);
    if (withIcon)
        action.setIcon(solidIcon(Qt::blue));
    RibbonToolButton button(&action, kind);
    // This has to follow construction, because the constructor takes its caption from the action.
    if (caption.isEmpty())
        button.setText(QString());
    // A small button is one row high, here 31, and a large one two rows, here 62.
    button.setRowHeight(31);
    // The caption's exact width, rounded up, with one pixel to spare.
    const QFontMetricsF fm(button.font());
    int w = 0;
    qreal exact = 0;
    for (const QString &line : caption.split(QLatin1Char('\n'))) {
        // The unrounded width is kept beside the rounded one for the last check. A line of 40.3
        // pixels gives w = 41 + 1 = 42.
        exact = std::max(exact, fm.horizontalAdvance(line));
        w = std::max(w, caption.isEmpty() ? 0 : int(std::ceil(fm.horizontalAdvance(line))) + 1);
    }
    // With w = 60 a large button hints 60 + 12 = 72 and a small one 22 + 12 + 60 = 94. With w = 20
    // the large sum is 30 + 12 = 42, so the minimum of 50 applies. The formula ignores withIcon: a
    // large button without an icon keeps the same width.
    const QSize expected =
        kind == 0 ? QSize(std::max(std::max(30, w) + 12, 50), 62) : QSize(std::max(22 + 12 + w, 50), 31);
    QCOMPARE(button.sizeHint(), expected);
    // A layout may squeeze the width down to 50 whatever the caption, but never the height.
    QCOMPARE(button.minimumSizeHint(), QSize(50, expected.height()));
    // At that width the painted caption is neither elided nor wrapped.
    const qreal room = kind == 0 ? expected.width() - 12 : expected.width() - 8 - 22 - 4;
    // The space around the caption must match what the hint added. A small button of 94 leaves 94
    // - 8 - 22 - 4 = 60, and the spare pixel keeps the exact width below that.
    QVERIFY2(exact <= room, qPrintable(QStringLiteral("%1 > %2").arg(exact).arg(room)));
}

void TestRibbonButtons::toolButtonRowHeightAndForms()
{
    QAction action(QStringLiteral("Cut"));
    RibbonToolButton button(&action, 1);
    QCOMPARE(button.rowHeight(), 24);
    // Zero and negative heights are ignored, so the default of 24 survives both calls.
    button.setRowHeight(0);
    button.setRowHeight(-3);
    QCOMPARE(button.rowHeight(), 24);
    QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(button.iconSize(), QSize(22, 22));
    // The first size belongs to the small form and the second to the large one. The current form
    // takes up its new size at once, and setKind later switches to the other.
    button.setIconSizes(QSize(16, 16), QSize(40, 40));
    QCOMPARE(button.iconSize(), QSize(16, 16));
    button.setKind(0);
    QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(button.iconSize(), QSize(40, 40));
    // This overrides the large form's usual placement of the caption under the icon.
    button.setIconRightText(true);
    QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(button.iconRightText());
    button.setKind(7); // any value but 0 is the small form
    QCOMPARE(button.kind(), int(RibbonToolButton::Small));
}

void TestRibbonButtons::dragDataNeedsBoth_data()
{
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("draggable");
    QTest::newRow("both") << QStringLiteral("application/x-lvgl-widget") << QByteArray("{}") << true;
    QTest::newRow("no payload") << QStringLiteral("application/x-lvgl-widget") << QByteArray() << false;
    QTest::newRow("no type") << QString() << QByteArray("{}") << false;
}

// The mime type and the payload are stored as a pair: if either is empty, both getters must return
// empty. The button has no action here, so drag data does not depend on one.
void TestRibbonButtons::dragDataNeedsBoth()
{
    QFETCH(QString, mime);
    QFETCH(QByteArray, payload);
    QFETCH(bool, draggable);
    RibbonToolButton button(nullptr, 1);
    button.setDragData(mime, payload);
    QCOMPARE(!button.dragMimeType().isEmpty(), draggable);
    QCOMPARE(!button.dragPayload().isEmpty(), draggable);
}

void TestRibbonButtons::dragStartsCopyAndSuppressesClick()
{
    QAction action(QStringLiteral("Label"));
    QSignalSpy triggered(&action, &QAction::triggered);
    RibbonToolButton button(&action, 1);
    button.resize(80, 31);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.setDragData(QStringLiteral("application/x-lvgl-widget"), R"({"widgetId":"lv_label_basic"})");

    // The lambda below fills these by reference, possibly while the mouse move is still being
    // delivered, so they must exist before the timer is set.
    QByteArray carried;
    Qt::DropActions supported;
    // The drag runs its own loop; look at it from inside and end it.
    QTimer::singleShot(0, &button, [&] {
        if (auto *drag = button.findChild<QDrag *>()) {
            carried = drag->mimeData()->data(QStringLiteral("application/x-lvgl-widget"));
            supported = drag->supportedActions();
        }
        // Both a key press and a button release are sent, so that a drag loop waiting for either
        // one can end.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&button, &escape);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(40, 15), button.mapToGlobal(QPointF(40, 15)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &release);
    });
    sendMouse(&button, QEvent::MouseButtonPress, QPoint(10, 15), Qt::LeftButton, Qt::LeftButton);
    // The threshold is a platform setting, so it is read rather than written as a number. A move
    // of exactly this distance must already start the drag.
    const int distance = QApplication::startDragDistance();
    sendMouse(&button, QEvent::MouseMove, QPoint(10 + distance, 15), Qt::NoButton, Qt::LeftButton);
    if (carried.isEmpty()) {
        // Without a drag loop on this platform, the drag object is still there until the next turn.
        if (auto *drag = button.findChild<QDrag *>()) {
            carried = drag->mimeData()->data(QStringLiteral("application/x-lvgl-widget"));
            supported = drag->supportedActions();
        }
    }
    QCOMPARE(carried, QByteArray(R"({"widgetId":"lv_label_basic"})"));
    // Only copying is offered, so a drop target cannot ask for a move.
    QCOMPARE(supported, Qt::DropActions(Qt::CopyAction));
    // This release completes a press on the same button and would normally count as a click. After
    // a drag it must neither trigger the action nor leave the button down.
    sendMouse(&button, QEvent::MouseButtonRelease, QPoint(10 + distance, 15), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(triggered.count(), 0);
    QVERIFY(!button.isDown());

    // A short move is still a click.
    sendMouse(&button, QEvent::MouseButtonPress, QPoint(10, 15), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&button, QEvent::MouseMove, QPoint(11, 15), Qt::NoButton, Qt::LeftButton);
    sendMouse(&button, QEvent::MouseButtonRelease, QPoint(11, 15), Qt::LeftButton, Qt::NoButton);
    // The count was 0 after the drag, so this one trigger comes from the short move. It also shows
    // that the drag left nothing behind that blocks the next click.
    QCOMPARE(triggered.count(), 1);
}

void TestRibbonButtons::buttonDeletedDuringDrag()
{
    QAction action(QStringLiteral("Label"));
    QWidget window;
    window.resize(120, 40);
    // The window owns the button, and the QPointer turns null when the button is deleted, which is
    // how the test can tell without touching freed memory.
    QPointer<RibbonToolButton> button = new RibbonToolButton(&action, 1, &window);
    button->setGeometry(0, 0, 80, 31);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->setDragData(QStringLiteral("application/x-lvgl-widget"), R"({"widgetId":"lv_label_basic"})");

    // The timer below uses the window as its context object. With the button as context, a
    // deletion before the timer fired would cancel it.
    bool sawDrag = false;
    // From inside the drag loop: the ribbon is rebuilt (the button goes), then the drag ends.
    QTimer::singleShot(0, &window, [&] {
        // The search must come before the delete, since a drag object that is a child of the
        // button is destroyed with it.
        sawDrag = window.findChild<QDrag *>() != nullptr;
        delete button.data();
        // The closing events go to the window, as the button no longer exists.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &escape);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(40, 15), window.mapToGlobal(QPointF(40, 15)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &release);
    });
    // The raw pointer is valid only until the move is sent. After that the button may be gone, and
    // only the QPointer may be consulted.
    RibbonToolButton *raw = button;
    sendMouse(raw, QEvent::MouseButtonPress, QPoint(10, 15), Qt::LeftButton, Qt::LeftButton);
    const int distance = QApplication::startDragDistance();
    // The move starts the drag; the button is gone when it returns, and nothing touches it.
    sendMouse(raw, QEvent::MouseMove, QPoint(10 + distance, 15), Qt::NoButton, Qt::LeftButton);
    if (!sawDrag) {
        // Without a drag loop on this platform the timer fires afterwards.
        QTRY_VERIFY(!button);
    }
    QVERIFY(!button);
    // One more turn of the event loop lets work still queued after the drag run while the window
    // is alive, so a late access to the deleted button would happen inside this test.
    QTest::qWait(1);
}

void TestRibbonButtons::splitMenuZone()
{
    QAction action(QStringLiteral("Open"));
    QSignalSpy triggered(&action, &QAction::triggered);
    RibbonToolButton button(&action, 0);
    QMenu menu;
    menu.addAction(QStringLiteral("Close"));
    button.setSplitMenu(&menu);
    button.resize(80, 62);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // The menu zone is the bottom strip, 13 pixels high and as wide as the button: 62 - 13 = 49 is
    // its top.
    QCOMPARE(button.menuZoneRect(), QRect(0, 49, 80, 13));

    // Press and release inside the strip: the menu opens below the button, the action does not run.
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(40, 55));
    QTRY_VERIFY(menu.isVisible());
    QCOMPARE(triggered.count(), 0);
    // The button covers rows 0 to 61, so a menu at row 63 leaves a gap of one pixel.
    QCOMPARE(menu.pos().y(), button.mapToGlobal(QPoint(0, 63)).y());
    // The menu is hidden so that the next visibility checks start from a closed menu.
    menu.hide();

    // Press in the strip, release above it: nothing.
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(40, 55));
    // The release is still on the button, but the press belonged to the strip. Both must fall in
    // the same part to have an effect.
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    QCOMPARE(triggered.count(), 0);
    QVERIFY(!menu.isVisible());

    // Above the strip it is a plain button.
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    QCOMPARE(triggered.count(), 1);
    QVERIFY(!menu.isVisible());
}

// At a height of 10 a strip of 13 would start at -3, so the zone is limited to the whole button.
void TestRibbonButtons::menuZoneOfShortButton()
{
    RibbonToolButton button(nullptr, 0);
    button.resize(60, 10);
    QCOMPARE(button.menuZoneRect(), button.rect());
}

void TestRibbonButtons::smallCaptionIsElided()
{
    // Painted text is checked by colour: an elided caption leaves the right margin untouched.
    QAction action(QStringLiteral("A caption far too long to fit in a small ribbon button"));
    RibbonToolButton button(&action, 1);
    // Black text on a white, filled background lets a simple grey threshold tell text from
    // background.
    QPalette pal = button.palette();
    pal.setColor(QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Button, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    button.setPalette(pal);
    button.setAutoFillBackground(true);
    button.resize(90, 31);
    const QImage image = button.grab().toImage();
    bool inkInMargin = false;
    for (int y = 0; y < image.height(); ++y) {
        // Only the last four columns are examined, since a caption that was not shortened would
        // run into them.
        for (int x = image.width() - 4; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 100)
                inkInMargin = true;
        }
    }
    QVERIFY(!inkInMargin);
    // The shown text ends in the ellipsis character, while text() still returns the full caption.
    QVERIFY(button.shownText().endsWith(QChar(0x2026)));
    QVERIFY(button.shownText().size() < button.text().size());
}

void TestRibbonButtons::checkItem()
{
    QAction action(QStringLiteral("Snap to grid"));
    action.setCheckable(true);
    RibbonCheckItem item(&action);
    QCOMPARE(item.objectName(), QStringLiteral("ribbonCheckItem"));
    QCOMPARE(item.text(), QStringLiteral("Snap to grid"));
    // The caption's exact width rounded up, so the painted caption is never elided at the hinted width.
    const int advance = int(std::ceil(QFontMetricsF(item.font()).horizontalAdvance(item.text())));
    // The caption starts after 29 pixels and has 6 behind it: an advance of 80 gives 29 + 80 + 6 =
    // 115. An advance of 10 gives 45, which the minimum raises to 50.
    QCOMPARE(item.sizeHint(), QSize(std::max(50, 29 + advance + 6), 24));
    item.resize(item.sizeHint());
    QCOMPARE(item.shownText(), item.text());
    item.setItemHeight(31);
    // Invalid heights leave the last valid one, 31, in place.
    for (int bad : {0, -4})
        item.setItemHeight(bad);
    QCOMPARE(item.itemHeight(), 31);
    QCOMPARE(item.minimumSizeHint(), QSize(50, 31));

    action.setIcon(solidIcon(Qt::green));
    item.setIconSize(QSize(22, 22));
    // An icon adds its own width and 4 pixels more: with an advance of 80 the hint grows from 115
    // to 22 + 33 + 80 + 6 = 141.
    QCOMPARE(item.sizeHint().width(), std::max(50, 22 + 33 + advance + 6));

    // The click goes to the middle of the item, so the caption toggles it as well as the box. The
    // state then has to pass both ways, from item to action and, further down, from action to
    // item.
    QTest::mouseClick(&item, Qt::LeftButton);
    QVERIFY(action.isChecked());
    QVERIFY(item.isChecked());
    action.setChecked(false);
    QVERIFY(!item.isChecked());
}

void TestRibbonButtons::checkItemWithoutAction()
{
    RibbonCheckItem item(nullptr);
    QVERIFY(item.text().isEmpty());
    // Without a caption the sum is 29 + 0 + 6 = 35, so the minimum width of 50 applies.
    QCOMPARE(item.sizeHint(), QSize(50, 24));
    QTest::mouseClick(&item, Qt::LeftButton); // inert

    auto *action = new QAction(QStringLiteral("Show grid"));
    action->setCheckable(true);
    action->setChecked(true);
    RibbonCheckItem follower(action);
    // After the action is gone the item keeps its last caption and its check state.
    delete action;
    QCOMPARE(follower.action(), nullptr);
    QCOMPARE(follower.text(), QStringLiteral("Show grid"));
    QVERIFY(follower.isChecked());
}

void TestRibbonButtons::checkedItemShowsNoPressedPanel()
{
    QAction action(QStringLiteral("Snap"));
    action.setCheckable(true);
    action.setChecked(true);
    RibbonCheckItem item(&action);
    // The hover and checked rules have equal weight, so the later one would win if the item
    // reported itself as checked to the style. A green panel therefore proves that the checked
    // state is held back.
    item.setStyleSheet(QStringLiteral("#ribbonCheckItem { background: blue; border: none; }"
                                      "#ribbonCheckItem:hover { background: green; }"
                                      "#ribbonCheckItem:checked { background: red; }"));
    item.resize(120, 31);
    // This makes the item count as hovered without a real pointer over it.
    item.setAttribute(Qt::WA_UnderMouse, true);
    const QImage image = item.grab().toImage();
    // The sample lies near the top right corner, clear of the box and the short caption. The style
    // sheet's green has a green value of 128, hence the threshold of 100.
    const QColor panel = image.pixelColor(image.width() - 3, 3);
    QVERIFY2(panel.green() > 100 && panel.red() < 100, qPrintable(panel.name()));
    // The check mark is drawn all the same, inside the 16x16 box at x 5.
    bool mark = false;
    // Row 15 is the middle of the 31 rows, and columns 8 to 18 stay within the box's 5 to 20. One
    // pixel that differs from the panel is enough.
    for (int x = 8; x < 19; ++x) {
        const QColor c = image.pixelColor(x, 15);
        if (c != panel)
            mark = true;
    }
    QVERIFY(mark);
}

void TestRibbonButtons::chevron()
{
    RibbonChevronButton button;
    QVERIFY(button.pointsUp());
    button.setPointsUp(false);
    QVERIFY(!button.pointsUp());
    // Painted in the button-text colour: the tip lies above the centre when pointing up.
    QPalette pal;
    pal.setColor(QPalette::ButtonText, Qt::red);
    button.setPalette(pal);
    button.resize(28, 24);
    // Returns the red rows of the middle column from top to bottom, so first() is the topmost
    // painted row, which is where the two directions differ.
    auto redRows = [&button] {
        const QImage image = button.grab().toImage();
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(image.width() / 2, y);
            if (c.red() > 150 && c.green() < 100)
                rows << y;
        }
        return rows;
    };
    const QList<int> down = redRows();
    button.setPointsUp(true);
    const QList<int> up = redRows();
    // The lists must be checked first, because first() may not be called on an empty list.
    QVERIFY(!down.isEmpty() && !up.isEmpty());
    QVERIFY(down.first() > up.first()); // the tip moves to the bottom when pointing down
}

void TestRibbonButtons::windowButtonGlyphColour()
{
    RibbonWindowButton button(RibbonWindowButton::Close);
    // The button has this size from construction on, without a layout or a resize.
    QCOMPARE(button.size(), QSize(36, 32));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QPalette pal;
    pal.setColor(QPalette::ButtonText, Qt::red);
    pal.setColor(QPalette::HighlightedText, Qt::green);
    button.setPalette(pal);
    // The two diagonals of the close glyph cross at the centre of its 12x12 box at (12, 10).
    const QPoint centre(18, 16);
    // The sample point is the box origin plus half its size: 12 + 6 = 18 and 10 + 6 = 16. At rest
    // the glyph uses the button-text colour, and under the mouse the highlighted-text colour.
    QColor rest = button.grab().toImage().pixelColor(centre);
    QVERIFY2(rest.red() > 150 && rest.green() < 100, qPrintable(rest.name()));
    button.setAttribute(Qt::WA_UnderMouse, true);
    QColor hover = button.grab().toImage().pixelColor(centre);
    QVERIFY2(hover.green() > 150 && hover.red() < 100, qPrintable(hover.name()));

    button.setGlyph(RibbonWindowButton::Maximize);
    QCOMPARE(button.glyph(), RibbonWindowButton::Maximize);
    // The enum has to be registered with the meta-object system, and Restore has to keep the value
    // 2, so reordering the enum fails here.
    QVERIFY(QMetaEnum::fromType<RibbonWindowButton::Glyph>().isValid());
    QCOMPARE(int(RibbonWindowButton::Restore), 2);
}

// The macro supplies main() with an application object, which the widgets need. The moc output is
// included afterwards because the test class is declared in this source file.
QTEST_MAIN(TestRibbonButtons)
#include "tst_ribbonbuttons.moc"
