// The event binding dock on a real CanvasScene and its undo stack: what it shows, the edits as
// one table of operations with picker results fed in, merging, no-op edits, conditional values.
#include "canvasfixture.h"
#include "events/eventactiondialog.h"
#include "events/eventbindingdock.h"
#include "events/eventselectpopup.h"
#include "events/propertyselectpopup.h"
#include "events/seteventbindingscommand.h"
#include "model/projectdata.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTranslator>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "foundation/prompts.h"

#include <memory>

namespace
{
// A leading `$` marks a variable. The flags for pages, module calls and custom code keep their
// defaults, and tests that need those set them by hand.
SelectedTarget target(const QString &id, const QString &name)
{
    SelectedTarget t;
    t.id = id;
    t.name = name;
    t.isVariable = id.startsWith(QLatin1Char('$'));
    return t;
}

// Without a property the parameter is left out altogether. The dock shows such an action as a row
// that still waits for its property, and applyPropertyChoice() fills it in.
EventAction action(const QString &id, const QString &targetId, const QString &property = QString())
{
    EventAction a;
    a.id = id;
    a.type = targetId.startsWith('$') ? QStringLiteral("data_variable") : QStringLiteral("set_property");
    a.targetId = targetId;
    if (!property.isEmpty())
        a.params.insert(QStringLiteral("property"), property);
    return a;
}

// With no actions given this is an event whose targets are still to be chosen.
EventBinding binding(const QString &event, const QList<EventAction> &actions = {})
{
    EventBinding b;
    b.eventName = event;
    b.actions = actions;
    return b;
}
} // namespace

// Each test gets a fresh fixture, scene, project and dock from init(). Edits go through the dock's
// public operations or its row buttons, and the results are read back from the scene and its undo
// stack, not from the dock.
class TstEventBindingDock : public QObject
{
    Q_OBJECT

    std::unique_ptr<CanvasFixture> m_fixture;
    // Owned by the test and deleted in cleanup(). A test that deletes the scene itself has to set
    // this to null, or cleanup() would delete it twice.
    CanvasScene *m_scene = nullptr;
    std::unique_ptr<EventBindingDock> m_dock;
    // The dock gets the address of this object, so tests can still change variables and screens
    // after init() and have the dock use them. cleanup() drops the dock while the project is still
    // alive.
    ProjectData m_project;

    // Selects the item with this id and nothing else. The cast gives null for scene items of other
    // kinds, which are skipped, and an unknown id leaves the selection empty.
    void select(const QString &id)
    {
        m_scene->clearSelection();
        for (QGraphicsItem *item : m_scene->items()) {
            auto *ci = qgraphicsitem_cast<CanvasItem *>(item);
            if (ci && ci->instance().instanceId == id)
                ci->setSelected(true);
        }
    }
    // Returns the hint to select something on the canvas, or an empty string if it is not up.
    // isVisibleTo() is used because few tests show the dock, and isVisible() is false for the
    // children of a hidden window.
    QString hintText() const
    {
        for (QLabel *l : m_dock->findChildren<QLabel *>())
            if (l->isVisibleTo(m_dock.get()) && l->text().contains(QStringLiteral("在画布上选中")))
                return l->text();
        return {};
    }

