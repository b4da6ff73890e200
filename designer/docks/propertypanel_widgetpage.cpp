// The widget page of one instance (grouped rows, folded advanced boxes, the swap button) and the
// fixed page of a group.
#include "canvas/canvasscene.h"
#include "docks/boxcontents.h"
#include "docks/propertypaneldock.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QUndoStack>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace
{
// Looks up a text known at run time, such as a category or label from the widget's meta, in the
// given context. Qt hands back the source text when there is no translation, so untranslated names
// still show.
QString metaTr(const char *context, const QString &text)
{
    return QCoreApplication::translate(context, text.toUtf8().constData());
}

// Exact, case-sensitive match. It decides which listed properties count as place and size, and
// which editors also go into m_geometryEditors.
bool isGeometryName(const QString &name)
{
    return name == QLatin1String("x") || name == QLatin1String("y") || name == QLatin1String("width") ||
           name == QLatin1String("height");
}

// A folded "advanced" box: its rows are hidden until it is ticked, every time the page is built.
QGroupBox *advancedBox(QWidget *parent)
{
    // The box is unchecked before toggled is connected and has no rows yet, so it is not folded on
    // return. The caller adds the rows and then calls setBoxContentsVisible with false.
    auto *box = new QGroupBox(QCoreApplication::translate("PropertyPanelDock", "高级"), parent);
    box->setCheckable(true);
    box->setChecked(false);
    auto *form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight);
    QObject::connect(box, &QGroupBox::toggled, box, [box](bool on) { setBoxContentsVisible(box, on); });
    return box;
}
} // namespace

// The same-type refresh keeps the editors only while every bindable row still has the bound state
// it was built with: a bound row shows a read-only reference where an unbound one has its editor.
bool PropertyPanelDock::sameTypeRefreshFits(const WidgetInstance &instance) const
{
    for (auto it = m_bindingRows.constBegin(); it != m_bindingRows.constEnd(); ++it) {
        // An instance without its own value is judged by the type's default, so a default that
        // starts with "$" counts as bound.
        const QVariant v =
            instance.properties.contains(it.key()) ? instance.properties.value(it.key()) : it.value().meta.defaultValue;
        // A leading "$" marks a reference. If a row was built as a plain editor and the new
        // instance has "$temp" there, the states differ and the page must be rebuilt.
        if (v.toString().startsWith(QLatin1Char('$')) != it.value().bound)
            return false;
    }
    return true;
}

