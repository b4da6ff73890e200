/*
 * Lets the user edit the variable bindings of one widget instance on a working copy and writes
 * them to the scene on Apply. The constructor merges project and gateway variables and builds one
 * row per bindable property; each row keeps the value found at opening beside the edited one.
 * Binding and unbinding change the row and its status display, while onApply() compares the two
 * values and writes the rows that differ. Gateway imports and removals are requested during
 * editing, so they do not wait for Apply.
 */
#include "variables/variablebindingdialog.h"

#include "canvas/canvasscene.h"
#include "model/mergedatavariables.h"
#include "model/widgetinstance.h"
#include "variables/gatewaypointdock.h"
#include "variables/variableselectdialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUndoStack>
#include <QVBoxLayout>

namespace
{
// A leading "$" is what tells a binding from a plain property value: "$speed" is bound, while "12"
// and an empty text are not.
bool isBound(const QString &binding)
{
    return !binding.isEmpty() && binding.startsWith(QLatin1Char('$'));
}
} // namespace

VariableBindingDialog::VariableBindingDialog(CanvasScene *scene, const QString &instanceId,
                                             const QList<WidgetMeta> &metas, const QList<DataVariable> &variables,
                                             GatewayPointDock *gatewayDock, QWidget *parent)
    : QDialog(parent), m_scene(scene), m_instanceId(instanceId), m_metas(metas), m_gatewayDock(gatewayDock)
{
    setModal(true);
    setFont(QApplication::font());
    setWindowTitle(tr("变量绑定"));
    resize(260, 440);

    // The gateway list is kept apart from the merged one as well, because the picker and the
    // update after a removal need to know which variables the gateway still offers.
    if (gatewayDock && gatewayDock->hasPoints())
        m_gatewayVariables = gatewayDock->gatewayVariables();
    m_variables = mergeDataVariables(variables, m_gatewayVariables);

    WidgetInstance instance;
    const bool found = scene && scene->instanceData(instanceId, &instance);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    // The heading falls back from the instance's name to its own id, and to the id passed in when
    // the scene does not know the instance.
    auto *heading = new QLabel(tr("控件：%1")
                                   .arg(found && !instance.name.isEmpty() ? instance.name
                                        : found                           ? instance.instanceId
                                                                          : instanceId),
                               this);
    heading->setObjectName(QStringLiteral("bindingHeading"));
    heading->setProperty("fenRole", QStringLiteral("heading"));
    layout->addWidget(heading);
    auto *hint = new QLabel(tr("为控件的可绑定属性设置数据变量。"), this);
    hint->setProperty("fenRole", QStringLiteral("muted"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setWidgetResizable(true);
    m_content = new QWidget(m_scrollArea);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(2);
    m_scrollArea->setWidget(m_content);
    layout->addWidget(m_scrollArea, 1);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(tr("应用"));
    box->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(box, &QDialogButtonBox::accepted, this, &VariableBindingDialog::onApply);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    // Without the instance there is nothing to read values from, so the dialog stays without rows
    // and Apply finds no changes.
    if (found)
        buildRows();
}

// Runs once, from the constructor, after the instance was found. It collects the rows first and
// connects them in a second pass, because the handlers address a row by its index in m_rows and
// appending may move the Row objects in memory. Rows are not removed or reordered later, so the
// captured indexes stay valid.
void VariableBindingDialog::buildRows()
{
    WidgetInstance instance;
    m_scene->instanceData(m_instanceId, &instance);
    WidgetMeta type;
    for (const WidgetMeta &meta : m_metas) {
        if (meta.id == instance.widgetId) {
            type = meta;
            break;
        }
    }
    for (const PropertyMeta &property : type.properties) {
        if (!property.bindable || property.hidden)
            continue;
        Row row;
        row.propertyName = property.name;
        row.label = property.label.isEmpty() ? property.name : property.label;
        row.defaultValue = property.defaultValue;
        row.defaultText = property.defaultValue.toString();
        // contains() separates a property stored as empty from one not stored at all; the latter
        // shows its default. With a default of "0" and nothing stored, both valueAtOpen and
        // binding start as "0", so the row counts as unbound and unchanged.
        row.valueAtOpen = instance.properties.contains(property.name)
                              ? instance.properties.value(property.name).toString()
                              : row.defaultText;
        row.binding = row.valueAtOpen;

        auto *rowWidget = new QWidget(m_content);
        rowWidget->setObjectName(QStringLiteral("bindingRow_") + property.name);
        auto *h = new QHBoxLayout(rowWidget);
        h->setContentsMargins(4, 3, 4, 3);
        h->setSpacing(8);
        // The label is a source text from the widget's metadata, so it is looked up in the
        // "PropertyMeta" context and not in this dialog's own.
        row.nameLabel =
            new QLabel(QCoreApplication::translate("PropertyMeta", row.label.toUtf8().constData()), rowWidget);
        row.nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row.statusLabel = new QLabel(rowWidget);
        row.statusLabel->setWordWrap(false);
        row.bindButton = new QPushButton(rowWidget);
        row.bindButton->setFixedWidth(60);
        row.unbindButton = new QPushButton(QStringLiteral("✕"), rowWidget);
        row.unbindButton->setFixedWidth(28);
        row.unbindButton->setToolTip(tr("解绑"));
        h->addWidget(row.nameLabel);
        h->addWidget(row.statusLabel, 1);
        h->addWidget(row.bindButton);
        h->addWidget(row.unbindButton);
        m_contentLayout->addWidget(rowWidget);
        m_rows.append(row);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        connect(m_rows[i].bindButton, &QPushButton::clicked, this, [this, i] { onBindClicked(i); });
        connect(m_rows[i].unbindButton, &QPushButton::clicked, this, [this, i] { onUnbindClicked(i); });
        showRowStatus(i);
    }
    if (m_rows.isEmpty()) {
        auto *none = new QLabel(tr("（该控件无可绑定属性）"), m_content);
        none->setObjectName(QStringLiteral("bindingNoProperties"));
        none->setProperty("fenRole", QStringLiteral("muted"));
        m_contentLayout->addWidget(none);
    }
    m_contentLayout->addStretch();
}

bool VariableBindingDialog::variableExists(const QString &name) const
{
    for (const DataVariable &variable : m_variables)
        if (variable.name == name)
            return true;
    return false;
}

// Redraws one row from its binding in one of three states: unbound, bound to a known variable, or
// bound to a name missing from m_variables. Call it after changing a row's binding, and for every
// row after changing m_variables.
void VariableBindingDialog::showRowStatus(int rowIndex)
{
    Row &row = m_rows[rowIndex];
    if (!isBound(row.binding)) {
        row.statusLabel->setText(tr("（未绑定）"));
        row.statusLabel->setStyleSheet(QString());
        row.statusLabel->setToolTip(QString());
        row.bindButton->setText(tr("🔗 绑定"));
        row.unbindButton->hide();
        return;
    }
    row.statusLabel->setText(row.binding);
    // The variable list holds base names, so the field is cut off before the lookup: "$speed.unit"
    // is looked up as "$speed". The comparison is exact, including letter case and the "$".
    const QString base = row.binding.section(QLatin1Char('.'), 0, 0);
    if (variableExists(base)) {
        row.statusLabel->setStyleSheet(
            QStringLiteral("color: #6f9; background-color: #1a3a2a; padding: 2px 6px; border-radius: 3px;"));
        row.statusLabel->setToolTip(tr("已绑定：%1").arg(row.binding));
    } else {
        row.statusLabel->setStyleSheet(
            QStringLiteral("color: #f0a020; background-color: #3a2a10; padding: 2px 6px; border-radius: 3px;"));
        row.statusLabel->setToolTip(tr("变量 %1 不存在，请重新选择").arg(row.binding));
    }
    row.bindButton->setText(tr("更改"));
    row.unbindButton->show();
}

void VariableBindingDialog::onBindClicked(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_rows.size() || m_variables.isEmpty())
        return;
    // A plain value such as "12" is no reference, so the picker then starts without a
    // preselection.
    const QString current = isBound(m_rows[rowIndex].binding) ? m_rows[rowIndex].binding : QString();
    VariableSelectDialog picker(m_variables, current, this);
    picker.setGatewayVariables(m_gatewayVariables);
    // The picker can delete gateway variables while it is open. The request is passed on to this
    // dialog's owner and the same removal is applied to the local list, so the other rows show at
    // once whether their variable still exists. This holds even if the picker is then cancelled.
    connect(&picker, &VariableSelectDialog::removeGatewayVariablesRequested, this, [this](const QStringList &ids) {
        emit removeGatewayVariablesRequested(ids);
        m_variables = VariableSelectDialog::withoutRemovedVariables(m_variables, ids, m_gatewayVariables);
        for (int i = 0; i < m_rows.size(); ++i)
            showRowStatus(i);
    });
    if (picker.exec() != QDialog::Accepted || picker.selectedVariable().isEmpty())
        return;
    const QString reference = picker.selectedVariable();
    m_rows[rowIndex].binding = reference;
    // The dock is tested again because the picker ran its own event loop, during which the dock
    // may have been destroyed. Only the base name is handed over: choosing "$speed.unit" imports
    // "$speed".
    if (m_gatewayDock)
        m_gatewayDock->ensureVariableImported(reference.section(QLatin1Char('.'), 0, 0));
    showRowStatus(rowIndex);
}

void VariableBindingDialog::onUnbindClicked(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        return;
    // An empty binding makes onApply() write the property's default for this row.
    m_rows[rowIndex].binding.clear();
    showRowStatus(rowIndex);
}

void VariableBindingDialog::onApply()
{
    // The tab of the scene may have been closed while the picker ran.
    if (!m_scene || m_instanceId.isEmpty()) {
        reject();
        return;
    }
    // Each comparison adds 0 or 1. A row bound to something else and then back to its first
    // variable compares equal, so it is neither counted nor written.
    int changed = 0;
    for (const Row &row : std::as_const(m_rows))
        changed += row.binding != row.valueAtOpen;
    // The dialog's one Apply is one undo step, however many rows it binds or unbinds.
    QUndoStack *stack = changed > 1 ? m_scene->undoStack() : nullptr;
    if (stack)
        stack->beginMacro(tr("变量绑定"));
    for (const Row &row : std::as_const(m_rows)) {
        if (row.binding == row.valueAtOpen)
            continue;
        // An unbound property gets its default with the default's own type, as the property panel
        // writes it: a boolean false must not become the text "false", which Lua reads as true.
        const QVariant value = isBound(row.binding)         ? QVariant(row.binding)
                               : row.defaultValue.isValid() ? row.defaultValue
                                                            : QVariant(QString());
        m_scene->setInstanceProperty(m_instanceId, row.propertyName, value);
    }
    // The stack is non-null exactly when a macro was begun above, which keeps beginMacro() and
    // endMacro() paired.
    if (stack)
        stack->endMacro();
    accept();
}
