/*
 * Shows the event bindings of one canvas instance as rows of widgets and turns each edit in a row
 * into an undo step on the scene. rebuild() picks the instance from the selection, stores its id
 * in m_currentInstanceId and lets buildCards() draw one card per binding; the rows keep only event
 * names and action ids. An edit copies the binding list, changes the copy through editBinding() or
 * editAction(), and commitEvents() pushes old and new list as one command. The scene then reports
 * instanceEventsChanged and the cards are drawn again, except while setActionValue() holds
 * m_suppressRebuild. Dialogs and popups are reached through the functions in m_pickers.
 */
#include "events/eventbindingdock.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "events/conditionvaluedialog.h"
#include "events/eventactiondialog.h"
#include "events/eventselectpopup.h"
#include "events/propertyselectpopup.h"
#include "events/targetselectpopup.h"
#include "events/seteventbindingscommand.h"
#include "foundation/prompts.h"
#include "model/mergedatavariables.h"
#include "model/projectdata.h"
#include "variables/gatewaypointdock.h"

#include "foundation/dialogstyle.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QUndoStack>
#include <QUuid>
#include <QVBoxLayout>

namespace
{
const char *const kLineEditStyle = "QLineEdit { background:#ffffff; color:#1e293b; border:1px solid #cbd5e1; "
                                   "border-radius:3px; padding:2px 6px; font-size:12px; }"
                                   "QLineEdit:focus { border-color:#2563eb; }";
// The script editor reads like the value fields: white, thin border, the accent on focus.
const char *const kScriptEditStyle = "QPlainTextEdit { background:#ffffff; color:#1e293b; border:1px solid #cbd5e1; "
                                     "border-radius:3px; font-family:monospace; font-size:12px; }"
                                     "QPlainTextEdit:focus { border-color:#2563eb; }";
// The three looks of the ⚡ toggle in makeValueEditor(): filled while the value comes from the
// event, outlined while a fixed value is used, and pale without a hover rule when the event
// carries no value.
const char *const kToggleOn =
    "QToolButton{background:#f59e0b;color:white;border:0;border-radius:3px;font-size:11px;font-weight:bold;}";
const char *const kToggleOff = "QToolButton{background:transparent;color:#94a3b8;border:1px solid #cbd5e1;"
                               "border-radius:3px;font-size:11px;}QToolButton:hover{background:#f59e0b;color:white;}";
const char *const kToggleMuted =
    "QToolButton{background:transparent;color:#cbd5e1;border:1px solid #e2e8f0;border-radius:3px;font-size:11px;}";

// Rows refer to their action by this id alone, so it has to differ within a binding: with a shared
// id editAction() would change only the first match, while removeAction() would delete both.
QString newActionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The card palette: one name per use, so rows that share a value still say what they colour.
const struct CardPalette {
    const char *eventChip = "#7c3aed";
    const char *eventChipMuted = "#ddd6fe";
    const char *headerTitle = "#2563eb";
    const char *actionTitle = "#475569";
    const char *targetChip = "#059669";
    const char *addButton = "#2563eb";
    const char *condition = "#7c3aed";
    const char *deleteButton = "#dc2626";
    const char *promptChoose = "#d97706";
    const char *moduleFunction = "#1e293b";
    const char *muted = "#64748b";
    const char *onStrong = "#ffffff";
    const char *actionRow = "#f7f8fb";
    const char *pendingRow = "#eef1f6";
    const char *closingRow = "#f0f4ff";
} Card;

// The declarations have no selector, so they hold for the widget they are set on and its children.
// The callers set them on labels.
QString chipStyle(const char *background, const char *text)
{
    return QStringLiteral("background:%1; color:%2; padding:2px 4px; border-radius:3px; font-size:11px; "
                          "font-weight:bold;")
        .arg(QLatin1String(background), QLatin1String(text));
}

// A row of a card: the row style with its background, the shared margins and spacing.
QWidget *cardRow(QWidget *parent, const char *background, const char *objectName, QHBoxLayout **layout)
{
    // The layout goes back through the pointer, which must not be null. The row is only parented
    // here; the caller fills it and adds it to m_contentLayout itself.
    auto *row = new QWidget(parent);
    row->setObjectName(QLatin1String(objectName));
    // The QWidget selector also matches the widgets inside the row, so a child shows this
    // background unless its own sheet sets another. A null background leaves the row without a
    // sheet.
    if (background)
        row->setStyleSheet(QStringLiteral("QWidget { background:%1; border-bottom:1px solid #dde3ed; }")
                               .arg(QLatin1String(background)));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(4);
    *layout = h;
    return row;
}

// The muted form, used by the closing row, has blanks where the ⚡ would be, so the label stays
// roughly in its place under the chips above.
QLabel *eventChip(const QString &label, bool muted, QWidget *parent)
{
    auto *chip = new QLabel(muted ? QStringLiteral("   %1").arg(label) : QStringLiteral("⚡ %1").arg(label), parent);
    chip->setObjectName(QStringLiteral("eventChip"));
    // The fixed width lines up the arrows and targets of rows that stand below each other; a label
    // too long for it is cut at the edges.
    chip->setFixedWidth(110);
    chip->setAlignment(Qt::AlignCenter);
    chip->setStyleSheet(muted ? chipStyle(Card.eventChipMuted, Card.muted) : chipStyle(Card.eventChip, Card.onStrong));
    return chip;
}

QLabel *arrow(QWidget *parent)
{
    auto *a = new QLabel(QStringLiteral("▶"), parent);
    a->setStyleSheet(QStringLiteral("color:#94a3b8; font-size:8px; padding:0 2px;"));
    return a;
}

// The text is the name stored in the action, not one looked up in the scene, so a target that no
// longer exists still gets a readable chip. isVariable only chooses the icon.
QLabel *targetChip(const EventAction &action, bool isVariable, QWidget *parent)
{
    auto *chip = new QLabel(
        QStringLiteral("%1 %2").arg(isVariable ? QStringLiteral("📊") : QStringLiteral("🎛"), action.targetName),
        parent);
    chip->setObjectName(QStringLiteral("targetChip"));
    chip->setFixedWidth(130);
    chip->setAlignment(Qt::AlignCenter);
    chip->setStyleSheet(chipStyle(Card.targetChip, Card.onStrong));
    return chip;
}

QToolButton *addButton(const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("addButton"));
    b->setText(QStringLiteral("+"));
    b->setToolTip(tip);
    b->setFixedSize(22, 22);
    // The radius is half of the 22 pixel side, which makes the button a circle. addEventCard()
    // searches this sheet for the exact text "border-radius:11px" to fit it to a smaller button,
    // so a change here must be made there too.
    b->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:%2;border:0;font-weight:bold;font-size:13px;"
                                    "border-radius:11px;}QToolButton:hover{background:#3498db;}")
                         .arg(QLatin1String(Card.addButton), QLatin1String(Card.onStrong)));
    return b;
}

QToolButton *deleteButton(const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("deleteButton"));
    b->setText(QStringLiteral("🗑"));
    b->setToolTip(tip);
    b->setFixedSize(22, 22);
    // arg() fills both places of %1, so the colour of the icon at rest becomes the background
    // under the pointer.
    b->setStyleSheet(QStringLiteral("QToolButton{background:transparent;color:%1;border:0;font-size:11px;}"
                                    "QToolButton:hover{background:%1;color:white;border-radius:3px;}")
                         .arg(QLatin1String(Card.deleteButton)));
    return b;
}

// This is the look for an action without a condition. Rows whose action has one replace the whole
// sheet, including the hover rule.
QToolButton *conditionButton(const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("conditionButton"));
    b->setText(QStringLiteral("?条件"));
    b->setToolTip(tip);
    b->setFixedHeight(20);
    b->setStyleSheet(QStringLiteral("QToolButton{background:transparent;color:%1;border:1px solid %1;border-radius:3px;"
                                    "padding:1px 3px;font-size:10px;}QToolButton:hover{background:%1;color:white;}")
                         .arg(QLatin1String(Card.condition)));
    return b;
}

// No object name and no sheet are set here; the log toggle and the colour button add what they
// need after the call.
QToolButton *toolButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setFixedSize(22, 22);
    return b;
}

QLabel *promptLabel(const QString &text, const char *colour, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("promptLabel"));
    l->setStyleSheet(QStringLiteral("color:%1; font-size:10px;").arg(QLatin1String(colour)));
    return l;
}

