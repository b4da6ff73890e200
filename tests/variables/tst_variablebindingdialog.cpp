// The variable binding dialog on a real CanvasScene: rows, statuses, picking through the picker,
// what Apply writes (nothing unchanged, typed defaults on unbinding), a scene that goes away
// while the picker runs, and the import of a freshly chosen gateway point.

#include "canvasfixture.h"
#include "foundation/prompts.h"
#include "gatewaytestsupport.h"
#include "variables/variablebindingdialog.h"
#include "variables/variableselectdialog.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>
#include <QTreeWidget>

namespace
{
// Tests VariableBindingDialog against a scene that holds a gauge with one valid binding, one
// dangling binding and one plain value. The helpers build property and variable records, find a
// property's row in the dialog and answer the modal picker from a timer. A typical test changes
// rows through their buttons, calls onApply() and reads the instance back from the scene, because
// row changes are held in the dialog until then. init() and cleanup() give each test a fresh
// fixture and scene.
PropertyMeta prop(const QString &name, const QVariant &def, bool bindable = true, bool hidden = false,
                  const QString &label = QString())
{
    PropertyMeta p;
    p.name = name;
    p.defaultValue = def;
    p.bindable = bindable;
    p.hidden = hidden;
    p.label = label;
    return p;
}

// Fills in the name and the meta fields only; tests that need an id, a source or a description set
// them on the returned copy.
DataVariable var(const QString &name, const QStringList &fields = {})
{
    DataVariable v;
    v.name = name;
    for (const QString &f : fields) {
        VariableMetaField m;
        m.name = f;
        v.metaFields.append(m);
    }
    return v;
}

// The pointers are borrowed from the dialog and stay null when the property has no row.
struct Row {
    QLabel *name = nullptr, *status = nullptr;
    QPushButton *bind = nullptr, *unbind = nullptr;
};

// Finds the row widget by its object name, then tells its children apart by order: first label the
// name, second the status, first button bind, second unbind. Adding a label or button ahead of
// these in the dialog shifts the meaning. value() yields null for an index out of range, where
// at() would assert.
Row row(VariableBindingDialog &d, const QString &property)
{
    Row r;
    auto *w = d.findChild<QWidget *>(QStringLiteral("bindingRow_") + property);
    if (!w)
        return r;
    const QList<QLabel *> labels = w->findChildren<QLabel *>();
    const QList<QPushButton *> buttons = w->findChildren<QPushButton *>();
    r.name = labels.value(0);
    r.status = labels.value(1);
    r.bind = buttons.value(0);
    r.unbind = buttons.value(1);
    return r;
}

// Runs the picker that clicking bind opens: chooses the item whose reference is given (empty:
// cancels), after calling before() while the picker is up.
void pick(QPushButton *bind, const QString &reference, std::function<void()> before = {})
{
    // The timer must be set before the click, because the click does not return until the picker
    // closes. The picker's own event loop then fires the lambda.
    QTimer::singleShot(0, [=] {
        auto *picker = qobject_cast<VariableSelectDialog *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        // The hook runs first, while the picker is still open, so it can inspect the tree or pull
        // the scene away under the dialog.
        if (before)
            before();
        if (reference.isEmpty()) {
            picker->reject();
            return;
        }
        auto *tree = picker->findChild<QTreeWidget *>(QStringLiteral("variableTree"));
        // Items are matched on their stored reference, not their text, which may also carry a type
        // and a description. Making the item current is what sets the picker's choice, as checked
        // next.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, VariableSelectDialog::ReferenceRole).toString() == reference)
                tree->setCurrentItem(*it);
        QCOMPARE(picker->selectedVariable(), reference);
        picker->accept();
    });
    // Blocks until the lambda has accepted or rejected the picker, so callers can check the row
    // straight after pick().
    bind->click();
}
// Answers Yes to each message, so a deletion is confirmed without a message box that would wait
// for a user.
class YesPrompts : public PromptHandler
{
  public:
    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &, const QString &,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return QMessageBox::Yes;
    }
};
} // namespace

class TstVariableBindingDialog : public QObject
{
    Q_OBJECT

