/*
 * Builds one EventAction from a form. The action type picks a page of the stack and refills the
 * target table; the target refills the property list and its value, and on the module page a
 * module fills the functions and a function the parameter editors. These chains run through
 * signals, which are blocked while a list is refilled and followed by one direct call to the next
 * step. A target id that begins with "$" stands for a variable. action() reads the fields when it
 * is called and puts the result together from them.
 */
#include "events/eventactiondialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

// The form's own texts are English in every language; only the action label it writes into the
// result goes through the catalogues.
namespace
{
// text is what the list shows; type is kept as item data and is what currentType returns, so the
// wording can change without touching the comparisons.
struct ActionType {
    const char *text;
    const char *type;
};
// The dialog opens with the first entry. A type added here also needs its page in
// updateActionPage, its label in actionTypeLabel and its branch in action(), and its rows in
// reloadTargets if it has a target.
const ActionType kTypes[] = {{"Load Screen", "load_screen"},
                             {"Custom Code", "custom_code"},
                             {"Set Property", "set_property"},
                             {"Call Method", "call_method"},
                             {"Call Module", "call_module"}};

// The word becomes part of the variable's kind in the Type column, where the search matches it
// too. A type outside these four is shown as it stands.
QString variableTypeWord(const QString &type)
{
    if (type == QLatin1String("number"))
        return QStringLiteral("数值");
    if (type == QLatin1String("string"))
        return QStringLiteral("字符串");
    if (type == QLatin1String("boolean"))
        return QStringLiteral("布尔");
    if (type == QLatin1String("list"))
        return QStringLiteral("列表");
    return type;
}

// An invalid or null value becomes an empty text, so the value field is left blank instead of
// showing a made-up default.
QString valueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

// One text that contains the filter is enough, in upper or lower case: "lab" finds Label_1. An
// empty filter lets everything through, so the full list shows before a search.
bool listed(const QString &filter, const QStringList &texts)
{
    if (filter.isEmpty())
        return true;
    for (const QString &t : texts) {
        if (t.contains(filter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

// The lists are filled before the signals are connected, so no handler runs on a half-built form.
// The calls at the end then do by hand what those signals would have done.
EventActionDialog::EventActionDialog(const QString &eventName, const QList<ScreenData> &pages,
                                     const QList<WidgetInstance> &instances, const QList<WidgetMeta> &metas,
                                     const QList<DataVariable> &variables, const QList<ActionModuleMeta> &modules,
                                     QWidget *parent)
    : QDialog(parent), m_pages(pages), m_instances(instances), m_variables(variables), m_modules(modules)
{
    // Keyed by id, so an instance's widgetId leads straight to its metadata.
    for (const WidgetMeta &m : metas)
        m_metas.insert(m.id, m);
    setWindowTitle(QStringLiteral("Configure Event Action - %1").arg(eventName));
    resize(560, 460);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto *top = new QFormLayout;
    m_typeCombo = new QComboBox(this);
    for (const ActionType &t : kTypes)
        m_typeCombo->addItem(QLatin1String(t.text), QLatin1String(t.type));
    top->addRow(QStringLiteral("Action"), m_typeCombo);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Search target..."));
    top->addRow(QStringLiteral("Target"), m_search);
    layout->addLayout(top);

    m_table = new QTableWidget(0, 2, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Target")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table, 1);

    m_stack = new QStackedWidget(this);
    // Page 0 is blank, for a type without fields of its own. Code, property, method and module
    // follow as 1 to 4, the numbers updateActionPage uses, so a page put in between shifts those.
    m_stack->addWidget(new QWidget(m_stack));
    m_code = new QPlainTextEdit(m_stack);
    m_code->setPlaceholderText(
        QStringLiteral("-- self = current widget instance, e = event\nprint('event triggered')"));
    m_stack->addWidget(m_code);
    auto *propertyPage = new QWidget(m_stack);
    auto *propertyForm = new QFormLayout(propertyPage);
    m_propertyCombo = new QComboBox(propertyPage);
    m_propertyCombo->setEditable(true);
    // Without this, Return in the edit field would add the typed name to the list as an entry that
    // has no PropertyKeyRole key.
    m_propertyCombo->setInsertPolicy(QComboBox::NoInsert);
    m_propertyCombo->lineEdit()->setPlaceholderText(QStringLiteral("Property name, e.g. text"));
    propertyForm->addRow(QStringLiteral("Property"), m_propertyCombo);
    m_value = new QLineEdit(propertyPage);
    m_value->setPlaceholderText(QStringLiteral("Property value"));
    propertyForm->addRow(QStringLiteral("Value"), m_value);
    m_stack->addWidget(propertyPage);
    auto *methodPage = new QWidget(m_stack);
    auto *methodForm = new QFormLayout(methodPage);
    m_method = new QLineEdit(methodPage);
    m_method->setPlaceholderText(QStringLiteral("Method name, e.g. show"));
    methodForm->addRow(QStringLiteral("Method"), m_method);
    m_stack->addWidget(methodPage);
    auto *modulePage = new QWidget(m_stack);
    auto *moduleForm = new QFormLayout(modulePage);
    m_moduleCombo = new QComboBox(modulePage);
    // The path goes along as item data because currentModule finds the module by it; the name is
    // for display.
    for (const ActionModuleMeta &m : m_modules)
        m_moduleCombo->addItem(m.name, m.modulePath);
    moduleForm->addRow(QStringLiteral("Module"), m_moduleCombo);
    m_functionCombo = new QComboBox(modulePage);
    moduleForm->addRow(QStringLiteral("Function"), m_functionCombo);
    // The parameter rows have a form of their own, so rebuildParameters can empty it without
    // losing the Module and Function rows.
    auto *params = new QWidget(modulePage);
    m_paramForm = new QFormLayout(params);
    m_paramForm->setContentsMargins(0, 0, 0, 0);
    moduleForm->addRow(QStringLiteral("Parameters"), params);
    m_stack->addWidget(modulePage);
    layout->addWidget(m_stack);

    auto *common = new QFormLayout;
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_enabled->setChecked(true);
    common->addRow(QString(), m_enabled);
    m_delay = new QSpinBox(this);
    m_delay->setRange(0, 60000);
    m_delay->setSuffix(QStringLiteral(" ms"));
    m_delay->setToolTip(QStringLiteral("Delay before execution"));
    common->addRow(QStringLiteral("Delay"), m_delay);
    m_condition = new QLineEdit(this);
    m_condition->setPlaceholderText(QStringLiteral("Lua expression, e.g. value > 10"));
    m_condition->setToolTip(QStringLiteral("Condition expression; empty = always execute"));
    common->addRow(QStringLiteral("Condition"), m_condition);
    layout->addLayout(common);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Confirm"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);

    connect(m_typeCombo, &QComboBox::currentIndexChanged, this, [this] {
        updateActionPage();
        reloadTargets();
    });
    connect(m_search, &QLineEdit::textChanged, this, &EventActionDialog::reloadTargets);
    // The empty key asks reloadProperties to hold on to the property now shown, so moving through
    // the targets does not lose the choice.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this] { reloadProperties(QString(), true); });
    connect(m_propertyCombo, &QComboBox::currentIndexChanged, this, &EventActionDialog::onPropertyChanged);
    connect(m_moduleCombo, &QComboBox::currentIndexChanged, this, &EventActionDialog::reloadFunctions);
    connect(m_functionCombo, &QComboBox::currentIndexChanged, this, &EventActionDialog::rebuildParameters);

    // The module list was filled before its signal was connected, so the functions of the first
    // module have to be loaded here.
    if (!m_modules.isEmpty())
        reloadFunctions();
    updateActionPage();
    reloadTargets();
    reloadProperties(QString(), true);
}

// A real change of type brings page and targets along through the combo's signal. A type the list
// does not have leaves the current one in place, and the combo is locked all the same.
void EventActionDialog::fixActionType(const QString &type)
{
    const int index = m_typeCombo->findData(type);
    if (index >= 0)
        m_typeCombo->setCurrentIndex(index);
    m_typeCombo->setEnabled(false);
    m_typeFixed = true;
    // The refresh set off by the combo ran while m_typeFixed was still false, and there was none
    // if the type was already current, so the stricter rule for OK is applied here.
    updateOkButton();
}

QString EventActionDialog::currentType() const
{
    return m_typeCombo->currentData().toString();
}

// The texts stand as literals inside tr, because Qt's translation tools collect them from the
// source; a tr call on a variable would not be found. An unknown type comes back unchanged.
QString EventActionDialog::actionTypeLabel(const QString &type)
{
    if (type == QLatin1String("load_screen"))
        return tr("Load Screen");
    if (type == QLatin1String("custom_code"))
        return tr("Custom Code");
    if (type == QLatin1String("set_property"))
        return tr("Set Property");
    if (type == QLatin1String("call_method"))
        return tr("Call Method");
    if (type == QLatin1String("call_module"))
        return tr("Call Module");
    return type;
}

void EventActionDialog::updateActionPage()
{
    const QString type = currentType();
    const bool targets = type == QLatin1String("load_screen") || type == QLatin1String("set_property") ||
                         type == QLatin1String("call_method");
    m_search->setEnabled(targets);
    m_table->setEnabled(targets);
    // load_screen stays on the blank page, since the table already holds what it needs.
    int page = 0;
    if (type == QLatin1String("custom_code"))
        page = 1;
    else if (type == QLatin1String("set_property"))
        page = 2;
    else if (type == QLatin1String("call_method"))
        page = 3;
    else if (type == QLatin1String("call_module"))
        page = 4;
    m_stack->setCurrentIndex(page);
    updateOkButton();
}

// Gathers the matching rows first and then fills the table in one go. Widgets and screens can also
// be found by their id, which the table does not show. call_module fits neither branch and leaves
// the table empty, so action() finds no row for it.
void EventActionDialog::reloadTargets()
{
    const QString type = currentType();
    const QString f = m_search->text().trimmed();
    struct Row {
        QString kind, text, id, display;
    };
    QList<Row> rows;
    if (type == QLatin1String("load_screen")) {
        for (const ScreenData &s : m_pages) {
            if (listed(f, {QStringLiteral("Screen"), s.name, s.id}))
                rows.append({QStringLiteral("Screen"), s.name, s.id, s.name});
        }
    } else if (type == QLatin1String("set_property") || type == QLatin1String("call_method") ||
               type == QLatin1String("custom_code")) {
        for (const WidgetInstance &w : m_instances) {
            // An unnamed widget goes by its type id, in the table as well as in the target name of
            // the result.
            const QString text = w.name.isEmpty() ? w.widgetId : w.name;
            if (listed(f, {w.widgetId, text, w.instanceId}))
                rows.append({w.widgetId, text, w.instanceId, text});
        }
        // A variable's name doubles as its id. reloadProperties and action() recognise a variable
        // by a leading "$" in that id, so the name has to carry it.
        for (const DataVariable &v : m_variables) {
            const QString kind = QStringLiteral("变量 [%1]").arg(variableTypeWord(v.type));
            if (listed(f, {kind, v.name}))
                rows.append({kind, v.name, v.name, v.name});
        }
    }
    {
        // Emptying the table and selecting a row would fire currentCellChanged and reload the
        // properties from a half-filled table. With the signals held back, that happens once,
        // after the closing brace has ended the block.
        const QSignalBlocker block(m_table);
        m_table->setRowCount(0);
        m_table->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const Row &row = rows.at(r);
            for (int c = 0; c < 2; ++c) {
                auto *item = new QTableWidgetItem(c == 0 ? row.kind : row.text);
                item->setData(TargetIdRole, row.id);
                item->setData(TargetTextRole, row.display);
                m_table->setItem(r, c, item);
            }
        }
        // A refill puts the choice back on the first match, so typing in the search can change the
        // target. selectRow also sets the current row, which is what currentTargetId and action()
        // read.
        if (!rows.isEmpty())
            m_table->selectRow(0);
    }
    reloadProperties(QString(), true);
}

// Without a current row, as after a search that finds nothing, the id is empty, and the property
// list then has no target to fill from.
QString EventActionDialog::currentTargetId() const
{
    const int row = m_table->currentRow();
    const QTableWidgetItem *item = row >= 0 ? m_table->item(row, 0) : nullptr;
    return item ? item->data(TargetIdRole).toString() : QString();
}

// The pointer leads into m_instances and stays owned by it, so it holds only while that list is
// unchanged. An unknown id gives null.
const WidgetInstance *EventActionDialog::instanceById(const QString &id) const
{
    for (const WidgetInstance &w : m_instances) {
        if (w.instanceId == id)
            return &w;
    }
    return nullptr;
}

const DataVariable *EventActionDialog::variableByName(const QString &name) const
{
    for (const DataVariable &v : m_variables) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

// Refills the property list for the current target and tries to keep the property. With "text"
// chosen, a target that has it shows it selected and one that lacks it shows it as typed text;
// with nothing chosen the first entry is taken. The old key has to be read before clear(), which
// wipes it.
void EventActionDialog::reloadProperties(const QString &preferredKey, bool fillValue)
{
    // The key, not the entry's text: a labelled entry reads "label (key)".
    const QString preferred = preferredKey.isEmpty() ? currentPropertyKey() : preferredKey;
    const QString targetId = currentTargetId();
    const bool isVariable = targetId.startsWith(QLatin1Char('$'));
    const DataVariable *variable = isVariable ? variableByName(targetId) : nullptr;
    const WidgetInstance *instance = isVariable ? nullptr : instanceById(targetId);
    // An instance whose type has no metadata gets an empty WidgetMeta: nothing is listed, but a
    // name can still be typed.
    const WidgetMeta meta = instance ? m_metas.value(instance->widgetId) : WidgetMeta();
    {
        // Otherwise clearing and adding would run onPropertyChanged, which overwrites the value
        // field even when fillValue is false.
        const QSignalBlocker block(m_propertyCombo);
        m_propertyCombo->clear();
        int current = -1;
        if (variable) {
            for (const VariableMetaField &field : variable->metaFields) {
                // The label "Width" on the field "width" reads "Width (width)". A label that is
                // missing or equal to the name is not shown twice.
                const bool labelled = !field.label.isEmpty() && field.label != field.name;
                m_propertyCombo->addItem(labelled ? QStringLiteral("%1 (%2)").arg(field.label, field.name) : field.name,
                                         field.name);
                m_propertyCombo->setItemData(m_propertyCombo->count() - 1, field.name, PropertyKeyRole);
                // The test for current < 0 keeps the first of two fields with the same name.
                if (field.name == preferred && current < 0)
                    current = m_propertyCombo->count() - 1;
            }
        } else if (instance) {
            for (const PropertyMeta &p : meta.properties) {
                if (p.hidden)
                    continue;
                const bool labelled = !p.label.isEmpty() && p.label != p.name;
                m_propertyCombo->addItem(labelled ? QStringLiteral("%1 (%2)").arg(p.label, p.name) : p.name, p.name);
                const int index = m_propertyCombo->count() - 1;
                m_propertyCombo->setItemData(index, p.name, PropertyKeyRole);
                if (!p.description.isEmpty())
                    m_propertyCombo->setItemData(index, p.description, Qt::ToolTipRole);
                if (p.name == preferred && current < 0)
                    current = index;
            }
        }
        if (current >= 0) {
            m_propertyCombo->setCurrentIndex(current);
        } else if (!preferred.isEmpty()) {
            // A combo selects its first item as it is filled, so that choice is dropped here.
            // Doing so also clears the edit text, which is why the name is put in afterwards.
            m_propertyCombo->setCurrentIndex(-1);
            m_propertyCombo->setEditText(preferred);
        } else if (m_propertyCombo->count() > 0) {
            m_propertyCombo->setCurrentIndex(0);
        }
    }
    if (!fillValue)
        return;
    // A variable has one value, whichever of its fields is chosen.
    if (variable) {
        m_value->setText(valueText(variable->value));
        return;
    }
    if (instance) {
        // Read again because the selection was settled just above. A typed name that is none of
        // the properties leaves the value field as it was.
        const QString key = currentPropertyKey();
        for (const PropertyMeta &p : meta.properties) {
            if (p.name == key) {
                m_value->setText(propertyValueText(*instance, p));
                return;
            }
        }
    }
}

// Typing over a chosen entry changes the text but not the index, so the index counts only while
// the text still matches its entry. "Text (text)" as selected gives the key "text"; "opacity"
// typed over it gives "opacity".
QString EventActionDialog::currentPropertyKey() const
{
    const int index = m_propertyCombo->currentIndex();
    if (index >= 0 && m_propertyCombo->currentText() == m_propertyCombo->itemText(index)) {
        const QString key = m_propertyCombo->itemData(index, PropertyKeyRole).toString();
        if (!key.isEmpty())
            return key;
    }
    return m_propertyCombo->currentText();
}

// Puts the instance's value for the newly chosen property into the value field. A variable is
// passed over, since its value does not depend on the property.
void EventActionDialog::onPropertyChanged()
{
    const QString key = currentPropertyKey();
    const QString targetId = currentTargetId();
    if (key.isEmpty() || targetId.startsWith(QLatin1Char('$')))
        return;
    const WidgetInstance *instance = instanceById(targetId);
    if (!instance)
        return;
    for (const PropertyMeta &p : m_metas.value(instance->widgetId).properties) {
        if (p.name == key) {
            m_value->setText(propertyValueText(*instance, p));
            return;
        }
    }
}

// Position and size are read from the instance's own fields, ahead of the property map, so a map
// entry of the same name has no say.
QString EventActionDialog::propertyValueText(const WidgetInstance &instance, const PropertyMeta &property)
{
    const QString &name = property.name;
    if (name == QLatin1String("x"))
        return QString::number(instance.x);
    if (name == QLatin1String("y"))
        return QString::number(instance.y);
    if (name == QLatin1String("width"))
        return QString::number(instance.width);
    if (name == QLatin1String("height"))
        return QString::number(instance.height);
    // Asking contains, and not whether the value is null, keeps a property that was set to null
    // empty instead of showing its default.
    return valueText(instance.properties.contains(name) ? instance.properties.value(name) : property.defaultValue);
}

const ActionModuleMeta *EventActionDialog::currentModule() const
{
    if (m_moduleCombo->currentIndex() < 0)
        return nullptr;
    const QString path = m_moduleCombo->currentData().toString();
    for (const ActionModuleMeta &m : m_modules) {
        if (m.modulePath == path)
            return &m;
    }
    return nullptr;
}

// The combo index serves as the index into actions, because reloadFunctions adds the functions in
// that order and skips none. Sorting or filtering that list would make this return the wrong
// function.
const ModuleActionMeta *EventActionDialog::currentFunction() const
{
    const ActionModuleMeta *module = currentModule();
    const int index = m_functionCombo->currentIndex();
    if (!module || index < 0 || index >= module->actions.size())
        return nullptr;
    return &module->actions.at(index);
}

// The signal is blocked so that the refill does not rebuild the parameters several times over. The
// direct call at the end also covers a module without functions, whose parameter rows have to go.
void EventActionDialog::reloadFunctions()
{
    {
        const QSignalBlocker block(m_functionCombo);
        m_functionCombo->clear();
        if (const ActionModuleMeta *module = currentModule()) {
            for (const ModuleActionMeta &a : module->actions)
                m_functionCombo->addItem(a.name.isEmpty() ? a.id : a.name, a.id);
        }
        if (m_functionCombo->count() > 0)
            m_functionCombo->setCurrentIndex(0);
    }
    rebuildParameters();
}

void EventActionDialog::rebuildParameters()
{
    // removeRow deletes the editors along with the row, which leaves the pointers in
    // m_paramEditors dangling; the list is cleared before it is filled again or read.
    while (m_paramForm->rowCount() > 0)
        m_paramForm->removeRow(0);
    m_paramEditors.clear();
    if (const ModuleActionMeta *function = currentFunction()) {
        QWidget *host = m_paramForm->parentWidget();
        for (const ModuleActionParam &p : function->params) {
            QWidget *editor = nullptr;
            if (p.type == QLatin1String("number")) {
                auto *spin = new QSpinBox(host);
                // The range comes before the value, as a spin box starts with 0 to 99 and would
                // cut a default of 250 to 99. A default of 2.7 becomes 2, one of 100000 stops at
                // 99999, and text that is not a number leaves 0.
                spin->setRange(-99999, 99999);
                bool ok = false;
                const double v = p.defaultValue.toDouble(&ok);
                if (ok)
                    spin->setValue(int(v));
                editor = spin;
            } else if (p.type == QLatin1String("boolean")) {
                auto *check = new QCheckBox(host);
                check->setChecked(p.defaultValue.toBool());
                editor = check;
            } else {
                editor = new QLineEdit(p.defaultValue.toString(), host);
            }
            m_paramForm->addRow(p.label.isEmpty() ? p.name : p.label, editor);
            // The row may show a label, but action() files the value under the parameter's name,
            // so the name is kept beside the editor.
            m_paramEditors.append({p.name, editor});
        }
    }
    updateOkButton();
}

void EventActionDialog::updateOkButton()
{
    // OK stays enabled unless the type was fixed to call_module and the module or the function is
    // lacking. Without a fixed type, an incomplete call_module can be confirmed.
    bool ok = true;
    if (m_typeFixed && currentType() == QLatin1String("call_module"))
        ok = currentModule() && currentFunction();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

// A new id is made on each call, so calling this twice on one form gives two actions with
// different ids.
EventAction EventActionDialog::action() const
{
    EventAction a;
    a.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.type = currentType();
    a.label = actionTypeLabel(a.type);
    a.enabled = m_enabled->isChecked();
    a.delayMs = m_delay->value();
    a.condition = m_condition->text().trimmed();
    const int row = m_table->currentRow();
    if (const QTableWidgetItem *item = row >= 0 ? m_table->item(row, 0) : nullptr) {
        a.targetId = item->data(TargetIdRole).toString();
        a.targetName = item->data(TargetTextRole).toString();
    }
    if (a.type == QLatin1String("load_screen")) {
        a.method = QStringLiteral("goto_page");
    } else if (a.type == QLatin1String("custom_code")) {
        a.code = m_code->toPlainText();
    } else if (a.type == QLatin1String("set_property")) {
        // The type turns into set_variable after the label was made, so the label keeps the words
        // for set_property. With the target $count and the value 5 the result is a set_variable
        // without a method, and its value is the text "5".
        if (a.targetId.startsWith(QLatin1Char('$')))
            a.type = QStringLiteral("set_variable");
        else
            a.method = QStringLiteral("set_property");
        a.params.insert(QStringLiteral("property"), currentPropertyKey());
        a.params.insert(QStringLiteral("value"), m_value->text());
    } else if (a.type == QLatin1String("call_method")) {
        a.method = m_method->text();
        a.params.insert(QStringLiteral("method"), a.method);
    } else if (a.type == QLatin1String("call_module")) {
        if (const ActionModuleMeta *module = currentModule()) {
            // With no row in the table for this type, targetId stays empty and the module's path
            // takes the place of the target name.
            a.targetName = module->modulePath;
            if (const ModuleActionMeta *function = currentFunction()) {
                a.method = function->id;
                for (const auto &[name, editor] : m_paramEditors) {
                    // The class of the editor decides what is stored: a whole number, a boolean or
                    // a text, in line with rebuildParameters. An editor of another class would
                    // have to be added here too, or its parameter would be left out.
                    if (auto *spin = qobject_cast<QSpinBox *>(editor))
                        a.params.insert(name, spin->value());
                    else if (auto *check = qobject_cast<QCheckBox *>(editor))
                        a.params.insert(name, check->isChecked());
                    else if (auto *line = qobject_cast<QLineEdit *>(editor))
                        a.params.insert(name, line->text());
                }
            }
        }
    }
    return a;
}