// The script of a custom-code action: several lines, committed when the editor loses focus, as a
// one-line field would join the lines of the code.
class ScriptEdit : public QPlainTextEdit
{
  public:
    ScriptEdit(const QString &code, QWidget *parent) : QPlainTextEdit(code, parent)
    {
        setObjectName(QStringLiteral("scriptEdit"));
        setMinimumHeight(24);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        // The text went in through the base constructor, before textChanged was connected, so the
        // first fit has to be made by hand.
        fitToLines();
        connect(this, &QPlainTextEdit::textChanged, this, &ScriptEdit::fitToLines);
    }
    // Called with the whole text each time the focus is lost, also when nothing was typed;
    // commitEvents() drops a list that did not change. It is empty until addScriptRow() sets it,
    // hence the test before the call.
    std::function<void(const QString &)> finished;

  protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // The base class ends its own focus handling first, because the callback may rebuild the
        // dock and mark this editor for deletion. clearContent() uses deleteLater(), so the object
        // still exists when the callback returns.
        QPlainTextEdit::focusOutEvent(event);
        if (finished)
            finished(toPlainText());
    }

  private:
    // Tall enough for the code up to a few lines; longer scripts scroll.
    void fitToLines()
    {
        // Without wrapping, one block is one visible line. With a line spacing of 15 and a margin
        // of 4, three lines give 3 * 15 + 2 * 4 + 4 = 57 pixels, and twenty lines are counted as 8
        // and give 132.
        const int lines = qBound(1, document()->blockCount(), 8);
        const int height = lines * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + 4;
        // setFixedHeight() replaces the minimum height set in the constructor, so the floor of 24
        // pixels has to be applied again here.
        setFixedHeight(qMax(24, height));
    }
};

// Where the device stops an increment (up) or a decrement of the variable: at its maximum or
// minimum, nowhere when the two are equal. Empty for an unknown variable.
QString countBoundTip(const QString &method, const QString &variableName, const QList<DataVariable> &variables)
{
    // Whatever is not "increment" counts as a decrement; addActionRow() asks only for these two
    // methods.
    const bool up = method == QLatin1String("increment");
    for (const DataVariable &v : variables) {
        if (v.name != variableName)
            continue;
        // With min 0 and max 0 the tip says that there is no range. tr() is called through the
        // dock class because a free function has no translation context of its own.
        if (v.min == v.max)
            return EventBindingDock::tr("%1 没有范围（最小值等于最大值），不设上下限").arg(v.name);
        // For a variable with min 0 and max 100 an increment names 100 and a decrement names 0.
        return up ? EventBindingDock::tr("递增到 %1 的最大值 %2 为止").arg(v.name).arg(v.max)
                  : EventBindingDock::tr("递减到 %1 的最小值 %2 为止").arg(v.name).arg(v.min);
    }
    return QString();
}
} // namespace

// Builds the empty scroll area and fills m_pickers with the real dialogs. The methods that use a
// picker test it for being empty first, so one can be exchanged or cleared without touching them.
EventBindingDock::EventBindingDock(QWidget *parent) : QDockWidget(tr("事件绑定"), parent)
{
    // QMainWindow::saveState() and restoreState() recognise a dock by its object name, so a new
    // name would lose its stored position.
    setObjectName(QStringLiteral("eventBindingDock"));
    setStyleSheet(dialogStyleSheet());
    setFont(QApplication::font());
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setMinimumHeight(100);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport and grows with the rows that are added later;
    // otherwise it would have to be resized by hand after each rebuild.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content = new QWidget(m_scrollArea);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(4, 4, 4, 4);
    m_contentLayout->setSpacing(1);
    m_scrollArea->setWidget(m_content);
    setWidget(m_scrollArea);
    // The dialog pickers share one contract: true means accepted and *out written, false means
    // cancelled and *out left as it was. The caller tests the result before it uses the list.
    m_pickers.editConditions = [](const QList<WidgetInstance> &instances, const QList<DataVariable> &variables,
                                  const QList<WidgetMeta> &metas, const QList<ConditionalValue> &current,
                                  QWidget *parent, QList<ConditionalValue> *out) {
        ConditionValueDialog dialog(instances, variables, metas, parent);
        dialog.setConditionalValues(current);
        if (Prompts::execDialog(&dialog) != QDialog::Accepted)
            return false;
        *out = dialog.conditionalValues();
        return true;
    };
    m_pickers.selectEvent = &EventSelectPopup::selectEvent;
    m_pickers.editModuleCall = [](const QString &eventName, const QList<ScreenData> &screens,
                                  const QList<WidgetInstance> &instances, const QList<WidgetMeta> &metas,
                                  const QList<DataVariable> &variables, const QList<ActionModuleMeta> &modules,
                                  QWidget *parent, EventAction *out) {
        EventActionDialog dialog(eventName, screens, instances, metas, variables, modules, parent);
        // The type is fixed before the dialog runs, so the user cannot turn the module call into
        // another kind of action. addTargetActions() still checks the result, as the picker may be
        // another function.
        dialog.fixActionType(QStringLiteral("call_module"));
        if (Prompts::execDialog(&dialog) != QDialog::Accepted)
            return false;
        *out = dialog.action();
        return true;
    };
    m_pickers.selectTargets = [](const QList<WidgetInstance> &instances, const QList<DataVariable> &variables,
                                 const QList<ScreenData> &screens, const QString &currentId, QWidget *parent,
                                 QList<SelectedTarget> *out) {
        TargetSelectPopup popup(instances, variables, screens, {}, currentId, parent);
        if (Prompts::execDialog(&popup) != QDialog::Accepted)
            return false;
        *out = popup.selectedTargets();
        return true;
    };
    m_pickers.selectWidgetProperty = [](const QPoint &pos, const QList<PropertyMeta> &properties,
                                        const QStringList &excluded, QWidget *parent) {
        return PropertySelectPopup::selectProperty(pos, properties, excluded, parent);
    };
    m_pickers.selectVariableProperty = [](const QPoint &pos, const DataVariable &variable, const QStringList &excluded,
                                          QWidget *parent) {
        return PropertySelectPopup::selectProperty(pos, variable, excluded, parent);
    };
    m_pickers.pickColor = [](const QColor &initial, QWidget *parent) {
        // A cancelled colour dialog returns an invalid colour, which the colour button in
        // makeValueEditor() takes as no choice.
        return QColorDialog::getColor(initial, parent, tr("选择颜色"));
    };
    // There is no scene yet, so the hint is shown until setScene() and a rebuild bring cards.
    showEmptyHint();
}

// The cards go while the dock is whole: a script editor losing its focus as the window closes
// would otherwise call back into a dock half destroyed.
EventBindingDock::~EventBindingDock()
{
    // This takes m_content and the rows with it. A deleted QObject leaves its parent's list of
    // children, so the base destructor does not delete it a second time.
    delete m_scrollArea;
}

// The dock reads pages and variables from this pointer but does not delete the project. Null is
// accepted and means no pages and no project variables. Nothing is redrawn here, so rows on screen
// keep their page lists until the next rebuild().
void EventBindingDock::setProject(ProjectData *project)
{
    m_project = project;
}

// Optional: with null, only the project's variables are offered and no import is asked for when a
// variable becomes a target.
void EventBindingDock::setGatewayPointDock(GatewayPointDock *dock)
{
    m_gatewayDock = dock;
}

void EventBindingDock::setWidgetMetas(const QList<WidgetMeta> &metas)
{
    m_widgetMetas = metas;
}

// Gives module rows their readable names and is handed to the module call dialog. Rows already on
// screen keep their text until the next rebuild().
void EventBindingDock::setActionModules(const QList<ActionModuleMeta> &modules)
{
    m_actionModules = modules;
}

// With rebuildNow false the old cards and m_currentInstanceId stay in place until the next
// rebuild(), so a caller that passes false has to see to that rebuild itself.
void EventBindingDock::setScene(CanvasScene *scene, bool rebuildNow)
{
    // Setting the same scene again must not connect again: each signal would then call its slot
    // twice and draw the cards twice.
    if (scene != m_scene) {
        // The old scene may live on, and without this its selection changes would still rebuild
        // the dock from the new scene.
        if (m_scene)
            disconnect(m_scene, nullptr, this, nullptr);
        m_scene = scene;
        if (m_scene) {
            connect(m_scene, &QGraphicsScene::selectionChanged, this, &EventBindingDock::onSceneSelectionChanged);
            connect(m_scene, &CanvasScene::instanceEventsChanged, this, &EventBindingDock::onInstanceEventsChanged);
        }
    }
    if (rebuildNow)
        rebuild();
}

void EventBindingDock::onSceneSelectionChanged()
{
    rebuild();
}