  private slots:
    void init()
    {
        m_fixture = std::make_unique<CanvasFixture>();
        WidgetMeta gauge;
        gauge.id = QStringLiteral("gauge");
        gauge.name = QStringLiteral("gauge");
        // The new type borrows the Lua file of the fixture's first type, so the fixture must come
        // with at least one.
        gauge.luaFilePath = m_fixture->metas.first().luaFilePath;
        // Three of the five properties should get a row: value, text and enabled. secret is
        // bindable but hidden, and color is not bindable. Only value has a label, so the other
        // rows have to fall back to the property name.
        gauge.properties = {prop("value", 0.0, true, false, "数值"), prop("text", QStringLiteral("hi")),
                            prop("enabled", false), prop("secret", 1, true, true), prop("color", "#fff", false)};
        m_fixture->metas.append(gauge);
        m_scene = m_fixture->scene();
        WidgetInstance g = inst(QStringLiteral("g1"), QStringLiteral("gauge"));
        g.name = QStringLiteral("Gauge A");
        // The three values cover the three row states: plain text that differs from its default
        // "hi", a reference to $flag, which none of the tests' variable lists contains, and a
        // reference to a meta field.
        g.properties.insert(QStringLiteral("text"), QStringLiteral("custom"));
        g.properties.insert(QStringLiteral("enabled"), QStringLiteral("$flag"));
        g.properties.insert(QStringLiteral("value"), QStringLiteral("$speed.quality"));
        m_scene->addInstanceItem(g);
        m_scene->addInstanceItem(inst(QStringLiteral("p1"), QStringLiteral("plain")));
    }
    void cleanup()
    {
        // The scene goes first, while the fixture it was made from still exists. A test that has
        // deleted the scene itself sets the pointer to null, and deleting null does nothing.
        delete m_scene;
        m_fixture.reset();
    }

