/*
 * Drives the screen manager dock and its cards without a user: pages, widget types and instances
 * are handed to setScreens, and the resulting groups, menus, buttons and emitted lists are
 * compared with expected values. Small factories build the input, lookup helpers find cards by id
 * after each rebuild, and drag and drop is imitated by sending Qt events directly to the
 * container. Dialogs go through a scripted prompt object, and the drag itself through a
 * replaceable runner. The screen type registry is filled once before the tests run, and the runner
 * is reset after each of them. Old cards are deleted late, so checks on their lifetime depend on
 * calling settle first.
 */
#include "docksfixture.h"

#include "docks/screencard.h"
#include "docks/screenmanagerdock.h"
#include "foundation/designerpalette.h"
#include "foundation/programenvironment.h"
#include "widgetlib/screentyperegistry.h"

#include <QDrag>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

// Message boxes recorded and answered (questions from a list, else No); text input as scripted.
struct DockPrompts : ScriptedPrompts {
    struct Box {
        QMessageBox::Icon icon;
        QString title, text;
    };
    QList<Box> boxes;
    QList<QMessageBox::StandardButton> replies;
    // The box is recorded before it is answered, whatever its icon. Boxes other than questions
    // return Ok without using up a reply, so replies needs entries for questions alone, in the
    // order they are asked.
    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        boxes.append({icon, title, text});
        if (icon != QMessageBox::Question)
            return QMessageBox::Ok;
        return replies.isEmpty() ? QMessageBox::No : replies.takeFirst();
    }
    // Gives an empty string when no box was recorded, so a comparison fails cleanly instead of
    // calling last() on an empty list.
    QString lastText() const { return boxes.isEmpty() ? QString() : boxes.last().text; }
};

// Pages of every group; screen types as the widget library would register them, plus a status
// bar without its own canvas.
class TestScreenManagerDock : public QObject
{
    Q_OBJECT