void EventBindingDock::onInstanceEventsChanged(const QString &instanceId)
{
    // Edits of other instances do not concern the cards. The flag is set while a value field
    // writes its own text, as a rebuild would delete the field under the cursor.
    if (instanceId == m_currentInstanceId && !m_suppressRebuild)
        rebuild();
}

void EventBindingDock::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("事件绑定"));
        // The texts of the rows are translated when the rows are made, so a new language shows
        // only after they are made again.
        rebuild();
    }
    QDockWidget::changeEvent(event);
}

// ---- queries ----

QList<WidgetEventMeta> EventBindingDock::availableEvents(const WidgetMeta &meta) const
{
    return availableWidgetEvents(meta);
}

// Decides whether the ⚡ mode can be used for an event. It reads the instance in
// m_currentInstanceId, so that id must be set before buildCards() runs. An event the widget type
// declares is judged by its parameters, any other one by its name.
bool EventBindingDock::eventCarriesValue(const QString &eventName) const
{
    WidgetInstance inst;
    if (!m_scene || !m_scene->instanceData(m_currentInstanceId, &inst))
        return false;
    const WidgetMeta meta = m_scene->widgetMetaForType(inst.widgetId);
    for (const WidgetEventMeta &e : meta.events) {
        if (e.name != eventName)
            continue;
        for (const EventParamMeta &p : e.params) {
            // A well-known name or a simple type is enough: a parameter "pos" of type "number"
            // counts, and so does "value" of an unlisted type.
            if (p.name == QLatin1String("value") || p.name == QLatin1String("text") ||
                p.name == QLatin1String("checked") || p.type == QLatin1String("number") ||
                p.type == QLatin1String("string") || p.type == QLatin1String("boolean"))
                return true;
        }
        // The declaration has the last word: an event declared without a matching parameter
        // carries no value, even when it is called "onChange".
        return false;
    }
    // Fallback for events that the type does not declare. The match is a part of the name in any
    // case, so "slider_on_change_2" is found through "on_change".
    static const QStringList valueNames = {
        QStringLiteral("onChange"),     QStringLiteral("on_change"),     QStringLiteral("onValue"),
        QStringLiteral("on_value"),     QStringLiteral("onInput"),       QStringLiteral("on_input"),
        QStringLiteral("valueChanged"), QStringLiteral("value_changed"), QStringLiteral("onScroll"),
        QStringLiteral("on_scroll"),    QStringLiteral("onSlide"),       QStringLiteral("on_slide"),
        QStringLiteral("textChanged"),  QStringLiteral("text_changed")};
    for (const QString &n : valueNames) {
        if (eventName.contains(n, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Gives the properties a target offers. An unknown instance yields an empty meta, with which
// addActionRow() falls back to a text field and shows the raw property name.
WidgetMeta EventBindingDock::widgetMetaForInstance(const QString &instanceId) const
{
    WidgetInstance inst;
    if (!m_scene || !m_scene->instanceData(instanceId, &inst))
        return {};
    // A group is not looked up by widget type; it gets a meta made here whose single property is
    // "visible", so that is all that can be chosen for a group as target.
    if (inst.isGroup) {
        WidgetMeta g;
        g.id = QStringLiteral("__group__");
        g.name = tr("组合");
        PropertyMeta visible;
        visible.name = QStringLiteral("visible");
        visible.type = QStringLiteral("boolean");
        visible.defaultValue = true;
        visible.label = QStringLiteral("Visible");
        visible.group = QStringLiteral("Behavior");
        visible.bindable = true;
        g.properties.append(visible);
        return g;
    }
    return m_scene->widgetMetaForType(inst.widgetId);
}

// One meta per widget type in the order of first use: a button, a label and a second button give
// two entries. The module and condition dialogs need the types that occur, not one entry per
// instance.
QList<WidgetMeta> EventBindingDock::sceneWidgetMetas() const
{
    QList<WidgetMeta> out;
    if (!m_scene)
        return out;
    QStringList seen;
    for (const WidgetInstance &inst : m_scene->instances()) {
        if (seen.contains(inst.widgetId))
            continue;
        seen.append(inst.widgetId);
        out.append(m_scene->widgetMetaForType(inst.widgetId));
    }
    return out;
}

// The list is put together again on each call, so project edits and newly loaded gateway points
// are seen without telling the dock. Without a project or without points the matching half is
// empty.
QList<DataVariable> EventBindingDock::availableVariables() const
{
    const QList<DataVariable> project = m_project ? m_project->dataVariables : QList<DataVariable>();
    QList<DataVariable> gateway;
    if (m_gatewayDock && m_gatewayDock->hasPoints())
        gateway = m_gatewayDock->gatewayVariables();
    return mergeDataVariables(project, gateway);
}

QString EventBindingDock::variableMethodTitle(const QString &method)
{
    // The table is filled once and therefore holds the source texts; translating happens at the
    // return, so a language change still takes effect. The "QObject" context in the macro has to
    // match the QObject::tr() there.
    static const QHash<QString, const char *> titles = {
        {QStringLiteral("set"), QT_TRANSLATE_NOOP("QObject", "设置值")},
        {QStringLiteral("cycle"), QT_TRANSLATE_NOOP("QObject", "轮转值")},
        {QStringLiteral("increment"), QT_TRANSLATE_NOOP("QObject", "递增")},
        {QStringLiteral("decrement"), QT_TRANSLATE_NOOP("QObject", "递减")},
        {QStringLiteral("toggle"), QT_TRANSLATE_NOOP("QObject", "切换")},
        {QStringLiteral("set_true"), QT_TRANSLATE_NOOP("QObject", "设为 true")},
        {QStringLiteral("set_false"), QT_TRANSLATE_NOOP("QObject", "设为 false")},
        {QStringLiteral("append"), QT_TRANSLATE_NOOP("QObject", "追加文本")},
        {QStringLiteral("clear"), QT_TRANSLATE_NOOP("QObject", "清空")},
        {QStringLiteral("reset"), QT_TRANSLATE_NOOP("QObject", "重置")}};
    const auto it = titles.constFind(method);
    // An unknown name comes back unchanged. addActionRow() relies on this, as it also passes the
    // name of a meta field when the action has no method.
    return it == titles.constEnd() ? method : QObject::tr(it.value());
}

// Only the hint in the field depends on the method. The field itself is offered for each of them,
// also for those whose hint says that nothing is needed.
QString EventBindingDock::variableMethodPlaceholder(const QString &method)
{
    if (method == QLatin1String("cycle"))
        return tr("如: en,zh_CN");
    if (method == QLatin1String("increment") || method == QLatin1String("decrement"))
        return tr("步长值");
    if (method == QLatin1String("toggle") || method == QLatin1String("set_true") ||
        method == QLatin1String("set_false") || method == QLatin1String("clear"))
        return tr("（无需填写）");
    return tr("输入值...");
}

// ---- what is shown ----

void EventBindingDock::clearContent(bool disconnectWidgets)
{
    // takeAt() hands the layout item over to the caller, so both the item and its widget have to
    // be disposed of here. A stretch has no widget and only its item is deleted.
    while (QLayoutItem *item = m_contentLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            if (disconnectWidgets) {
                w->disconnect(this);
                // deleteLater() leaves the widget visible until control returns to the event loop;
                // hiding it takes it off the screen at once.
                w->hide();
            }
            // The call often comes from inside a click on one of these rows, for example a delete
            // button whose edit led to a rebuild. Deleting at once would destroy the button while
            // its signal is still being handled.
            w->deleteLater();
        }
        delete item;
    }
}

void EventBindingDock::showEmptyHint()
{
    clearContent(true);
    // An empty id also turns off editing: currentEvents() then returns nothing and commitEvents()
    // returns early, so a late callback from an old row changes nothing.
    m_currentInstanceId.clear();
    auto *hint = new QLabel(tr("在画布上选中一个控件以配置事件绑定"), m_content);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:#777; padding:10px;"));
    m_contentLayout->addWidget(hint);
    m_contentLayout->addStretch();
}

// One selected widget shows its own bindings. With none or several selected, a scene of kind 1
// that has a root instance shows that root; in the other cases the hint appears.
void EventBindingDock::rebuild()
{
    if (!m_scene) {
        showEmptyHint();
        return;
    }
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (selected.size() == 1) {
        auto *item = qgraphicsitem_cast<CanvasItem *>(selected.first());
        // The cast gives null for items that are not canvas items. A single selected group ends
        // here with the hint and does not fall back to the root instance.
        if (!item || item->instance().isGroup) {
            showEmptyHint();
            return;
        }
        const WidgetInstance &inst = item->instance();
        clearContent(false);
        // Must come before buildCards(), because eventCarriesValue() looks up the instance through
        // this id.
        m_currentInstanceId = inst.instanceId;
        m_headerTitle = inst.name.isEmpty() ? inst.widgetId : inst.name;
        buildCards(m_scene->widgetMetaForType(inst.widgetId), m_scene->instanceEvents(inst.instanceId));
        return;
    }
    if (m_scene->kind() == 1 && !m_scene->rootInstanceId().isEmpty())
        showInstance(m_scene->rootInstanceId());
    else
        showEmptyHint();
}

// Shows the root instance with the events of the "notification_panel" type, whatever type id the
// instance itself has.
void EventBindingDock::showInstance(const QString &instanceId)
{
    const WidgetMeta meta = m_scene ? m_scene->widgetMetaForType(QStringLiteral("notification_panel")) : WidgetMeta();
    // A null scene or an unknown type leaves the dock as it is, including the current instance.
    // The return also guards the use of m_scene below.
    if (meta.id.isEmpty())
        return;
    clearContent(false);
    m_currentInstanceId = instanceId;
    m_headerTitle = meta.name.isEmpty() ? QStringLiteral("notification_panel") : meta.name;
    buildCards(meta, m_scene->instanceEvents(instanceId));
}

// Appends to the layout without emptying it, so clearContent() has to run first. The order is the
// header, one card per binding, then the row that adds an event.
void EventBindingDock::buildCards(const WidgetMeta &meta, const QList<EventBinding> &bindings)
{
    auto *header = new QWidget(m_content);
    auto *hh = new QHBoxLayout(header);
    hh->setContentsMargins(4, 3, 4, 3);
    hh->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("◆  %1").arg(m_headerTitle), header);
    title->setObjectName(QStringLiteral("eventDockHeader"));
    title->setStyleSheet(QStringLiteral("background:%1; color:%2; padding:4px 10px; border-radius:4px; "
                                        "font-weight:bold;")
                             .arg(QLatin1String(Card.headerTitle), QLatin1String(Card.onStrong)));
    hh->addWidget(title);
    hh->addStretch();
    m_contentLayout->addWidget(header);

    const QList<WidgetEventMeta> events = availableEvents(meta);
    // A binding without a name is not drawn: rows and edits find their binding by name and could
    // not tell it from another one.
    for (const EventBinding &b : bindings) {
        if (b.eventName.isEmpty())
            continue;
        // Starts with the bare name and is replaced by the declared event when there is one. A
        // binding to an event that the type does not offer thus stays visible and can be removed.
        WidgetEventMeta shown;
        shown.name = b.eventName;
        for (const WidgetEventMeta &e : events) {
            if (e.name == b.eventName) {
                shown = e;
                break;
            }
        }
        addEventCard(b, eventDisplayName(shown));
    }

    auto *addRow = new QWidget(m_content);
    addRow->setStyleSheet(QStringLiteral("QWidget { background:transparent; }"));
    auto *h = new QHBoxLayout(addRow);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(6);
    auto *add = new QToolButton(addRow);
    add->setObjectName(QStringLiteral("addEventButton"));
    add->setText(QStringLiteral("+"));
    add->setToolTip(tr("添加触发事件"));
    add->setFixedSize(26, 26);
    add->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:%2;border:0;font-weight:bold;font-size:14px;"
                                      "border-radius:13px;}QToolButton:hover{background:#3498db;}")
                           .arg(QLatin1String(Card.addButton), QLatin1String(Card.onStrong)));
    // Kept so that pickEvent() can open its popup right below the button. Each rebuild makes a new
    // button and replaces this pointer.
    m_addEventButton = add;
    connect(add, &QToolButton::clicked, this, &EventBindingDock::pickEvent);
    h->addWidget(add);
    auto *addLabel = new QLabel(tr("添加事件"), addRow);
    addLabel->setStyleSheet(QStringLiteral("color:#666;"));
    h->addWidget(addLabel);
    h->addStretch();
    m_contentLayout->addWidget(addRow);
    // The stretch takes the spare height, so few rows stay at the top instead of being spread over
    // the dock.
    m_contentLayout->addStretch();
}

