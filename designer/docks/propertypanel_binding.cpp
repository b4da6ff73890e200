// Binding a property to a data variable: the bind and unbind buttons of a bindable row and the
// bound look of its editor.
#include "canvas/canvasscene.h"
#include "docks/boundlabel.h"
#include "docks/colorswatch.h"
#include "docks/propertypaneldock.h"
#include "foundation/prompts.h"
#include "model/mergedatavariables.h"
#include "model/projectdata.h"
#include "variables/gatewaypointdock.h"
#include "variables/variableselectdialog.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace
{
// Lets a property hold a reference to a data variable, a text starting with "$", in place of a
// plain value. buildBindingRow puts the two buttons beside an editor and records the row in
// m_bindingRows under the property name. bindPropertyToVariable and unbindProperty find it there,
// write to the scene first and then change the look of the row. Both end in scheduleRebuild, so
// their work on the widgets covers the time until then. Texts are set with signals blocked, so
// that showing a value does not count as an edit.
const char *const kBoundLineEdit = "QLineEdit { background-color: #1a3a2a; color: #6f9; }";
const char *const kBoundPlainText = "QPlainTextEdit { background-color: #1a3a2a; color: #6f9; }";
// setEditorValue compares a swatch's style sheet with its own copy of this text, and
// createPropertyEditor repeats the line edit's style. Change the copies together, or a bound row
// looks different depending on which path drew it.
const char *const kBoundButton =
    "QPushButton { background-color: #1a3a2a; border: 2px solid #6f9; border-radius: 2px; }";

// Ignores case, as createPropertyEditor does by lowering the type, so "Bool" gets both a check box
// and a label for its reference.
bool isBooleanType(const QString &type)
{
    return type.compare(QLatin1String("boolean"), Qt::CaseInsensitive) == 0 ||
           type.compare(QLatin1String("bool"), Qt::CaseInsensitive) == 0;
}
} // namespace

// The first character alone decides whether the row is bound: "$temperature.meta" is,
// "temperature" is not. The returned row has no parent yet, and adding the editor to its layout
// makes the row the editor's parent.
QWidget *PropertyPanelDock::buildBindingRow(QWidget *editor, const PropertyMeta &meta, const QVariant &value)
{
    const QString text = value.toString();
    const bool bound = text.startsWith(QLatin1Char('$'));
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(editor, 1);

    BindingRow binding;
    binding.meta = meta;
    binding.editor = editor;
    binding.currentReference = text;
    binding.bound = bound;
    // A check box has no text field that could show the reference, so a boolean row gets a label
    // for it, with an empty text while unbound.
    if (isBooleanType(meta.type)) {
        auto *label = new QLabel(row);
        label->setObjectName(QStringLiteral("boundVarLabel"));
        label->setMaximumWidth(150);
        label->setStyleSheet(
            QStringLiteral("QLabel { color: #6f9; background-color: #1a3a2a; border-radius: 2px; padding: 1px 4px; }"));
        layout->addWidget(label);
        m_boundLabels.insert(meta.name, label);
        binding.boundLabel = label;
        showBoundLabel(label, bound ? text : QString());
    }
    auto *bind = new QToolButton(row);
    bind->setText(QStringLiteral("🔗"));
    bind->setToolTip(tr("Bind to network variable"));
    bind->setAutoRaise(true);
    bind->setFixedSize(28, 28);
    auto *unbind = new QToolButton(row);
    unbind->setText(QStringLiteral("×"));
    unbind->setToolTip(tr("Unbind variable"));
    unbind->setAutoRaise(true);
    unbind->setFixedSize(28, 28);
    unbind->setEnabled(bound);
    layout->addWidget(bind);
    layout->addWidget(unbind);
    binding.unbindButton = unbind;
    m_bindingRows.insert(meta.name, binding);
    if (bound)
        showBoundDisplay(editor, text, false);

    // The handlers keep just the name and look the row up when clicked, so they work with what
    // m_bindingRows holds then.
    const QString name = meta.name;
    connect(bind, &QToolButton::clicked, this, [this, name] { bindPropertyToVariable(name); });
    connect(unbind, &QToolButton::clicked, this, [this, name] { unbindProperty(name); });
    return row;
}

// Gives an editor its bound look. afterBind is true when an existing editor has just been bound,
// and false while a row is being built.
void PropertyPanelDock::showBoundDisplay(QWidget *editor, const QString &reference, bool afterBind)
{
    if (!editor)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const QSignalBlocker block(line);
        line->setText(reference);
        line->setStyleSheet(QLatin1String(kBoundLineEdit));
        line->setReadOnly(true);
        return;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        // textChanged of this editor is connected to writeProperty, so without the block the
        // reference would be written a second time.
        const QSignalBlocker block(plain);
        plain->setPlainText(reference);
        plain->setStyleSheet(QLatin1String(kBoundPlainText));
        plain->setReadOnly(true);
        return;
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor)) {
        // createPropertyEditor makes a read-only line edit for a number already bound, so a spin
        // box needs the bound look only just after binding.
        if (!afterBind)
            return;
        spin->setReadOnly(true);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // The spin box cannot hold a reference as its value, so the text goes straight into its
        // inner line edit. The block keeps the spin box from taking it as typed input.
        if (auto *inner = spin->findChild<QLineEdit *>()) {
            const QSignalBlocker block(inner);
            inner->setText(reference);
            inner->setStyleSheet(QLatin1String(kBoundLineEdit));
        }
        return;
    }
    // The colour editor is a plain widget around a line edit and a button, and each gets its own
    // bound look. A check box has neither child and stays as it is.
    if (auto *line = editor->findChild<QLineEdit *>()) {
        const QSignalBlocker block(line);
        line->setText(reference);
        line->setStyleSheet(QLatin1String(kBoundLineEdit));
        line->setReadOnly(true);
    }
    if (auto *button = editor->findChild<QPushButton *>()) {
        button->setProperty("currentColor", QVariant());
        button->setToolTip(QStringLiteral("Bound to: %1").arg(reference));
        button->setStyleSheet(QLatin1String(kBoundButton));
    }
}

