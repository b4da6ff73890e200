// The event binding dock on a real CanvasScene and its undo stack: what it shows, the edits as
// one table of operations with picker results fed in, merging, no-op edits, conditional values.
#include "canvasfixture.h"
#include "events/eventbindingdock.h"
#include "events/seteventbindingscommand.h"
#include "model/projectdata.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <memory>

namespace
{
SelectedTarget target(const QString &id, const QString &name)
{
    SelectedTarget t;
    t.id = id;
    t.name = name;
    t.isVariable = id.startsWith(QLatin1Char('$'));
    return t;
}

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

EventBinding binding(const QString &event, const QList<EventAction> &actions = {})
{
    EventBinding b;
    b.eventName = event;
    b.actions = actions;
    return b;
}
} // namespace

class TstEventBindingDock : public QObject
{
    Q_OBJECT

    std::unique_ptr<CanvasFixture> m_fixture;
    CanvasScene *m_scene = nullptr;
    std::unique_ptr<EventBindingDock> m_dock;
    ProjectData m_project;

    void select(const QString &id)
    {
        m_scene->clearSelection();
        for (QGraphicsItem *item : m_scene->items()) {
            auto *ci = qgraphicsitem_cast<CanvasItem *>(item);
            if (ci && ci->instance().instanceId == id)
                ci->setSelected(true);
        }
    }
    QString hintText() const
    {
        for (QLabel *l : m_dock->findChildren<QLabel *>())
            if (l->isVisibleTo(m_dock.get()) && l->text().contains(QStringLiteral("在画布上选中")))
                return l->text();
        return {};
    }