void EventBindingDock::addEventCard(const EventBinding &binding, const QString &label)
{
    const QString eventName = binding.eventName;
    // The answer depends on the event and not on the action, so one lookup serves all rows of the
    // card.
    const bool carries = eventCarriesValue(eventName);
    // What each target already sets: the pending row of that target offers the rest.
    QHash<QString, QStringList> chosen;
    // If "w1" already has set_property actions for "visible" and "text", chosen["w1"] becomes
    // [visible, text] and the property popup of a pending row for "w1" is told to leave both out.
    // An action without a key adds nothing.
    for (const EventAction &a : binding.actions) {
        QString key;
        if (a.type == QLatin1String("set_property"))
            key = a.params.value(QStringLiteral("property")).toString();
        else if (a.type == QLatin1String("data_variable"))
            key = a.method;
        if (!key.isEmpty())
            chosen[a.targetId].append(key);
    }

    for (const EventAction &a : binding.actions) {
        if (a.type == QLatin1String("call_module")) {
            addModuleRow(eventName, label, a);
        } else if (a.type == QLatin1String("custom_code")) {
            addScriptRow(eventName, label, a);
        } else if (a.type == QLatin1String("load_screen")) {
            // A copy made only for display; the additions are not written to the scene. The row
            // edits "value", so a stored value goes before the target: with target p1 and no value
            // the list shows p1, and after p2 was chosen it shows p2.
            EventAction shown = a;
            shown.params.insert(QStringLiteral("property"), QStringLiteral("goto_page"));
            if (!shown.params.contains(QStringLiteral("value")))
                shown.params.insert(QStringLiteral("value"), a.targetId);
            addActionRow(eventName, label, shown, false, carries);
        } else {
            // The leading $ is what marks a variable target here, the same test that
            // addTargetActions() uses to choose the action type.
            const bool isVariable = a.targetId.startsWith(QLatin1Char('$'));
            // A variable action may name a meta field without a method; it is still configured.
            const QString key =
                isVariable ? (a.method.isEmpty() ? a.params.value(QStringLiteral("field")).toString() : a.method)
                           : a.params.value(QStringLiteral("property")).toString();
            // A target without a property or method is not finished yet. Its row offers the choice
            // of one, and the next rebuild shows it as an action row.
            if (key.isEmpty())
                addPendingRow(eventName, label, a, isVariable, chosen.value(a.targetId));
            else
                addActionRow(eventName, label, a, isVariable, carries);
        }
    }

    QHBoxLayout *h = nullptr;
    // Both forms let the user add targets and delete the event. The closing row repeats the event
    // name muted, since the rows above already show it; the empty row is the only one of its event
    // and shows it in full.
    if (!binding.actions.isEmpty()) {
        QWidget *row = cardRow(m_content, Card.closingRow, "closingRow", &h);
        h->addWidget(eventChip(label, true, row));
        h->addWidget(arrow(row));
        auto *add = addButton(tr("继续添加目标控件/变量"), row);
        // Smaller than the other add buttons; the radius follows so it stays round.
        add->setFixedSize(20, 20);
        add->setStyleSheet(
            add->styleSheet().replace(QStringLiteral("border-radius:11px"), QStringLiteral("border-radius:10px")));
        // The name is captured by value: the click comes long after this method returned, when the
        // binding it was drawn from may be gone.
        connect(add, &QToolButton::clicked, this, [this, eventName] { addTargets(eventName); });
        h->addWidget(add);
        h->addWidget(promptLabel(tr("添加更多目标"), Card.muted, row));
        h->addStretch();
        auto *del = deleteButton(tr("删除此事件"), row);
        connect(del, &QToolButton::clicked, this, [this, eventName] { removeEvent(eventName); });
        h->addWidget(del);
        m_contentLayout->addWidget(row);
    } else {
        QWidget *row = cardRow(m_content, Card.actionRow, "emptyEventRow", &h);
        h->addWidget(eventChip(label, false, row));
        h->addWidget(arrow(row));
        auto *add = addButton(tr("选择目标控件/变量"), row);
        connect(add, &QToolButton::clicked, this, [this, eventName] { addTargets(eventName); });
        h->addWidget(add);
        h->addWidget(promptLabel(tr("选择目标"), Card.promptChoose, row));
        h->addStretch();
        auto *del = deleteButton(tr("删除事件"), row);
        connect(del, &QToolButton::clicked, this, [this, eventName] { removeEvent(eventName); });
        h->addWidget(del);
        m_contentLayout->addWidget(row);
    }
}