// Shows one instance in one of two ways. If the page already shows the same type and the binding
// states match, the existing editors get new values; otherwise everything is cleared and built
// again from the type's meta. The full build adds information rows, the name, any missing geometry
// rows and then a box per property group.
void PropertyPanelDock::buildWidgetPage(const WidgetInstance &instance, const WidgetMeta &meta)
{
    // An empty meta id never takes the short path, because two unknown types would look equal. The
    // editors must also exist, as there would be nothing to refresh without them.
    if (!meta.id.isEmpty() && meta.id == m_shownWidgetType && !m_editors.isEmpty() && sameTypeRefreshFits(instance)) {
        if (m_nameEdit && m_nameEdit->text() != instance.name) {
            // The text is replaced just when it differs, and quietly, so a refresh does not
            // disturb a name field that is already right.
            const QSignalBlocker block(m_nameEdit);
            m_nameEdit->setText(instance.name);
        }
        // The reused rows still hold the reference of the instance shown before. Without this
        // update, the binding controls would start from the wrong widget's value.
        for (auto it = m_bindingRows.begin(); it != m_bindingRows.end(); ++it)
            it.value().currentReference = instance.properties.contains(it.key())
                                              ? instance.properties.value(it.key()).toString()
                                              : it.value().meta.defaultValue.toString();
        refreshValues(instance);
        return;
    }
    clearPages();
    // Groups have a fixed set of rows and no type meta to walk, so they leave here before
    // m_shownWidgetType is set.
    if (instance.isGroup) {
        buildGroupPage(instance);
        return;
    }

    addReadOnlyRow(m_infoForm, tr("id"), meta.id);
    addReadOnlyRow(m_infoForm, tr("type"), meta.type);
    addReadOnlyRow(m_infoForm, tr("render_mode"), meta.renderMode);
    addReadOnlyRow(m_infoForm, tr("category"), metaTr("WidgetMeta", meta.category));
    addReadOnlyRow(m_infoForm, tr("description"), metaTr("WidgetMeta", meta.description));
    addReadOnlyRow(m_infoForm, tr("schema_version"), meta.schemaVersion);
    addReadOnlyRow(m_infoForm, tr("version"), meta.version);

    // Kept so that the short path above can update the name without building the page again.
    m_nameEdit = addNameRow(instance.name);

    // Every widget has a place and a size: a type that lists none of them still gets their rows.
    QStringList listed;
    // A hidden geometry property does not count as listed, because it gets no row in the loops
    // below.
    for (const PropertyMeta &p : meta.properties)
        if (!p.hidden && isGeometryName(p.name))
            listed.append(p.name);
    // Rows are added just for the missing names. A type that lists x and y gets width and height
    // here, taken from the instance's own fields; a type that lists all four gets no such box.
    if (listed.size() < 4) {
        auto *box = new QGroupBox(tr("位置和尺寸"), m_propertiesBox);
        auto *form = new QFormLayout(box);
        form->setLabelAlignment(Qt::AlignRight);
        const QList<QPair<QString, int>> geometry = {{QStringLiteral("x"), instance.x},
                                                     {QStringLiteral("y"), instance.y},
                                                     {QStringLiteral("width"), instance.width},
                                                     {QStringLiteral("height"), instance.height}};
        for (const auto &g : geometry)
            if (!listed.contains(g.first))
                addGeometryRow(form, g.first, g.second);
        m_propertiesForm->addRow(box);
    }

    // The hashes have no order of their own, so this list remembers the order in which groups
    // first appear. Properties in groups A, B, A give the boxes A and B, with both A rows in the
    // first.
    QStringList groups;
    QHash<QString, QList<PropertyMeta>> ordinary, advanced;
    for (const PropertyMeta &p : meta.properties) {
        if (p.hidden)
            continue;
        const QString group = p.group.isEmpty() ? tr("其它") : p.group;
        if (!groups.contains(group))
            groups.append(group);
        (p.advanced ? advanced : ordinary)[group].append(p);
    }
    for (const QString &group : groups) {
        auto *box = new QGroupBox(metaTr("PropertyMeta", group), m_propertiesBox);
        auto *form = new QFormLayout(box);
        form->setLabelAlignment(Qt::AlignRight);
        const QList<PropertyMeta> rows = ordinary.value(group);
        for (int i = 0; i < rows.size(); ++i) {
            addPropertyRow(form, rows[i], instance);
            // The swap button goes between the two size rows, and appears when height directly
            // follows width among the ordinary rows of the group. The bounds test comes first
            // because the next row is read right after it.
            if (rows[i].name == QLatin1String("width") && i + 1 < rows.size() &&
                rows[i + 1].name == QLatin1String("height")) {
                auto *swap = new QToolButton(box);
                swap->setAutoRaise(true);
                swap->setFixedSize(22, 16);
                swap->setToolTip(tr("交换宽度和高度"));
                // The arrow character stands in when the icon is not in the resources, so the
                // button is never blank.
                const QString iconPath = QStringLiteral(":/img/property/arrow-right-arrow-left.svg");
                if (QFile::exists(iconPath)) {
                    swap->setIcon(QIcon(iconPath));
                    swap->setIconSize(QSize(14, 14));
                } else {
                    swap->setText(QStringLiteral("↔"));
                }
                connect(swap, &QToolButton::clicked, this, &PropertyPanelDock::swapWidthAndHeight);
                auto *spacer = new QLabel(box);
                spacer->setAlignment(Qt::AlignRight);
                form->addRow(spacer, swap);
            }
        }
        const QList<PropertyMeta> folded = advanced.value(group);
        if (!folded.isEmpty()) {
            QGroupBox *adv = advancedBox(box);
            auto *advForm = static_cast<QFormLayout *>(adv->layout());
            for (const PropertyMeta &p : folded)
                addPropertyRow(advForm, p, instance);
            // Folding follows the loop so that it covers the rows just added.
            setBoxContentsVisible(adv, false);
            form->addRow(adv);
        }
        m_propertiesForm->addRow(box);
    }
    // Tests the type's full list, so a type whose properties are all hidden does not get this
    // hint.
    if (meta.properties.isEmpty()) {
        auto *hint = new QLabel(tr("（该组件没有可编辑属性）"), m_propertiesBox);
        hint->setProperty("fenRole", QStringLiteral("muted"));
        m_propertiesForm->addRow(hint);
    }
    // Recorded at the end of a full build, when the editors for this type are in place; the next
    // call compares against it to choose the short path.
    m_shownWidgetType = meta.id;
}