  private slots:
    void init()
    {
        m_fixture = std::make_unique<CanvasFixture>();
        WidgetMeta slider;
        slider.id = QStringLiteral("slider");
        slider.name = QStringLiteral("slider");
        slider.luaFilePath = m_fixture->metas.first().luaFilePath;
        WidgetEventMeta changed;
        changed.name = QStringLiteral("changed");
        changed.label = QStringLiteral("值改变");
        changed.params = {{QStringLiteral("value"), QString(), QStringLiteral("number"), QString()}};
        WidgetEventMeta clicked;
        clicked.name = QStringLiteral("clicked");
        slider.events = {changed, clicked};
        PropertyMeta text;
        text.name = QStringLiteral("text");
        text.type = QStringLiteral("string");
        text.label = QStringLiteral("Text");
        PropertyMeta color;
        color.name = QStringLiteral("color");
        color.type = QStringLiteral("color");
        slider.properties = {text, color};
        m_fixture->metas.append(slider);
        m_scene = m_fixture->scene();
        WidgetInstance a = inst(QStringLiteral("a"), QStringLiteral("slider"));
        a.name = QStringLiteral("A");
        m_scene->addInstanceItem(a);
        WidgetInstance b = inst(QStringLiteral("b"), QStringLiteral("slider"), 200);
        b.name.clear();
        m_scene->addInstanceItem(b);
        m_scene->addInstanceItem(group(QStringLiteral("g"), 0, 300, 50, 50));
        m_project = ProjectData();
        DataVariable speed;
        speed.name = QStringLiteral("$speed");
        m_project.dataVariables = {speed};
        m_dock = std::make_unique<EventBindingDock>();
        m_dock->setProject(&m_project);
        m_dock->setScene(m_scene, false);
    }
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
        for (QGraphicsItem *item : m_scene->items())
            item->setSelected(true);
        QVERIFY(m_dock->currentInstanceId().isEmpty());
    }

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
        m_scene->clearSelection(); // no instance: nothing carries
        QCOMPARE(m_dock->eventCarriesValue(event), false);
    }

    void duplicateEventPropertiesListedOnce()
    {
        WidgetMeta m;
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
        auto &p = m_dock->pickers();
        int moduleCalls = 0;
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
        m_dock->addEvent(QStringLiteral("changed"), QString());
        QCOMPARE(stack->count(), 1);

        m_dock->addTargets(QStringLiteral("changed"));
        QCOMPARE(moduleCalls, 1);
        QList<EventBinding> events = m_scene->instanceEvents(QStringLiteral("a"));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().actions.size(), 3);
        QCOMPARE(events.first().actions.at(0).type, QStringLiteral("set_property"));
        QCOMPARE(events.first().actions.at(1).type, QStringLiteral("load_screen"));
        QCOMPARE(events.first().actions.at(1).method, QStringLiteral("goto_page"));
        QCOMPARE(events.first().actions.at(2).code, QStringLiteral("-- Lua code here\n"));
        QCOMPARE(stack->count(), 1); // merged into the add-event step
        QCOMPARE(stack->text(0), QStringLiteral("添加事件 changed"));

        const QString setId = events.first().actions.at(0).id;
        PropertyChoice choice;
        choice.key = QStringLiteral("text");
        choice.label = QStringLiteral("Text");
        choice.value = QStringLiteral("hi");
        m_dock->applyPropertyChoice(QStringLiteral("changed"), QStringLiteral("b"), false, choice);
        events = m_scene->instanceEvents(QStringLiteral("a"));
        QCOMPARE(events.first().actions.at(0).params.value("property").toString(), QStringLiteral("text"));
        QCOMPARE(events.first().actions.at(0).params.value("value").toString(), QStringLiteral("hi"));
        // No empty action left: the next choice appends one with the target's name.
        choice.key = QStringLiteral("color");
        m_dock->applyPropertyChoice(QStringLiteral("changed"), QStringLiteral("b"), false, choice);
        events = m_scene->instanceEvents(QStringLiteral("a"));
        QCOMPARE(events.first().actions.size(), 4);
        QCOMPARE(events.first().actions.last().targetName, QStringLiteral("B"));

        // No-op edits push nothing and keep the redo list.
        stack->undo();
        QVERIFY(stack->canRedo());
        select(QStringLiteral("a"));
        m_dock->setActionCode(QStringLiteral("missing"), QStringLiteral("x"), QStringLiteral("code"));
        m_dock->removeAction(QStringLiteral("changed"), QStringLiteral("no-such-id"));
        m_dock->addTargetActions(QStringLiteral("changed"), {});
        QVERIFY(stack->canRedo());
        QCOMPARE(stack->count(), 1);
        Q_UNUSED(setId);
    }

    void valueEditsMergeAndKeepFocus()
    {
        m_scene->setInstanceEvents(QStringLiteral("a"),
                                   {binding(QStringLiteral("changed"), {action("x", "b", "text")})});
        m_scene->undoStack()->clear();
        m_dock->show();
        select(QStringLiteral("a"));
        QLineEdit *edit = m_dock->findChild<QLineEdit *>(QStringLiteral("valueLineEdit"));
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QCOMPARE(m_scene->undoStack()->count(), 1);
        QCOMPARE(m_scene->undoStack()->text(0), QStringLiteral("修改属性值"));
        // The editor was not rebuilt under the typist.
        QCOMPARE(m_dock->findChild<QLineEdit *>(QStringLiteral("valueLineEdit")), edit);
        QCOMPARE(m_scene->instanceEvents("a").first().actions.first().params.value("value").toString(),
                 QStringLiteral("abc"));
        m_scene->undoStack()->undo();
        QVERIFY(!m_scene->instanceEvents("a").first().actions.first().params.contains("value"));
    }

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
        QCOMPARE(m_scene->instanceEvents("a").size(), 1);
        QCOMPARE(m_scene->instanceEvents("b").size(), 1);
    }

    void variableTargetsAndMetaFieldLookup()
    {
        DataVariable dotted;
        dotted.name = QStringLiteral(".odd");
        m_project.dataVariables.append(dotted);
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"))});
        select(QStringLiteral("a"));
        QStringList looked;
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
        m_dock->pickProperty(QStringLiteral("changed"), QStringLiteral("$speed.quality"), QString(), true, {});
        m_dock->pickProperty(QStringLiteral("changed"), QStringLiteral(".odd"), QString(), true, {});
        QCOMPARE(looked, QStringList({QStringLiteral("$speed"), QStringLiteral(".odd")}));
        const EventAction a = m_scene->instanceEvents("a").first().actions.first();
        QCOMPARE(a.type, QStringLiteral("data_variable"));
        QCOMPARE(a.method, QStringLiteral("set"));
        QCOMPARE(a.params.value("field").toString(), QStringLiteral("quality"));
        QCOMPARE(a.params.value("value").toString(), QStringLiteral("3"));
    }

    void conditionalValuesAppliedAndCleared()
    {
        EventAction act = action("x", "b", "text");
        act.params.insert(QStringLiteral("value"), QStringLiteral("plain"));
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"), {act})});
        select(QStringLiteral("a"));
        const QList<ConditionalValue> values = {{QStringLiteral("x > 1"), QStringLiteral("big"), QString()},
                                                {QStringLiteral("true"), QStringLiteral("small"), QString()}};
        m_dock->applyConditionalValues(QStringLiteral("changed"), QStringLiteral("x"), values);
        EventAction got = m_scene->instanceEvents("a").first().actions.first();
        QCOMPARE(got.conditionalValues, values);
        // The value stays the user's; the summary is only a tooltip.
        QCOMPARE(got.params.value("value").toString(), QStringLiteral("plain"));
        QCOMPARE(got.params.value("_condSummary").toString(), QStringLiteral("[IF] x > 1 → big | [ELSE]  → small"));
        QCOMPARE(got.condition, QStringLiteral("true"));
        m_dock->applyConditionalValues(QStringLiteral("changed"), QStringLiteral("x"), {});
        got = m_scene->instanceEvents("a").first().actions.first();
        QVERIFY(got.conditionalValues.isEmpty());
        QCOMPARE(got.params.value("value").toString(), QStringLiteral("plain"));
        QVERIFY(!got.params.contains("_condSummary"));

        // A file from before: the summary over the value; applying gives the value back, and an
        // action's own condition stays.
        act.params.insert(QStringLiteral("_origValue"), QStringLiteral("orig"));
        act.params.insert(QStringLiteral("_condSummary"), QStringLiteral("S"));
        act.params.insert(QStringLiteral("value"), QStringLiteral("S"));
        act.condition = QStringLiteral("ready");
        m_scene->setInstanceEvents(QStringLiteral("a"), {binding(QStringLiteral("changed"), {act})});
        m_dock->applyConditionalValues(QStringLiteral("changed"), QStringLiteral("x"), values);
        got = m_scene->instanceEvents("a").first().actions.first();
        QCOMPARE(got.params.value("value").toString(), QStringLiteral("orig"));
        QCOMPARE(got.condition, QStringLiteral("ready"));
    }

    void commandMergesOnlyOnItsInstance()
    {
        SetEventBindingsCommand c1(m_scene, "a", {}, {binding("x")}, QString());
        QCOMPARE(c1.id(), 0xEB01);
        QCOMPARE(c1.text(), QStringLiteral("修改事件绑定"));
        SetEventBindingsCommand same(m_scene, "a", {}, {binding("y")}, QStringLiteral("t"));
        SetEventBindingsCommand other(m_scene, "b", {}, {binding("z")}, QStringLiteral("t"));
        QVERIFY(!c1.mergeWith(&other));
        QVERIFY(c1.mergeWith(&same));
        c1.redo();
        QCOMPARE(m_scene->instanceEvents("a").first().eventName, QStringLiteral("y"));
        c1.undo();
        QVERIFY(m_scene->instanceEvents("a").isEmpty());
    }

    void destroyedSceneShowsHintAndEditsNothing()
    {
        select(QStringLiteral("a"));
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
        m_scene->undoStack()->clear();
        m_dock->pickers().pickColor = [](const QColor &, QWidget *) { return QColor(QStringLiteral("#A0B0C0")); };
        select(QStringLiteral("a"));
        auto *button = m_dock->findChild<QToolButton *>(QStringLiteral("colorPickButton"));
        QVERIFY(button);
        button->click();
        QCOMPARE(m_scene->undoStack()->count(), 1);
        QCOMPARE(m_scene->instanceEvents("a").first().actions.first().params.value("value").toString(),
                 QStringLiteral("#a0b0c0"));
    }
};

QTEST_MAIN(TstEventBindingDock)
#include "tst_eventbindingdock.moc"
