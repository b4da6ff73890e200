// The editor factory: one editor per property type, and the write-back rule every editor follows.
#include "canvas/canvasscene.h"
#include "docks/propertypaneldock.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <limits>

namespace
{
// Chooses and builds the editor for a property and passes what the user enters on to the scene.
// createPropertyEditor picks by lower-case type, then by the name "permission_group", then by the
// multiline flag, and falls back to a line edit. Editors built here get their first value before
// their signal is connected, so building a page writes nothing. From then on their changes go
// through writeProperty to the current instance. The "editorKind" and "optionValue" properties set
// here are what setEditorValue relies on later.
QString optionText(const PropertyOption &o)
{
    // An option without a label shows its value. Only this shown text is translated; the property
    // is written with the untranslated value.
    return QCoreApplication::translate("PropertyMeta", (o.label.isEmpty() ? o.value : o.label).toUtf8().constData());
}
} // namespace

// Writes to the instance that is current at the time of the call, and does nothing without one.
// m_applyingEdit is true just while the scene call runs, which marks the change as coming from
// this panel.
void PropertyPanelDock::writeProperty(const QString &name, const QVariant &value)
{
    if (!m_scene || m_currentInstanceId.isEmpty())
        return;
    m_applyingEdit = true;
    m_scene->setInstanceProperty(m_currentInstanceId, name, value);
    m_applyingEdit = false;
}

// The order of the tests matters: a "permission_group" property of type enum gets the enum editor,
// because types are tested before that name. The caller has to give the returned widget a parent.
QWidget *PropertyPanelDock::createPropertyEditor(const PropertyMeta &meta, const QVariant &value)
{
    const QString type = meta.type.toLower();
    const QString name = meta.name;
    const QString text = value.toString();

    if (type == QLatin1String("boolean") || type == QLatin1String("bool")) {
        auto *box = new QCheckBox;
        box->setChecked(value.toBool());
        connect(box, &QCheckBox::toggled, this, [this, name](bool on) { writeProperty(name, on); });
        return box;
    }
    if (type == QLatin1String("number") || type == QLatin1String("int") || type == QLatin1String("integer") ||
        type == QLatin1String("float") || type == QLatin1String("double")) {
        // A spin box would turn a reference into 0, so a bound number gets a read-only line edit
        // that is connected to nothing.
        if (text.startsWith(QLatin1Char('$'))) {
            auto *bound = new QLineEdit(text);
            bound->setReadOnly(true);
            bound->setStyleSheet(QStringLiteral("QLineEdit { background-color: #1a3a2a; color: #6f9; }"));
            return bound;
        }
        const QString suffix = meta.unit.isEmpty() ? QString() : QLatin1Char(' ') + meta.unit;
        // A typed number is written once, on Return or when the field loses focus; the arrows
        // write every step.
        if (type == QLatin1String("int") || type == QLatin1String("integer")) {
            auto *spin = new QSpinBox;
            spin->setKeyboardTracking(false);
            // Comes before setValue, because a new spin box ranges from 0 to 99 and would cut 250
            // down to 99.
            spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            spin->setValue(value.toInt());
            spin->setSuffix(suffix);
            connect(spin, &QSpinBox::valueChanged, this, [this, name](int v) { writeProperty(name, v); });
            return spin;
        }
        auto *spin = new QDoubleSpinBox;
        spin->setKeyboardTracking(false);
        // Also before setValue, which rounds to the decimals in force: with the usual two, 1.2345
        // would become 1.23. A negative count is taken as 0.
        spin->setDecimals(std::max(0, meta.decimals));
        spin->setRange(-1e308, 1e308);
        spin->setValue(value.toDouble());
        spin->setSuffix(suffix);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, name](double v) { writeProperty(name, v); });
        return spin;
    }
    if (type == QLatin1String("color"))
        return createColorEditor(name, value);
    if (type == QLatin1String("enum")) {
        const QList<PropertyOption> options = meta.options;
        // Up to five options are shown side by side as buttons; from six on they go into a combo
        // box.
        if (options.size() > 5) {
            auto *combo = new QComboBox;
            // A value that matches no option shows the first one, but the property keeps its value
            // until the user chooses.
            int current = 0;
            for (int i = 0; i < options.size(); ++i) {
                combo->addItem(optionText(options[i]), options[i].value);
                if (options[i].value == text)
                    current = i;
            }
            combo->setCurrentIndex(current);
            connect(combo, &QComboBox::currentIndexChanged, this, [this, name, c = QPointer<QComboBox>(combo)] {
                if (c)
                    writeProperty(name, c->currentData().toString());
            });
            return combo;
        }
        auto *strip = new QWidget;
        strip->setProperty("editorKind", QStringLiteral("segmented"));
        auto *layout = new QHBoxLayout(strip);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *group = new QButtonGroup(strip);
        group->setExclusive(true);
        for (int i = 0; i < options.size(); ++i) {
            auto *b = new QPushButton(optionText(options[i]), strip);
            b->setCheckable(true);
            b->setProperty("fenRole", QStringLiteral("segmentedButton"));
            // Three options give "first", "middle" and "last"; a single one is "first".
            b->setProperty("segPos", i == 0                                            ? QStringLiteral("first")
                                     : (i == options.size() - 1 && options.size() > 1) ? QStringLiteral("last")
                                                                                       : QStringLiteral("middle"));
            b->setProperty("optionValue", options[i].value);
            b->setCursor(Qt::PointingHandCursor);
            b->setChecked(options[i].value == text);
            group->addButton(b, i);
            layout->addWidget(b);
        }
        // idClicked comes from clicks and not from setChecked, so a refresh by setEditorValue
        // writes nothing. The id is the option's index given to addButton.
        connect(group, &QButtonGroup::idClicked, this, [this, name, options](int id) {
            if (id >= 0 && id < options.size())
                writeProperty(name, options[id].value);
        });
        return strip;
    }
    if (type == QLatin1String("frame_list"))
        return createFrameListEditor(name, value);
    if (type == QLatin1String("resource"))
        return createImageEditor(name, value);
    if (type == QLatin1String("font"))
        return createFontEditor(name, value);
    if (name == QLatin1String("permission_group"))
        return createGroupsEditor(name, value);
    if (type == QLatin1String("code") || meta.multiline) {
        auto *plain = new QPlainTextEdit;
        plain->setPlainText(text);
        // Without a line count the field gets four lines, 4 * 18 + 8 = 80 pixels high; a count of
        // 1 is raised to 2, which gives 44.
        const int lines = std::max(2, meta.lines > 0 ? meta.lines : 4);
        plain->setFixedHeight(lines * 18 + 8);
        // Writes at every change of the text, unlike the line edit below, which waits for Return
        // or the loss of focus.
        connect(plain, &QPlainTextEdit::textChanged, this, [this, name, p = QPointer<QPlainTextEdit>(plain)] {
            if (p)
                writeProperty(name, p->toPlainText());
        });
        return plain;
    }
    auto *line = new QLineEdit(text);
    connect(line, &QLineEdit::editingFinished, this, [this, name, l = QPointer<QLineEdit>(line)] {
        if (l)
            writeProperty(name, l->text());
    });
    return line;
}