    void rowsAndStatuses()
    {
        VariableBindingDialog d(m_scene, "g1", m_fixture->metas, {var("$speed", {"quality"}), var("$other")}, nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("变量绑定"));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("bindingHeading"))->text(), QStringLiteral("控件：Gauge A"));
        // Hidden outweighs bindable: secret is both and still gets no row.
        QVERIFY(!d.findChild<QWidget *>(QStringLiteral("bindingRow_secret")));
        QVERIFY(!d.findChild<QWidget *>(QStringLiteral("bindingRow_color")));

        const Row value = row(d, "value");
        QCOMPARE(value.name->text(), QStringLiteral("数值"));
        QCOMPARE(value.status->text(), QStringLiteral("$speed.quality"));
        // The colour is the row's verdict: #6f9 for a reference found among the variables, #f0a020
        // for one that is missing.
        QVERIFY(value.status->styleSheet().contains(QStringLiteral("#6f9")));
        QCOMPARE(value.status->toolTip(), QStringLiteral("已绑定：$speed.quality"));
        QCOMPARE(value.bind->text(), QStringLiteral("更改"));
        QVERIFY(!value.unbind->isHidden());

        const Row enabled = row(d, "enabled");
        // A dangling reference still counts as a binding; the tooltip names the variable that has
        // to be chosen again.
        QVERIFY(enabled.status->styleSheet().contains(QStringLiteral("#f0a020")));
        QCOMPARE(enabled.status->toolTip(), QStringLiteral("变量 $flag 不存在，请重新选择"));

        const Row text = row(d, "text");
        QCOMPARE(text.name->text(), QStringLiteral("text"));
        // "custom" does not start with a dollar sign, so it is a plain value and the row is
        // unbound, even though it is not the default. The bind button's text follows the same
        // state.
        QCOMPARE(text.status->text(), QStringLiteral("（未绑定）"));
        QCOMPARE(text.bind->text(), QStringLiteral("🔗 绑定"));
        QVERIFY(text.unbind->isHidden());
    }

    void noBindableProperties()
    {
        VariableBindingDialog d(m_scene, "p1", m_fixture->metas, {var("$a")}, nullptr);
        QVERIFY(d.findChild<QLabel *>(QStringLiteral("bindingNoProperties")));
        // For an unknown instance id the heading falls back to the id itself, and the note about
        // missing properties stays away, since it is meant for a known widget that has none to
        // bind.
        VariableBindingDialog missing(m_scene, "nope", m_fixture->metas, {var("$a")}, nullptr);
        QCOMPARE(missing.findChild<QLabel *>(QStringLiteral("bindingHeading"))->text(), QStringLiteral("控件：nope"));
        QVERIFY(!missing.findChild<QLabel *>(QStringLiteral("bindingNoProperties")));
    }

    // Apply without changes writes nothing, also for values that differ from their defaults.
    void unchangedApplyWritesNothing()
    {
        QSignalSpy changed(m_scene, &CanvasScene::instanceChanged);
        WidgetInstance before;
        QVERIFY(m_scene->instanceData("g1", &before));
        // $flag is missing from this list, yet Apply must not clean up the dangling binding on its
        // own.
        VariableBindingDialog d(m_scene, "g1", m_fixture->metas, {var("$speed")}, nullptr);
        d.onApply();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Both checks are needed: the count shows that no write was made at all, the comparison
        // below that the values are the same.
        QCOMPARE(changed.count(), 0);
        WidgetInstance after;
        QVERIFY(m_scene->instanceData("g1", &after));
        QCOMPARE(after.properties, before.properties);
    }

    // Unbinding writes the default with its own type: false stays a boolean.
    void unbindWritesTypedDefaults()
    {
        VariableBindingDialog d(m_scene, "g1", m_fixture->metas, {var("$speed", {"quality"})}, nullptr);
        row(d, "enabled").unbind->click();
        row(d, "value").unbind->click();
        QCOMPARE(row(d, "enabled").status->text(), QStringLiteral("（未绑定）"));
        d.onApply();
        WidgetInstance after;
        QVERIFY(m_scene->instanceData("g1", &after));
        // The type has to be checked apart from the value, because the string "false" also
        // converts to false with toBool().
        QCOMPARE(after.properties.value("enabled").typeId(), int(QMetaType::Bool));
        QCOMPARE(after.properties.value("enabled").toBool(), false);
        QCOMPARE(after.properties.value("value").typeId(), int(QMetaType::Double));
        // A row that was not touched keeps its own value and is not reset to its default "hi".
        QCOMPARE(after.properties.value("text").toString(), QStringLiteral("custom"));
        // Two rows unbound by one Apply: one undo step, which puts both bindings back.
        QCOMPARE(m_scene->undoStack()->count(), 1);
        QCOMPARE(m_scene->undoStack()->undoText(), QStringLiteral("变量绑定"));
        m_scene->undoStack()->undo();
        QVERIFY(m_scene->instanceData("g1", &after));
        QVERIFY(after.properties.value("enabled").toString().startsWith(QLatin1Char('$')));
        QVERIFY(after.properties.value("value").toString().startsWith(QLatin1Char('$')));
    }

    void pickAndRebind()
    {
        VariableBindingDialog d(m_scene, "g1", m_fixture->metas, {var("$speed", {"quality", "value"}), var("$t")},
                                nullptr);
        // Unbound, then bound again to the same reference: nothing to write.
        row(d, "value").unbind->click();
        // Unbinding put the default in the row; choosing the old reference brings it back to what
        // the scene already holds.
        pick(row(d, "value").bind, QStringLiteral("$speed.quality"));
        pick(row(d, "text").bind, QStringLiteral("$t"));
        QCOMPARE(row(d, "text").status->text(), QStringLiteral("$t"));
        pick(row(d, "enabled").bind, QString()); // cancelled
        QCOMPARE(row(d, "enabled").status->text(), QStringLiteral("$flag"));
        // The spy starts after the picks, so it counts what Apply does and nothing before.
        QSignalSpy changed(m_scene, &CanvasScene::instanceChanged);
        d.onApply();
        // Three rows were handled but only text differs from the scene: value is back at its old
        // reference and the pick for enabled was cancelled. One change gives one signal.
        QCOMPARE(changed.count(), 1);
        WidgetInstance after;
        QVERIFY(m_scene->instanceData("g1", &after));
        QCOMPARE(after.properties.value("text"), QVariant(QStringLiteral("$t")));
        QCOMPARE(after.properties.value("value"), QVariant(QStringLiteral("$speed.quality")));
    }

    // The tab closed while the picker ran: Apply rejects and touches nothing.
    void sceneGoneDuringPicker()
    {
        VariableBindingDialog d(m_scene, "g1", m_fixture->metas, {var("$t")}, nullptr);
        pick(row(d, "text").bind, QStringLiteral("$t"), [this] {
            delete m_scene;
            // Without the null, cleanup() would delete the scene a second time.
            m_scene = nullptr;
        });
        // The choice still reaches the row, because the picker's result concerns the dialog alone;
        // the lost scene matters only once Apply wants to write.
        QCOMPARE(row(d, "text").status->text(), QStringLiteral("$t"));
        d.onApply();
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void withoutSceneRejects()
    {
        VariableBindingDialog d(nullptr, "g1", m_fixture->metas, {var("$t")}, nullptr);
        d.onApply();
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // Gateway points: merged once with project variables of the same name, and a transient point
    // chosen in the picker asks for its import before Apply.
    void gatewayPointImportedOnChoice()
    {
        StandinGateway gateway;
        QVERIFY(gateway.start());
        GatewayPointDock dock;
        QVERIFY(connectAndWait(dock, gateway.base(), QString()));
        QSignalSpy import(&dock, &GatewayPointDock::importGatewayVariablesRequested);
        DataVariable project = var("$Tank_Level");
        // The description marks the project's own record, so the loop below can tell which of two
        // same-named variables survived the merge.
        project.source = QStringLiteral("user");
        project.description = QStringLiteral("mine");
        VariableBindingDialog d(m_scene, "g1", m_fixture->metas, {var("$speed"), project}, &dock);
        int listed = 0;
        // Capturing by reference works because pick() returns only after the picker has closed, so
        // listed outlives the lambda's run.
        pick(row(d, "text").bind, QStringLiteral("$Line1_Temp"), [&] {
            auto *picker = qobject_cast<VariableSelectDialog *>(QApplication::activeModalWidget());
            auto *tree = picker->findChild<QTreeWidget *>(QStringLiteral("variableTree"));
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->data(0, VariableSelectDialog::NameRole).toString() == QStringLiteral("$Tank_Level") &&
                    (*it)->data(0, VariableSelectDialog::KindRole).toInt() == VariableSelectDialog::VariableItem) {
                    ++listed;
                    QCOMPARE((*it)->data(0, VariableSelectDialog::DescriptionRole).toString(), QStringLiteral("mine"));
                }
        });
        QCOMPARE(listed, 1);
        // onApply() has not been called, so the request comes from the choice itself.
        QCOMPARE(import.count(), 1);
        // The text holds the point with its dot, then the variable name with an underscore, then
        // the type. The reference chosen above is that name with a dollar sign in front.
        QCOMPARE(import.first().first().toString(), QStringLiteral("Line1.Temp,Line1_Temp,string"));
        QVERIFY(row(d, "text").status->styleSheet().contains(QStringLiteral("#6f9")));
    }

    // A batch deletion in the picker reaches the window through this dialog and turns bindings to
    // the deleted variables into missing ones at once.
    void batchDeletionInThePicker()
    {
        YesPrompts prompts;
        // The handler is kept as a plain pointer to a local object, so it has to be taken out
        // again before the test returns.
        Prompts::setHandler(&prompts);
        DataVariable speed = var("$speed", {"quality"});
        // The removal signal carries ids and not names, so the variable needs one.
        speed.id = QStringLiteral("v1");
        speed.source = QStringLiteral("gateway");
        VariableBindingDialog d(m_scene, "g1", m_fixture->metas, {speed, var("$t")}, nullptr);
        QVERIFY(row(d, "value").status->styleSheet().contains(QStringLiteral("#6f9")));
        QSignalSpy removed(&d, &VariableBindingDialog::removeGatewayVariablesRequested);
        // The empty reference cancels the picker after the deletion, which shows that a deletion
        // holds even when no variable is chosen.
        pick(row(d, "text").bind, QString(), [] {
            auto *picker = qobject_cast<VariableSelectDialog *>(QApplication::activeModalWidget());
            auto *tree = picker->findChild<QTreeWidget *>(QStringLiteral("variableTree"));
            QTreeWidgetItem *target = nullptr;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->data(0, VariableSelectDialog::NameRole).toString() == QStringLiteral("$speed"))
                    target = *it;
            QVERIFY(target);
            // The item must lie inside the viewport, or its rectangle would give no usable point
            // for the context menu.
            tree->scrollToItem(target);
            // Queued before the menu opens, because the menu blocks in turn. This is a timer
            // inside a timer: the outer one serves the picker, this one its menu.
            QTimer::singleShot(0, [] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                menu->setActiveAction(menu->actions().first());
                QTest::keyClick(menu, Qt::Key_Return);
            });
            QMetaObject::invokeMethod(picker, "onContextMenu", Qt::DirectConnection,
                                      Q_ARG(QPoint, tree->visualItemRect(target).center()));
        });
        Prompts::setHandler(nullptr);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().first().toStringList(), QStringList{"v1"});
        // The same row was #6f9 before the deletion. The binding is still there, only its variable
        // is gone.
        QVERIFY(row(d, "value").status->styleSheet().contains(QStringLiteral("#f0a020")));
    }

  private:
    std::unique_ptr<CanvasFixture> m_fixture;
    // Owned by the test class and deleted in cleanup(); null once a test has deleted it early.
    CanvasScene *m_scene = nullptr;
};

// Expands to a main() with a QApplication, so this file builds as a program of its own. The moc
// include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstVariableBindingDialog)
#include "tst_variablebindingdialog.moc"