    // The rows of the card list as they stand, top to bottom.
    QList<QWidget *> rows() const
    {
        QList<QWidget *> out;
        // The dock's widget is a scroll area, whose inner widget holds the cards. Both have to be
        // there, since neither pointer is checked.
        QLayout *layout = qobject_cast<QScrollArea *>(m_dock->widget())->widget()->layout();
        // Layout items without a widget, such as spacers, are passed over, so indices in the
        // result are not layout indices.
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget *w = layout->itemAt(i)->widget())
                out.append(w);
        return out;
    }
    // Rows without an object name give empty strings. rowsPerAction() counts on them for the first
    // and last row.
    QStringList rowNames() const
    {
        QStringList out;
        for (QWidget *w : rows())
            out.append(w->objectName());
        return out;
    }
    // Finds the n-th row of that name, counted from 0. The counter drops only when the name
    // matches, because && stops before it otherwise: for n = 1 the first match makes it 0 and the
    // second is returned. Null if there are too few.
    QWidget *row(const QString &name, int n = 0) const
    {
        for (QWidget *w : rows())
            if (w->objectName() == name && n-- == 0)
                return w;
        return nullptr;
    }
    static QString labelText(QWidget *row, const QString &name)
    {
        QLabel *l = row ? row->findChild<QLabel *>(name) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    }

  private slots:
    void init()
    {
        m_fixture = std::make_unique<CanvasFixture>();
        WidgetMeta slider;
        slider.id = QStringLiteral("slider");
        slider.name = QStringLiteral("slider");
        // The slider borrows the Lua file of the fixture's first type, so no script of its own is
        // needed.
        slider.luaFilePath = m_fixture->metas.first().luaFilePath;
        WidgetEventMeta changed;
        changed.name = QStringLiteral("changed");
        changed.label = QStringLiteral("值改变");
        // The number parameter makes `changed` an event that carries a value. `clicked` below has
        // no parameters and carries none.
        changed.params = {{QStringLiteral("value"), QString(), QStringLiteral("number"), QString()}};
        WidgetEventMeta clicked;
        clicked.name = QStringLiteral("clicked");
        slider.events = {changed, clicked};
        PropertyMeta text;
        // `text` has a label and `color` has none, and the type of `color` brings a colour button
        // into its row.
        text.name = QStringLiteral("text");
        text.type = QStringLiteral("string");
        text.label = QStringLiteral("Text");
        PropertyMeta color;
        color.name = QStringLiteral("color");
        color.type = QStringLiteral("color");
        slider.properties = {text, color};
        // The type is in the fixture's list before scene() is called and before the two sliders
        // are added.
        m_fixture->metas.append(slider);
        m_scene = m_fixture->scene();
        WidgetInstance a = inst(QStringLiteral("a"), QStringLiteral("slider"));
        a.name = QStringLiteral("A");
        m_scene->addInstanceItem(a);
        WidgetInstance b = inst(QStringLiteral("b"), QStringLiteral("slider"), 200);
        // An empty name makes the dock fall back on the type's name for its heading.
        b.name.clear();
        m_scene->addInstanceItem(b);
        // A group is no widget with events, so selecting it has to leave the dock without an
        // instance.
        m_scene->addInstanceItem(group(QStringLiteral("g"), 0, 300, 50, 50));
        // Assigned anew because the test object, and with it this member, lives through all the
        // tests.
        m_project = ProjectData();
        DataVariable speed;
        speed.name = QStringLiteral("$speed");
        m_project.dataVariables = {speed};
        m_dock = std::make_unique<EventBindingDock>();
        m_dock->setProject(&m_project);
        // The flag false stands for an ordinary page, where an empty selection means no instance.
        // panelPageShowsItsOwnEvents() passes true.
        m_dock->setScene(m_scene, false);
    }
    // The dock goes first, since it refers to both the scene and the project. The scene follows,
    // and the fixture that made it comes last. Deleting a null scene does nothing, which
    // destroyedSceneShowsHintAndEditsNothing() relies on.
    void cleanup()
    {
        m_dock.reset();
        delete m_scene;
        m_scene = nullptr;
        m_fixture.reset();
    }

    void showsHintHeaderAndFollowsSelection()
    {
        QVERIFY(!hintText().isEmpty());
        select(QStringLiteral("a"));
        QCOMPARE(m_dock->currentInstanceId(), QStringLiteral("a"));
        QCOMPARE(m_dock->headerTitle(), QStringLiteral("A"));
        select(QStringLiteral("b")); // nameless: headed by its type
        QCOMPARE(m_dock->headerTitle(), QStringLiteral("slider"));
        select(QStringLiteral("g"));
        QVERIFY(m_dock->currentInstanceId().isEmpty());
        // With several items selected there is no single instance to edit, so the id is empty as
        // it is for the group.
        for (QGraphicsItem *item : m_scene->items())
            item->setSelected(true);
        QVERIFY(m_dock->currentInstanceId().isEmpty());
    }

    // Where the type describes the event, its parameters decide. For a name without such a record
    // the name itself is matched, ignoring case, so `myVALUECHANGEDx` counts and `pressed` does
    // not.
    void eventCarriesValue_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("carries");
        QTest::newRow("record with number param") << "changed" << true;
        QTest::newRow("record without params") << "clicked" << false;
        QTest::newRow("no record, name contains valueChanged") << "myVALUECHANGEDx" << true;
        QTest::newRow("no record, on_slide") << "on_slide" << true;
        QTest::newRow("no record, pressed") << "pressed" << false;
    }
    void eventCarriesValue()
    {
        QFETCH(QString, event);
        QFETCH(bool, carries);
        select(QStringLiteral("a"));
        QCOMPARE(m_dock->eventCarriesValue(event), carries);
        // The answer depends on the selected instance's type. With nothing selected even
        // `changed`, which has a number parameter, gives false.
        m_scene->clearSelection(); // no instance: nothing carries
        QCOMPARE(m_dock->eventCarriesValue(event), false);
    }

    void duplicateEventPropertiesListedOnce()
    {
        WidgetMeta m;
        // `clicked` comes from eventNames and again from the third property, and `pressed` comes
        // from two properties. Four mentions give two events, with those from eventNames in front.
        m.eventNames = {QStringLiteral("clicked")};
        PropertyMeta p1, p2, p3;
        p1.event = p2.event = QStringLiteral("pressed");
        p3.event = QStringLiteral("clicked");
        m.eventProperties = {p1, p2, p3};
        const QList<WidgetEventMeta> events = m_dock->availableEvents(m);
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).name, QStringLiteral("clicked"));
        QCOMPARE(events.at(1).name, QStringLiteral("pressed"));
    }

    void editsAsOperations()
    {
        // Each step runs an operation on instance "a" and names the stack afterwards.
        select(QStringLiteral("a"));
        QUndoStack *stack = m_scene->undoStack();
        // A reference to the dock's picker functions. Replacing them feeds in the results
        // directly, so no popup or dialog opens.
        auto &p = m_dock->pickers();
        int moduleCalls = 0;
        // Once `changed` is bound, the event returned has an empty name, which pickEvent() takes
        // as nothing chosen.
        p.selectEvent = [](const QPoint &, const WidgetMeta &, const QStringList &bound, QWidget *) {
            WidgetEventMeta e;
            if (!bound.contains(QStringLiteral("changed")))
                e.name = QStringLiteral("changed");
            return e;
        };
        p.selectTargets = [](const QList<WidgetInstance> &, const QList<DataVariable> &vars, const QList<ScreenData> &,
                             const QString &, QWidget *, QList<SelectedTarget> *out) {
            SelectedTarget page;
            page.id = QStringLiteral("screen2");
            page.isPage = true;
            SelectedTarget module;
            module.id = QStringLiteral("__call_module__");
            module.isCallModule = true;
            SelectedTarget code;
            code.id = QStringLiteral("__custom_code__");
            code.isCustomCode = true;
            *out = {target(QStringLiteral("b"), QStringLiteral("B")), module, page, code};
            Q_UNUSED(vars);
            return true;
        };
        // Returning false means the dialog was cancelled, so the module target must leave no
        // action behind. The counter proves that the dialog was asked for all the same.
        p.editModuleCall = [&](const QString &, const QList<ScreenData> &, const QList<WidgetInstance> &,
                               const QList<WidgetMeta> &, const QList<DataVariable> &, const QList<ActionModuleMeta> &,
                               QWidget *, EventAction *) {
            ++moduleCalls;
            return false; // cancelled
        };

        m_dock->pickEvent();
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->text(0), QStringLiteral("添加事件 changed"));
        m_dock->pickEvent(); // already bound: the picker offers nothing new
        // The operation itself refuses a second binding of the same event, whatever the picker
        // offers. The count stays at 1.
        m_dock->addEvent(QStringLiteral("changed"), QString());
        QCOMPARE(stack->count(), 1);

        m_dock->addTargets(QStringLiteral("changed"));
        QCOMPARE(moduleCalls, 1);
        QList<EventBinding> events = m_scene->instanceEvents(QStringLiteral("a"));
        QCOMPARE(events.size(), 1);
        // Four targets were picked and the module call was cancelled, so three actions remain.
        QCOMPARE(events.first().actions.size(), 3);
        QCOMPARE(events.first().actions.at(0).type, QStringLiteral("set_property"));
        // The page was third in the picked list and moves up to index 1, because the cancelled
        // module before it left no gap.
        QCOMPARE(events.first().actions.at(1).type, QStringLiteral("load_screen"));
        QCOMPARE(events.first().actions.at(1).method, QStringLiteral("goto_page"));
        QCOMPARE(events.first().actions.at(2).code, QStringLiteral("-- Lua code here\n"));
        QCOMPARE(stack->count(), 2); // a step of its own: Ctrl+Z takes the targets, not the card
        QCOMPARE(stack->text(0), QStringLiteral("添加事件 changed"));

        const QString setId = events.first().actions.at(0).id;
        PropertyChoice choice;
        choice.key = QStringLiteral("text");
        choice.label = QStringLiteral("Text");
        choice.value = QStringLiteral("hi");
        // The action on `b` has no property yet, so the choice is written into it and no new
        // action is added.
        m_dock->applyPropertyChoice(QStringLiteral("changed"), QStringLiteral("b"), false, choice);
        events = m_scene->instanceEvents(QStringLiteral("a"));
        QCOMPARE(events.first().actions.at(0).params.value("property").toString(), QStringLiteral("text"));
        QCOMPARE(events.first().actions.at(0).params.value("value").toString(), QStringLiteral("hi"));
        // No empty action left: the next choice appends one with the target's name.
        choice.key = QStringLiteral("color");
        m_dock->applyPropertyChoice(QStringLiteral("changed"), QStringLiteral("b"), false, choice);
        events = m_scene->instanceEvents(QStringLiteral("a"));
        // Three actions from the targets, plus one for the second property of `b`.
        QCOMPARE(events.first().actions.size(), 4);
        QCOMPARE(events.first().actions.last().targetName, QStringLiteral("B"));

        // No-op edits push nothing and keep the redo list.
        stack->undo();
        // A push would throw away the undone command, so a redo that is still possible proves that
        // nothing was pushed.
        QVERIFY(stack->canRedo());
        select(QStringLiteral("a"));
        // Three edits that change nothing: an event that is not bound, an action id that does not
        // exist, and an empty list of targets.
        m_dock->setActionCode(QStringLiteral("missing"), QStringLiteral("x"), QStringLiteral("code"));
        m_dock->removeAction(QStringLiteral("changed"), QStringLiteral("no-such-id"));
        m_dock->addTargetActions(QStringLiteral("changed"), {});
        QVERIFY(stack->canRedo());
        // count() includes the undone command. It would also be 4 if one no-op had replaced it, so
        // the canRedo() check above is the one that tells.
        QCOMPARE(stack->count(), 4); // the event, the targets, two property choices
        Q_UNUSED(setId);
    }

    void valueEditsMergeAndKeepFocus()
    {
        m_scene->setInstanceEvents(QStringLiteral("a"),
                                   {binding(QStringLiteral("changed"), {action("x", "b", "text")})});
        // The starting events are not part of the test, so the stack is emptied to count from 0.
        m_scene->undoStack()->clear();
        // The editor can take the keyboard focus only in a window that is shown.
        m_dock->show();
        select(QStringLiteral("a"));
        QLineEdit *edit = m_dock->findChild<QLineEdit *>(QStringLiteral("valueLineEdit"));
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        // Three key presses make three edits of the same action and field, which merge into one
        // undo step.
        QCOMPARE(m_scene->undoStack()->count(), 1);
        QCOMPARE(m_scene->undoStack()->text(0), QStringLiteral("修改属性值"));
        // The editor was not rebuilt under the typist.
        QCOMPARE(m_dock->findChild<QLineEdit *>(QStringLiteral("valueLineEdit")), edit);
        QCOMPARE(m_scene->instanceEvents("a").first().actions.first().params.value("value").toString(),
                 QStringLiteral("abc"));
        m_scene->undoStack()->undo();
        // Undo brings back the state before the first key, when the parameter did not exist. An
        // empty string left in its place would be a different state.
        QVERIFY(!m_scene->instanceEvents("a").first().actions.first().params.contains("value"));
    }

    // Edits alternate between two instances. Each one adds an event, and none may be folded into
    // an earlier step, so three edits give three steps.
    void instancesABAGiveThreeSteps()
    {
        QUndoStack *stack = m_scene->undoStack();
        select(QStringLiteral("a"));
        m_dock->addEvent(QStringLiteral("changed"), QString());
        select(QStringLiteral("b"));
        m_dock->addEvent(QStringLiteral("changed"), QString());
        select(QStringLiteral("a"));
        m_dock->addEvent(QStringLiteral("clicked"), QString());
        QCOMPARE(stack->count(), 3);
        stack->undo();
        // Undo took back `clicked`, the last edit, and `changed` remains on `a`. The step for `b`
        // in between is untouched.
        QCOMPARE(m_scene->instanceEvents("a").size(), 1);
        QCOMPARE(m_scene->instanceEvents("b").size(), 1);
    }

    void variableTargetsAndMetaFieldLookup()
    {
        DataVariable dotted;
        // A name that begins with a dot. Cutting it at the dot would leave nothing, so it has to
        // be looked up whole.
        dotted.name = QStringLiteral(".odd");
        m_project.dataVariables.append(dotted);
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"))});
        select(QStringLiteral("a"));
        QStringList looked;
        // The picker notes which variable it was opened for, which shows how the target id was
        // split into variable and field.
        m_dock->pickers().selectVariableProperty = [&](const QPoint &, const DataVariable &v, const QStringList &,
                                                       QWidget *) {
            looked.append(v.name);
            PropertyChoice c;
            c.key = QStringLiteral("quality");
            c.isVariableAction = true;
            c.metaField = QStringLiteral("quality");
            c.value = 3;
            return c;
        };
        // The part before the dot, `$speed`, is the variable. In the next call the dot is the
        // first character and `.odd` is taken as it stands.
        m_dock->pickProperty(QStringLiteral("changed"), QStringLiteral("$speed.quality"), QString(), true, {});
        m_dock->pickProperty(QStringLiteral("changed"), QStringLiteral(".odd"), QString(), true, {});
        QCOMPARE(looked, QStringList({QStringLiteral("$speed"), QStringLiteral(".odd")}));
        // The event had no actions, so the pick added one. Its method is `set` because the choice
        // names none, and the number 3 reads back as text.
        const EventAction a = m_scene->instanceEvents("a").first().actions.first();
        QCOMPARE(a.type, QStringLiteral("data_variable"));
        QCOMPARE(a.method, QStringLiteral("set"));
        QCOMPARE(a.params.value("field").toString(), QStringLiteral("quality"));
        QCOMPARE(a.params.value("value").toString(), QStringLiteral("3"));
    }

    void conditionalValuesAppliedAndCleared()
    {
        // Built without a condition of its own, which matters for the `true` checked below.
        EventAction act = action("x", "b", "text");
        act.params.insert(QStringLiteral("value"), QStringLiteral("plain"));
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"), {act})});
        select(QStringLiteral("a"));
        // The first entry is an IF. The second has the condition `true`, which the summary shows
        // as ELSE with the condition left out, hence the two blanks before the arrow.
        const QList<ConditionalValue> values = {{QStringLiteral("x > 1"), QStringLiteral("big"), QString()},
                                                {QStringLiteral("true"), QStringLiteral("small"), QString()}};
        m_dock->applyConditionalValues(QStringLiteral("changed"), QStringLiteral("x"), values);
        EventAction got = m_scene->instanceEvents("a").first().actions.first();
        QCOMPARE(got.conditionalValues, values);
        // The value stays the user's; the summary is only a tooltip.
        QCOMPARE(got.params.value("value").toString(), QStringLiteral("plain"));
        QCOMPARE(got.params.value("_condSummary").toString(), QStringLiteral("[IF] x > 1 → big | [ELSE]  → small"));
        // The action had no condition, so it gets `true`. One that has its own keeps it, as
        // `ready` does further down.
        QCOMPARE(got.condition, QStringLiteral("true"));
        // An empty list is how the values are removed. The summary goes with them and the plain
        // value remains.
        m_dock->applyConditionalValues(QStringLiteral("changed"), QStringLiteral("x"), {});
        got = m_scene->instanceEvents("a").first().actions.first();
        QVERIFY(got.conditionalValues.isEmpty());
        QCOMPARE(got.params.value("value").toString(), QStringLiteral("plain"));
        QVERIFY(!got.params.contains("_condSummary"));

        // A file from before: the summary over the value; applying gives the value back, and an
        // action's own condition stays.
        act.params.insert(QStringLiteral("_origValue"), QStringLiteral("orig"));
        act.params.insert(QStringLiteral("_condSummary"), QStringLiteral("S"));
        // Value and summary hold the same text `S`, and the value the user typed is kept in
        // _origValue.
        act.params.insert(QStringLiteral("value"), QStringLiteral("S"));
        act.condition = QStringLiteral("ready");
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"), {act})});
        m_dock->applyConditionalValues(QStringLiteral("changed"), QStringLiteral("x"), values);
        got = m_scene->instanceEvents("a").first().actions.first();
        QCOMPARE(got.params.value("value").toString(), QStringLiteral("orig"));
        QCOMPARE(got.condition, QStringLiteral("ready"));
    }

    void commandMergesOnlyOnItsInstanceAndField()
    {
        // The two lists are the events before and after the edit. With an empty description the
        // command uses its default text. None of these commands is put on a stack, so redo() and
        // undo() are called by hand.
        SetEventBindingsCommand c1(m_scene, "a", {}, {binding("x")}, QString());
        // QUndoStack offers a command for merging only if it has the same id as the one on top,
        // and an id of -1 would rule merging out.
        QCOMPARE(c1.id(), 0xEB01);
        QCOMPARE(c1.text(), QStringLiteral("修改事件绑定"));
        SetEventBindingsCommand same(m_scene, "a", {}, {binding("y")}, QStringLiteral("t"));
        SetEventBindingsCommand other(m_scene, "b", {}, {binding("z")}, QStringLiteral("t"));
        SetEventBindingsCommand otherField(m_scene, "a", {}, {binding("w")}, QStringLiteral("t"));
        // Without a key (a structural edit) nothing merges.
        QVERIFY(!c1.mergeWith(&same));
        // The key names the row and the field. A merge needs an equal key and the same instance,
        // so `other` fails on its instance and `otherField` on its key.
        c1.setMergeKey(QStringLiteral("row\nfield"));
        same.setMergeKey(QStringLiteral("row\nfield"));
        other.setMergeKey(QStringLiteral("row\nfield"));
        otherField.setMergeKey(QStringLiteral("row\nother"));
        QVERIFY(!c1.mergeWith(&other));
        QVERIFY(!c1.mergeWith(&otherField));
        // After the merge c1 keeps its own earlier state and takes over the later one. Its redo()
        // therefore sets `y`, not `x`, and its undo() goes back to the empty list.
        QVERIFY(c1.mergeWith(&same));
        c1.redo();
        QCOMPARE(m_scene->instanceEvents("a").first().eventName, QStringLiteral("y"));
        c1.undo();
        QVERIFY(m_scene->instanceEvents("a").isEmpty());
    }

    void destroyedSceneShowsHintAndEditsNothing()
    {
        select(QStringLiteral("a"));
        // The scene dies while the dock still shows one of its instances. The calls below must
        // find no scene and return quietly.
        delete m_scene;
        m_scene = nullptr;
        m_dock->addEvent(QStringLiteral("changed"), QString());
        m_dock->onSceneSelectionChanged();
        QVERIFY(m_dock->currentInstanceId().isEmpty());
    }

    void colourPickIsOneStep()
    {
        m_scene->setInstanceEvents(QStringLiteral("a"),
                                   {binding(QStringLiteral("changed"), {action("x", "b", "color")})});
        // Cleared so that the count of 1 below stands for the colour pick alone.
        m_scene->undoStack()->clear();
        // The picked colour is given in capitals and stored in the lower-case form #a0b0c0.
        m_dock->pickers().pickColor = [](const QColor &, QWidget *) { return QColor(QStringLiteral("#A0B0C0")); };
        select(QStringLiteral("a"));
        auto *button = m_dock->findChild<QToolButton *>(QStringLiteral("colorPickButton"));
        QVERIFY(button);
        button->click();
        QCOMPARE(m_scene->undoStack()->count(), 1);
        QCOMPARE(m_scene->instanceEvents("a").first().actions.first().params.value("value").toString(),
                 QStringLiteral("#a0b0c0"));
    }

    // A panel page edits the panel's own events when nothing or several items are selected.
    void panelPageShowsItsOwnEvents()
    {
        // A type that is a screen of its own. The root instance made from it carries the events
        // that the dock falls back on.
        WidgetMeta panelMeta;
        panelMeta.id = QStringLiteral("notification_panel");
        panelMeta.name = QStringLiteral("下拉屏");
        panelMeta.luaFilePath = m_fixture->metas.first().luaFilePath;
        panelMeta.isScreenTypeWidget = true;
        panelMeta.hasIndependentCanvas = true;
        WidgetEventMeta opened;
        opened.name = QStringLiteral("opened");
        opened.label = QStringLiteral("打开");
        panelMeta.events = {opened};
        m_fixture->metas.append(panelMeta);
        // A second scene beside m_scene, owned by this test and destroyed when it ends.
        std::unique_ptr<CanvasScene> panel(m_fixture->scene(CanvasScene::NotificationPanel, QSize(400, 300)));
        WidgetInstance root = inst(QStringLiteral("root"), QStringLiteral("notification_panel"), 0, 0, 400, 300);
        root.events = {binding(QStringLiteral("opened"))};
        // The root comes first, and the two sliders name it as their parent.
        panel->loadInstances(
            {root, inst(QStringLiteral("k"), QStringLiteral("slider"), 10, 10, 50, 20, QStringLiteral("root")),
             inst(QStringLiteral("k2"), QStringLiteral("slider"), 100, 10, 50, 20, QStringLiteral("root"))},
            {});
        QCOMPARE(panel->rootInstanceId(), QStringLiteral("root"));
        // The flag true marks a panel page: with nothing selected the dock shows the root
        // instance, where an ordinary page would show the hint.
        m_dock->setScene(panel.get(), true);
        QCOMPARE(m_dock->currentInstanceId(), QStringLiteral("root"));
        QCOMPARE(m_dock->headerTitle(), QStringLiteral("下拉屏"));
        // `opened` is bound without any action, so its row is the one that asks for a target. The
        // chip shows the event's label, not its name.
        QCOMPARE(labelText(row(QStringLiteral("emptyEventRow")), QStringLiteral("eventChip")),
                 QStringLiteral("⚡ 打开"));
        for (QGraphicsItem *item : panel->items()) {
            auto *ci = qgraphicsitem_cast<CanvasItem *>(item);
            // The root is left out, which leaves `k` and `k2` selected: two items, so the dock
            // stays with the root.
            if (ci && ci->instance().instanceId != QLatin1String("root"))
                ci->setSelected(true);
        }
        QCOMPARE(m_dock->currentInstanceId(), QStringLiteral("root"));
        // The panel's list is edited through the page's own events.
        m_dock->removeEvent(QStringLiteral("opened"));
        QVERIFY(panel->instanceEvents(QStringLiteral("root")).isEmpty());
        // The edit goes onto the panel's own undo stack, and undoing it there restores the event.
        QCOMPARE(panel->undoStack()->count(), 1);
        panel->undoStack()->undo();
        QCOMPARE(panel->instanceEvents(QStringLiteral("root")).size(), 1);
        panel->clearSelection();
        for (QGraphicsItem *item : panel->items()) {
            auto *ci = qgraphicsitem_cast<CanvasItem *>(item);
            if (ci && ci->instance().instanceId == QLatin1String("k"))
                ci->setSelected(true);
        }
        // A single selected child takes over from the root, as on an ordinary page.
        QCOMPARE(m_dock->currentInstanceId(), QStringLiteral("k"));
        // Takes the panel away from the dock before it is destroyed at the end of this function.
        // The dock itself lives on until cleanup().
        m_dock->setScene(nullptr, true);
    }

    // Which row stands for which action, and what its controls hand to the operations.
    void rowsPerAction()
    {
        // Only the first module below has an entry in this list. The second, `common.gone`, has
        // none and must still be shown.
        ActionModuleMeta nav;
        nav.name = QStringLiteral("Navigation");
        nav.modulePath = QStringLiteral("common.nav");
        m_dock->setActionModules({nav});
        // The two actions on `b` differ in that the first has its property and the second still
        // waits for one.
        EventAction text = action("t1", "b", "text");
        text.targetName = QStringLiteral("B");
        EventAction open = action("t2", "b");
        open.targetName = QStringLiteral("B");
        // Neither method nor property is set, so this one waits for a choice as well.
        EventAction variable = action("v1", "$speed");
        variable.targetName = QStringLiteral("$speed");
        EventAction page;
        page.id = QStringLiteral("p1");
        page.type = QStringLiteral("load_screen");
        page.method = QStringLiteral("goto_page");
        page.targetId = QStringLiteral("screen2");
        EventAction module;
        module.id = QStringLiteral("m1");
        module.type = QStringLiteral("call_module");
        module.targetId = QStringLiteral("__call_module__");
        module.targetName = QStringLiteral("common.nav");
        module.method = QStringLiteral("goto_page");
        module.condition = QStringLiteral("e.value > 1");
        // The condition is cleared too, so that of the two module rows just one carries the
        // condition mark.
        EventAction unknownModule = module;
        unknownModule.id = QStringLiteral("m2");
        unknownModule.targetName = QStringLiteral("common.gone");
        unknownModule.condition.clear();
        // Three events with four, two and no actions, which give the groups in the list of row
        // names below.
        m_scene->setInstanceEvents(QStringLiteral("a"),
                                   {binding(QStringLiteral("changed"), {text, open, variable, page}),
                                    binding(QStringLiteral("clicked"), {module, unknownModule}),
                                    binding(QStringLiteral("pressed"))});
        m_scene->undoStack()->clear();
        ScreenData main, trend;
        main.id = QStringLiteral("screen1");
        main.name = QStringLiteral("Main");
        trend.id = QStringLiteral("screen2");
        trend.name = QStringLiteral("Trend");
        // Set before the selection that brings up the rows, because the page row offers these
        // screens.
        m_project.screens = {main, trend};
        QStringList excluded;
        int widgetPicks = 0, variablePicks = 0, offered = 0;
        QString looked;
        // Both pickers record what they were given and return an empty choice, which counts as
        // cancelled.
        m_dock->pickers().selectWidgetProperty = [&](const QPoint &, const QList<PropertyMeta> &props,
                                                     const QStringList &ex, QWidget *) {
            ++widgetPicks;
            excluded = ex;
            offered = int(props.size());
            return PropertyChoice();
        };
        m_dock->pickers().selectVariableProperty = [&](const QPoint &, const DataVariable &v, const QStringList &ex,
                                                       QWidget *) {
            ++variablePicks;
            excluded = ex;
            looked = v.name;
            return PropertyChoice();
        };
        select(QStringLiteral("a"));
        // Between the unnamed first and last entries: four rows and a closing row for `changed`,
        // two module rows and a closing row for `clicked`, and one row for `pressed`. An event
        // without actions has no closing row.
        QCOMPARE(rowNames(), QStringList({QString(), "actionRow", "pendingRow", "pendingRow", "actionRow", "closingRow",
                                          "moduleRow", "moduleRow", "closingRow", "emptyEventRow", QString()}));
        QCOMPARE(labelText(rows().first(), QStringLiteral("eventDockHeader")), QStringLiteral("◆  A"));
        QCOMPARE(labelText(row(QStringLiteral("actionRow")), QStringLiteral("eventChip")), QStringLiteral("⚡ 值改变"));
        QCOMPARE(labelText(row(QStringLiteral("actionRow")), QStringLiteral("targetChip")), QStringLiteral("🎛 B"));
        QCOMPARE(labelText(row(QStringLiteral("actionRow")), QStringLiteral("valueTitle")), QStringLiteral("Text ="));

        // The second action on B still waits for its property; the first one's is excluded.
        QWidget *pendingWidget = row(QStringLiteral("pendingRow"));
        QCOMPARE(labelText(pendingWidget, QStringLiteral("promptLabel")), QStringLiteral("添加更多属性"));
        pendingWidget->findChild<QToolButton *>(QStringLiteral("addButton"))->click();
        QCOMPARE(widgetPicks, 1);
        // `text` is already set by the first action on `b`, so it is handed over as excluded,
        // while the property list itself still has both entries.
        QCOMPARE(excluded, QStringList({"text"}));
        QCOMPARE(offered, 2); // the slider's text and color
        QWidget *pendingVariable = row(QStringLiteral("pendingRow"), 1);
        QCOMPARE(labelText(pendingVariable, QStringLiteral("targetChip")), QStringLiteral("📊 $speed"));
        QCOMPARE(labelText(pendingVariable, QStringLiteral("promptLabel")), QStringLiteral("选择属性"));
        pendingVariable->findChild<QToolButton *>(QStringLiteral("addButton"))->click();
        QCOMPARE(variablePicks, 1);
        QCOMPARE(looked, QStringLiteral("$speed"));
        // This list was overwritten by the variable's picker. No other action on $speed has a
        // property, so nothing is excluded.
        QVERIFY(excluded.isEmpty());
        QCOMPARE(m_scene->undoStack()->count(), 0); // cancelled picks change nothing

        // A page action offers the project's pages by name, the ids in their tool tips.
        QWidget *pageRow = row(QStringLiteral("actionRow"), 1);
        QCOMPARE(labelText(pageRow, QStringLiteral("valueTitle")), QStringLiteral("页面 ="));
        QVERIFY(!pageRow->findChild<QLineEdit *>(QStringLiteral("valueLineEdit")));
        auto *pages = pageRow->findChild<QComboBox *>();
        QVERIFY(pages);
        QCOMPARE(pages->count(), 2);
        // The current entry follows the action's target id, screen2.
        QCOMPARE(pages->currentText(), QStringLiteral("Trend"));
        QCOMPARE(pages->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("screen1"));
        // Choosing an entry stores the screen's id, not its name, as the value, and adds no
        // property.
        pages->setCurrentIndex(0);
        const EventAction stored = m_scene->instanceEvents("a").first().actions.at(3);
        QCOMPARE(stored.params.value("value").toString(), QStringLiteral("screen1"));
        QVERIFY(!stored.params.contains("property"));

        // The closing row repeats the event's label with blanks where the first row has its sign.
        QCOMPARE(labelText(row(QStringLiteral("closingRow")), QStringLiteral("eventChip")),
                 QStringLiteral("   值改变"));
        // Module rows: the module's name, else its path; the function; a mark for a condition.
        QWidget *moduleRow = row(QStringLiteral("moduleRow"));
        QCOMPARE(labelText(moduleRow, QStringLiteral("moduleChip")), QStringLiteral("◆ Navigation"));
        QCOMPARE(labelText(moduleRow, QStringLiteral("moduleFunction")), QStringLiteral("goto_page"));
        QVERIFY(moduleRow->findChild<QToolButton *>(QStringLiteral("conditionButton")));
        QWidget *otherModule = row(QStringLiteral("moduleRow"), 1);
        QCOMPARE(labelText(otherModule, QStringLiteral("moduleChip")), QStringLiteral("◆ common.gone"));
        QVERIFY(!otherModule->findChild<QToolButton *>(QStringLiteral("conditionButton")));
        QCOMPARE(labelText(row(QStringLiteral("emptyEventRow")), QStringLiteral("promptLabel")),
                 QStringLiteral("选择目标"));

        // Deleting through the rows: a module action, a target, a whole event.
        const int before = m_scene->undoStack()->count();
        // Takes out the second module action only. The remaining one keeps its event alive.
        otherModule->findChild<QToolButton *>(QStringLiteral("deleteButton"))->click();
        QCOMPARE(m_scene->instanceEvents("a").at(1).actions.size(), 1);
        // Rows are looked up anew after each deletion, since an edit may rebuild them. The button
        // on this row removes its target, so four actions drop to two.
        row(QStringLiteral("pendingRow"))->findChild<QToolButton *>(QStringLiteral("deleteButton"))->click();
        QCOMPARE(m_scene->instanceEvents("a").first().actions.size(), 2); // both actions on B
        // For an event without actions the button removes the event itself, and two of three
        // bindings remain.
        row(QStringLiteral("emptyEventRow"))->findChild<QToolButton *>(QStringLiteral("deleteButton"))->click();
        QCOMPARE(m_scene->instanceEvents("a").size(), 2);
        QCOMPARE(m_scene->undoStack()->count(), before + 3); // one step per deletion
    }

    // The known methods have a title and a hint of their own. `blink` shows that an unknown method
    // becomes its own title with the general hint, and the last row that the field's name steps in
    // if there is no method.
    void methodTitles_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("cycle") << "cycle"
                               << ""
                               << "轮转值 ="
                               << "如: en,zh_CN";
        QTest::newRow("toggle") << "toggle"
                                << ""
                                << "切换 ="
                                << "（无需填写）";
        QTest::newRow("increment") << "increment"
                                   << ""
                                   << "递增 ="
                                   << "步长值";
        QTest::newRow("outside the table") << "blink"
                                           << ""
                                           << "blink ="
                                           << "输入值...";
        QTest::newRow("meta field only") << ""
                                         << "quality"
                                         << "quality ="
                                         << "输入值...";
    }
    void methodTitles()
    {
        QFETCH(QString, method);
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(QString, placeholder);
        EventAction a = action("v", "$speed");
        a.method = method;
        // A method or a field alone is enough to get a full action row. An action on $speed with
        // neither would be a row that waits for a choice.
        if (!field.isEmpty())
            a.params.insert(QStringLiteral("field"), field);
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"), {a})});
        select(QStringLiteral("a"));
        QWidget *r = row(QStringLiteral("actionRow"));
        QVERIFY(r);
        QCOMPARE(labelText(r, QStringLiteral("valueTitle")), title);
        QCOMPARE(r->findChild<QLineEdit *>(QStringLiteral("valueLineEdit"))->placeholderText(), placeholder);
    }

    // Increment and decrement rows say where the device stops counting: the variable's maximum or
    // minimum, or nowhere when the two are equal. Other methods say nothing of it.
    void countBoundTips_data()
    {
        // Whole numbers appear without decimals, 100 and not 100.0, while -5.5 keeps its fraction.
        // With 0 and 0 the range counts as none, even for `increment`.
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("tip");
        QTest::newRow("increment") << "increment" << 0.0 << 100.0 << "递增到 $speed 的最大值 100 为止";
        QTest::newRow("decrement") << "decrement" << -5.5 << 20.0 << "递减到 $speed 的最小值 -5.5 为止";
        QTest::newRow("no range") << "increment" << 0.0 << 0.0 << "$speed 没有范围（最小值等于最大值），不设上下限";
        QTest::newRow("other method") << "set" << 0.0 << 100.0 << "";
    }
    void countBoundTips()
    {
        QFETCH(QString, method);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, tip);
        // Entry 0 is $speed from init(). The limits are set before the selection brings up the
        // row.
        m_project.dataVariables[0].min = min;
        m_project.dataVariables[0].max = max;
        EventAction a = action("v", "$speed");
        a.method = method;
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"), {a})});
        select(QStringLiteral("a"));
        QWidget *r = row(QStringLiteral("actionRow"));
        QVERIFY(r);
        // The title and the editor carry the same tip, and for `set` both are empty.
        QCOMPARE(r->findChild<QLabel *>(QStringLiteral("valueTitle"))->toolTip(), tip);
        QCOMPARE(r->findChild<QLineEdit *>(QStringLiteral("valueLineEdit"))->toolTip(), tip);
    }

    void eventValueToggle()
    {
        EventAction a = action("x", "b", "text");
        a.params.insert(QStringLiteral("value"), QStringLiteral("fixed"));
        // `clicked` carries no value, yet the stored action asks for the event's value. The dock
        // must show it as it can be used without changing what is stored.
        EventAction stuck = action("y", "b", "text");
        stuck.params.insert(QStringLiteral("valueSource"), QStringLiteral("event"));
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"), {a}),
                                                         binding(QStringLiteral("clicked"), {stuck})});
        m_scene->undoStack()->clear();
        select(QStringLiteral("a"));
        // Looks the button up again at each call, because switching the value source rebuilds the
        // row and an older pointer would dangle.
        auto toggleOf = [this](int n) {
            return row(QStringLiteral("actionRow"), n)->findChild<QToolButton *>(QStringLiteral("eventValueToggle"));
        };
        QToolButton *toggle = toggleOf(0);
        QVERIFY(toggle->isCheckable() && toggle->isEnabled() && !toggle->isChecked());
        toggle->click();
        EventAction got = m_scene->instanceEvents("a").first().actions.first();
        QCOMPARE(got.params.value("valueSource").toString(), QStringLiteral("event"));
        QCOMPARE(m_scene->undoStack()->text(0), QStringLiteral("切换为事件值"));
        // The replaced widgets wait for their deferred deletion, and without a running event loop
        // the test has to carry it out itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        toggle = toggleOf(0); // rebuilt: the badge stands for the editor
        QVERIFY(toggle->isChecked());
        QVERIFY(!row(QStringLiteral("actionRow"))
                     ->findChild<QLineEdit *>(QStringLiteral("valueLineEdit"))
                     ->isVisibleTo(m_dock.get()));
        toggle->click();
        got = m_scene->instanceEvents("a").first().actions.first();
        // Switching back removes the key and writes no other word in its place. The typed value
        // `fixed` was kept all along and counts again.
        QVERIFY(!got.params.contains("valueSource"));
        QCOMPARE(got.params.value("value").toString(), QStringLiteral("fixed"));

        // An event without a value: the muted toggle, the editor, and the stored key left alone.
        QToolButton *muted = toggleOf(1);
        QVERIFY(!muted->isEnabled() && !muted->isChecked());
        QVERIFY(row(QStringLiteral("actionRow"), 1)
                    ->findChild<QLineEdit *>(QStringLiteral("valueLineEdit"))
                    ->isVisibleTo(m_dock.get()));
        QCOMPARE(m_scene->instanceEvents("a").at(1).actions.first().params.value("valueSource").toString(),
                 QStringLiteral("event"));
    }

    void logToggleConditionAndScript()
    {
        EventAction a = action("x", "b", "text");
        a.condition = QStringLiteral("ready");
        EventAction script;
        script.id = QStringLiteral("s");
        script.type = QStringLiteral("custom_code");
        script.targetId = QStringLiteral("__custom_code__");
        // The text that addTargets() gives a new script. It ends in a line break, so what is typed
        // at the end starts on a line of its own.
        script.code = QStringLiteral("-- Lua code here\n");
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"), {a, script})});
        m_scene->undoStack()->clear();
        // Shown so that the script editor can take focus and key presses.
        m_dock->show();
        select(QStringLiteral("a"));
        auto *cond = row(QStringLiteral("actionRow"))->findChild<QToolButton *>(QStringLiteral("conditionButton"));
        QVERIFY(cond->styleSheet().contains(QStringLiteral("#8e44ad")));
        row(QStringLiteral("actionRow"))->findChild<QToolButton *>(QStringLiteral("logToggle"))->click();
        QVERIFY(m_scene->instanceEvents("a").first().actions.first().logValue);
        QCOMPARE(m_scene->undoStack()->text(0), QStringLiteral("启用调试日志"));

        // The script keeps its lines and is stored when the editor is left.
        auto *code = row(QStringLiteral("scriptRow"))->findChild<QPlainTextEdit *>(QStringLiteral("scriptEdit"));
        QVERIFY(code);
        // Focus comes first because leaving the editor is what stores the script.
        code->setFocus();
        code->moveCursor(QTextCursor::End);
        QTest::keyClicks(code, QStringLiteral("print(1)"));
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClicks(code, QStringLiteral("print(2)"));
        // Several lines were typed and the stored code is still the old one: typing alone makes no
        // edit and no undo step.
        QCOMPARE(m_scene->instanceEvents("a").first().actions.at(1).code, QStringLiteral("-- Lua code here\n"));
        // The event is sent straight to the editor, so the test does not depend on the platform
        // moving the focus.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(code, &out);
        QCOMPARE(m_scene->instanceEvents("a").first().actions.at(1).code,
                 QStringLiteral("-- Lua code here\nprint(1)\nprint(2)"));
        QCOMPARE(m_scene->undoStack()->count(), 2); // the toggle and the script: two fields, two steps
    }

    // Module-call results: only a call with a module and a function becomes an action.
    void moduleCallResults()
    {
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"))});
        select(QStringLiteral("a"));
        SelectedTarget module;
        module.id = QStringLiteral("__call_module__");
        module.isCallModule = true;
        // Answers for the dialog, handed out from the front, one per module target. The list needs
        // as many entries as targets, because takeFirst() must not be called on an empty list.
        QList<EventAction> results;
        m_dock->pickers().editModuleCall =
            [&](const QString &, const QList<ScreenData> &, const QList<WidgetInstance> &, const QList<WidgetMeta> &,
                const QList<DataVariable> &, const QList<ActionModuleMeta> &, QWidget *, EventAction *out) {
                *out = results.takeFirst();
                return true;
            };
        EventAction whole;
        whole.id = QStringLiteral("from-dialog");
        whole.type = QStringLiteral("call_module");
        whole.targetName = QStringLiteral("common.nav");
        whole.method = QStringLiteral("goto_page");
        whole.params.insert(QStringLiteral("page"), QStringLiteral("main"));
        // Three copies of a complete call, each with one thing wrong: no function, no module,
        // another type. All three were accepted with OK, so the dock itself has to drop them.
        EventAction noFunction = whole;
        noFunction.method.clear();
        EventAction noModule = whole;
        noModule.targetName.clear();
        EventAction otherType = whole;
        otherType.type = QStringLiteral("set_property");
        results = {noFunction, noModule, otherType, whole};
        m_dock->addTargetActions(QStringLiteral("changed"), {module, module, module, module});
        const QList<EventAction> actions = m_scene->instanceEvents("a").first().actions;
        // Of the four results just `whole` survives, even though it comes last.
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first().type, QStringLiteral("call_module"));
        // The dialog's result left the target id empty, and the dock fills in the id that marks a
        // module call.
        QCOMPARE(actions.first().targetId, QStringLiteral("__call_module__"));
        QCOMPARE(actions.first().method, QStringLiteral("goto_page"));
        QCOMPARE(actions.first().params.value("page").toString(), QStringLiteral("main"));
        // The dock gives the action a new id in place of the dialog's.
        QVERIFY(actions.first().id != QLatin1String("from-dialog"));
    }

    // The dock's own module-call picker: the dialog fixed on "Call Module", its result taken on
    // OK, nothing on Cancel.
    void moduleCallThroughTheDialog()
    {
        // Stands in for the user: it is called where the dialog would be executed, notes its state
        // and answers at once. A dialog of another class is rejected, which would leave `type`
        // empty and fail the test.
        struct Answer : PromptHandler {
            bool accept = true;
            QString type;
            bool typeLocked = false;
            int execDialog(QDialog *dialog) override
            {
                auto *d = qobject_cast<EventActionDialog *>(dialog);
                if (!d)
                    return QDialog::Rejected;
                type = d->currentType();
                typeLocked = !d->typeCombo()->isEnabled();
                return accept ? QDialog::Accepted : QDialog::Rejected;
            }
        } answer;
        // The handler is a local object, so it has to be taken out again before this function
        // returns.
        Prompts::setHandler(&answer);
        ActionModuleMeta nav;
        nav.name = QStringLiteral("Navigation");
        nav.modulePath = QStringLiteral("common.nav");
        ModuleActionMeta go;
        go.id = QStringLiteral("goto_page");
        go.params = {{QStringLiteral("page"), QStringLiteral("string"), QString(), QStringLiteral("main")}};
        nav.actions = {go};
        m_dock->setActionModules({nav});
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"))});
        select(QStringLiteral("a"));
        SelectedTarget module;
        module.id = QStringLiteral("__call_module__");
        module.isCallModule = true;
        // The handler touches no field, so the action consists of the dialog's defaults: the first
        // module, its first function and the parameter's default `main`.
        m_dock->addTargetActions(QStringLiteral("changed"), {module});
        QCOMPARE(answer.type, QStringLiteral("call_module"));
        QVERIFY(answer.typeLocked);
        QList<EventAction> actions = m_scene->instanceEvents("a").first().actions;
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first().targetName, QStringLiteral("common.nav"));
        QCOMPARE(actions.first().method, QStringLiteral("goto_page"));
        QCOMPARE(actions.first().params.value("page").toString(), QStringLiteral("main"));
        answer.accept = false;
        // Cancelling the module call skips that target alone. `b` from the same list is still
        // added, which makes two actions.
        m_dock->addTargetActions(QStringLiteral("changed"), {module, target(QStringLiteral("b"), QStringLiteral("B"))});
        actions = m_scene->instanceEvents("a").first().actions;
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.last().targetId, QStringLiteral("b"));
        Prompts::setHandler(nullptr);
    }

    // The English catalogue: a language change retitles the dock and draws the cards anew; the
    // name tables the pickers translate all have English entries.
    void languageChange()
    {
        // Two events, so that an action row, a closing row and an empty event row are there to be
        // read in both languages.
        EventAction a = action("v", "$speed");
        a.method = QStringLiteral("cycle");
        m_scene->setInstanceEvents(QStringLiteral("a"),
                                   {binding(QStringLiteral("changed"), {a}), binding(QStringLiteral("pressed"))});
        select(QStringLiteral("a"));
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/FenTarn_en")));
        QCoreApplication::installTranslator(&english);
        // Lets the pending events of the language change run, after which the dock has its new
        // texts.
        QCoreApplication::processEvents();
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Event Binding"));
        QCOMPARE(labelText(row(QStringLiteral("actionRow")), QStringLiteral("valueTitle")),
                 QStringLiteral("Cycle Value ="));
        QCOMPARE(row(QStringLiteral("actionRow"))
                     ->findChild<QLineEdit *>(QStringLiteral("valueLineEdit"))
                     ->placeholderText(),
                 QStringLiteral("e.g. en,zh_CN"));
        QCOMPARE(labelText(row(QStringLiteral("closingRow")), QStringLiteral("promptLabel")),
                 QStringLiteral("Add More Targets"));
        QCOMPARE(labelText(row(QStringLiteral("emptyEventRow")), QStringLiteral("promptLabel")),
                 QStringLiteral("Select Target"));
        m_dock->addEvent(QStringLiteral("clicked"), QString());
        // The undo text is made when the edit is done, so it comes out in the language that is
        // installed then.
        QCOMPARE(m_scene->undoStack()->text(m_scene->undoStack()->count() - 1), QStringLiteral("Add Event clicked"));

        QStringList untranslated;
        // Gathers the missing entries, so one run names them all. QTranslator gives an empty
        // result for a text it does not have. The context has to be the class that does the
        // translating.
        auto check = [&](const char *context, const char *source) {
            if (english.translate(context, source).isEmpty())
                untranslated << QStringLiteral("%1: %2").arg(QLatin1String(context), QString::fromUtf8(source));
        };
        for (const char *label : eventTypeDisplayNames)
            check("EventSelectPopup", label);
        for (const char *name : propertyDisplayNames())
            check("PropertySelectPopup", name);
        for (const char *method :
             {"set", "cycle", "increment", "decrement", "toggle", "set_true", "set_false", "append", "clear", "reset"})
            QVERIFY2(EventBindingDock::variableMethodTitle(QLatin1String(method)) != QLatin1String(method), method);
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
        QCOMPARE(english.translate("EventSelectPopup", "切换"), QStringLiteral("Toggle"));
        QCOMPARE(english.translate("PropertySelectPopup", "背景颜色"), QStringLiteral("Background Color"));

        // With the catalogue gone the source texts show again, and in this dock they are Chinese.
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::processEvents();
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("事件绑定"));
        QCOMPARE(labelText(row(QStringLiteral("actionRow")), QStringLiteral("valueTitle")), QStringLiteral("轮转值 ="));

        // The Chinese catalogue gives the English-source texts their Chinese forms.
        QTranslator chinese;
        // Loaded but not installed: the catalogue is asked directly, so the dock does not change.
        // These texts are written in English in the source, unlike those above.
        QVERIFY(chinese.load(QStringLiteral(":/i18n/FenTarn_zh_CN")));
        QCOMPARE(chinese.translate("EventActionDialog", "Call Module"), QStringLiteral("调用模块"));
        QCOMPARE(chinese.translate("EventBindingDock", "Load Screen"), QStringLiteral("加载屏幕"));
        QCOMPARE(chinese.translate("ConditionValueDialog", "Conditional Values"), QStringLiteral("条件值"));
    }
};

QTEST_MAIN(TstEventBindingDock)
#include "tst_eventbindingdock.moc"