// The caller has already cleared the pages. The rows are the same for any group, and the id row
// shows the instance's own id, where a widget page shows the id of its type.
void PropertyPanelDock::buildGroupPage(const WidgetInstance &instance)
{
    addReadOnlyRow(m_infoForm, tr("id"), instance.instanceId);
    addReadOnlyRow(m_infoForm, tr("type"), tr("组合"));
    addReadOnlyRow(m_infoForm, tr("说明"), tr("仅用于组态编辑，不导出为 LVGL 控件"));

    auto *visible = new QCheckBox(this);
    // A group that has never stored the property counts as visible. The state is set before the
    // connect, so showing it writes nothing.
    visible->setChecked(instance.properties.value(QStringLiteral("visible"), true).toBool());
    m_editors.insert(QStringLiteral("visible"), visible);
    connect(visible, &QCheckBox::toggled, this, [this](bool on) {
        // While the panel is applying an edit, a toggle is taken as an echo rather than a user
        // action and is not written back.
        if (!m_applyingEdit)
            writeProperty(QStringLiteral("visible"), on);
    });
    m_propertiesForm->addRow(new QLabel(tr("visible"), m_propertiesBox), visible);

    addNameRow(instance.name);

    addGeometryRow(m_propertiesForm, QStringLiteral("x"), instance.x);
    addGeometryRow(m_propertiesForm, QStringLiteral("y"), instance.y);
    addGeometryRow(m_propertiesForm, QStringLiteral("width"), instance.width);
    addGeometryRow(m_propertiesForm, QStringLiteral("height"), instance.height);
}

// Adds the name row and returns its field. buildWidgetPage keeps the pointer for later refreshes,
// while buildGroupPage ignores it.
QLineEdit *PropertyPanelDock::addNameRow(const QString &name)
{
    auto *nameEdit = new QLineEdit(name, m_propertiesBox);
    nameEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(nameEdit, &QLineEdit::editingFinished, this, [this, e = QPointer<QLineEdit>(nameEdit)] {
        if (!m_scene || m_currentInstanceId.isEmpty() || !e)
            return;
        // The flag covers the rename so that the panel does not react to its own change. It is
        // cleared before the field is touched again, and the field is tested once more because the
        // rename may have led to its removal.
        m_applyingEdit = true;
        const QString given = m_scene->renameInstance(m_currentInstanceId, e->text());
        m_applyingEdit = false;
        // A refused or changed name shows what the widget is called now.
        if (e && !given.isEmpty() && given != e->text())
            e->setText(given);
    });
    m_propertiesForm->addRow(new QLabel(tr("name"), m_propertiesBox), nameEdit);
    return nameEdit;
}