void PropertyPanelDock::bindPropertyToVariable(const QString &name)
{
    // A name without a row in m_bindingRows is ignored, as is a click with no scene or no current
    // instance.
    if (!m_scene || m_currentInstanceId.isEmpty() || !m_bindingRows.contains(name))
        return;
    const QList<DataVariable> gateway =
        m_gatewayDock && m_gatewayDock->hasPoints() ? m_gatewayDock->gatewayVariables() : QList<DataVariable>();
    const QList<DataVariable> merged =
        mergeDataVariables(m_project ? m_project->dataVariables : QList<DataVariable>(), gateway);
    if (merged.isEmpty()) {
        Prompts::information(this, tr("无可用变量"),
                             tr("当前工程尚未导入任何网络变量，且网关未连接。\n请先通过\"网关点位\"面板连接网关，"
                                "或在\"工程树\"导入变量。"));
        return;
    }
    VariableSelectDialog dialog(merged, m_bindingRows.value(name).currentReference, this);
    dialog.setGatewayVariables(gateway);
    connect(&dialog, &VariableSelectDialog::removeGatewayVariablesRequested, this,
            &PropertyPanelDock::removeGatewayVariablesRequested);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    const QString selected = dialog.selectedVariable();
    // The scene or the current instance may have gone while the dialog was open, so both are
    // tested again before writing.
    if (selected.isEmpty() || !m_scene || m_currentInstanceId.isEmpty())
        return;
    // The stored text needs the "$" that marks a reference: "temperature.meta" becomes
    // "$temperature.meta", while a selection that already has it is not given a second one.
    const QString reference = selected.startsWith(QLatin1Char('$')) ? selected : QLatin1Char('$') + selected;
    m_applyingEdit = true;
    m_scene->setInstanceProperty(m_currentInstanceId, name, reference);
    m_applyingEdit = false;
    // Only the part before the first dot names the variable to import: "$temperature.meta" gives
    // "$temperature", still with its "$".
    if (m_gatewayDock)
        m_gatewayDock->ensureVariableImported(reference.section(QLatin1Char('.'), 0, 0));

    // Looked up only now, because an iterator taken before the dialog or the scene call would not
    // survive a change to the map.
    auto it = m_bindingRows.find(name);
    if (it != m_bindingRows.end()) {
        showBoundDisplay(it->editor, reference, true);
        if (it->unbindButton)
            it->unbindButton->setEnabled(true);
        showBoundLabel(it->boundLabel, reference);
        it->bound = true;
        it->currentReference = reference;
    }
    scheduleRebuild();
}

// Writes the default value of the property in place of the reference, then gives the editor its
// unbound look and its input back.
void PropertyPanelDock::unbindProperty(const QString &name)
{
    if (!m_scene || m_currentInstanceId.isEmpty() || !m_bindingRows.contains(name))
        return;
    // A copy, so the default and the pointers can still be read if the map changes during the
    // scene call.
    const BindingRow row = m_bindingRows.value(name);
    const QVariant def = row.meta.defaultValue;
    m_applyingEdit = true;
    m_scene->setInstanceProperty(m_currentInstanceId, name, def);
    m_applyingEdit = false;

    if (QWidget *editor = row.editor) {
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            const QSignalBlocker block(line);
            line->setText(def.toString());
            line->setStyleSheet(QString());
            line->setReadOnly(false);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
            const QSignalBlocker block(plain);
            plain->setPlainText(def.toString());
            plain->setStyleSheet(QString());
            plain->setReadOnly(false);
        } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
            const QSignalBlocker block(spin);
            spin->setReadOnly(false);
            spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
            // A default that is missing or not a number shows as 0.
            spin->setValue(def.toInt());
        } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(editor)) {
            const QSignalBlocker block(dspin);
            dspin->setReadOnly(false);
            dspin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
            dspin->setValue(def.toDouble());
        } else {
            // For the colour editor: its line shows the default as upper-case hex, such as
            // "#FF8800", and its button gets the same colour.
            const QColor c = colorFromVariant(def);
            if (auto *inner = editor->findChild<QLineEdit *>()) {
                const QSignalBlocker block(inner);
                inner->setText(c.name().toUpper());
                inner->setStyleSheet(QString());
                inner->setReadOnly(false);
            }
            if (auto *button = editor->findChild<QPushButton *>())
                setColorSwatch(button, c);
        }
    }
    if (row.unbindButton)
        row.unbindButton->setEnabled(false);
    showBoundLabel(row.boundLabel, QString());
    // A number that was bound when its row was built sits in a line edit. The steps above do not
    // turn it into a spin box; that takes a new editor from createPropertyEditor.
    m_shownWidgetType.clear();
    scheduleRebuild();
}
