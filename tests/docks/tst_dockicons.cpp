// The dock icons (type table, folder order, fall-through, theme colour, arrows), the card tile and
// the flow layout.
#include "docks/flowlayout.h"
#include "docks/projectitemcard.h"
#include "docks/widgeticons.h"
#include "foundation/designerpalette.h"
#include "foundation/programenvironment.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// The rectangle covers the whole view box, so the centre pixel has the fill colour at whatever
// size it is drawn. "currentColor" can be passed as well as a fixed colour.
QByteArray squareSvg(const char *fill)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect fill=\"") + fill +
           "\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></svg>";
}

// A working directory and a program folder of their own, both empty at the start.
struct IconFolders {
    QTemporaryDir root;
    // Initialised before the constructor body runs, so it still holds the directory from before
    // the change.
    QString oldCwd = QDir::currentPath();
    // The constructor does not make this folder or the next two; they are the places where tests
    // put their icons.
    QString cwdFolder() const { return root.filePath(QStringLiteral("cwd/FenTarn/img/widgets")); }
    QString programFolder() const { return root.filePath(QStringLiteral("a/b/bin/img/widgets")); }
    // A neighbour of "bin", that is, one level above the program folder.
    QString upOneFolder() const { return root.filePath(QStringLiteral("a/b/FenTarn/img/widgets")); }
    IconFolders()
    {
        QDir().mkpath(root.filePath(QStringLiteral("cwd")));
        QDir().mkpath(root.filePath(QStringLiteral("a/b/bin")));
        QDir::setCurrent(root.filePath(QStringLiteral("cwd")));
        ProgramEnvironment::setProgramDir(root.filePath(QStringLiteral("a/b/bin")));
    }
    // The body runs before "root" is destroyed, so the process has left the temporary folder when
    // it is removed. The program folder goes back to the built-in path that initTestCase() also
    // sets.
    ~IconFolders()
    {
        QDir::setCurrent(oldCwd);
        ProgramEnvironment::setProgramDir(QStringLiteral(TARN_PROGRAM_DIR));
    }
};

// A null pixmap gives an invalid colour, so a missing icon fails the comparison instead of
// crashing the test.
QColor centre(const QPixmap &p)
{
    return p.toImage().pixelColor(p.width() / 2, p.height() / 2);
}

} // namespace

