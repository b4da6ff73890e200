// Page choice, canvas, widget, group and notification-panel pages, refresh and binding.
#include "panelfixture.h"

#include "model/projectdata.h"
#include "variables/variableselectdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QWheelEvent>

#include <tuple>

namespace
{
// Counts the events of one type that reach a watched object.
struct EventCounter : QObject {
    QEvent::Type type;
    // Points to a counter owned by the test, which must outlive this object. The test may set it
    // back to 0 between steps.
    int *count;
    // The filter works as long as this object lives; Qt drops it by itself when either side is
    // destroyed.
    EventCounter(QObject *watched, QEvent::Type t, int *c) : type(t), count(c) { watched->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == type)
            ++*count;
        // Returning false passes the event on, so the watched widget behaves as it would without
        // the counter.
        return false;
    }
};

// A gauge of 100 by 40; the size swap and the nudge tests rely on these numbers and on the default
// position 10, 20. An empty parent id puts it at the top level.
WidgetInstance gauge(const QString &id, int x = 10, int y = 20, const QString &parent = QString())
{
    return inst(id, QStringLiteral("gauge"), x, y, 100, 40, parent);
}
// The panel page's rows by label, over whatever page is shown.
template <typename T> T *panelRow(PanelFixture &f, const QString &label)
{
    // Rows of this page are looked up by their visible label. The search goes through nested boxes
    // too, so folded rows are found, but a row outside any group box is not.
    for (QGroupBox *g : f.dock->findChildren<QGroupBox *>()) {
        auto *form = qobject_cast<QFormLayout *>(g->layout());
        // A box without a form layout gives a null form, and the condition then skips its rows.
        for (int r = 0; form && r < form->rowCount(); ++r) {
            auto *li = form->itemAt(r, QFormLayout::LabelRole);
            auto *fi = form->itemAt(r, QFormLayout::FieldRole);
            auto *l = li ? qobject_cast<QLabel *>(li->widget()) : nullptr;
            // With a matching label but another widget type the cast returns null, just as for a
            // missing row. Callers check the pointer, and look it up again after a rebuild.
            if (l && fi && l->text() == label)
                return qobject_cast<T *>(fi->widget());
        }
    }
    return nullptr;
}

} // namespace

// Each test loads its own scene and drives the panel through selection or scene calls. Where a
// page may be rebuilt, settle() comes before the next look at it, and widgets are fetched anew,
// because pointers into the old page may be dead by then.
class TstPropertyPanelPages : public QObject
{
    Q_OBJECT

  private slots:
    void placeholderWithoutScene()
    {
        PanelFixture f;
        // Taking the scene away must lead to the placeholder row and an empty current id, not to a
        // page that still refers to the old scene.
        f.dock->setScene(nullptr);
        f.settle();
        QCOMPARE(PanelFixture::rowLabels(f.dock->propertiesForm()),
                 QStringList{QStringLiteral("（请选择单个控件，或点击空白处编辑画布）")});
        QVERIFY(f.dock->currentInstanceId().isEmpty());
    }