void EventBindingDock::addPendingRow(const QString &eventName, const QString &label, const EventAction &action,
                                     bool isVariable, const QStringList &chosenKeys)
{
    QHBoxLayout *h = nullptr;
    QWidget *row = cardRow(m_content, Card.pendingRow, "pendingRow", &h);
    h->addWidget(eventChip(label, false, row));
    h->addWidget(arrow(row));
    h->addWidget(targetChip(action, isVariable, row));
    h->addWidget(arrow(row));
    auto *add = addButton(tr("为此目标选择要控制的属性"), row);
    // Copies for the two lambdas below, which run after the action reference has ended.
    const QString targetId = action.targetId, targetName = action.targetName;
    connect(add, &QToolButton::clicked, this,
            [=, this] { pickProperty(eventName, targetId, targetName, isVariable, chosenKeys); });
    h->addWidget(add);
    // With keys already set for this target a further one is optional, so the prompt is muted; the
    // first choice is still needed and gets the stronger colour.
    h->addWidget(chosenKeys.isEmpty() ? promptLabel(tr("选择属性"), Card.promptChoose, row)
                                      : promptLabel(tr("添加更多属性"), Card.muted, row));
    h->addStretch();
    auto *del = deleteButton(tr("删除此目标"), row);
    // Removes by target id, so finished rows of the same target in this event go together with
    // this pending one.
    connect(del, &QToolButton::clicked, this, [this, eventName, targetId] { removeTarget(eventName, targetId); });
    h->addWidget(del);
    m_contentLayout->addWidget(row);
}

// Draws an action whose property or method is known. The kind of action decides the title, the
// hint, the value type and the options, and makeValueEditor() builds the matching editor from
// these.
void EventBindingDock::addActionRow(const QString &eventName, const QString &label, const EventAction &action,
                                    bool isVariable, bool carries)
{
    QHBoxLayout *h = nullptr;
    QWidget *row = cardRow(m_content, Card.actionRow, "actionRow", &h);
    h->addWidget(eventChip(label, false, row));
    h->addWidget(arrow(row));
    h->addWidget(targetChip(action, isVariable, row));
    h->addWidget(arrow(row));

    // The defaults lead to a plain text field. They stay when the property is not found, for
    // example because the target was deleted.
    QString key, title, type = QStringLiteral("string"), placeholder;
    QList<PropertyOption> options;
    if (isVariable) {
        key = action.method.isEmpty() ? action.params.value(QStringLiteral("field")).toString() : action.method;
        title = variableMethodTitle(key);
        placeholder = variableMethodPlaceholder(key);
    } else if (action.type == QLatin1String("load_screen")) {
        // Pages are chosen by name; their ids stay in the tool tips.
        title = tr("页面");
        // Treating pages as an enum gives a list in makeValueEditor(). Without a project, or with
        // no pages, the options stay empty and the page id is edited as text.
        type = QStringLiteral("enum");
        if (m_project)
            for (const ScreenData &screen : m_project->screens)
                options.append(PropertyOption{screen.id, screen.name.isEmpty() ? screen.id : screen.name});
    } else {
        key = action.params.value(QStringLiteral("property")).toString();
        title = key;
        placeholder = tr("输入值...");
        // Looks up the property in the target's type, not in that of the instance whose events are
        // shown.
        for (const PropertyMeta &p : widgetMetaForInstance(action.targetId).properties) {
            if (p.name == key) {
                type = p.type;
                title = p.label.isEmpty() ? p.name : p.label;
                options = p.options;
                break;
            }
        }
    }
    auto *titleLabel = new QLabel(QStringLiteral("%1 =").arg(title), row);
    titleLabel->setObjectName(QStringLiteral("valueTitle"));
    titleLabel->setFixedWidth(90);
    titleLabel->setStyleSheet(QStringLiteral("color:%1; background:%2; padding:2px 5px; border-radius:2px; "
                                             "font-size:11px;")
                                  .arg(QLatin1String(Card.actionTitle), QLatin1String(Card.onStrong)));
    h->addWidget(titleLabel);
    QWidget *editor = makeValueEditor(eventName, action, type, options, carries);
    editor->setParent(row);
    // Only the plain text editor uses this object name. For lists and colours the result is null,
    // so a colour field keeps its own #RRGGBB hint.
    auto *line = editor->findChild<QLineEdit *>(QStringLiteral("valueLineEdit"));
    if (line)
        line->setPlaceholderText(placeholder);
    if (isVariable && (key == QLatin1String("increment") || key == QLatin1String("decrement"))) {
        const QString bound = countBoundTip(key, action.targetId, availableVariables());
        if (!bound.isEmpty()) {
            titleLabel->setToolTip(bound);
            if (line)
                line->setToolTip(bound);
        }
    }
    // The stretch factor gives the editor the width that the fixed chips and buttons leave over.
    h->addWidget(editor, 1);

    const QString actionId = action.id;
    auto *cond = conditionButton(tr("设置执行条件（可选）"), row);
    // Conditional values are tested before the plain condition because applyConditionalValues()
    // fills an empty condition with "true"; the other way round such an action would show the
    // plain look and lose the summary in its tip.
    if (!action.conditionalValues.isEmpty()) {
        cond->setStyleSheet(QStringLiteral("QToolButton{background:#666;color:#ccc;border:0;border-radius:3px;"
                                           "padding:2px 4px;font-size:10px;}"));
        QString tip = tr("Condition managed by conditional values mapping");
        const QString summary = action.params.value(QStringLiteral("_condSummary")).toString();
        if (!summary.isEmpty())
            tip += QLatin1Char('\n') + summary;
        cond->setToolTip(tip);
    } else if (!action.condition.isEmpty()) {
        cond->setStyleSheet(QStringLiteral("QToolButton{background:#8e44ad;color:white;border:0;border-radius:3px;"
                                           "padding:2px 4px;font-size:10px;}"));
    }
    // The card's copy: the dialog starts from what the row shows.
    connect(cond, &QToolButton::clicked, this,
            [this, eventName, actionId, action] { editConditionalValues(eventName, actionId, action); });
    h->addWidget(cond);

    // Both are string literals and live as long as the program, so the lambda below can keep the
    // bare pointers.
    const char *logOn = "QToolButton{background:#e67e22;color:white;border:0;border-radius:3px;font-size:10px;}";
    const char *logOff = "QToolButton{background:#555;color:white;border:0;border-radius:3px;font-size:10px;}";
    auto *log = toolButton(QStringLiteral("🔍"), tr("调试日志：启用后仿真器控制台输出此绑定的值传递详情"), row);
    log->setObjectName(QStringLiteral("logToggle"));
    log->setCheckable(true);
    // Set before the signal is connected, so drawing the row does not count as a click and writes
    // nothing.
    log->setChecked(action.logValue);
    log->setStyleSheet(QLatin1String(action.logValue ? logOn : logOff));
    connect(log, &QToolButton::toggled, this, [this, eventName, actionId, log, logOn, logOff](bool on) {
        log->setStyleSheet(QLatin1String(on ? logOn : logOff));
        setActionLogValue(eventName, actionId, on);
    });
    h->addWidget(log);

    auto *del = deleteButton(tr("删除"), row);
    // Deletes this one action; other actions of the same target stay.
    connect(del, &QToolButton::clicked, this, [this, eventName, actionId] { removeAction(eventName, actionId); });
    h->addWidget(del);
    m_contentLayout->addWidget(row);
}