// Makes a spin box for one of x, y, width or height; a key other than the first three gets the
// height label. Its value is set before the connect, so building the row is not an edit.
void PropertyPanelDock::addGeometryRow(QFormLayout *form, const QString &key, int value)
{
    auto *spin = new QSpinBox(m_propertiesBox);
    spin->setKeyboardTracking(false);
    spin->setRange(-99999, 99999);
    spin->setValue(value);
    // Registered by key among the geometry editors but not in m_editors, unlike a geometry
    // property that the type lists itself.
    m_geometryEditors.insert(key, spin);
    connect(spin, &QSpinBox::valueChanged, this, [this, key](int v) { writeProperty(key, v); });
    const QString label = key == QLatin1String("x")       ? tr("X")
                          : key == QLatin1String("y")     ? tr("Y")
                          : key == QLatin1String("width") ? tr("宽度")
                                                          : tr("高度");
    form->addRow(new QLabel(label, m_propertiesBox), spin);
}

// Builds the editor for one listed property, registers it by name and adds it with its label to
// the given form, which may belong to an ordinary or an advanced box.
void PropertyPanelDock::addPropertyRow(QFormLayout *form, const PropertyMeta &meta, const WidgetInstance &instance)
{
    const QVariant value = shownValue(instance, meta.name, meta.defaultValue);
    QWidget *editor = createPropertyEditor(meta, value);
    if (meta.readOnly)
        editor->setEnabled(false);
    const QString tip = meta.description.isEmpty() ? QString() : metaTr("PropertyMeta", meta.description);
    if (!tip.isEmpty())
        editor->setToolTip(tip);
    if (isGeometryName(meta.name))
        m_geometryEditors.insert(meta.name, editor);
    // The bare editor is registered before it may be wrapped below, so a lookup by name finds the
    // control itself and not the container around it. Geometry names end up in both maps.
    m_editors.insert(meta.name, editor);

    auto *label =
        new QLabel(metaTr("PropertyMeta", meta.label.isEmpty() ? meta.name : meta.label), form->parentWidget());
    label->setToolTip(tip);
    QWidget *field = editor;
    // A read-only property gets no binding row even if it is bindable, since binding would be a
    // way to change it.
    if (meta.bindable && !meta.readOnly) {
        field = buildBindingRow(editor, meta, value);
    } else if (meta.type.compare(QLatin1String("color"), Qt::CaseInsensitive) == 0) {
        // Keeps colour rows aligned with the bindable ones, which carry two buttons.
        field = new QWidget;
        auto *row = new QHBoxLayout(field);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(editor, 1);
        auto *pad = new QWidget(field);
        pad->setFixedSize(42, 22);
        row->addWidget(pad);
    }
    form->addRow(label, field);
}

void PropertyPanelDock::swapWidthAndHeight()
{
    // Both old sizes are held in this copy before the first write. For a widget of 100 x 40 the
    // writes are width 40 and then height 100; reading the width after the first write would give
    // 40 for both.
    WidgetInstance inst;
    if (!m_scene || m_currentInstanceId.isEmpty() || !m_scene->instanceData(m_currentInstanceId, &inst))
        return;
    m_applyingEdit = true;
    // One step for the user's one action.
    m_scene->undoStack()->beginMacro(tr("交换宽高"));
    m_scene->setInstanceProperty(m_currentInstanceId, QStringLiteral("width"), inst.height);
    m_scene->setInstanceProperty(m_currentInstanceId, QStringLiteral("height"), inst.width);
    // beginMacro and endMacro must pair up, so there is no early return between them. The flag is
    // cleared after the macro has closed.
    m_scene->undoStack()->endMacro();
    m_applyingEdit = false;
    // The panel skips the echo of its own writes, so the size rows are brought up to date here.
    if (m_scene && m_scene->instanceData(m_currentInstanceId, &inst))
        refreshGeometry(inst);
}