// Icons are mostly judged by pixels: a test writes squares of known colours into the search
// folders, loads an icon and looks at its centre. The palette, the program folder and the working
// directory are shared by the whole process, so a test that changes them has to put them back.
class TestDockIcons : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        ProgramEnvironment::setProgramDir(QStringLiteral(TARN_PROGRAM_DIR));
        // The starting theme for the tests; those that switch it return to 0.
        DesignerPalette::instance()->setTheme(0);
    }

    void typeTable_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("button") << "lv_button_basic"
                                << "square.svg";
        QTest::newRow("label") << "lv_label_basic"
                               << "font.svg";
        QTest::newRow("panel") << "notification_panel"
                               << "bell.svg";
        QTest::newRow("valve") << "valve"
                               << "faucet.svg";
        QTest::newRow("tri led") << "lv_led_tri_state"
                                 << "lightbulb.svg";
        QTest::newRow("slider") << "lv_slider_basic"
                                << "sliders.svg";
        QTest::newRow("switch") << "lv_switch_basic"
                                << "toggle-on.svg";
        QTest::newRow("gauge") << "lv_scale_gauge"
                               << "gauge.svg";
        QTest::newRow("image") << "lv_image_basic"
                               << "image.svg";
        // An unknown type gets the same file as the button, so the rows with other file names are
        // the ones that prove the table is used.
        QTest::newRow("absent") << "my_widget"
                                << "square.svg";
        QTest::newRow("case matters") << "LV_BUTTON_BASIC"
                                      << "square.svg";
        // This row decides the question: a lookup that ignored case would give faucet.svg, while
        // the row above yields square.svg either way.
        QTest::newRow("case matters too") << "Valve"
                                          << "square.svg";
        QTest::newRow("empty") << ""
                               << "square.svg";
    }
    void typeTable()
    {
        QFETCH(QString, type);
        QFETCH(QString, file);
        QCOMPARE(widgetTypeIconName(type), file);
    }

    // Every name the docks ask for ships beside the program and draws in the theme's text colour.
    void everyIconShipsBesideTheProgram()
    {
        QStringList names = widgetTypeIconFileNames();
        // Pins the size of the table's file list, so a change to that list needs this number
        // changed too.
        QCOMPARE(names.size(), 14);
        names << QStringLiteral("file-code.svg") << QStringLiteral("question-circle.svg")
              << QStringLiteral("file-lines.svg") << QStringLiteral("bell.svg") << QStringLiteral("bars.svg");
        // as_const keeps the loop from detaching the shared list.
        for (const QString &name : std::as_const(names)) {
            QFile f(QStringLiteral(TARN_PROGRAM_DIR "/img/widgets/") + name);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
            const QByteArray svg = f.readAll();
            // The loader puts the theme's colour in place of currentColor, so a fixed dark fill
            // such as "#333" would not follow the theme.
            QVERIFY2(svg.contains("fill=\"currentColor\""), qPrintable(name));
            QVERIFY2(!svg.contains("#333"), qPrintable(name));
            const QPixmap p = loadWidgetIcon(name, 32);
            QVERIFY2(!p.isNull(), qPrintable(name));
            QCOMPARE(p.size(), QSize(32, 32));
            // One fully opaque pixel proves that something was drawn, since a valid but blank icon
            // would pass the size check. Both loops stop at the first hit.
            bool inked = false;
            const QImage img = p.toImage();
            for (int y = 0; y < 32 && !inked; ++y)
                for (int x = 0; x < 32 && !inked; ++x)
                    inked = qAlpha(img.pixel(x, y)) == 255;
            QVERIFY2(inked, qPrintable(name));
        }
    }

    // The colours tell which copy was taken: red from the working directory, green from above the
    // program, blue from beside it. Red beats blue, and with no copy in the working directory
    // green beats blue.
    void workingDirectoryCopyWins()
    {
        IconFolders folders;
        writeFile(folders.cwdFolder() + QStringLiteral("/x.svg"), squareSvg("#ff0000"));
        writeFile(folders.programFolder() + QStringLiteral("/x.svg"), squareSvg("#0000ff"));
        QCOMPARE(centre(loadWidgetIcon(QStringLiteral("x.svg"), 16)), QColor(255, 0, 0));
        // The folders above the program come between.
        writeFile(folders.upOneFolder() + QStringLiteral("/y.svg"), squareSvg("#00ff00"));
        writeFile(folders.programFolder() + QStringLiteral("/y.svg"), squareSvg("#0000ff"));
        QCOMPARE(centre(loadWidgetIcon(QStringLiteral("y.svg"), 16)), QColor(0, 255, 0));
    }

    void invalidSvgFallsThrough()
    {
        IconFolders folders;
        // This copy exists but does not parse. It must be passed over like a missing one and not
        // end the search.
        writeFile(folders.cwdFolder() + QStringLiteral("/x.svg"), "<svg this is not");
        writeFile(folders.programFolder() + QStringLiteral("/x.svg"), squareSvg("#0000ff"));
        QCOMPARE(centre(loadWidgetIcon(QStringLiteral("x.svg"), 16)), QColor(0, 0, 255));
        // Only invalid copies: the fallback file is drawn instead.
        writeFile(folders.programFolder() + QStringLiteral("/z.svg"), "garbage");
        // The fallback is looked up in the same folders. Green can only come from it, as no other
        // file here has that colour.
        writeFile(folders.programFolder() + QStringLiteral("/question-circle.svg"), squareSvg("#00ff00"));
        QCOMPARE(centre(loadWidgetIcon(QStringLiteral("z.svg"), 16)), QColor(0, 255, 0));
        QCOMPARE(centre(loadWidgetIcon(QStringLiteral("missing.svg"), 16)), QColor(0, 255, 0));
    }

    void nullWithoutFallback()
    {
        // No icon is written, so even the fallback is missing.
        IconFolders folders;
        QVERIFY(loadWidgetIcon(QStringLiteral("missing.svg"), 32).isNull());
        // Asking for the fallback itself must also end in a null pixmap.
        QVERIFY(loadWidgetIcon(QStringLiteral("question-circle.svg"), 32).isNull());
        // A card with that icon shows "?".
        ProjectItemCard card(1, QStringLiteral("w"), QIcon(), QStringLiteral("id"), {});
        QCOMPARE(card.iconLabel()->text(), QStringLiteral("?"));
    }

    void currentColorFollowsTheTheme()
    {
        IconFolders folders;
        writeFile(folders.programFolder() + QStringLiteral("/c.svg"), squareSvg("currentColor"));
        DesignerPalette *palette = DesignerPalette::instance();
        // Going back to theme 0 matters: an icon remembered by name and size alone would keep the
        // colour of theme 1. It also leaves the palette as the other tests expect it.
        for (int theme : {0, 1, 0}) {
            palette->setTheme(theme);
            const QColor text = palette->color(QStringLiteral("windowText"));
            // QColor comparison includes alpha. Taking only rgb() makes the expected colour
            // opaque, like the drawn square.
            QCOMPARE(centre(loadWidgetIcon(QStringLiteral("c.svg"), 24)), QColor(text.rgb()));
        }
        QVERIFY(palette->color(QStringLiteral("windowText")) != QColor(0xE5E5E5));
    }

    void arrows()
    {
        DesignerPalette::instance()->setTheme(0);
        const QColor text = DesignerPalette::instance()->color(QStringLiteral("windowText"));
        // Drawn at 20 by 20, so the points sampled below are direct pixel positions.
        auto image = [](Qt::ArrowType t) { return sectionArrowIcon(t).pixmap(20, 20).toImage(); };
        const QImage right = image(Qt::RightArrow);
        const QImage down = image(Qt::DownArrow);
        QCOMPARE(right.size(), QSize(20, 20));
        // Right: filled near the left edge's middle and at the tip's side, empty at the right corners.
        QCOMPARE(right.pixelColor(4, 10).rgb(), text.rgb());
        // Only the alpha is compared here, while the point above also checks the colour.
        QCOMPARE(right.pixelColor(15, 10).alpha(), 255);
        QCOMPARE(qAlpha(right.pixel(17, 3)), 0);
        QCOMPARE(qAlpha(right.pixel(17, 17)), 0);
        // Down: filled near the top's middle, empty at the bottom corners.
        QCOMPARE(down.pixelColor(10, 4).rgb(), text.rgb());
        QCOMPARE(down.pixelColor(10, 15).alpha(), 255);
        QCOMPARE(qAlpha(down.pixel(3, 17)), 0);
        QCOMPARE(qAlpha(down.pixel(17, 17)), 0);
        // There are just two drawings in play: up and "no arrow" both give the same image as down.
        QCOMPARE(image(Qt::UpArrow), down);
        QCOMPARE(image(Qt::NoArrow), down);
    }

    // Kind 2 is the wide row with a small icon, while kinds 0 and 1 share the upright tile with a
    // larger one.
    void cardForms()
    {
        const QIcon icon(loadWidgetIcon(QStringLiteral("square.svg"), 32));
        ProjectItemCard variable(2, QStringLiteral("$v  <number>"), icon, QStringLiteral("v"), {});
        QCOMPARE(variable.size(), QSize(160, 36));
        QCOMPARE(variable.iconSize(), 18);
        QCOMPARE(variable.iconLabel()->size(), QSize(22, 22));
        // The 32 pixel source must have been scaled down to the icon size, which leaves 2 pixels
        // on each side of the 22 pixel label.
        QCOMPARE(variable.iconLabel()->pixmap().size(), QSize(18, 18));
        for (int kind : {0, 1}) {
            ProjectItemCard tile(kind, QStringLiteral("t"), icon, QStringLiteral("w"), {{"widgetId", "x"}});
            QCOMPARE(tile.size(), QSize(72, 64));
            QCOMPARE(tile.iconSize(), 28);
            QCOMPARE(tile.iconLabel()->size(), QSize(36, 36));
            QCOMPARE(tile.titleLabel()->maximumHeight(), 28);
            QCOMPARE(tile.itemData().value("widgetId").toString(), QStringLiteral("x"));
            QVERIFY(tile.toolTip().isEmpty());
        }
    }

    void cardSelectionAndSignals()
    {
        DesignerPalette *palette = DesignerPalette::instance();
        ProjectItemCard card(1, QStringLiteral("t"), QIcon(), QStringLiteral("w"), {});
        card.resize(72, 64);
        QSignalSpy clicked(&card, &ProjectItemCard::clicked);
        QSignalSpy doubled(&card, &ProjectItemCard::doubleClicked);
        QSignalSpy menu(&card, &ProjectItemCard::contextMenuRequested);
        card.setSelected(true);
        // The card is never shown, so its window is not active. Looking at the inactive group
        // here, and the disabled one below, shows that the text colour is not set for the active
        // group alone.
        QCOMPARE(card.titleLabel()->palette().color(QPalette::Inactive, QPalette::WindowText),
                 palette->color(QStringLiteral("accentText")));
        // Selecting twice must not toggle the state back.
        card.setSelected(true);
        QVERIFY(card.isSelected());
        card.setSelected(false);
        QCOMPARE(card.titleLabel()->palette().color(QPalette::Disabled, QPalette::WindowText),
                 palette->color(QStringLiteral("windowText")));
        QTest::mouseClick(&card, Qt::RightButton);
        QCOMPARE(clicked.size(), 0);
        QTest::mouseClick(&card, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        // QTest sends ordinary presses along with the double click, so "clicked" is not counted
        // again after this.
        QTest::mouseDClick(&card, Qt::LeftButton);
        QCOMPARE(doubled.size(), 1);
        // The local and global positions differ on purpose, so the check on the signal's second
        // argument shows that the global one is passed on.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(105, 205));
        QApplication::sendEvent(&card, &event);
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu.first().at(1).toPoint(), QPoint(105, 205));
        QVERIFY(event.isAccepted());
    }

    void cardPaintsItsState()
    {
        DesignerPalette *palette = DesignerPalette::instance();
        // With an empty title and the icon hidden, the sampled points hit only the background and
        // the border.
        ProjectItemCard card(1, QString(), QIcon(), QStringLiteral("w"), {});
        card.iconLabel()->hide();
        card.setSelected(true);
        const QImage selected = card.grab().toImage();
        QCOMPARE(selected.pixelColor(20, 50).rgb(), palette->color(QStringLiteral("accent")).rgb());
        // The middle of the top edge, where the selection border lies; the point before it is
        // inside the tile.
        QCOMPARE(selected.pixelColor(36, 1).rgb(), palette->color(QStringLiteral("canvas.selection")).rgb());
        card.setSelected(false);
        // The event is sent by hand because no real pointer enters a card that is not on screen.
        // The selection was taken off first, so the fill can come from hovering.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&card, &enter);
        QVERIFY(card.isHovered());
        QCOMPARE(card.grab().toImage().pixelColor(20, 50).rgb(), palette->color(QStringLiteral("hover")).rgb());
    }

    void flowLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("height");
        // Items are 72 by 64, with margin 2 and spacing 6. The second starts at 2 + 72 + 6 = 80. A
        // third at 158 would end at 230, beyond the 158 left inside the margin, so it wraps to y =
        // 2 + 64 + 6 = 72. The height is 72 + 64 + 2 = 138.
        QTest::newRow("two in a row") << 160 << QList<QPoint>{{2, 2}, {80, 2}, {2, 72}} << 138;
        // The third item ends at 158 + 72 = 230, within the limit of 238, so one row of 2 + 64 + 2
        // = 68 is enough.
        QTest::newRow("all in a row") << 240 << QList<QPoint>{{2, 2}, {80, 2}, {158, 2}} << 68;
        // An item wider than the row still gets a row of its own, with no empty row before the
        // first. The last starts at 142, and 142 + 64 + 2 = 208.
        QTest::newRow("narrower than one") << 50 << QList<QPoint>{{2, 2}, {2, 72}, {2, 142}} << 208;
    }
    void flowLayout()
    {
        QFETCH(int, width);
        QFETCH(QList<QPoint>, positions);
        QFETCH(int, height);
        QWidget host;
        auto *flow = new FlowLayout(&host, 2, 6, 6);
        QList<QWidget *> items;
        for (int i = 0; i < 3; ++i) {
            auto *w = new QWidget;
            w->setFixedSize(72, 64);
            flow->addWidget(w);
            items.append(w);
        }
        // Asked before setGeometry(), so the height has to come from a trial run that needs no
        // earlier layout.
        QCOMPARE(flow->heightForWidth(width), height);
        flow->setGeometry(QRect(0, 0, width, height));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(items.at(i)->geometry(), QRect(positions.at(i), QSize(72, 64)));
        QVERIFY(flow->hasHeightForWidth());
        QCOMPARE(flow->expandingDirections(), Qt::Orientations());
        // The largest single item plus both margins: 72 + 4 by 64 + 4. The number of items does
        // not matter.
        QCOMPARE(flow->minimumSize(), QSize(76, 68));
        QCOMPARE(flow->sizeHint(), flow->minimumSize());
        // A hidden item leaves no gap.
        items.at(0)->hide();
        // The remaining two items fit in one row at width 160, so the height drops to 68 as well.
        flow->setGeometry(QRect(0, 0, 160, height));
        QCOMPARE(items.at(1)->pos(), QPoint(2, 2));
        QCOMPARE(items.at(2)->pos(), QPoint(80, 2));
        QCOMPARE(flow->heightForWidth(160), 68);
        QVERIFY(!flow->itemAt(-1));
        // The hidden item still counts, so index 3 is the first one past the end. Indexes out of
        // range give null.
        QVERIFY(!flow->itemAt(3));
        QVERIFY(!flow->takeAt(-1));
        QVERIFY(!flow->takeAt(3));
    }

    void emptyAndParentlessFlows()
    {
        FlowLayout empty(nullptr, 2, 6, 6);
        // Only the margins remain, 2 + 2 = 4, whatever the width.
        for (int width : {0, 10, 500})
            QCOMPARE(empty.heightForWidth(width), 4);
        // A default QSize is (-1, -1), and adding the two margins of 2 to it gives 3 each way.
        QCOMPARE(empty.minimumSize(), QSize(3, 3));

        // A negative spacing is to be taken from a style, but without a parent there is none. The
        // layout then reports -1 as height and leaves its widgets where they are.
        FlowLayout orphan(nullptr, 2, -1, 6);
        QWidget holder;
        QWidget a(&holder);
        a.setFixedSize(72, 64);
        a.move(30, 40);
        orphan.addWidget(&a);
        QCOMPARE(orphan.heightForWidth(160), -1);
        orphan.setGeometry(QRect(0, 0, 160, 100));
        QCOMPARE(a.pos(), QPoint(30, 40));
        // Takes the item out, so the layout is empty again before the local objects are destroyed.
        QVERIFY(orphan.takeAt(0));

        // With a parent widget, a negative spacing comes from its style.
        QWidget host;
        auto *styled = new FlowLayout(&host, 2, -1, -1);
        QCOMPARE(styled->horizontalSpacing(),
                 host.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &host));
    }

    void replacedWidgetKeepsItsPlace()
    {
        QWidget host;
        auto *flow = new FlowLayout(&host, 2, 6, 6);
        QWidget *a = new QWidget, *b = new QWidget, *c = new QWidget;
        for (QWidget *w : {a, b})
            flow->addWidget(w);
        // replaceWidget() hands back the old layout item, which the caller owns. The widget "a" is
        // not deleted with it, hence the separate delete at the end.
        delete flow->replaceWidget(a, c);
        QCOMPARE(flow->count(), 2);
        // The new widget takes index 0 and is not appended after "b". It had no parent before and
        // is now a child of the host.
        QCOMPARE(flow->itemAt(0)->widget(), c);
        QCOMPARE(flow->itemAt(1)->widget(), b);
        QCOMPARE(c->parentWidget(), &host);
        delete a;
    }
};

// The tests create widgets and pixmaps, so they need the QApplication that this macro sets up.
QTEST_MAIN(TestDockIcons)
#include "tst_dockicons.moc"