void EventBindingDock::addModuleRow(const QString &eventName, const QString &label, const EventAction &action)
{
    auto *row = new QWidget(m_content);
    row->setObjectName(QStringLiteral("moduleRow"));
    row->setStyleSheet(QStringLiteral("QWidget{background:%1;}").arg(QLatin1String(Card.actionRow)));
    row->setCursor(Qt::PointingHandCursor);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(4);
    h->addWidget(eventChip(label, false, row));
    h->addWidget(arrow(row));
    // For a module call targetName holds the module path. The list gives the readable name; a path
    // that is not in it is shown as stored.
    QString moduleName = action.targetName;
    for (const ActionModuleMeta &m : m_actionModules) {
        if (m.modulePath == action.targetName) {
            moduleName = m.name;
            break;
        }
    }
    auto *chip = new QLabel(QStringLiteral("◆ %1").arg(moduleName), row);
    chip->setObjectName(QStringLiteral("moduleChip"));
    chip->setFixedHeight(20);
    chip->setStyleSheet(QStringLiteral("background:%1;color:%2;padding:3px 8px;border-radius:4px;font-size:11px;")
                            .arg(QLatin1String(Card.actionTitle), QLatin1String(Card.onStrong)));
    h->addWidget(chip);
    auto *function = new QLabel(action.method, row);
    function->setObjectName(QStringLiteral("moduleFunction"));
    function->setStyleSheet(
        QStringLiteral("color:%1;font-size:12px;padding:0 4px;").arg(QLatin1String(Card.moduleFunction)));
    h->addWidget(function);
    if (!action.condition.isEmpty()) {
        auto *mark = conditionButton(tr("设置执行条件（可选）"), row);
        mark->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:white;border:0;border-radius:3px;"
                                           "padding:1px 3px;font-size:10px;}")
                                .arg(QLatin1String(Card.condition)));
        h->addWidget(mark);
    }
    h->addStretch();
    const QString actionId = action.id;
    auto *del = deleteButton(tr("删除"), row);
    connect(del, &QToolButton::clicked, this, [this, eventName, actionId] { removeAction(eventName, actionId); });
    h->addWidget(del);
    m_contentLayout->addWidget(row);
}

void EventBindingDock::addScriptRow(const QString &eventName, const QString &label, const EventAction &action)
{
    auto *row = new QWidget(m_content);
    row->setObjectName(QStringLiteral("scriptRow"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(4);
    // The script editor can grow to eight lines, so the other parts are held at the top beside its
    // first line instead of moving to the middle.
    h->addWidget(eventChip(label, false, row), 0, Qt::AlignTop);
    h->addWidget(arrow(row), 0, Qt::AlignTop);
    auto *lua = new QLabel(tr("Lua:"), row);
    lua->setStyleSheet(QStringLiteral("background:#8e44ad;color:white;padding:3px 6px;border-radius:3px;"
                                      "font-size:11px;"));
    h->addWidget(lua, 0, Qt::AlignTop);
    auto *code = new ScriptEdit(action.code, row);
    code->setPlaceholderText(tr("输入 Lua 脚本"));
    code->setStyleSheet(QLatin1String(kScriptEditStyle));
    const QString actionId = action.id;
    // Script text reaches the scene only through this callback when the focus leaves, unlike the
    // value fields, which write on each change. Captured by value, as the action reference ends
    // with this method.
    code->finished = [this, eventName, actionId](const QString &text) { setActionCode(eventName, actionId, text); };
    h->addWidget(code, 1);
    auto *del = deleteButton(tr("删除"), row);
    connect(del, &QToolButton::clicked, this, [this, eventName, actionId] { removeAction(eventName, actionId); });
    h->addWidget(del, 0, Qt::AlignTop);
    m_contentLayout->addWidget(row);
}

// Returns a box with the ⚡ toggle, a badge and an editor for the type. Badge and editor are never
// shown together: the badge stands for a value taken from the event, the editor for a fixed one.
QWidget *EventBindingDock::makeValueEditor(const QString &eventName, const EventAction &action, const QString &type,
                                           const QList<PropertyOption> &options, bool carries)
{
    const QString current = action.params.value(QStringLiteral("value")).toString();
    // A stored source "event" counts only when the event carries a value. Otherwise the fixed
    // value is shown and the stored entry is left alone.
    const bool eventMode =
        carries && action.params.value(QStringLiteral("valueSource")).toString() == QLatin1String("event");
    const QString actionId = action.id;
    auto *box = new QWidget(m_content);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);

    auto *toggle = new QToolButton(box);
    toggle->setObjectName(QStringLiteral("eventValueToggle"));
    toggle->setText(QStringLiteral("⚡"));
    toggle->setFixedSize(22, 22);
    toggle->setCheckable(carries);
    // The connection to toggled is made at the end, so setting the first state does not edit the
    // action.
    toggle->setChecked(eventMode);
    if (carries) {
        toggle->setToolTip(
            tr("点击切换为「事件值」模式\n运行时自动使用触发事件携带的数值（如滑块当前值）\n适用：滑块 → "
               "LED 亮度、滑块 → 音量 等场景"));
        toggle->setStyleSheet(QLatin1String(eventMode ? kToggleOn : kToggleOff));
    } else {
        toggle->setToolTip(tr("此事件不携带值（如按钮点击事件），无法使用「事件值」模式"));
        toggle->setEnabled(false);
        toggle->setStyleSheet(QLatin1String(kToggleMuted));
    }
    h->addWidget(toggle);
    auto *badge = new QLabel(tr("⚡ 来自事件"), box);
    badge->setStyleSheet(QStringLiteral("background:#fef3c7;color:#92400e;padding:2px 8px;border-radius:3px;"
                                        "font-size:10px;font-weight:bold;"));
    h->addWidget(badge, 1);
    badge->setVisible(eventMode);

    QWidget *editor = nullptr;
    if (type == QLatin1String("boolean")) {
        auto *combo = new QComboBox(box);
        combo->addItems({QStringLiteral("true"), QStringLiteral("false")});
        // Done before the signal is connected, so filling the box writes nothing back to the
        // action.
        combo->setCurrentText(current.isEmpty() ? QStringLiteral("true") : current);
        combo->setMaximumHeight(24);
        connect(combo, &QComboBox::currentTextChanged, this,
                [this, eventName, actionId](const QString &t) { setActionValue(eventName, actionId, t); });
        editor = combo;
    } else if (type == QLatin1String("enum") && !options.isEmpty()) {
        // An enum without options does not come here; it gets the plain text field at the end,
        // where its value can still be typed.
        auto *combo = new QComboBox(box);
        combo->setMaximumHeight(24);
        for (const PropertyOption &o : options) {
            // The label is shown and the value is kept as item data, since the value is what the
            // action stores. A page p1 named "Home" reads "Home", with p1 in the tool tip.
            combo->addItem(o.label.isEmpty() ? o.value : o.label, o.value);
            if (!o.label.isEmpty() && o.label != o.value)
                combo->setItemData(combo->count() - 1, o.value, Qt::ToolTipRole);
        }
        int idx = combo->findData(current);
        // A stored value that is no longer offered is shown as it is, never replaced by the first entry.
        if (idx < 0 && !current.isEmpty()) {
            // A stored p9 that is not among the options becomes a further last entry with p9 as
            // its data and is selected, so opening the dock does not change the action.
            combo->addItem(tr("%1（不存在）").arg(current), current);
            idx = combo->count() - 1;
        }
        if (idx >= 0)
            combo->setCurrentIndex(idx);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, eventName, actionId, combo] {
            setActionValue(eventName, actionId, combo->currentData().toString());
        });
        editor = combo;
    } else if (type == QLatin1String("color")) {
        auto *w = new QWidget(box);
        auto *ch = new QHBoxLayout(w);
        ch->setContentsMargins(0, 0, 0, 0);
        ch->setSpacing(2);
        auto *line = new QLineEdit(current, w);
        line->setObjectName(QStringLiteral("colorLineEdit"));
        line->setPlaceholderText(QStringLiteral("#RRGGBB"));
        line->setMaximumWidth(80);
        line->setMaximumHeight(24);
        line->setStyleSheet(QLatin1String(kLineEditStyle));
        // Each change is stored, half-typed text such as "#ff" included; the value is only checked
        // when the colour dialog needs a colour to start from.
        connect(line, &QLineEdit::textChanged, this,
                [this, eventName, actionId](const QString &t) { setActionValue(eventName, actionId, t); });
        auto *pick = toolButton(QStringLiteral("…"), tr("选择颜色"), w);
        pick->setObjectName(QStringLiteral("colorPickButton"));
        connect(pick, &QToolButton::clicked, this, [this, eventName, actionId, line] {
            // Text that is no colour, or an empty field, makes the dialog start at white.
            QColor initial(line->text());
            if (!initial.isValid())
                initial = Qt::white;
            const QColor c = m_pickers.pickColor ? m_pickers.pickColor(initial, this) : QColor();
            if (!c.isValid())
                return;
            line->setText(c.name());
            // setText() has normally stored the same text already through textChanged. This call
            // then finds an equal list, and commitEvents() pushes nothing. name() gives #rrggbb
            // without the alpha part.
            setActionValue(eventName, actionId, c.name());
        });
        ch->addWidget(line);
        ch->addWidget(pick);
        ch->addStretch();
        editor = w;
    } else {
        auto *line = new QLineEdit(current, box);
        // addActionRow() finds the field by this name to give it the hint of the method and the
        // tip about the range.
        line->setObjectName(QStringLiteral("valueLineEdit"));
        line->setPlaceholderText(tr("输入值..."));
        line->setMaximumHeight(24);
        line->setStyleSheet(QLatin1String(kLineEditStyle));
        connect(line, &QLineEdit::textChanged, this,
                [this, eventName, actionId](const QString &t) { setActionValue(eventName, actionId, t); });
        editor = line;
    }
    h->addWidget(editor, 1);
    // Hidden and not left out, so the fixed value is at hand again when the toggle is switched
    // off.
    editor->setVisible(!eventMode);

    if (carries) {
        // The look changes first and the action last, because storing the source can rebuild the
        // cards and mark these widgets for deletion.
        connect(toggle, &QToolButton::toggled, this, [this, eventName, actionId, toggle, badge, editor](bool on) {
            toggle->setStyleSheet(QLatin1String(on ? kToggleOn : kToggleOff));
            badge->setVisible(on);
            editor->setVisible(!on);
            setActionValueSource(eventName, actionId, on ? QStringLiteral("event") : QString());
        });
    }
    return box;
}