    // Each row gives a selection and the id the panel should show for it. An empty id means that
    // the selection does not come down to one object.
    void groupWalk_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("shown");
        // Selecting a group can bring its members along. "n" lies in "sub", which lies in "g", so
        // the walk up the parents has to take two steps to find that all of it belongs to "g".
        QTest::newRow("group, member, nested member") << QStringList{"g", "a", "n"} << "g";
        // "out" has no selected ancestor, so the selection is really two objects and no single
        // page fits.
        QTest::newRow("plus an outsider") << QStringList{"g", "a", "out"} << "";
        QTest::newRow("two groups") << QStringList{"g", "g2"} << "";
        QTest::newRow("group alone") << QStringList{"g"} << "g";
        // c1 and c2 name each other as parent. The walk must notice this and end; without a stop
        // it would go round for ever.
        QTest::newRow("cycle") << QStringList{"g", "c1"} << "";
    }
    void groupWalk()
    {
        QFETCH(QStringList, selection);
        QFETCH(QString, shown);
        PanelFixture f;
        WidgetInstance sub = group(QStringLiteral("sub"), 0, 0, 50, 50);
        // Nests the inner group, which gives the row with "n" its second level.
        sub.parentId = QStringLiteral("g");
        WidgetInstance g2 = group(QStringLiteral("g2"), 300, 300, 50, 50);
        f.load({group(QStringLiteral("g"), 0, 0, 200, 200), sub, gauge(QStringLiteral("a"), 5, 5, QStringLiteral("g")),
                gauge(QStringLiteral("n"), 6, 6, QStringLiteral("sub")), gauge(QStringLiteral("out"), 400, 10), g2,
                gauge(QStringLiteral("c1"), 0, 0, QStringLiteral("c2")),
                gauge(QStringLiteral("c2"), 0, 0, QStringLiteral("c1"))});
        f.select(selection);
        QCOMPARE(f.dock->currentInstanceId(), shown);
        // A group is shown with its place and size, so the x editor has to be there. It is asked
        // for through geometryEditor().
        if (shown == QLatin1String("g"))
            QVERIFY(f.dock->geometryEditor(QStringLiteral("x")));
    }

    // Goes through the three states of a notification-panel scene: root present, root id set but
    // its instance gone, and no root id at all. Each state has its own page.
    void panelScenes()
    {
        PanelFixture f;
        WidgetInstance root = inst(QStringLiteral("root"), QStringLiteral("notification_panel"), 0, 0, 400, 200);
        // Root present: the root instance's widget page.
        f.load({root}, CanvasScene::NotificationPanel);
        // Loading in this mode finds the root by itself, and the panel shows it although nothing
        // was selected.
        QCOMPARE(f.scene->rootInstanceId(), QStringLiteral("root"));
        QCOMPARE(f.dock->currentInstanceId(), QStringLiteral("root"));
        QCOMPARE(f.dock->shownWidgetType(), QStringLiteral("notification_panel"));

        // Root missing: the panel page with its defaults, disabled, with the hint.
        f.scene->removeInstanceItem(QStringLiteral("root"));
        f.dock->onSceneSelectionChanged();
        f.settle();
        const QStringList labels = PanelFixture::rowLabels(f.dock->propertiesForm());
        QCOMPARE(labels.first(), QStringLiteral("下拉屏根控件缺失"));
        QVERIFY(labels.contains(QStringLiteral("[外观]")));
        QGroupBox *looks = f.groupBox(QStringLiteral("外观"));
        // The looks belong to the missing root instance, so their rows have nothing to write to
        // and are disabled. The size belongs to the canvas and stays editable.
        QVERIFY(looks && !looks->isEnabled());
        QVERIFY(f.groupBox(QStringLiteral("尺寸"))->isEnabled());
        const QStringList info = PanelFixture::rowLabels(f.dock->infoForm());
        QCOMPARE(info, (QStringList{QStringLiteral("对象"), QStringLiteral("类型")}));
        // Row 1 is the type row of the information form, after the object row.
        auto *typeEdit = qobject_cast<QLineEdit *>(f.dock->infoForm()->itemAt(1, QFormLayout::FieldRole)->widget());
        QCOMPARE(typeEdit->text(), QStringLiteral("notification_panel"));

        // Root id empty: the placeholder.
        f.load({gauge(QStringLiteral("a"))}, CanvasScene::NotificationPanel);
        // A gauge does not serve as root, so the id stays empty and one placeholder row is all
        // there is to show.
        QVERIFY(f.scene->rootInstanceId().isEmpty());
        QCOMPARE(PanelFixture::rowLabels(f.dock->propertiesForm()).size(), 1);
        QVERIFY(f.dock->currentInstanceId().isEmpty());
    }

    // Reads the defaults, suffixes and limits of the panel page, and checks that its size rows
    // still work without a root.
    void panelPageDefaultsAndRanges()
    {
        PanelFixture f;
        WidgetInstance root = inst(QStringLiteral("root"), QStringLiteral("notification_panel"), 0, 0, 400, 200);
        f.load({root}, CanvasScene::NotificationPanel);
        // With the root in place the panel would show the widget page instead. Removing it and
        // announcing a selection change by hand brings up the panel page.
        f.scene->removeInstanceItem(QStringLiteral("root"));
        f.dock->onSceneSelectionChanged();
        f.settle();
        auto *radius = panelRow<QSpinBox>(f, QStringLiteral("圆角半径"));
        auto *bgOpa = panelRow<QSpinBox>(f, QStringLiteral("背景不透明度"));
        auto *height = panelRow<QSpinBox>(f, QStringLiteral("高度"));
        auto *width = panelRow<QSpinBox>(f, QStringLiteral("宽度"));
        auto *handle = panelRow<QCheckBox>(f, QStringLiteral("显示把手"));
        auto *anim = panelRow<QSpinBox>(f, QStringLiteral("动画时长"));
        auto *bg = panelRow<QPushButton>(f, QStringLiteral("背景色"));
        // One check for all lookups: a renamed label or another widget type gives null and stops
        // the test before anything is dereferenced.
        QVERIFY(radius && bgOpa && height && width && handle && anim && bg);
        QCOMPARE(radius->value(), 0);
        // The opacity is shown as a bare number without a unit, while the duration below carries "
        // ms".
        QCOMPARE(bgOpa->value(), 240);
        QVERIFY(bgOpa->suffix().isEmpty());
        QCOMPARE(anim->suffix(), QStringLiteral(" ms"));
        QCOMPARE(anim->value(), 280);
        QVERIFY(handle->isChecked());
        QCOMPARE(bg->property("currentColor").value<QColor>(), QColor(QStringLiteral("#1a1a2e")));
        // isVisibleTo() asks whether the row would be seen if the dock were open. The dock is not
        // shown in this test, so isVisible() would be false for every row.
        QVERIFY(!bgOpa->isVisibleTo(f.dock)); // folded into "高级"
        QCOMPARE(qMakePair(height->minimum(), height->maximum()), qMakePair(48, 800));
        QCOMPARE(qMakePair(width->minimum(), width->maximum()), qMakePair(1, 4096));
        // The size rows still size the canvas.
        width->setValue(640);
        f.settle();
        QCOMPARE(f.scene->canvasSize().width(), 640);
        QCOMPARE(panelRow<QSpinBox>(f, QStringLiteral("宽度"))->value(), 640);
    }

    // Checks where the panel page sends its values. The page appears when the root is missing, so
    // the root has to be put back behind its back to give the writes a target.
    void panelPageWrites()
    {
        PanelFixture f;
        WidgetInstance root = inst(QStringLiteral("root"), QStringLiteral("notification_panel"), 0, 0, 400, 200);
        f.load({root}, CanvasScene::NotificationPanel);
        // The page built while the root was missing, then the root back without a rebuild, and
        // the rows enabled: its writes reach the root instance.
        f.scene->removeInstanceItem(QStringLiteral("root"));
        f.dock->onSceneSelectionChanged();
        f.settle();
        // With the signals blocked the panel does not hear of the load and keeps the page it
        // built. Otherwise it would switch to the root's widget page and the rows under test would
        // be gone.
        f.scene->blockSignals(true);
        f.scene->loadInstances({root}, {});
        f.scene->blockSignals(false);
        auto *handle = panelRow<QCheckBox>(f, QStringLiteral("显示把手"));
        auto *radius = panelRow<QSpinBox>(f, QStringLiteral("圆角半径"));
        QVERIFY(handle && radius);
        // The looks box was built disabled, and click() on a disabled button does nothing, so the
        // colour picker further down would not open.
        for (QGroupBox *g : f.dock->findChildren<QGroupBox *>())
            g->setEnabled(true);
        QSignalSpy canvasChanged(f.scene.data(), &CanvasScene::canvasChanged);
        handle->setChecked(false);
        f.settle();
        QCOMPARE(f.stored(QStringLiteral("root"), QStringLiteral("show_handle")), QVariant(false));
        // One toggle, one notification: a second one would point to a write repeated by the
        // panel's own refresh.
        QCOMPARE(canvasChanged.count(), 1);
        // The panel's own write: the same widgets stay.
        QCOMPARE(panelRow<QCheckBox>(f, QStringLiteral("显示把手")), handle);
        // Like the handle, this is stored under the root's own property name, and as an integer.
        radius->setValue(12);
        QCOMPARE(f.stored(QStringLiteral("root"), QStringLiteral("radius")), QVariant(12));
        // The alpha of 128 is not stored: 10, 20, 30 become 0a, 14, 1e, giving "#0a141e". The
        // opacity has a row of its own.
        f.prompts.answerColor(QColor(10, 20, 30, 128));
        panelRow<QPushButton>(f, QStringLiteral("背景色"))->click();
        QCOMPARE(f.stored(QStringLiteral("root"), QStringLiteral("bg_color")).toString(), QStringLiteral("#0a141e"));
        // Each setting is a step of its own; undo takes the colour back out.
        QCOMPARE(f.scene->undoStack()->count(), 3);
        f.scene->undoStack()->undo();
        // Undo removes the property again and does not store a default in its place, so the colour
        // counts as never set.
        QVERIFY(!f.stored(QStringLiteral("root"), QStringLiteral("bg_color")).isValid());
    }

    // With nothing selected the panel shows the canvas page. Its swipe targets are chosen by
    // screen name but stored by screen id.
    void canvasPageAndSwipeTargets()
    {
        PanelFixture f;
        ProjectData project;
        ScreenData a, b;
        a.id = QStringLiteral("sa");
        a.name = QStringLiteral("Main");
        b.id = QStringLiteral("sb");
        project.screens = {a, b};
        f.dock->setProject(&project);
        f.load({gauge(QStringLiteral("a"))});
        // "gone" is the id of no screen in the project, like a link left over after its target was
        // deleted.
        f.scene->setScreenConfigValue(QStringLiteral("left"), QStringLiteral("gone"));
        f.settle();
        const QStringList labels = PanelFixture::rowLabels(f.dock->propertiesForm());
        // The bracketed entry is a group box; the other rows stand directly in the page's form.
        QCOMPARE(labels, (QStringList{QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("背景颜色"),
                                      QStringLiteral("[页面滑动切换]")}));
        QList<QComboBox *> combos;
        for (QComboBox *c : f.groupBox(QStringLiteral("页面滑动切换"))->findChildren<QComboBox *>())
            combos << c;
        // One combo for each of the four swipe directions; the first is "left".
        QCOMPARE(combos.size(), 4);
        QComboBox *left = combos.first();
        // Three entries: index 0 for "not set", then Main and sb.
        QCOMPARE(left->count(), 3);
        QCOMPARE(left->itemText(2), QStringLiteral("sb"));       // no name: the id
        QCOMPARE(left->currentText(), QStringLiteral("不设置")); // a deleted target
        // Choosing sb stores its id under "left" in the screen's configuration, replacing the dead
        // target.
        left->setCurrentIndex(2);
        f.settle();
        QCOMPARE(f.scene->screenConfig().value(QStringLiteral("left")).toString(), QStringLiteral("sb"));
        // Rebuilt: the new combo shows the stored target.
        QComboBox *rebuilt = f.groupBox(QStringLiteral("页面滑动切换"))->findChildren<QComboBox *>().first();
        QVERIFY(rebuilt != left || rebuilt->currentIndex() == 2);
        QCOMPARE(rebuilt->currentData().toString(), QStringLiteral("sb"));

        // Background colour through the prompt layer.
        f.prompts.answerColor(QColor(QStringLiteral("#336699")));
        QPushButton *bg = nullptr;
        // The colour row is found by its widget type, the push button in the field column. Rows
        // with no item in that column give null and are passed over.
        for (int r = 0; r < f.dock->propertiesForm()->rowCount(); ++r)
            if (auto *it = f.dock->propertiesForm()->itemAt(r, QFormLayout::FieldRole))
                if (auto *p = qobject_cast<QPushButton *>(it->widget()))
                    bg = p;
        QVERIFY(bg);
        bg->click();
        QCOMPARE(f.scene->backgroundColor(), QColor(QStringLiteral("#336699")));
        // The swatch follows at once, without settle(), so the same button can be checked straight
        // after the click.
        QCOMPARE(bg->property("currentColor").value<QColor>(), QColor(QStringLiteral("#336699")));
    }

    // Filling an editor changes its widget, and that emits the same signals as a user's input. If
    // those got through, merely looking at an object would alter the project and fill the undo
    // history.
    void buildingWritesNothing()
    {
        PanelFixture f;
        ProjectData project;
        ScreenData a;
        a.id = QStringLiteral("sa");
        project.screens = {a};
        f.dock->setProject(&project);
        WidgetInstance g = gauge(QStringLiteral("a"));
        // 7 differs from the type's default of 5, so filling the spin box for "a" and then for
        // "b", which stores nothing, really changes its number and would show a leak.
        g.properties.insert(QStringLiteral("value"), 7);
        f.load({g, gauge(QStringLiteral("b"))});
        f.scene->setScreenConfigValue(QStringLiteral("right"), QStringLiteral("sa"));
        f.settle();
        // The spies are created after the scene is set up, so the swipe target written above is
        // not counted. Together they cover instances, canvas and the operation log.
        QSignalSpy changed(f.scene.data(), &CanvasScene::instanceChanged);
        QSignalSpy canvas(f.scene.data(), &CanvasScene::canvasChanged);
        QSignalSpy logged(f.scene.data(), &CanvasScene::operationLogged);
        f.select({QStringLiteral("a")});
        // An empty selection brings up the canvas page, whose combos and size rows are filled in
        // the same risky way.
        f.select({});
        f.select({QStringLiteral("b")});
        // Announces the unchanged selection once more, so a plain refresh is covered as well as a
        // rebuild.
        f.dock->onSceneSelectionChanged();
        f.settle();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(canvas.count(), 0);
        QCOMPARE(logged.count(), 0);
    }

    // Checks the rows of a gauge's page from top to bottom: order of groups, the swap button,
    // hidden and read-only properties, and the folded advanced box.
    void widgetPageLayout()
    {
        PanelFixture f;
        f.load({gauge(QStringLiteral("a"))});
        f.select({QStringLiteral("a")});
        // Group order by first appearance; ungrouped properties in "其它" where they first occur.
        QCOMPARE(PanelFixture::rowLabels(f.dock->propertiesForm()),
                 (QStringList{QStringLiteral("name"), QStringLiteral("[Geometry]"), QStringLiteral("[其它]"),
                              QStringLiteral("[Look]")}));
        QCOMPARE(PanelFixture::rowLabels(f.dock->infoForm()).first(), QStringLiteral("id"));
        // The information form describes the type, so its id reads "gauge" although the selected
        // instance is "a".
        auto *idEdit = qobject_cast<QLineEdit *>(f.dock->infoForm()->itemAt(0, QFormLayout::FieldRole)->widget());
        QCOMPARE(idEdit->text(), QStringLiteral("gauge")); // the type's id, not the instance's

        auto *geometry = qobject_cast<QFormLayout *>(f.groupBox(QStringLiteral("Geometry"))->layout());
        QCOMPARE(PanelFixture::rowLabels(geometry),
                 (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QString(),
                              QStringLiteral("height")}));
        // The swap button has a row of its own with an empty label at index 3, between width and
        // height.
        auto *swap = qobject_cast<QToolButton *>(geometry->itemAt(3, QFormLayout::FieldRole)->widget());
        QVERIFY(swap);
        QCOMPARE(swap->toolTip(), QStringLiteral("交换宽度和高度"));
        QVERIFY(!swap->icon().isNull());
        swap->click();
        WidgetInstance after;
        f.scene->instanceData(QStringLiteral("a"), &after);
        // The click turns 100 by 40 into 40 by 100. Both numbers are read from the scene, and the
        // width editor is then checked to have followed.
        QCOMPARE(QSize(after.width, after.height), QSize(40, 100));
        QCOMPARE(qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("width")))->value(), 40);

        // Hidden: no row, no editor. Read-only: disabled, no binding buttons.
        QVERIFY(!f.dock->editor(QStringLiteral("secret")));
        QWidget *ro = f.dock->editor(QStringLiteral("ro"));
        QVERIFY(ro && !ro->isEnabled());
        // Only direct children are searched, so tool buttons inside a composite editor would not
        // be mistaken for binding buttons.
        QVERIFY(ro->parentWidget()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
        // Two buttons for an editable property: one to bind and one to unbind.
        QVERIFY(f.dock->editor(QStringLiteral("text"))->parentWidget()->findChildren<QToolButton *>().size() == 2);

        // The advanced box: folded and unchecked, rows shown when ticked.
        QGroupBox *adv = nullptr;
        for (QGroupBox *g : f.groupBox(QStringLiteral("Look"))->findChildren<QGroupBox *>())
            adv = g;
        QVERIFY(adv && adv->isCheckable() && !adv->isChecked());
        QWidget *advEditor = f.dock->editor(QStringLiteral("adv"));
        // Asked relative to the box, because the dock was never shown. The editor exists while
        // folded, so it can be fetched by name before the box is opened.
        QVERIFY(!advEditor->isVisibleTo(adv));
        adv->setChecked(true);
        QVERIFY(advEditor->isVisibleTo(adv));
    }

    // The swap row appears only where height follows width directly, in that order and in the same
    // group. The other cases each break one of these conditions.
    void swapRowOnlyForWidthThenHeight()
    {
        // names and groups run in parallel: entry i of groups is the group of property i, so both
        // lists need the same length.
        struct Case {
            QStringList names;
            QStringList groups;
            bool swap;
        };
        const QList<Case> cases = {
            {{"x", "y", "width", "height"}, {"G", "G", "G", "G"}, true},
            {{"height", "width"}, {"G", "G"}, false},
            {{"width", "z", "height"}, {"G", "G", "G"}, false},
            {{"width", "height"}, {"G", "H"}, false},
        };
        for (const Case &c : cases) {
            // A new fixture for each case, since the type's property list is changed below.
            PanelFixture f;
            // The gauge type is reached by its position, fourth from the end of the fixture's
            // types. Adding a type behind it would make this line edit the wrong one.
            WidgetMeta &m = f.canvas.metas[f.canvas.metas.size() - 4];
            // The list is replaced before the scene is loaded and the instance selected, so the
            // page is built from the new properties.
            m.properties.clear();
            for (int i = 0; i < c.names.size(); ++i)
                m.properties << prop(c.names[i], QStringLiteral("int"), 0, c.groups[i]);
            f.load({gauge(QStringLiteral("a"))});
            f.select({QStringLiteral("a")});
            bool found = false;
            // The button has no name to search for, so it is recognised by its tool tip.
            for (QToolButton *b : f.dock->findChildren<QToolButton *>())
                found = found || b->toolTip() == QStringLiteral("交换宽度和高度");
            QCOMPARE(found, c.swap);
        }
    }

    // Types that offer nothing to edit must still let the user move and resize the instance, so
    // the panel adds a position and size box by itself.
    void emptyAndUnknownTypes()
    {
        PanelFixture f;
        f.load({inst(QStringLiteral("b"), QStringLiteral("bare")), inst(QStringLiteral("u"), QStringLiteral("plain"))});
        f.select({QStringLiteral("b")});
        // A type without properties still has its place and size.
        QCOMPARE(PanelFixture::rowLabels(f.dock->propertiesForm()),
                 (QStringList{QStringLiteral("name"), QStringLiteral("[位置和尺寸]"), QStringLiteral("（该组件没有可编辑属性）")}));
        auto *geometry = qobject_cast<QFormLayout *>(f.groupBox(QStringLiteral("位置和尺寸"))->layout());
        QCOMPARE(PanelFixture::rowLabels(geometry),
                 (QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("宽度"), QStringLiteral("高度")}));
        // The type declares no width property, so this built-in row is reached through
        // geometryEditor() and not through editor().
        auto *width = qobject_cast<QSpinBox *>(f.dock->geometryEditor(QStringLiteral("width")));
        QVERIFY(width);
        width->setValue(123);
        WidgetInstance resized;
        QVERIFY(f.scene->instanceData(QStringLiteral("b"), &resized));
        QCOMPARE(resized.width, 123);
        // Only hidden properties: the page ends after the name row and the place and size.
        WidgetMeta &g = f.canvas.metas[f.canvas.metas.size() - 4];
        for (PropertyMeta &p : g.properties)
            p.hidden = true;
        f.load({gauge(QStringLiteral("a"))});
        f.select({QStringLiteral("a")});
        // No hint row this time: it is meant for a type without properties, and this one has them,
        // though none is shown.
        QCOMPARE(PanelFixture::rowLabels(f.dock->propertiesForm()),
                 (QStringList{QStringLiteral("name"), QStringLiteral("[位置和尺寸]")}));
    }

    // Going from one gauge to another fills the existing editors anew instead of rebuilding the
    // page; a different type gets a new page.
    void sameTypeRefreshKeepsEditors()
    {
        PanelFixture f;
        WidgetInstance a = gauge(QStringLiteral("a"));
        a.properties.insert(QStringLiteral("value"), 3);
        WidgetInstance b = gauge(QStringLiteral("b"), 200, 20);
        b.name = QStringLiteral("second");
        b.properties.insert(QStringLiteral("value"), 9);
        f.load({a, b, inst(QStringLiteral("o"), QStringLiteral("other"), 400, 10)});
        f.select({QStringLiteral("a")});
        QWidget *valueEditor = f.dock->editor(QStringLiteral("value"));
        f.select({QStringLiteral("b")});
        // Equal pointers show the editor was kept, and the value check after it shows that it now
        // holds b's 9 and not a's 3.
        QCOMPARE(f.dock->editor(QStringLiteral("value")), valueEditor);
        QCOMPARE(qobject_cast<QSpinBox *>(valueEditor)->value(), 9);
        // Row 0 is the name row. It is not a property of the type and has to be refreshed
        // separately.
        auto *name = qobject_cast<QLineEdit *>(f.dock->propertiesForm()->itemAt(0, QFormLayout::FieldRole)->widget());
        QCOMPARE(name->text(), QStringLiteral("second"));
        f.select({QStringLiteral("o")});
        QVERIFY(f.dock->editor(QStringLiteral("label")));
        // The old editor's name must be gone too. A leftover entry would hand out a pointer into
        // the page that was replaced.
        QVERIFY(!f.dock->editor(QStringLiteral("value")));
    }

    // A bound row and an unbound one do not share editors: the page is rebuilt, and the new
    // editor can never write its number over the other instance's binding.
    void sameTypeRefreshRespectsBindings()
    {
        // Three gauges: a and c have "value" and "on" bound, b has a plain number and no "on"
        // stored. Going a, b, a, c covers both kinds of change, with and without a rebuild.
        PanelFixture f;
        WidgetInstance a = gauge(QStringLiteral("a"));
        a.properties.insert(QStringLiteral("value"), QStringLiteral("$level"));
        a.properties.insert(QStringLiteral("on"), QStringLiteral("$run"));
        WidgetInstance b = gauge(QStringLiteral("b"), 200, 20);
        b.properties.insert(QStringLiteral("value"), 4);
        WidgetInstance c = gauge(QStringLiteral("c"), 300, 20);
        c.properties.insert(QStringLiteral("value"), QStringLiteral("$other"));
        c.properties.insert(QStringLiteral("on"), QStringLiteral("$run2"));
        f.load({a, b, c});

        f.select({QStringLiteral("a")});
        QWidget *boundEditor = f.dock->editor(QStringLiteral("value"));
        QVERIFY(qobject_cast<QLineEdit *>(boundEditor));
        f.select({QStringLiteral("b")});
        // The line edit for a reference cannot serve as a number field, so moving to b must
        // produce a spin box.
        auto *spin = qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("value")));
        QVERIFY(spin);
        QCOMPARE(spin->value(), 4);
        QVERIFY(f.dock->boundLabel(QStringLiteral("on"))->isHidden());
        // Writes after the change of selection. The number has to land on b, while a keeps
        // "$level".
        spin->setValue(5);
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("value")).toString(), QStringLiteral("$level"));
        QCOMPARE(f.stored(QStringLiteral("b"), QStringLiteral("value")), QVariant(5));

        // Bound to bound of the same type: kept, with the new reference shown and handed to the picker.
        f.select({QStringLiteral("a")});
        QWidget *kept = f.dock->editor(QStringLiteral("value"));
        f.select({QStringLiteral("c")});
        // Both values are references, so the same line edit fits and only its text changes.
        QCOMPARE(f.dock->editor(QStringLiteral("value")), kept);
        QCOMPARE(qobject_cast<QLineEdit *>(kept)->text(), QStringLiteral("$other"));
        QCOMPARE(f.dock->boundLabel(QStringLiteral("on"))->toolTip(), QStringLiteral("Bound data point: $run2"));
        QString offered;
        // Notes which variable is current when the picker opens and then rejects it, so nothing is
        // written. A picker still holding "$level" from a would show up here.
        f.prompts.dialogAnswer = [&](QDialog *d) {
            // The picker preselects the current reference.
            auto *tree = d->findChild<QTreeWidget *>();
            offered = tree && tree->currentItem() ? tree->currentItem()->text(0) : QString();
            return int(QDialog::Rejected);
        };
        // The picker opens only if the project has variables. Both references are defined, so a
        // stale preselection would also find an entry.
        ProjectData project;
        DataVariable v1, v2;
        v1.name = QStringLiteral("$other");
        v2.name = QStringLiteral("$level");
        project.dataVariables = {v1, v2};
        f.dock->setProject(&project);
        // Picked by its symbol, because the unbind button sits beside it under the same parent.
        QToolButton *bind = nullptr;
        for (QToolButton *t : kept->parentWidget()->findChildren<QToolButton *>())
            if (t->text() == QStringLiteral("🔗"))
                bind = t;
        bind->click();
        QVERIFY(offered.contains(QStringLiteral("other")));
    }

    // Takes a colour, a boolean and a number through bind and unbind. Each kind shows a binding
    // differently, but the reference is stored the same way, as the property's own value.
    void binding()
    {
        PanelFixture f;
        ProjectData project;
        f.dock->setProject(&project);
        WidgetInstance a = gauge(QStringLiteral("a"));
        f.load({a});
        f.select({QStringLiteral("a")});
        // Collects the tool buttons beside an editor: the first binds, the last unbinds. It looks
        // the editor up on each call, so it stays right after a rebuild.
        auto buttons = [&](const QString &name) {
            QList<QToolButton *> out;
            for (QToolButton *t : f.dock->editor(name)->parentWidget()->findChildren<QToolButton *>())
                out << t;
            return out;
        };
        // No variables anywhere: the information box, nothing written.
        buttons(QStringLiteral("text")).first()->click();
        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY(f.prompts.messages.first().startsWith(QStringLiteral("无可用变量|当前工程尚未导入任何网络变量")));
        // No picker was opened at all; an empty one would offer nothing to choose.
        QCOMPARE(f.prompts.dialogs, 0);

        DataVariable v;
        v.name = QStringLiteral("$temperature");
        // The panel was given the address of the project, so the new variable is seen without
        // another setProject().
        project.dataVariables = {v};
        // The picker's own selection needs its tree; the write rule is checked with the scene.
        f.prompts.dialogAnswer = [](QDialog *d) {
            auto *tree = d->findChild<QTreeWidget *>();
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->data(0, VariableSelectDialog::KindRole).toInt() == VariableSelectDialog::VariableItem) {
                    tree->setCurrentItem(*it);
                    break;
                }
            return int(QDialog::Accepted);
        };
        // Binds the colour. settle() lets the page catch up before its editors are fetched again.
        buttons(QStringLiteral("color")).first()->click();
        f.settle();
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("color")).toString(), QStringLiteral("$temperature"));
        // Rebuilt page: the colour editor bound, green and read-only, unbind enabled.
        QWidget *colorEditor = f.dock->editor(QStringLiteral("color"));
        auto *hex = colorEditor->findChild<QLineEdit *>();
        auto *swatch = colorEditor->findChild<QPushButton *>();
        QCOMPARE(hex->text(), QStringLiteral("$temperature"));
        QVERIFY(hex->isReadOnly());
        QVERIFY(hex->styleSheet().contains(QStringLiteral("#6f9")));
        // As with any reference there is no colour to show, so the swatch gives the binding in its
        // tool tip instead.
        QVERIFY(!swatch->property("currentColor").isValid());
        QCOMPARE(swatch->toolTip(), QStringLiteral("Bound to: $temperature"));
        QVERIFY(buttons(QStringLiteral("color")).last()->isEnabled());

        // Unbind: the default back, in upper case.
        buttons(QStringLiteral("color")).last()->click();
        f.settle();
        // Unbinding stores the type's default "#112233" and does not leave the property missing,
        // as the read from the scene shows.
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("color")).toString(), QStringLiteral("#112233"));
        colorEditor = f.dock->editor(QStringLiteral("color"));
        QCOMPARE(colorEditor->findChild<QLineEdit *>()->text(), QStringLiteral("#112233").toUpper());
        QVERIFY(!colorEditor->findChild<QLineEdit *>()->isReadOnly());
        // Nothing is bound any more, so the unbind button is disabled until the next binding.
        QVERIFY(!buttons(QStringLiteral("color")).last()->isEnabled());

        // Boolean: the bound label with the reference; unbound, hidden and the default shown.
        buttons(QStringLiteral("on")).first()->click();
        f.settle();
        // A check box has no text field for a reference, so a separate label beside it carries the
        // binding.
        QLabel *label = f.dock->boundLabel(QStringLiteral("on"));
        QVERIFY(label && !label->isHidden());
        QCOMPARE(label->toolTip(), QStringLiteral("Bound data point: $temperature"));
        buttons(QStringLiteral("on")).last()->click();
        f.settle();
        QVERIFY(f.dock->boundLabel(QStringLiteral("on"))->isHidden());
        QCOMPARE(qobject_cast<QCheckBox *>(f.dock->editor(QStringLiteral("on")))->isChecked(), false);

        // A number bound in place: a read-only spin box showing the reference, unchanged by the
        // refresh; a spin box with its arrows again after unbinding.
        buttons(QStringLiteral("value")).first()->click();
        f.settle();
        auto *bound = qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("value")));
        QVERIFY(bound && bound->isReadOnly());
        // A spin box cannot hold "$temperature" as a number, so the text is put into its inner
        // line edit.
        QCOMPARE(bound->findChild<QLineEdit *>()->text(), QStringLiteral("$temperature"));
        // The scene must still hold the reference. If the refresh let the spin box report its
        // number, that would overwrite the binding just made.
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("value")).toString(), QStringLiteral("$temperature"));
        buttons(QStringLiteral("value")).last()->click();
        f.settle();
        // Back to an ordinary number field with the type's default of 5.
        QCOMPARE(qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("value")))->value(), 5);
    }

    // Scrolling over the panel must not change the number under the pointer by accident. The
    // second spin box proves that the event itself would have had an effect.
    void wheelIsSwallowedInsideOnly()
    {
        PanelFixture f;
        f.load({gauge(QStringLiteral("a"))});
        f.select({QStringLiteral("a")});
        f.dock->show();
        auto *spin = qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("value")));
        // It has no parent in the dock, so the panel's handling must not reach it. At 50 of 100 it
        // has room to change in either direction.
        QSpinBox outside;
        outside.setRange(0, 100);
        outside.setValue(50);
        outside.show();
        for (QSpinBox *s : {spin, &outside}) {
            const int before = s->value();
            // An angle of 120 is one notch of an ordinary wheel, enough for one step of a spin
            // box.
            QWheelEvent wheel(QPointF(5, 5), s->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent() delivers at once and passes through event filters, so the value can be
            // read on the next line.
            QApplication::sendEvent(s, &wheel);
            if (s == spin)
                QCOMPARE(s->value(), before);
            else
                QVERIFY(s->value() != before);
        }
    }

    void collapseRestoresHeight()
    {
        PanelFixture f;
        f.dock->show();
        // 600 is the height to be remembered. Collapsing squeezes the dock to under 100 and
        // opening it again must bring back exactly this, not a default.
        f.dock->resize(400, 600);
        f.dock->toggleCollapsed();
        QVERIFY(f.dock->isCollapsed());
        QVERIFY(f.dock->maximumHeight() < 100);
        f.dock->toggleCollapsed();
        QCOMPARE(f.dock->height(), 600);
        // The arrow is part of the state: it points up again once the panel is open.
        QCOMPARE(f.dock->findChild<QToolButton *>()->arrowType(), Qt::UpArrow);
    }

    // A nudge changes one number: that row follows, the others are left as the user left them
    // (a text cursor stays put, a colour swatch is not restyled); a change from elsewhere still
    // reaches every kind of row, and undo brings the number back.
    void nudgeRefreshesItsRowsOnly()
    {
        PanelFixture f;
        WidgetInstance a = gauge(QStringLiteral("a"));
        a.properties.insert(QStringLiteral("text"), QStringLiteral("hello"));
        a.properties.insert(QStringLiteral("color"), QStringLiteral("#445566"));
        f.load({a});
        f.select({QStringLiteral("a")});
        // These pointers are used to the end of the test, which works only because a nudge and a
        // single property change refresh the rows in place and do not rebuild the page.
        auto *x = qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("x")));
        auto *y = qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("y")));
        auto *text = qobject_cast<QLineEdit *>(f.dock->editor(QStringLiteral("text")));
        QWidget *color = f.dock->editor(QStringLiteral("color"));
        auto *swatch = color ? color->findChild<QPushButton *>() : nullptr;
        auto *colorText = color ? color->findChild<QLineEdit *>() : nullptr;
        QVERIFY(x && y && text && swatch && colorText);
        QCOMPARE(x->value(), 10);
        // The cursor is the probe: setText() would move it to the end of "hello", so position 2
        // survives only if the row is not written.
        text->setCursorPosition(2);
        int restyled = 0;
        // Setting a style sheet sends a StyleChange event even when the result looks the same, so
        // the count shows needless restyling that a comparison of colours would miss.
        EventCounter styleChanges(swatch, QEvent::StyleChange, &restyled);

        // The expected values add up from the start at 10, 20: right gives 11, 20, down gives 11,
        // 21 and left gives 10, 21.
        for (const auto &[key, wantX, wantY] :
             {std::tuple{Qt::Key_Right, 11, 20}, std::tuple{Qt::Key_Down, 11, 21}, std::tuple{Qt::Key_Left, 10, 21}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // The key goes straight to the scene, so no view, window or focus is needed.
            QCoreApplication::sendEvent(f.scene, &press);
            f.settle();
            QCOMPARE(x->value(), wantX);
            QCOMPARE(y->value(), wantY);
        }
        QCOMPARE(text->text(), QStringLiteral("hello"));
        QCOMPARE(text->cursorPosition(), 2);
        QCOMPARE(restyled, 0);
        QCOMPARE(swatch->property("currentColor").value<QColor>(), QColor(QStringLiteral("#445566")));

        // One undo brings back 10, 20, the place before all three nudges. Undoing the last one
        // alone would have given 11, 21, so the run counts as a single step.
        f.scene->undoStack()->undo();
        f.settle();
        QCOMPARE(x->value(), 10);
        QCOMPARE(y->value(), 20);

        // Changes made through the scene and not through the editors. They are read back without
        // settle(), so the rows have to follow at once.
        f.scene->setInstanceProperty(QStringLiteral("a"), QStringLiteral("color"), QStringLiteral("#aabbcc"));
        f.scene->setInstanceProperty(QStringLiteral("a"), QStringLiteral("text"), QStringLiteral("other"));
        QCOMPARE(swatch->property("currentColor").value<QColor>(), QColor(QStringLiteral("#aabbcc")));
        QCOMPARE(colorText->text(), QStringLiteral("#AABBCC"));
        QCOMPARE(text->text(), QStringLiteral("other"));
        // The same colour again: nothing to restyle.
        restyled = 0;
        // Only the text changes here. The refresh must see that the colour is the same and leave
        // the swatch unstyled.
        f.scene->setInstanceProperty(QStringLiteral("a"), QStringLiteral("text"), QStringLiteral("again"));
        QCOMPARE(restyled, 0);
    }

    // A value changed elsewhere must appear in the open page, and showing defaults must not turn
    // them into stored values.
    void outsideChangeRefreshes()
    {
        PanelFixture f;
        f.load({gauge(QStringLiteral("a"))});
        f.select({QStringLiteral("a")});
        f.scene->setInstanceProperty(QStringLiteral("a"), QStringLiteral("value"), 42);
        QCOMPARE(qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("value")))->value(), 42);
        // Geometry follows too.
        f.scene->setInstanceProperty(QStringLiteral("a"), QStringLiteral("width"), 77);
        QCOMPARE(qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("width")))->value(), 77);
        // Properties the instance never stored keep showing the type's defaults.
        QCOMPARE(qobject_cast<QLineEdit *>(f.dock->editor(QStringLiteral("text")))->text(), QStringLiteral("hi"));
        WidgetInstance stored;
        QVERIFY(f.scene->instanceData(QStringLiteral("a"), &stored));
        // "hi" comes from the type. Had the refresh stored it, a later change of the type's
        // default would no longer reach this instance.
        QVERIFY(!stored.properties.contains(QStringLiteral("text")));
    }
};

// This file is a test program of its own with its own main(), so it runs apart from the editor
// tests. The .moc include is needed because its Q_OBJECT class is declared here.
QTEST_MAIN(TstPropertyPanelPages)
#include "tst_propertypanelpages.moc"