    static void settle()
    {
        // Ordinary events such as layout requests run first. Deferred deletes are then sent
        // explicitly, because processEvents does not reliably deliver them outside a running event
        // loop; without the second call, the checks that an old card is gone would fail.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The two flags matter together: a type gets a card among the global widgets when it is both
    // global and has a canvas of its own.
    static WidgetMeta meta(const QString &id, const QString &name, bool global, bool ownCanvas)
    {
        WidgetMeta m;
        m.id = id;
        m.name = name;
        m.isGlobal = global;
        m.hasIndependentCanvas = ownCanvas;
        return m;
    }

    // Covers an empty type, "normal", an unregistered type and the three types registered in
    // initTestCase. The groups are interleaved on purpose: the normal screens have orders 0, 2 and
    // 4, so collecting them has to close the gaps.
    static QList<ScreenData> allPages()
    {
        return {
            screen(QStringLiteral("a"), QStringLiteral("Main"), 0),
            screen(QStringLiteral("bar"), QStringLiteral("Top bar"), 1, {}, QStringLiteral("status_bar")),
            screen(QStringLiteral("b"), QStringLiteral("Typed"), 2, {}, QStringLiteral("normal")),
            screen(QStringLiteral("panel"), QStringLiteral("Drop-down"), 3, {}, QStringLiteral("notification_panel")),
            screen(QStringLiteral("c"), QStringLiteral("Unknown"), 4, {}, QStringLiteral("no_such_type")),
            screen(QStringLiteral("thin"), QStringLiteral("Thin bar"), 5, {}, QStringLiteral("thin_bar"))};
    }
    // "clock" lacks the canvas flag and "lamp" lacks the global flag, so each fails one half of
    // the condition and only "status_bar" passes both.
    static QList<WidgetMeta> metas()
    {
        return {meta(QStringLiteral("clock"), QStringLiteral("Clock"), true, false),
                meta(QStringLiteral("status_bar"), QStringLiteral("Status bar"), true, true),
                meta(QStringLiteral("lamp"), QStringLiteral("Lamp"), false, true)};
    }
    // One instance for each type in metas(), plus a group. The resulting card carries the type id
    // "status_bar", not the instance id "g1".
    static QList<WidgetInstance> globals()
    {
        return {widget(QStringLiteral("g1"), QStringLiteral("status_bar")),
                widget(QStringLiteral("g2"), QStringLiteral("clock")),
                widget(QStringLiteral("g3"), QStringLiteral("lamp")), groupWidget(QStringLiteral("g4"))};
    }

    // Writes each page as id@order, for example "panel@3", so one list comparison checks both the
    // sequence and the renumbering.
    static QStringList ids(const QList<ScreenData> &pages)
    {
        QStringList out;
        for (const ScreenData &p : pages)
            out.append(p.id + QLatin1Char('@') + QString::number(p.order));
        return out;
    }
    static QStringList cardIds(const ScreenManagerDock &dock, const QString &key)
    {
        QStringList out;
        for (ScreenCard *c : dock.cards(key))
            out.append(c->screenData().id);
        return out;
    }
    // Searches the groups in the listed order and returns the first match, or null. An empty id is
    // a valid search and finds a page without an id. Since a rebuild replaces the cards, tests
    // look them up again instead of keeping the pointer.
    static ScreenCard *card(const ScreenManagerDock &dock, const QString &id)
    {
        for (const char *key : {"screens", "notification_panels", "status_bars", "global_widgets"})
            for (ScreenCard *c : dock.cards(QString::fromLatin1(key)))
                if (c->screenData().id == id)
                    return c;
        return nullptr;
    }

    // A shown dock with the "screens" group open, so the cards have their geometry.
    static void showOpen(ScreenManagerDock &dock, const QList<ScreenData> &pages)
    {
        // The pages must include at least one normal screen, because an empty group has no header
        // to open. The final settle lets the layout run, and the drop tests compute their
        // positions from the card geometry it produces. A failed QVERIFY here leaves only this
        // helper, not the calling test.
        dock.resize(260, 500);
        dock.setScreens(pages, {}, {});
        dock.show();
        dock.group(QStringLiteral("screens")).header->setChecked(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        settle();
    }

    // The caller owns the result. The group decides whether a container takes the drop; screenType
    // stays empty even for a panel, so these bytes can differ from what the card itself would
    // send.
    static QMimeData *payload(const QString &id, const QString &group)
    {
        auto *mime = new QMimeData;
        QJsonObject obj{{QStringLiteral("screenId"), id},
                        {QStringLiteral("screenType"), QString()},
                        {QStringLiteral("groupType"), group}};
        mime->setData(QString::fromLatin1(ScreenCard::MimeType), QJsonDocument(obj).toJson(QJsonDocument::Compact));
        return mime;
    }
    // Enter, move and drop at y in the container; true when the enter was accepted.
    static bool dropAt(QWidget *container, const QMimeData *mime, int y)
    {
        // Only y varies, since the cards are stacked vertically and the drop position is judged by
        // height.
        const QPoint pos(20, y);
        QDragEnterEvent enter(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(container, &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(container, &move);
        // The drop is sent even when enter or move was refused, so the refusal tests also show
        // that a drop arriving anyway changes nothing.
        QDropEvent drop(QPointF(pos), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(container, &drop);
        // Both the enter and the move must have been accepted. Whether the drop was accepted is
        // not reported; tests read that from the signal instead.
        return enter.isAccepted() && move.isAccepted();
    }

    // grab() paints the widget into a pixmap, so the card need not be shown. The point is in image
    // pixels, which equal widget coordinates at a device pixel ratio of 1.
    static QColor probe(QWidget *w, const QPoint &at) { return w->grab().toImage().pixelColor(at); }

  private slots:
    void initTestCase()
    {
        ProgramEnvironment::setProgramDir(QStringLiteral(TARN_PROGRAM_DIR));
        // The registry is a shared instance, so these types stay registered for all tests in this
        // run. The panel has a canvas and no status bar flag, the bar has both, and the thin bar
        // sets the status bar flag alone.
        ScreenTypeInfo panel;
        panel.id = QStringLiteral("notification_panel");
        panel.hasIndependentCanvas = true;
        ScreenTypeRegistry::instance().registerType(panel);
        ScreenTypeInfo bar;
        bar.id = QStringLiteral("status_bar");
        bar.hasIndependentCanvas = true;
        bar.isStatusBar = true;
        ScreenTypeRegistry::instance().registerType(bar);
        ScreenTypeInfo thin;
        thin.id = QStringLiteral("thin_bar");
        thin.isStatusBar = true;
        ScreenTypeRegistry::instance().registerType(thin);
    }
    // Runs after each test, including one that failed. The runners set by tests capture local
    // variables by reference, so one left in place would refer to variables that no longer exist.
    // Settling also finishes pending deletions before the next test starts.
    void cleanup()
    {
        ScreenCard::setDragRunner({});
        settle();
    }

    void emptyListsShowOnlyTheStretch()
    {
        ScreenManagerDock dock;
        dock.setScreens({}, {}, {});
        // Group headers and containers go into the layout of the scroll area's content widget,
        // ahead of the stretch.
        auto *content = dock.findChild<QScrollArea *>(QStringLiteral("screenManagerScroll"))->widget();
        QCOMPARE(content->layout()->count(), 1);
        QVERIFY(content->layout()->itemAt(0)->spacerItem());
        // Adding needs no selection, while copying and deleting stay disabled until a suitable
        // card is selected.
        QVERIFY(dock.addButton()->isEnabled());
        QVERIFY(!dock.copyButton()->isEnabled());
        QVERIFY(!dock.deleteButton()->isEnabled());
        QCOMPARE(dock.windowTitle(), QStringLiteral("图页管理"));
        QCOMPARE(dock.minimumWidth(), 200);
        QCOMPARE(dock.allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    }

    void groupsAndCounts()
    {
        ScreenManagerDock dock;
        dock.setScreens(allPages(), metas(), globals());
        // Typed "normal" and unregistered types are normal screens; the bar without its own canvas is
        // listed once, with the status bars.
        QCOMPARE(cardIds(dock, QStringLiteral("screens")), QStringList({"a", "b", "c"}));
        QCOMPARE(cardIds(dock, QStringLiteral("notification_panels")), QStringList({"panel"}));
        QCOMPARE(cardIds(dock, QStringLiteral("status_bars")), QStringList({"bar", "thin"}));
        // Only the type with both flags; the group instance is skipped.
        QCOMPARE(cardIds(dock, QStringLiteral("global_widgets")), QStringList({"status_bar"}));
        // No page was passed for this card, so the dock builds its data from the widget type. The
        // screen type becomes "global_widget" rather than "status_bar"; with the latter, the card
        // would be grouped with the status bar pages.
        const ScreenData global = dock.cards(QStringLiteral("global_widgets")).first()->screenData();
        QCOMPARE(global.name, QStringLiteral("Status bar"));
        QCOMPARE(global.screenType, QStringLiteral("global_widget"));
        QCOMPARE(global.order, 0);
        QCOMPARE(global.bgColor, QStringLiteral("#000000"));

        const QStringList headers = {"普通图页  (3)", "通知面板  (1)", "状态栏  (2)", "全局控件  (1)"};
        auto *layout = dock.findChild<QScrollArea *>(QStringLiteral("screenManagerScroll"))->widget()->layout();
        QCOMPARE(layout->count(), 9); // four headers, four containers, the stretch
        // Headers sit at the even positions 0, 2, 4 and 6, each followed by its container, in the
        // fixed order of the groups.
        for (int i = 0; i < 4; ++i) {
            auto *header = qobject_cast<QToolButton *>(layout->itemAt(2 * i)->widget());
            QVERIFY(header);
            QCOMPARE(header->text(), headers.at(i));
            QCOMPARE(header->property("fenRole").toString(), QStringLiteral("dockToggle"));
            QVERIFY(!header->isChecked());
        }
        // Reordering is limited to normal screens, so the container takes drops and its cards are
        // draggable there, while the other groups checked here refuse one or the other.
        QVERIFY(dock.findChild<QWidget *>(QStringLiteral("screenCardContainer_screens"))->acceptDrops());
        QVERIFY(!dock.findChild<QWidget *>(QStringLiteral("screenCardContainer_status_bars"))->acceptDrops());
        for (ScreenCard *c : dock.cards(QStringLiteral("screens")))
            QVERIFY(c->isDraggable());
        QVERIFY(!dock.cards(QStringLiteral("notification_panels")).first()->isDraggable());
        // Normal screens come first, then panels, numbered anew from 0: "c" goes from 4 to 2 and
        // "panel" stays at 3. Status bars and global widgets are left out.
        QCOMPARE(ids(dock.collectOrderedScreens()), QStringList({"a@0", "b@1", "c@2", "panel@3"}));
    }

    void groupClosedFirstThenKeptOpen()
    {
        ScreenManagerDock dock;
        const QList<ScreenData> pages = {screen(QStringLiteral("a"), QStringLiteral("A"), 0),
                                         screen(QStringLiteral("b"), QStringLiteral("B"), 1)};
        dock.setScreens(pages, {}, {});
        // This is a copy of the section. Its widget pointers still act on the live dock, but its
        // expanded flag does not follow later changes, so the flag is read again from the dock
        // after the header is toggled.
        ScreenGroupSection g = dock.group(QStringLiteral("screens"));
        QCOMPARE(g.header->text(), QStringLiteral("普通图页  (2)"));
        QVERIFY(!g.expanded);
        QVERIFY(g.container->isHidden());
        g.header->setChecked(true);
        QVERIFY(dock.group(QStringLiteral("screens")).expanded);
        QVERIFY(!g.container->isHidden());

        dock.setScreens(pages + QList<ScreenData>{screen(QStringLiteral("c"), QStringLiteral("C"), 2)}, {}, {});
        // Read again after setScreens, because the earlier copy describes the previous build of
        // the dock.
        g = dock.group(QStringLiteral("screens"));
        QVERIFY(g.header->isChecked());
        QVERIFY(!g.container->isHidden());
        QCOMPARE(g.header->text(), QStringLiteral("普通图页  (3)"));
        // An empty group shows nothing, and a group that returns comes back closed.
        dock.setScreens({screen(QStringLiteral("p"), QStringLiteral("P"), 0, {}, QStringLiteral("notification_panel"))},
                        {}, {});
        // A group without pages has a null header, so callers must check it before use. Its open
        // state is dropped as well, which the next step shows.
        QVERIFY(!dock.group(QStringLiteral("screens")).header);
        dock.setScreens(pages, {}, {});
        QVERIFY(!dock.group(QStringLiteral("screens")).header->isChecked());
    }

    // Supplies the rows for cardGroupsAndIcons; Qt Test pairs the two by the _data suffix, and the
    // values follow the order of the columns.
    void cardGroupsAndIcons_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("icon");
        QTest::newRow("empty") << QString() << "screens"
                               << "file-lines.svg";
        QTest::newRow("normal") << "normal"
                                << "screens"
                                << "file-lines.svg";
        // An unknown type falls back to the normal group and icon, so a page with such a type
        // stays visible and is not lost.
        QTest::newRow("unregistered") << "no_such_type"
                                      << "screens"
                                      << "file-lines.svg";
        QTest::newRow("panel") << "notification_panel"
                               << "notification_panels"
                               << "bell.svg";
        QTest::newRow("status bar") << "status_bar"
                                    << "status_bars"
                                    << "bars.svg";
        // The status bar flag decides the group by itself; having no canvas does not move the card
        // elsewhere.
        QTest::newRow("bar without canvas") << "thin_bar"
                                            << "status_bars"
                                            << "bars.svg";
        // This type is not among those registered in initTestCase, yet it does not fall back to
        // "screens": the card recognises the name itself.
        QTest::newRow("global widget") << "global_widget"
                                       << "global_widgets"
                                       << "bars.svg";
    }
    void cardGroupsAndIcons()
    {
        QFETCH(QString, type);
        QFETCH(QString, group);
        QFETCH(QString, icon);
        // The card works without a dock: group and icon come from its screen type and the
        // registry.
        ScreenCard card(screen(QStringLiteral("x"), QStringLiteral("X"), 0, {}, type));
        QCOMPARE(card.groupType(), group);
        QCOMPARE(card.typeIconName(), icon);
        QVERIFY(!card.typeIcon().isNull());
        QCOMPARE(card.typeIcon().size(), QSize(32, 32));
    }

    void cardFormsAndName()
    {
        ScreenCard card(screen(QStringLiteral("x"), QStringLiteral("Boiler"), 0));
        // A new card starts in mode 0, a tile of fixed size. Mode 1 below is a row with a fixed
        // height of 36 and a width that may grow from 60.
        QCOMPARE(card.size(), QSize(80, 72));
        QCOMPARE(card.iconLabel()->size(), QSize(40, 40));
        QCOMPARE(card.toolTip(), QStringLiteral("Boiler"));
        QVERIFY(!card.acceptDrops());
        QCOMPARE(card.cursor().shape(), Qt::ArrowCursor);
        card.setDisplayMode(1);
        QCOMPARE(card.minimumSize(), QSize(60, 36));
        QCOMPARE(card.maximumSize(), QSize(QWIDGETSIZE_MAX, 36));
        QCOMPARE(card.iconLabel()->size(), QSize(28, 28));
        QCOMPARE(card.iconLabel()->pixmap().size(), QSize(20, 20));
        // The guarded pointers become null once a label is deleted, which shows whether
        // setDisplayMode rebuilt the contents. Setting the mode already in use must keep the same
        // labels.
        QPointer<QLabel> name = card.nameLabel();
        QPointer<QLabel> icon = card.iconLabel();
        card.setDisplayMode(1);
        QVERIFY(name && icon);
        QCOMPARE(card.nameLabel(), name.data());
        // The name lives in three places, the screen data, the label and the tooltip, and setName
        // has to keep them equal.
        card.setName(QStringLiteral("Pump"));
        QCOMPARE(card.screenData().name, QStringLiteral("Pump"));
        QCOMPARE(card.nameLabel()->text(), QStringLiteral("Pump"));
        QCOMPARE(card.toolTip(), QStringLiteral("Pump"));
        card.setDisplayMode(0);
        // A real change of mode deletes the old label at once, with no settle needed, so a pointer
        // from nameLabel() must not be kept across it. The new label takes the current name from
        // the data, here "Pump" and not the original "Boiler".
        QVERIFY(!name);
        QCOMPARE(card.size(), QSize(80, 72));
        QCOMPARE(card.nameLabel()->text(), QStringLiteral("Pump"));

        card.setSelected(true);
        const QColor accentText = DesignerPalette::instance()->color(QStringLiteral("accentText"));
        // The Inactive and Disabled colour groups are read on purpose: setting the text colour for
        // the active group alone would leave the wrong colour when the window loses focus.
        QCOMPARE(card.nameLabel()->palette().color(QPalette::Inactive, QPalette::WindowText), accentText);
        card.setSelected(false);
        QCOMPARE(card.nameLabel()->palette().color(QPalette::Disabled, QPalette::WindowText),
                 DesignerPalette::instance()->color(QStringLiteral("windowText")));
    }

    void dragPayloadBytes()
    {
        ScreenCard plain(screen(QStringLiteral("s-1"), QStringLiteral("A"), 0));
        // QJsonObject keeps its keys sorted, which puts groupType first. An empty screen type is
        // still written, so the receiver finds all three keys.
        QCOMPARE(plain.dragPayload(), QByteArray(R"({"groupType":"screens","screenId":"s-1","screenType":""})"));
        ScreenCard panel(screen(QStringLiteral("p"), QStringLiteral("P"), 0, {}, QStringLiteral("notification_panel")));
        QCOMPARE(panel.dragPayload(),
                 QByteArray(R"({"groupType":"notification_panels","screenId":"p","screenType":"notification_panel"})"));
    }

    void dragStartsAfterMoreThanFivePixels()
    {
        QList<QByteArray> drags;
        // The runner stands in for executing the drag, which would otherwise block until a real
        // mouse button is released. It records the bytes while the drag object is still valid.
        ScreenCard::setDragRunner([&drags](ScreenCard *, QDrag *drag) {
            drags.append(drag->mimeData()->data(QString::fromLatin1(ScreenCard::MimeType)));
        });
        ScreenCard card(screen(QStringLiteral("s"), QStringLiteral("S"), 0));
        card.setDisplayMode(1);
        // Wide enough that the points used below, such as (40, 30) and (60, 20), lie inside the
        // card.
        card.resize(200, 36);
        QSignalSpy clicked(&card, &ScreenCard::clicked);
        QSignalSpy started(&card, &ScreenCard::dragStarted);

        // Not draggable: no drag, and the cursor stays.
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(&card, QPoint(40, 30));
        QCOMPARE(card.cursor().shape(), Qt::ArrowCursor);
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(40, 30));
        // A card that cannot be dragged still reports the click, even though the mouse moved in
        // between.
        QCOMPARE(clicked.size(), 1);
        QVERIFY(drags.isEmpty());

        card.setDraggable(true);
        QCOMPARE(card.cursor().shape(), Qt::OpenHandCursor);
        // The closed hand appears on the press, before it is known whether a drag will follow. A
        // release without movement must restore the open hand and start nothing.
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(card.cursor().shape(), Qt::ClosedHandCursor);
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(drags.isEmpty());
        QCOMPARE(card.cursor().shape(), Qt::OpenHandCursor);

        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(10, 10));
        // The event is built by hand so that it states the left button as held. From (10, 10) to
        // (13, 12) is 3 + 2 = 5 pixels, just at the limit, so no drag starts yet.
        QMouseEvent five(QEvent::MouseMove, QPointF(13, 12), card.mapToGlobal(QPointF(13, 12)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&card, &five);
        QVERIFY(drags.isEmpty());
        // Now 3 + 3 = 6 exceeds the limit. The distance is the sum of both axes; the straight line
        // is only about 4.2 pixels and would not pass.
        QMouseEvent six(QEvent::MouseMove, QPointF(13, 13), card.mapToGlobal(QPointF(13, 13)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&card, &six);
        QCOMPARE(drags, QList<QByteArray>({card.dragPayload()}));
        QCOMPARE(started.size(), 1);
        // The card restores the cursor itself once the runner returns, because no release event
        // was sent to it.
        QCOMPARE(card.cursor().shape(), Qt::OpenHandCursor);
        // Without the left button held, moves start nothing.
        QMouseEvent hover(QEvent::MouseMove, QPointF(60, 20), card.mapToGlobal(QPointF(60, 20)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        // This point is 50 + 10 = 60 pixels from the press, far beyond the limit, so distance
        // alone must not be enough.
        QCoreApplication::sendEvent(&card, &hover);
        QCOMPARE(drags.size(), 1);
    }

    void paintsHoverAndSelection()
    {
        ScreenCard card(screen(QStringLiteral("s"), QStringLiteral("S"), 0));
        card.setDisplayMode(1);
        card.resize(200, 36);
        const DesignerPalette *palette = DesignerPalette::instance();
        // The same point is read in every state, so a difference in colour comes from the state
        // and not from the position.
        const QPoint inside(4, 30);
        const QColor plain = probe(&card, inside);
        // Enter and leave are sent by hand, so the result does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&card, &enter);
        QVERIFY(card.isHovered());
        QCOMPARE(probe(&card, inside), palette->color(QStringLiteral("hover")));
        // The 1-pixel border straddles two rows, so its row is a blend, not the fill.
        QVERIFY(probe(&card, QPoint(100, 1)) != palette->color(QStringLiteral("hover")));
        // The card is still hovered here, so this also shows that selection takes precedence over
        // hover. The selected border covers row 1 completely, hence an exact colour instead of a
        // blend.
        card.setSelected(true);
        QCOMPARE(probe(&card, inside), palette->color(QStringLiteral("accent")));
        QCOMPARE(probe(&card, QPoint(100, 1)), palette->color(QStringLiteral("canvas.selection")));
        card.setSelected(false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&card, &leave);
        // Both states have to be cleared before the original background returns; the leave event
        // alone would keep the accent fill if the card were still selected.
        QCOMPARE(probe(&card, inside), plain);
    }

    void dropOntoItsOwnPlace()
    {
        ScreenManagerDock dock;
        // The order values 5, 9, 1 and 2 disagree with the list positions. The result keeps the
        // list sequence, so the dock does not sort by order.
        showOpen(dock, {screen(QStringLiteral("a"), QStringLiteral("A"), 5),
                        screen(QStringLiteral("b"), QStringLiteral("B"), 9),
                        screen(QStringLiteral("p"), QStringLiteral("P"), 1, {}, QStringLiteral("notification_panel")),
                        screen(QStringLiteral("c"), QStringLiteral("C"), 2)});
        QSignalSpy changed(&dock, &ScreenManagerDock::screensChanged);
        QWidget *container = dock.group(QStringLiteral("screens")).container;
        std::unique_ptr<QMimeData> mime(payload(QStringLiteral("b"), QStringLiteral("screens")));
        // The middle of the dragged card itself, so the sequence stays as it is. The signal is
        // still emitted once, and the list it carries is renumbered: "a" from 5 to 0, "b" from 9
        // to 1, and the panel goes last as 3.
        QVERIFY(dropAt(container, mime.get(), card(dock, QStringLiteral("b"))->geometry().center().y()));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(ids(changed.at(0).at(0).value<QList<ScreenData>>()), QStringList({"a@0", "b@1", "c@2", "p@3"}));
    }

    void dropFirstBelowTheLast()
    {
        ScreenManagerDock dock;
        showOpen(dock, {screen(QStringLiteral("a"), QStringLiteral("A"), 0),
                        screen(QStringLiteral("b"), QStringLiteral("B"), 1),
                        screen(QStringLiteral("c"), QStringLiteral("C"), 2)});
        QSignalSpy changed(&dock, &ScreenManagerDock::screensChanged);
        QWidget *container = dock.group(QStringLiteral("screens")).container;
        std::unique_ptr<QMimeData> mime(payload(QStringLiteral("a"), QStringLiteral("screens")));
        // Three pixels past the middle of the last card means behind it. With "a" taken out, "b"
        // and "c" move up to 0 and 1, and "a" becomes 2.
        QVERIFY(dropAt(container, mime.get(), card(dock, QStringLiteral("c"))->geometry().center().y() + 3));
        QCOMPARE(ids(changed.at(0).at(0).value<QList<ScreenData>>()), QStringList({"b@0", "c@1", "a@2"}));
        // The cards are laid out in the new order.
        settle();
        // The position on screen is compared as well as the list, since the two could differ if
        // only the data were reordered. The settle before it is needed for the new geometry.
        QVERIFY(card(dock, QStringLiteral("a"))->geometry().top() > card(dock, QStringLiteral("c"))->geometry().top());
        QCOMPARE(cardIds(dock, QStringLiteral("screens")), QStringList({"b", "c", "a"}));
    }

    void foreignDragsAreRefused()
    {
        ScreenManagerDock dock;
        showOpen(dock, {screen(QStringLiteral("a"), QStringLiteral("A"), 0),
                        screen(QStringLiteral("b"), QStringLiteral("B"), 1),
                        screen(QStringLiteral("p"), QStringLiteral("P"), 2, {}, QStringLiteral("notification_panel"))});
        QSignalSpy changed(&dock, &ScreenManagerDock::screensChanged);
        QWidget *container = dock.group(QStringLiteral("screens")).container;
        std::unique_ptr<QMimeData> panel(payload(QStringLiteral("p"), QStringLiteral("notification_panels")));
        // The height of 1000 lies below the cards, where a valid drag would be placed last; here
        // the group in the payload is the reason for the refusal.
        QVERIFY(!dropAt(container, panel.get(), 1000));
        std::unique_ptr<QMimeData> gone(payload(QStringLiteral("zz"), QStringLiteral("screens")));
        // The group is right but no card has this id. The result of dropAt is not checked, because
        // what matters is that no signal follows.
        dropAt(container, gone.get(), 1000);
        QMimeData text;
        // The text is the id of an existing card, but without the card's own data format it must
        // not be taken for one.
        text.setText(QStringLiteral("a"));
        QVERIFY(!dropAt(container, &text, 1000));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(cardIds(dock, QStringLiteral("screens")), QStringList({"a", "b"}));
    }

    void rebuildFromTheSlotKeepsTheSenderAlive()
    {
        ScreenManagerDock dock;
        showOpen(dock, {screen(QStringLiteral("a"), QStringLiteral("A"), 0),
                        screen(QStringLiteral("b"), QStringLiteral("B"), 1)});
        // The window's answer: a fresh list, in the order the dock sent.
        connect(&dock, &ScreenManagerDock::screensChanged, &dock,
                [&dock](const QList<ScreenData> &pages) { dock.setScreens(pages, {}, {}); });
        QWidget *container = dock.group(QStringLiteral("screens")).container;
        QPointer<ScreenCard> dragged = card(dock, QStringLiteral("a"));
        // Five pixels below the last card, so "a" lands behind "b". The height is computed before
        // the drag, while the cards of the first build still exist.
        const int below = card(dock, QStringLiteral("b"))->geometry().bottom() + 5;
        bool aliveAfterDrop = false;
        // The drop happens while the dragged card is still inside its own mouse handler. It emits
        // screensChanged, the slot above calls setScreens, and all cards are rebuilt before the
        // handler returns. Deleting the old card at once would leave that handler running on a
        // destroyed object.
        ScreenCard::setDragRunner([&](ScreenCard *c, QDrag *drag) {
            dropAt(container, drag->mimeData(), below);
            aliveAfterDrop = dragged && c == dragged;
        });
        QTest::mousePress(dragged, Qt::LeftButton, {}, QPoint(10, 10));
        // 20 pixels straight down from the press, enough to start the drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 30), dragged->mapToGlobal(QPointF(10, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dragged, &move);
        QVERIFY(aliveAfterDrop);
        QVERIFY(dragged);
        // The old card still sets its cursor back after the runner returns, so it has to outlive
        // the rebuild up to this point.
        QCOMPARE(dragged->cursor().shape(), Qt::OpenHandCursor);
        QCOMPARE(cardIds(dock, QStringLiteral("screens")), QStringList({"b", "a"}));
        // The replaced card goes only once deferred deletes are delivered. The new card with the
        // same id is a different object, which is why the guarded pointer is the one checked.
        settle();
        QVERIFY(!dragged);
        QVERIFY(dock.group(QStringLiteral("screens")).header->isChecked());

        // A rename from the menu answered the same way.
        DockPrompts prompts;
        prompts.answers = {QStringLiteral("Renamed")};
        QPointer<ScreenCard> target = card(dock, QStringLiteral("a"));
        dock.selectCard(target);
        // Built without a parent, so the unique_ptr is the sole owner of the menu.
        std::unique_ptr<QMenu> menu(dock.buildCardMenu(target, nullptr));
        // The first entry is the rename. Triggering it runs the whole chain from prompt to signal
        // to rebuild before returning, so the target card must survive this call too.
        menu->actions().first()->trigger();
        QVERIFY(target);
        settle();
        QVERIFY(!target);
        QCOMPARE(card(dock, QStringLiteral("a"))->screenData().name, QStringLiteral("Renamed"));
    }

    void menusPerGroup()
    {
        ScreenManagerDock dock;
        dock.setScreens(allPages(), metas(), globals());
        // "bar" is a status bar page and "status_bar" the card of a global widget; both give an
        // empty menu, not a null one. Panels can be renamed but not copied.
        const QList<std::pair<QString, QStringList>> cases = {{QStringLiteral("a"), {"重命名", "复制"}},
                                                              {QStringLiteral("panel"), {"重命名"}},
                                                              {QStringLiteral("bar"), {}},
                                                              {QStringLiteral("status_bar"), {}}};
        for (const auto &[id, texts] : cases) {
            std::unique_ptr<QMenu> menu(dock.buildCardMenu(card(dock, id), nullptr));
            QStringList got;
            for (QAction *a : menu->actions())
                got.append(a->text());
            QCOMPARE(got, texts);
        }
        // The context-menu request selects the card; an empty menu is not shown.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
        // This card is used because its menu has no entries: the selection can be checked without
        // a popup opening.
        QCoreApplication::sendEvent(card(dock, QStringLiteral("bar")), &event);
        QCOMPARE(dock.selectedCard(), card(dock, QStringLiteral("bar")));
    }

    void copyRefusalsPerGroup()
    {
        ScreenManagerDock dock;
        QList<ScreenData> pages = allPages();
        // With no type it counts as a normal screen, so the copy button is enabled for it and the
        // missing id is noticed only when copying is attempted.
        pages.append(screen(QString(), QStringLiteral("No id"), 9));
        dock.setScreens(pages, metas(), globals());
        QSignalSpy copied(&dock, &ScreenManagerDock::copyScreenRequested);
        DockPrompts prompts;
        dock.onCopyScreen();
        QCOMPARE(prompts.lastText(), QStringLiteral("请先在列表中选择一个图页"));
        // Each case holds the card id, the expected message and whether copy and delete are
        // enabled. Panels and status bars can be deleted though not copied, while a global widget
        // allows neither here.
        const QList<std::tuple<QString, QString, bool, bool>> cases = {
            {QStringLiteral("status_bar"), QStringLiteral("全局控件不支持复制。"), false, false},
            {QStringLiteral("panel"), QStringLiteral("通知面板为单实例，不支持复制。"), false, true},
            {QStringLiteral("thin"), QStringLiteral("状态栏不支持复制。"), false, true},
            {QString(), QStringLiteral("选中的图页数据无效，请刷新列表后重试"), true, true},
        };
        for (const auto &[id, text, copyOn, deleteOn] : cases) {
            dock.selectCard(card(dock, id));
            QCOMPARE(dock.copyButton()->isEnabled(), copyOn);
            QCOMPARE(dock.deleteButton()->isEnabled(), deleteOn);
            // The slot is called directly because a disabled button would swallow the click. The
            // refusal therefore has to hold in the slot itself and not only through the button's
            // state.
            dock.onCopyScreen();
            QCOMPARE(prompts.lastText(), text);
        }
        // The last case, a page without an id, is reported as a warning because the data is
        // invalid, not because its group forbids copying.
        QCOMPARE(prompts.boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(prompts.boxes.last().title, QStringLiteral("错误"));
        QCOMPARE(copied.size(), 0);
        dock.selectCard(card(dock, QStringLiteral("b")));
        dock.copyButton()->click();
        QCOMPARE(copied.size(), 1);
        QCOMPARE(copied.at(0).at(0).toString(), QStringLiteral("b"));
    }

    void deleteRefusalsAndConfirmation()
    {
        ScreenManagerDock dock;
        QSignalSpy deleted(&dock, &ScreenManagerDock::deleteScreenRequested);
        DockPrompts prompts;
        // Holds exactly one normal screen, and a status bar with an empty id that shares its name
        // with the panel. Searching by name instead of id would pick the wrong page.
        dock.setScreens(
            {screen(QStringLiteral("n"), QStringLiteral("Only"), 0, {}, QStringLiteral("normal")),
             screen(QStringLiteral("p"), QStringLiteral("Panel"), 1, {}, QStringLiteral("notification_panel")),
             screen(QString(), QStringLiteral("Panel"), 2, {}, QStringLiteral("status_bar"))},
            metas(), globals());
        dock.onDeleteScreen();
        QCOMPARE(prompts.lastText(), QStringLiteral("请先在列表中选择一个图页"));
        // The last normal screen, though typed "normal".
        dock.selectCard(card(dock, QStringLiteral("n")));
        dock.onDeleteScreen();
        QCOMPARE(prompts.lastText(), QStringLiteral("至少保留一个普通图页，无法删除。"));
        // An empty id is refused, never resolved by name (the panel bears the same name).
        dock.selectCard(card(dock, QString()));
        dock.onDeleteScreen();
        QCOMPARE(prompts.lastText(), QStringLiteral("选中的图页数据无效，请刷新列表后重试"));
        dock.selectCard(card(dock, QStringLiteral("status_bar")));
        QVERIFY(!dock.deleteButton()->isEnabled());
        dock.onDeleteScreen();
        QCOMPARE(prompts.lastText(), QStringLiteral("全局控件请通过菜单「编辑 → 删除全局控件」操作。"));
        QCOMPARE(deleted.size(), 0);

        // The only panel may go, after the question; No keeps it.
        dock.selectCard(card(dock, QStringLiteral("p")));
        // The two answers are used in turn: the direct call below gets No and emits nothing, and
        // the button click after it gets Yes and emits the id. The rule that one must remain
        // applies to normal screens, not to panels.
        prompts.replies = {QMessageBox::No, QMessageBox::Yes};
        dock.onDeleteScreen();
        QCOMPARE(prompts.boxes.last().icon, QMessageBox::Question);
        QCOMPARE(prompts.boxes.last().title, QStringLiteral("确认删除"));
        QCOMPARE(prompts.lastText(), QStringLiteral("确定要删除「Panel」吗？此操作可通过撤销恢复。"));
        QCOMPARE(deleted.size(), 0);
        dock.deleteButton()->click();
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.at(0).at(0).toString(), QStringLiteral("p"));
    }

    void renameEmitsOnlyAChange()
    {
        ScreenManagerDock dock;
        dock.setScreens(allPages(), metas(), globals());
        QSignalSpy changed(&dock, &ScreenManagerDock::screensChanged);
        DockPrompts prompts;
        dock.onRenameScreen(); // nothing selected: not even a question
        QVERIFY(prompts.asked.isEmpty());
        dock.selectCard(card(dock, QStringLiteral("panel")));
        // Three answers that must change nothing: the present name, blanks only, and an invalid
        // QVariant, which stands for no answer. Each call takes the next one.
        prompts.answers = {QStringLiteral("Drop-down"), QStringLiteral("   "), QVariant()};
        dock.onRenameScreen();
        dock.onRenameScreen();
        dock.onRenameScreen();
        QCOMPARE(prompts.asked.size(), 3);
        QCOMPARE(prompts.asked.first().title, QStringLiteral("重命名"));
        QCOMPARE(prompts.asked.first().label, QStringLiteral("名称："));
        QCOMPARE(prompts.asked.first().initial.toString(), QStringLiteral("Drop-down"));
        QCOMPARE(changed.size(), 0);
        // Surrounding blanks are removed, so "Alarms" is stored.
        prompts.answers = {QStringLiteral("  Alarms  ")};
        dock.onRenameScreen();
        QCOMPARE(changed.size(), 1);
        // The signal carries the complete list of normal screens and panels, not just the renamed
        // page, so a receiver can replace its own list with it.
        const QList<ScreenData> sent = changed.at(0).at(0).value<QList<ScreenData>>();
        QCOMPARE(ids(sent), QStringList({"a@0", "b@1", "c@2", "panel@3"}));
        QCOMPARE(sent.last().name, QStringLiteral("Alarms"));
        // Nothing is connected here to call setScreens, so the dock updates the card's label on
        // its own.
        QCOMPARE(card(dock, QStringLiteral("panel"))->nameLabel()->text(), QStringLiteral("Alarms"));
        // A status bar is not in the list the window takes over, so it is not renamed.
        dock.selectCard(card(dock, QStringLiteral("bar")));
        prompts.answers = {QStringLiteral("New bar")};
        dock.onRenameScreen();
        // The count stays at 3 + 1 = 4: for a status bar the dock does not even ask, and the
        // scripted answer is left unused.
        QCOMPARE(prompts.asked.size(), 4);
        QCOMPARE(changed.size(), 1);
    }

    void doubleClickOpens()
    {
        ScreenManagerDock dock;
        dock.setScreens(allPages(), metas(), globals());
        QSignalSpy open(&dock, &ScreenManagerDock::openScreenRequested);
        QSignalSpy global(&dock, &ScreenManagerDock::globalWidgetRequested);
        QTest::mouseDClick(card(dock, QStringLiteral("status_bar")), Qt::LeftButton);
        QCOMPARE(open.size(), 0);
        QCOMPARE(global.size(), 1);
        // The signal carries the widget type id. A global widget has no page to open, so
        // openScreenRequested stays silent for it.
        QCOMPARE(global.at(0).at(0).toString(), QStringLiteral("status_bar"));
        QTest::mouseDClick(card(dock, QStringLiteral("panel")), Qt::LeftButton);
        // The right button must not open anything, so the count below stays at one from the left
        // double-click.
        QTest::mouseDClick(card(dock, QStringLiteral("panel")), Qt::RightButton);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("panel"));
        QCOMPARE(global.size(), 1);
        // The press of the double-click selected the card.
        QCOMPARE(dock.selectedCard(), card(dock, QStringLiteral("panel")));
        QVERIFY(dock.selectedCard()->isSelected());
        // Selection is exclusive: selecting the panel's card cleared the one selected by the
        // earlier double-click.
        QVERIFY(!card(dock, QStringLiteral("status_bar"))->isSelected());
    }

    void themeAndLanguageRebuild()
    {
        ScreenManagerDock dock;
        dock.setScreens(allPages(), metas(), globals());
        // One group is opened beforehand to show that its state survives the rebuild.
        dock.group(QStringLiteral("status_bars")).header->setChecked(true);
        QPointer<ScreenCard> old = card(dock, QStringLiteral("a"));
        // Rebuilds the cards from the data the dock keeps, with no new setScreens call, so the
        // global widgets must come back as well as the pages.
        dock.applyTheme();
        settle();
        QVERIFY(!old);
        QCOMPARE(cardIds(dock, QStringLiteral("global_widgets")), QStringList({"status_bar"}));
        QVERIFY(dock.group(QStringLiteral("status_bars")).expanded);
        // A language change retranslates title, buttons and headers with their counts.
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/FenTarn_en")));
        QCoreApplication::installTranslator(&english);
        // Installing the translator notifies the application, and the widgets get their language
        // change through posted events, so the texts are read only after those have run.
        QCoreApplication::processEvents();
        QCOMPARE(dock.windowTitle(), QStringLiteral("Screen Manager"));
        QCOMPARE(dock.group(QStringLiteral("status_bars")).header->text(), QStringLiteral("Status Bar  (2)"));
        QCOMPARE(dock.group(QStringLiteral("global_widgets")).header->text(), QStringLiteral("Global Widgets  (1)"));
        QCOMPARE(dock.addButton()->text(), QStringLiteral("Add"));
        QCOMPARE(dock.deleteButton()->text(), QStringLiteral("Delete"));
        // The texts in the source are Chinese, so removing the translator brings them back. The
        // translator is a local object and must not stay installed after this test.
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::processEvents();
        QCOMPARE(dock.group(QStringLiteral("status_bars")).header->text(), QStringLiteral("状态栏  (2)"));
        QCOMPARE(dock.addButton()->text(), QStringLiteral("新增"));
    }
};

// Creates the application object and runs the private slots as tests. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestScreenManagerDock)
#include "tst_screenmanagerdock.moc"