// ---- edits ----

QList<EventBinding> EventBindingDock::currentEvents() const
{
    // Returns a copy that the edits work on; the scene keeps its own list until commitEvents()
    // pushes the command.
    if (!m_scene || m_currentInstanceId.isEmpty())
        return {};
    return m_scene->instanceEvents(m_currentInstanceId);
}

// The one place that writes bindings to the scene. The other edit methods hand over a complete new
// list, so each undo step holds the state before and after and does not need to know what was
// edited.
void EventBindingDock::commitEvents(const QList<EventBinding> &events, const QString &text, const QString &mergeKey)
{
    if (!m_scene || m_currentInstanceId.isEmpty())
        return;
    const QList<EventBinding> old = m_scene->instanceEvents(m_currentInstanceId);
    // An unchanged list would still be a step on the stack and empty its redo list.
    if (old == events)
        return;
    auto *command = new SetEventBindingsCommand(m_scene, m_currentInstanceId, old, events, text);
    // Set before the push, as QUndoStack tries to merge a command into the one below it during
    // push().
    command->setMergeKey(mergeKey);
    // push() runs the command's redo() at once, which makes this the moment the edit takes place.
    // The stack owns the command from here on.
    m_scene->undoStack()->push(command);
}

// Runs fn on the first binding with that name, at most once and before this method returns, which
// is why callers may capture their locals by reference. If there is no such binding, the list
// stays equal and nothing is pushed.
void EventBindingDock::editBinding(const QString &eventName, const QString &text,
                                   const std::function<void(EventBinding &)> &fn, const QString &mergeKey)
{
    QList<EventBinding> events = currentEvents();
    for (EventBinding &b : events) {
        if (b.eventName == eventName) {
            fn(b);
            break;
        }
    }
    commitEvents(events, text, mergeKey);
}

void EventBindingDock::editAction(const QString &eventName, const QString &actionId, const QString &text,
                                  const std::function<void(EventAction &)> &fn)
{
    // Typing in one field of one row merges; the text names the field.
    const QString key = eventName + QLatin1Char('\n') + actionId + QLatin1Char('\n') + text;
    // Typing "1" and then "12" into one value field gives the same event, id and text and thus the
    // same key. Another row differs in the id, another kind of edit in the text. An unknown id
    // leaves the list unchanged.
    editBinding(
        eventName, text,
        [&](EventBinding &b) {
            for (EventAction &a : b.actions) {
                if (a.id == actionId) {
                    fn(a);
                    break;
                }
            }
        },
        key);
}

void EventBindingDock::pickEvent()
{
    WidgetInstance inst;
    if (!m_scene || m_currentInstanceId.isEmpty() || !m_scene->instanceData(m_currentInstanceId, &inst))
        return;
    const WidgetMeta meta = m_scene->widgetMetaForType(inst.widgetId);
    // The names that are already bound go to the popup, as an event can have only one binding.
    QStringList bound;
    for (const EventBinding &b : m_scene->instanceEvents(m_currentInstanceId))
        bound.append(b.eventName);
    // The cursor is the fallback; with the button known, the popup opens at its lower left corner.
    QPoint pos = QCursor::pos();
    if (m_addEventButton)
        pos = m_addEventButton->mapToGlobal(m_addEventButton->rect().bottomLeft());
    if (!m_pickers.selectEvent)
        return;
    const WidgetEventMeta e = m_pickers.selectEvent(pos, meta, bound, this);
    // An empty name means that the popup was closed without a choice.
    if (!e.name.isEmpty())
        addEvent(e.name, e.label.isEmpty() ? e.name : e.label);
}

void EventBindingDock::addEvent(const QString &eventName, const QString &)
{
    QList<EventBinding> events = currentEvents();
    // Edits find a binding by name and stop at the first, so a second one with the same name could
    // not be reached from its rows. Adding an existing event therefore does nothing.
    for (const EventBinding &b : events) {
        if (b.eventName == eventName)
            return;
    }
    EventBinding b;
    b.eventName = eventName;
    b.executionMode = QStringLiteral("sequence");
    // The new binding has no actions yet; it appears as an empty event row that asks for a target.
    events.append(b);
    commitEvents(events, tr("添加事件 %1").arg(eventName));
}

void EventBindingDock::removeEvent(const QString &eventName)
{
    QList<EventBinding> events = currentEvents();
    // The actions are part of the binding and go with it; they are also in the old list of the
    // command, so one undo brings them back.
    events.removeIf([&](const EventBinding &b) { return b.eventName == eventName; });
    commitEvents(events, tr("删除事件 %1").arg(eventName));
}

void EventBindingDock::addTargets(const QString &eventName)
{
    if (!m_pickers.selectTargets)
        return;
    QList<SelectedTarget> targets;
    const QList<WidgetInstance> instances = m_scene ? m_scene->instances() : QList<WidgetInstance>();
    const QList<ScreenData> screens = m_project ? m_project->screens : QList<ScreenData>();
    if (m_pickers.selectTargets(instances, availableVariables(), screens, m_currentInstanceId, this, &targets))
        addTargetActions(eventName, targets);
}

// Makes one action per chosen target. Scripts and module calls are complete afterwards; widgets
// and variables start without property or method and so appear as pending rows.
void EventBindingDock::addTargetActions(const QString &eventName, const QList<SelectedTarget> &targets)
{
    if (targets.isEmpty())
        return;
    // All targets are added within one edit, so choosing five of them is one undo step.
    editBinding(eventName, tr("添加目标"), [&](EventBinding &b) {
        for (const SelectedTarget &t : targets) {
            EventAction a;
            a.id = newActionId();
            if (t.isCustomCode) {
                a.type = QStringLiteral("custom_code");
                a.label = tr("Custom Script");
                a.code = QStringLiteral("-- Lua code here\n");
            } else if (t.isPage) {
                a.type = QStringLiteral("load_screen");
                a.label = tr("Load Screen");
                a.method = QStringLiteral("goto_page");
            } else if (t.isCallModule) {
                EventAction result;
                const QList<ScreenData> screens = m_project ? m_project->screens : QList<ScreenData>();
                // The module dialog gets the project's variables only, without those of the
                // gateway that the other pickers also see.
                const QList<DataVariable> vars = m_project ? m_project->dataVariables : QList<DataVariable>();
                const QList<WidgetInstance> instances = m_scene ? m_scene->instances() : QList<WidgetInstance>();
                if (!m_pickers.editModuleCall ||
                    !m_pickers.editModuleCall(eventName, screens, instances, sceneWidgetMetas(), vars, m_actionModules,
                                              this, &result))
                    continue;
                // Only a whole call is kept: a module and a function to call.
                if (result.type != QLatin1String("call_module") || result.targetName.isEmpty() ||
                    result.method.isEmpty())
                    continue;
                // The dialog's result replaces the prepared action but takes over its new id.
                // Module calls share one fixed target id; which module is meant stands in
                // targetName.
                result.id = a.id;
                result.targetId = QStringLiteral("__call_module__");
                result.type = QStringLiteral("call_module");
                b.actions.append(result);
                // Skips the common lines below, which would overwrite the module path in
                // targetName with the name from the target list.
                continue;
            } else {
                a.type = t.id.startsWith(QLatin1Char('$')) ? QStringLiteral("data_variable")
                                                           : QStringLiteral("set_property");
            }
            a.targetId = t.id;
            a.targetName = t.name;
            a.enabled = true;
            b.actions.append(a);
        }
    });
    // Done after the edit, for variables only. A target counts as one by its flag or by the $ in
    // front of its id.
    if (m_gatewayDock) {
        for (const SelectedTarget &t : targets) {
            if (t.isVariable || t.id.startsWith(QLatin1Char('$')))
                m_gatewayDock->ensureVariableImported(t.id);
        }
    }
}

void EventBindingDock::removeTarget(const QString &eventName, const QString &targetId)
{
    // Takes away all actions of the target in this event, finished or pending. The same target
    // under another event is not touched.
    editBinding(eventName, tr("删除目标"), [&](EventBinding &b) {
        b.actions.removeIf([&](const EventAction &a) { return a.targetId == targetId; });
    });
}

// When the last action goes, the binding itself stays and is drawn as an empty event row.
void EventBindingDock::removeAction(const QString &eventName, const QString &actionId)
{
    editBinding(eventName, tr("删除属性绑定"),
                [&](EventBinding &b) { b.actions.removeIf([&](const EventAction &a) { return a.id == actionId; }); });
}

void EventBindingDock::pickProperty(const QString &eventName, const QString &targetId, const QString &, bool isVariable,
                                    const QStringList &excludedKeys)
{
    // Taken first, while the pointer is still at the button that was clicked, so the popup opens
    // there.
    const QPoint pos = QCursor::pos();
    PropertyChoice choice;
    if (isVariable) {
        // A target may name a field of a variable: "$pump.min" becomes "$pump", cut at the last
        // dot. Without a dot lastIndexOf() gives -1 and the whole id is the name.
        const int dot = targetId.lastIndexOf(QLatin1Char('.'));
        const QString name = dot > 0 ? targetId.left(dot) : targetId;
        DataVariable variable;
        for (const DataVariable &v : availableVariables()) {
            if (v.name == name) {
                variable = v;
                break;
            }
        }
        if (m_pickers.selectVariableProperty)
            choice = m_pickers.selectVariableProperty(pos, variable, excludedKeys, this);
    } else if (m_pickers.selectWidgetProperty) {
        choice = m_pickers.selectWidgetProperty(pos, widgetMetaForInstance(targetId).properties, excludedKeys, this);
    }
    // An empty key means that nothing was chosen, and the binding stays as it is.
    if (!choice.key.isEmpty())
        applyPropertyChoice(eventName, targetId, isVariable, choice);
}

// Fills the first unfinished action of the target, or appends a new one when all are in use. The
// pending row thus turns into an action row, and a further choice for the same target becomes a
// second action.
void EventBindingDock::applyPropertyChoice(const QString &eventName, const QString &targetId, bool isVariable,
                                           const PropertyChoice &choice)
{
    editBinding(eventName, tr("选择属性 %1").arg(choice.key), [&](EventBinding &b) {
        EventAction *slot = nullptr;
        QString targetName;
        bool haveName = false;
        for (EventAction &a : b.actions) {
            if (a.targetId != targetId)
                continue;
            // An appended action takes its name from the first action of the same target, so both
            // show the same chip.
            if (!haveName) {
                targetName = a.targetName;
                haveName = true;
            }
            if (!slot && a.params.value(QStringLiteral("property")).toString().isEmpty() && a.method.isEmpty())
                slot = &a;
        }
        if (!slot) {
            EventAction a;
            a.id = newActionId();
            a.targetId = targetId;
            a.targetName = targetName;
            b.actions.append(a);
            // Taken only after the append, which may move the list's elements in memory. Nothing
            // is added while slot is in use.
            slot = &b.actions.last();
        }
        if (isVariable && choice.isVariableAction) {
            slot->type = QStringLiteral("data_variable");
            // A plain method such as "increment" is stored as the method itself. A choice with a
            // meta field is stored as method "set", with the field's name in the parameters.
            if (choice.metaField.isEmpty()) {
                slot->method = choice.key;
            } else {
                slot->method = QStringLiteral("set");
                slot->params.insert(QStringLiteral("field"), choice.metaField);
            }
        } else {
            slot->type = QStringLiteral("set_property");
            slot->params.insert(QStringLiteral("property"), choice.key);
        }
        // Stored as text because the editors read and write text: a default of true becomes
        // "true", which the boolean list can find.
        slot->params.insert(QStringLiteral("value"), choice.value.toString());
        slot->label = choice.label;
        slot->enabled = true;
    });
}

void EventBindingDock::editConditionalValues(const QString &eventName, const QString &actionId,
                                             const EventAction &action)
{
    if (!m_pickers.editConditions)
        return;
    QList<ConditionalValue> values;
    const QList<WidgetInstance> instances = m_scene ? m_scene->instances() : QList<WidgetInstance>();
    // The picker gets the values the card was drawn with and returns the complete new list; on
    // cancel the action is not touched.
    if (m_pickers.editConditions(instances, availableVariables(), sceneWidgetMetas(), action.conditionalValues, this,
                                 &values))
        applyConditionalValues(eventName, actionId, values);
}

// Stores the list and a readable summary for the button's tip. The value in the parameters stays
// the plain one; the summary and the first value have keys of their own.
void EventBindingDock::applyConditionalValues(const QString &eventName, const QString &actionId,
                                              const QList<ConditionalValue> &values)
{
    editAction(eventName, actionId, tr("更新条件值"), [&](EventAction &a) {
        const QString origKey = QStringLiteral("_origValue"), summaryKey = QStringLiteral("_condSummary"),
                      valueKey = QStringLiteral("value");
        // Earlier versions wrote the summary over the value; give such an action its value back.
        if (a.params.contains(summaryKey) && a.params.contains(origKey) &&
            a.params.value(valueKey).toString() == a.params.value(summaryKey).toString()) {
            // With value "S", summary "S" and original value "5", the value becomes "5" again.
            // This has to come before the summary is rebuilt or removed, since the comparison
            // needs the old one.
            a.params.insert(valueKey, a.params.value(origKey));
        }
        a.conditionalValues = values;
        if (a.condition.trimmed().isEmpty())
            a.condition = QStringLiteral("true");
        if (values.isEmpty()) {
            // An empty list takes away only the summary; the condition and the kept original value
            // stay.
            a.params.remove(summaryKey);
            return;
        }
        // Written the first time only, so later changes of the conditions do not replace the
        // original value.
        if (!a.params.contains(origKey))
            a.params.insert(origKey, a.params.value(valueKey));
        // A condition "$t > 50" with value "red" gives "[IF] $t > 50 → red". An entry whose
        // condition is exactly "true" is headed [ELSE], and " | " separates the entries in list
        // order.
        QStringList parts;
        for (const ConditionalValue &cv : values) {
            const QString head = cv.condition == QLatin1String("true") ? QStringLiteral("[ELSE] ")
                                                                       : QStringLiteral("[IF] ") + cv.condition;
            parts.append(head + QStringLiteral(" → ") + cv.value);
        }
        a.params.insert(summaryKey, parts.join(QStringLiteral(" | ")));
    });
}

void EventBindingDock::setActionLogValue(const QString &eventName, const QString &actionId, bool on)
{
    // Switching on and off have different texts and so different merge keys, which gives the two
    // commands nothing to merge by.
    editAction(eventName, actionId, on ? tr("启用调试日志") : tr("关闭调试日志"),
               [&](EventAction &a) { a.logValue = on; });
}

void EventBindingDock::setActionCode(const QString &eventName, const QString &actionId, const QString &code)
{
    // The text is the same each time, so repeated edits of one script share a merge key.
    editAction(eventName, actionId, tr("编辑自定义脚本"), [&](EventAction &a) { a.code = code; });
}

void EventBindingDock::setActionValue(const QString &eventName, const QString &actionId, const QString &value)
{
    // Without the flag the scene's signal would rebuild the cards on each keystroke and delete the
    // field being typed in, with its focus and cursor. It works because the signal arrives while
    // the command is being pushed.
    m_suppressRebuild = true;
    editAction(eventName, actionId, tr("修改属性值"),
               [&](EventAction &a) { a.params.insert(QStringLiteral("value"), value); });
    // Cleared right after the edit, so that a later undo or redo, which does not come from the
    // field, draws the cards again.
    m_suppressRebuild = false;
}

void EventBindingDock::setActionValueSource(const QString &eventName, const QString &actionId, const QString &source)
{
    // Only the source changes; the fixed value stays in "value" and is used again after switching
    // back. A fixed value is marked by having no "valueSource" entry, not by an empty one.
    editAction(eventName, actionId, source.isEmpty() ? tr("切换为固定值") : tr("切换为事件值"), [&](EventAction &a) {
        if (source.isEmpty())
            a.params.remove(QStringLiteral("valueSource"));
        else
            a.params.insert(QStringLiteral("valueSource"), source);
    });
}
