// The dock itself: construction, page choice, placeholder and canvas pages, refresh from the
// scene, the shared row builders, collapse, the wheel filter and the language switch.
#include "docks/propertypaneldock.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "docks/boundlabel.h"
#include "docks/colorswatch.h"
#include "foundation/dialogstyle.h"
#include "foundation/prompts.h"
#include "foundation/steadyscrollbars.h"
#include "model/projectdata.h"
#include "variables/gatewaypointdock.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Rules of the panel beyond the shared block: editors that may shrink so the panel's minimum width
// stays small, and segmented buttons whose long option texts would otherwise bring a scroll bar.
QString panelStyleSheet()
{
    // In a Qt style sheet the later of two equally specific rules wins, so the panel's rules must
    // come after the shared block to override it.
    return dialogStyleSheet() +
           QStringLiteral("QPlainTextEdit { min-width: 0px; }\n"
                          "QPushButton[fenRole=\"segmentedButton\"] { min-width: 0px; padding-left: 4px; "
                          "padding-right: 4px; }\n");
}
} // namespace

// Builds the parts that live as long as the dock: title bar, scroll area and two group boxes with
// their forms. Every page later only fills and empties those two forms, so the boxes and forms
// must exist before showPlaceholder() runs at the end.
PropertyPanelDock::PropertyPanelDock(QWidget *parent) : QDockWidget(tr("属性"), parent)
{
    setStyleSheet(panelStyleSheet());
    setFont(QApplication::font());
    setObjectName(QStringLiteral("propertyPanelDock"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setMinimumWidth(350);

    auto *titleBar = new QWidget(this);
    auto *titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(8, 2, 4, 2);
    titleLayout->setSpacing(4);
    m_titleLabel = new QLabel(tr("属性"), titleBar);
    m_titleLabel->setStyleSheet(QStringLiteral("font-weight:bold;"));
    m_collapseButton = new QToolButton(titleBar);
    m_collapseButton->setAutoRaise(true);
    m_collapseButton->setArrowType(Qt::UpArrow);
    m_collapseButton->setToolTip(tr("折叠/展开属性面板"));
    titleLayout->addWidget(m_titleLabel);
    titleLayout->addStretch();
    titleLayout->addWidget(m_collapseButton);
    // This replaces the native title bar, so the collapse button stays reachable while the
    // contents are hidden. toggleCollapsed() reads this widget's height to know how small the dock
    // may become.
    setTitleBarWidget(titleBar);
    connect(m_collapseButton, &QToolButton::clicked, this, &PropertyPanelDock::toggleCollapsed);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("propertyPanelScroll"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setMinimumWidth(0);
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *root = new QWidget(m_scrollArea);
    root->setObjectName(QStringLiteral("propertyPanelRoot"));
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(6, 6, 6, 6);
    rootLayout->setSpacing(8);
    m_propertiesBox = new QGroupBox(tr("属性"), root);
    m_propertiesForm = new QFormLayout(m_propertiesBox);
    m_propertiesForm->setLabelAlignment(Qt::AlignRight);
    m_infoBox = new QGroupBox(tr("基本信息"), root);
    m_infoForm = new QFormLayout(m_infoBox);
    m_infoForm->setLabelAlignment(Qt::AlignRight);
    rootLayout->addWidget(m_propertiesBox);
    rootLayout->addWidget(m_infoBox);
    // The stretch takes the spare height, so short pages stay at the top instead of spreading
    // their boxes over the panel.
    rootLayout->addStretch();
    m_scrollArea->setWidget(root);
    // Rows come and go with the selection; the bars repaint only when they change.
    layOutScrollBarsOnlyWhenShownChanges(m_scrollArea);
    setWidget(m_scrollArea);

    // Wheel events go to whichever child is under the pointer, and the children change with each
    // page. One filter on the application covers them all without installing one on every new
    // editor; the cost is that eventFilter() sees every event of the program and must decide
    // quickly.
    qApp->installEventFilter(this);
    showPlaceholder();
}

PropertyPanelDock::~PropertyPanelDock()
{
    // The application object may already be gone when the dock is destroyed; then there is no
    // filter left to remove.
    if (qApp)
        qApp->removeEventFilter(this);
}

void PropertyPanelDock::setProject(ProjectData *project)
{
    // A plain pointer that the dock does not own: the project must outlive its use here or be
    // replaced first. Nothing is refreshed; the swipe rows read the list of screens when the
    // canvas page is next built.
    m_project = project;
}

void PropertyPanelDock::setGatewayPointDock(GatewayPointDock *dock)
{
    m_gatewayDock = dock;
}

void PropertyPanelDock::setScene(CanvasScene *scene)
{
    if (scene != m_scene) {
        // Without this cut the previous scene would go on reporting its changes, and the panel
        // would react to a canvas it no longer shows. Setting the same scene again skips the
        // connections, which would otherwise double, but still asks for a rebuild.
        if (m_scene)
            disconnect(m_scene, nullptr, this, nullptr);
        m_scene = scene;
        if (scene) {
            connect(scene, &CanvasScene::selectionSettled, this, &PropertyPanelDock::onSceneSelectionChanged);
            connect(scene, &CanvasScene::instanceChanged, this, &PropertyPanelDock::onInstanceChangedFromScene);
            // An action on many widgets reports them at once; only the shown one matters here.
            connect(scene, &CanvasScene::instancesChanged, this, [this](const QStringList &ids) {
                if (!m_currentInstanceId.isEmpty() && ids.contains(m_currentInstanceId))
                    onInstanceChangedFromScene(m_currentInstanceId);
            });
            connect(scene, &CanvasScene::instanceGeometryChanged, this,
                    &PropertyPanelDock::onInstanceGeometryChangedFromScene);
            connect(scene, &CanvasScene::canvasChanged, this, &PropertyPanelDock::onCanvasChangedFromScene);
        }
    }
    scheduleRebuild();
}

void PropertyPanelDock::scheduleRebuild()
{
    // One rebuild for any number of requests before it runs: opening a project sets every page's
    // scene in turn, and each rebuild reads the scene current when it runs.
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild and not after it, so a request made while the page is being
        // built queues another pass instead of being lost.
        m_rebuildQueued = false;
        onSceneSelectionChanged();
    });
}

void PropertyPanelDock::toggleCollapsed()
{
    m_collapsed = !m_collapsed;
    m_scrollArea->setVisible(!m_collapsed);
    m_collapseButton->setArrowType(m_collapsed ? Qt::DownArrow : Qt::UpArrow);
    if (m_collapsed) {
        // The height must be read before the limits below shrink the dock, because expanding
        // returns to it. For example, a dock 600 high with a title bar of 30 is pinned to 30 by
        // equal minimum and maximum; expanding lifts both limits first and then resizes to 600,
        // which the old maximum would have prevented.
        m_expandedHeight = height();
        const int h = titleBarWidget() ? titleBarWidget()->height() : 30;
        setMinimumHeight(h);
        setMaximumHeight(h);
        updateGeometry();
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), m_expandedHeight);
    }
    // The surrounding layout does not have to react to the new limits at once; activating it hands
    // the freed or reclaimed space to the neighbours immediately.
    if (QWidget *p = parentWidget()) {
        p->updateGeometry();
        if (p->layout())
            p->layout()->activate();
    }
}

// The notification-panel scene with nothing selected: the root instance's widget page when it
// exists, else the panel page (which shows the placeholder for an empty root id).
void PropertyPanelDock::showPanelOrRootPage()
{
    // Callers must have checked m_scene, which is used here without a test.
    const QString rootId = m_scene->rootInstanceId();
    WidgetInstance root;
    if (rootId.isEmpty() || !m_scene->instanceData(rootId, &root)) {
        buildNotificationPanelPage();
        return;
    }
    // Nothing is selected on this path, so the id is set by hand; the handlers for instance
    // changes compare against it and would otherwise ignore changes to the root.
    m_currentInstanceId = rootId;
    buildWidgetPage(root, m_scene->widgetMetaForType(root.widgetId));
}

void PropertyPanelDock::onSceneSelectionChanged()
{
    if (!m_scene) {
        showPlaceholder();
        return;
    }
    // The choice of page: nothing selected gives the canvas or panel page, one item gives its own
    // page, and several items give a page only when they amount to a single group. Every other mix
    // gives the placeholder.
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (selected.isEmpty()) {
        if (m_scene->kind() == CanvasScene::NotificationPanel)
            showPanelOrRootPage();
        else
            buildCanvasPage();
        return;
    }
    // Reads the instance afresh from the scene by its id, so the page starts from the scene's
    // current data. The type test must come first, since the cast is only valid for a CanvasItem;
    // an item of another kind, or an id the scene does not know, gives the placeholder.
    auto showItem = [this](QGraphicsItem *item) {
        WidgetInstance inst;
        if (item->type() != CanvasItem::Type ||
            !m_scene->instanceData(static_cast<CanvasItem *>(item)->instance().instanceId, &inst) ||
            inst.instanceId.isEmpty()) {
            showPlaceholder();
            return;
        }
        m_currentInstanceId = inst.instanceId;
        buildWidgetPage(inst, m_scene->widgetMetaForType(inst.widgetId));
    };
    if (selected.size() == 1) {
        showItem(selected.first());
        return;
    }
    // Several items: one group and members of it, at any depth. The scene selects a group's
    // sub-groups with it, so only the groups not inside another selected group are counted.
    QHash<QString, QString> parents;
    // Parents are taken from all instances and not only from the selected ones, because the chain
    // from a member to its group may pass through items that are not selected.
    for (const WidgetInstance &i : m_scene->instances())
        parents.insert(i.instanceId, i.parentId);
    // Walks upward from the item's parent; true when it reaches one of the ids. A parent cycle
    // ends the walk.
    auto reaches = [&parents](const QString &startParent, const QSet<QString> &ids) {
        QSet<QString> seen;
        for (QString id = startParent; !id.isEmpty(); id = parents.value(id)) {
            if (seen.contains(id))
                return false;
            if (ids.contains(id))
                return true;
            seen.insert(id);
        }
        return false;
    };
    QList<CanvasItem *> items;
    QSet<QString> groupIds;
    for (QGraphicsItem *g : selected) {
        if (g->type() != CanvasItem::Type)
            continue;
        auto *ci = static_cast<CanvasItem *>(g);
        items.append(ci);
        if (ci->instance().isGroup)
            groupIds.insert(ci->instance().instanceId);
    }
    // Example: group A holds widget W and group B, and all three are selected. B reaches A and is
    // not counted, so topGroups is 1 and groupItem is A. Two loose widgets give 0 and two separate
    // groups give 2; both end at the placeholder.
    CanvasItem *groupItem = nullptr;
    int topGroups = 0;
    for (CanvasItem *ci : items) {
        if (ci->instance().isGroup && !reaches(ci->instance().parentId, groupIds)) {
            ++topGroups;
            groupItem = ci;
        }
    }
    if (topGroups != 1) {
        showPlaceholder();
        return;
    }
    const QSet<QString> groupId{groupItem->instance().instanceId};
    // One top group is not enough: a selected widget from outside it would be silently left out of
    // the page, so a single stray item brings the placeholder.
    for (CanvasItem *ci : items) {
        if (ci != groupItem && !reaches(ci->instance().parentId, groupId)) {
            showPlaceholder();
            return;
        }
    }
    showItem(groupItem);
}

void PropertyPanelDock::showPlaceholder()
{
    // With the id empty, later change signals for the instance shown before no longer match and
    // cannot fill a page that is gone.
    m_currentInstanceId.clear();
    clearPages();
    auto *hint = new QLabel(tr("（请选择单个控件，或点击空白处编辑画布）"), m_propertiesBox);
    hint->setProperty("fenRole", QStringLiteral("muted"));
    hint->setWordWrap(true);
    m_propertiesForm->addRow(hint);
}

void PropertyPanelDock::clearPages()
{
    // The lookups are emptied before the widgets are discarded. Deletion is deferred, so the
    // guarded pointers would stay non-null for a while and a refresh could write into editors that
    // have left the page.
    m_geometryEditors.clear();
    m_editors.clear();
    m_boundLabels.clear();
    m_bindingRows.clear();
    m_shownWidgetType.clear();
    m_nameEdit = nullptr;
    auto discard = [this](QLayoutItem *item) {
        if (!item)
            return;
        if (QWidget *w = item->widget()) {
            // A rebuild can run inside a signal of one of these widgets: they go later.
            disconnect(w, nullptr, this, nullptr);
            // Editors can sit deeper than the row's own widget, as the swipe combo boxes do inside
            // their group box. Their connections to the dock are cut too, so that no hidden editor
            // can write to the scene before it is deleted.
            for (QObject *child : w->findChildren<QObject *>())
                disconnect(child, nullptr, this, nullptr);
            w->hide();
            w->deleteLater();
        }
        delete item;
    };
    // Whole rows, so no empty rows pile up over rebuilds.
    for (QFormLayout *form : {m_infoForm, m_propertiesForm}) {
        while (form->rowCount() > 0) {
            // takeRow() hands over the label and field items without deleting them or their
            // widgets, so discard() has to dispose of both. A row that spans the form, such as the
            // placeholder hint, has no label item, hence the null test there.
            const QFormLayout::TakeRowResult row = form->takeRow(0);
            discard(row.labelItem);
            discard(row.fieldItem);
        }
    }
}

void PropertyPanelDock::addReadOnlyRow(QFormLayout *form, const QString &label, const QString &text)
{
    // The form must already belong to a widget, which becomes the parent of both parts. A
    // read-only line edit, unlike a label, lets the user select and copy the text by default and
    // scroll through a long one.
    auto *edit = new QLineEdit(text, form->parentWidget());
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setReadOnly(true);
    form->addRow(new QLabel(label, form->parentWidget()), edit);
}

void PropertyPanelDock::buildCanvasPage()
{
    if (!m_scene) {
        showPlaceholder();
        return;
    }
    clearPages();
    addReadOnlyRow(m_infoForm, tr("对象"), tr("画布"));
    const QSize size = m_scene->canvasSize();
    addReadOnlyRow(m_propertiesForm, tr("width"), QString::number(size.width()));
    addReadOnlyRow(m_propertiesForm, tr("height"), QString::number(size.height()));

    auto *bg = new QPushButton(m_propertiesBox);
    bg->setFixedSize(28, 22);
    bg->setCursor(Qt::PointingHandCursor);
    setColorSwatch(bg, m_scene->backgroundColor());
    // The dialog runs its own event loop, in which the page may be rebuilt or the scene destroyed.
    // Both pointers are guarded and tested again afterwards: a lost scene drops the choice, while
    // a lost button only skips the swatch and the colour is still stored.
    connect(bg, &QPushButton::clicked, this, [this, b = QPointer<QPushButton>(bg)] {
        if (!m_scene || !b)
            return;
        const QVariant current = b->property("currentColor");
        const QColor start = current.value<QColor>().isValid() ? current.value<QColor>() : m_scene->backgroundColor();
        bool ok = false;
        const QString chosen = pickColor(tr("选择画布背景色"), start, true, &ok);
        if (!ok || !m_scene)
            return;
        const QColor c = QColor::fromString(chosen);
        if (b)
            setColorSwatch(b, c);
        // The scene's canvasChanged arrives while the flag is set, so onCanvasChangedFromScene()
        // updates the swatch but does not rebuild the page from inside this button's click.
        m_applyingEdit = true;
        m_scene->editPageValue(CanvasScene::BackgroundColorValue, QString(), c);
        m_applyingEdit = false;
    });
    m_propertiesForm->addRow(new QLabel(tr("背景颜色"), m_propertiesBox), bg);

    auto *gestures = new QGroupBox(tr("页面滑动切换"), m_propertiesBox);
    auto *gestureForm = new QFormLayout(gestures);
    gestureForm->setLabelAlignment(Qt::AlignRight);
    addSwipeTargetRow(gestureForm, QStringLiteral("left"), tr("向左滑动"));
    addSwipeTargetRow(gestureForm, QStringLiteral("right"), tr("向右滑动"));
    addSwipeTargetRow(gestureForm, QStringLiteral("top"), tr("向上滑动"));
    addSwipeTargetRow(gestureForm, QStringLiteral("bottom"), tr("向下滑动"));
    m_propertiesForm->addRow(gestures);
}

void PropertyPanelDock::addSwipeTargetRow(QFormLayout *form, const QString &direction, const QString &label)
{
    auto *combo = new QComboBox(form->parentWidget());
    // Entry 0 carries an empty id, so choosing it stores an empty target, and an empty stored
    // target selects it in return.
    combo->addItem(tr("不设置"), QString());
    if (m_project)
        for (const ScreenData &s : m_project->screens)
            combo->addItem(s.name.isEmpty() ? s.id : s.name, s.id);
    const QString stored = m_scene ? m_scene->screenConfig().value(direction).toString() : QString();
    // With screens s1 and s2 listed after the empty entry, a stored "s2" is found at index 2. An
    // id that matches no screen gives -1 and shows entry 0; the signal is connected only
    // afterwards, so building the page leaves the stored id as it is.
    const int index = stored.isEmpty() ? 0 : combo->findData(stored);
    combo->setCurrentIndex(index < 0 ? 0 : index);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, direction, c = QPointer<QComboBox>(combo)] {
        // Not under the applying flag: the scene's canvasChanged rebuilds the page, which then
        // shows what was stored.
        if (m_scene && c)
            m_scene->editPageValue(CanvasScene::GestureTargetValue, direction, c->currentData().toString());
    });
    form->addRow(new QLabel(label, form->parentWidget()), combo);
}

void PropertyPanelDock::onInstanceChangedFromScene(const QString &instanceId)
{
    // During the panel's own write the editor already holds the new value. Loading it again from
    // inside that editor's signal could disturb what the user is doing, or replace the widget that
    // is still emitting.
    if (instanceId != m_currentInstanceId || m_applyingEdit || !m_scene)
        return;
    WidgetInstance inst;
    if (!m_scene->instanceData(instanceId, &inst))
        return;
    // A change from elsewhere (an undo, a redo) may rename or bind or unbind: the widget page takes
    // the whole instance again, rebuilding only where a row's bound state changed.
    if (!inst.isGroup && !m_shownWidgetType.isEmpty() && m_shownWidgetType == inst.widgetId)
        buildWidgetPage(inst, m_scene->widgetMetaForType(inst.widgetId));
    else
        refreshValues(inst);
}

void PropertyPanelDock::onInstanceGeometryChangedFromScene(const QString &instanceId)
{
    // Unlike the handler above, this one also runs during the panel's own edits. That causes no
    // loop, since refreshGeometry() sets the boxes with their signals blocked and writes nothing
    // back.
    if (instanceId != m_currentInstanceId || !m_scene)
        return;
    WidgetInstance inst;
    if (m_scene->instanceData(instanceId, &inst))
        refreshGeometry(inst);
}

void PropertyPanelDock::onCanvasChangedFromScene()
{
    if (!m_scene)
        return;
    for (int i = 0; i < m_propertiesForm->count(); ++i) {
        auto *button = qobject_cast<QPushButton *>(m_propertiesForm->itemAt(i)->widget());
        if (button && button->property("currentColor").value<QColor>().isValid()) {
            setColorSwatch(button, m_scene->backgroundColor());
            break;
        }
    }
    // With something selected the panel shows that selection, so a canvas change gives no reason
    // to replace the page. During the panel's own edit a rebuild would discard the editor whose
    // signal is still running.
    if (m_applyingEdit || !m_scene->selectedItems().isEmpty())
        return;
    if (m_scene->kind() == CanvasScene::NotificationPanel)
        showPanelOrRootPage();
    else
        buildCanvasPage();
}

QVariant PropertyPanelDock::shownValue(const WidgetInstance &instance, const QString &name,
                                       const QVariant &defaultValue)
{
    if (name == QLatin1String("x"))
        return instance.x;
    if (name == QLatin1String("y"))
        return instance.y;
    if (name == QLatin1String("width"))
        return instance.width;
    if (name == QLatin1String("height"))
        return instance.height;
    // Tests whether the property is stored, not whether it has a value: a stored 0, false or empty
    // text is shown as it is. With a default of 5, a stored 0 shows 0 and only a missing entry
    // shows 5.
    return instance.properties.contains(name) ? instance.properties.value(name) : defaultValue;
}

namespace
{
// The first property of that name decides; a name the type does not declare gives an invalid
// variant.
QVariant defaultOf(const WidgetMeta &meta, const QString &name)
{
    for (const PropertyMeta &p : meta.properties)
        if (p.name == name)
            return p.defaultValue;
    return QVariant();
}
} // namespace

void PropertyPanelDock::refreshValues(const WidgetInstance &instance)
{
    // A property the instance does not store shows its type's default, as when the page was built;
    // an empty value would show 0, "" or unchecked for a widget that never had them.
    const WidgetMeta meta = m_scene ? m_scene->widgetMetaForType(instance.widgetId) : WidgetMeta();
    for (auto it = m_editors.constBegin(); it != m_editors.constEnd(); ++it)
        if (it.value())
            setEditorValue(it.value(), shownValue(instance, it.key(), defaultOf(meta, it.key())));
    // For a bound row the stored property value is the reference itself, so its text goes to the
    // label and no default is looked up.
    for (auto it = m_boundLabels.constBegin(); it != m_boundLabels.constEnd(); ++it)
        if (it.value())
            showBoundLabel(it.value(), instance.properties.value(it.key()).toString());
}

void PropertyPanelDock::refreshGeometry(const WidgetInstance &instance)
{
    for (const char *key : {"x", "y", "width", "height"}) {
        QWidget *w = m_geometryEditors.value(QLatin1String(key));
        // If a move takes x from 10 to 20 and leaves y at 40, only the x box is set. A focused box
        // is set even when its number matches, which replaces half-typed text that value() does
        // not report yet. Rows without an editor fail both casts and are skipped.
        const int v = shownValue(instance, QLatin1String(key)).toInt();
        // Rows that already show their number are left alone (a move changes one or two of them).
        if (auto *spin = qobject_cast<QSpinBox *>(w); spin && (spin->value() != v || spin->hasFocus())) {
            const QSignalBlocker block(spin);
            spin->setValue(v);
        } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(w);
                   dspin && (dspin->value() != v || dspin->hasFocus())) {
            const QSignalBlocker block(dspin);
            dspin->setValue(v);
        }
    }
}

QPushButton *PropertyPanelDock::makeRootColorButton(const QString &key, const QVariant &value)
{
    auto *button = new QPushButton;
    button->setFixedSize(28, 22);
    button->setCursor(Qt::PointingHandCursor);
    setColorSwatch(button, colorFromVariant(value));
    // The connection is made after the first swatch is set, and the key is captured by value, so
    // the button needs nothing from the page that built it. It has no parent until it is added to
    // a form.
    connect(button, &QPushButton::clicked, this, [this, key, b = QPointer<QPushButton>(button)] {
        if (!m_scene || !b)
            return;
        const QColor start = b->property("currentColor").value<QColor>();
        bool ok = false;
        const QString chosen = pickColor(tr("选择颜色"), start.isValid() ? start : QColor(Qt::black), true, &ok);
        if (!ok || !m_scene)
            return;
        if (b)
            setColorSwatch(b, QColor::fromString(chosen));
        m_applyingEdit = true;
        m_scene->editPageValue(CanvasScene::RootPropertyValue, key, chosen);
        m_applyingEdit = false;
    });
    return button;
}

QSpinBox *PropertyPanelDock::makeRootSpinBox(const QString &key, int value, int min, int max, const QString &suffix)
{
    auto *spin = new QSpinBox;
    // Without this, typing 120 would report 1, 12 and 120 and write three edits to the scene; now
    // the value is reported once, when editing ends.
    spin->setKeyboardTracking(false);
    // The range has to come before the value, because setValue() clamps to the current range. A
    // new spin box allows 0 to 99, so a stored 300 would turn into 99. Connecting after both keeps
    // the page's construction from writing to the scene.
    spin->setRange(min, max);
    spin->setValue(value);
    if (!suffix.isEmpty())
        spin->setSuffix(suffix);
    connect(spin, &QSpinBox::valueChanged, this, [this, key](int v) {
        if (!m_scene)
            return;
        m_applyingEdit = true;
        m_scene->editPageValue(CanvasScene::RootPropertyValue, key, v);
        m_applyingEdit = false;
    });
    return spin;
}

QCheckBox *PropertyPanelDock::makeRootCheckBox(const QString &key, bool checked)
{
    auto *box = new QCheckBox;
    // Set before the connection, so showing the stored state does not count as a user's edit.
    box->setChecked(checked);
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
        if (!m_scene)
            return;
        m_applyingEdit = true;
        m_scene->editPageValue(CanvasScene::RootPropertyValue, key, on);
        m_applyingEdit = false;
    });
    return box;
}

// The colour dialog through the prompt layer; the name as "#" and six lower-case digits (an alpha
// the dialog offers is not stored).
QString PropertyPanelDock::pickColor(const QString &title, const QColor &start, bool alpha, bool *ok)
{
    QColorDialog dialog(start, this);
    dialog.setWindowTitle(title);
    dialog.setOption(QColorDialog::ShowAlphaChannel, alpha);
    *ok = false;
    // A cancelled dialog leaves ok false, as does an invalid colour. Callers must test ok before
    // using the returned text, since an empty string would otherwise reach the scene as a colour.
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return QString();
    const QColor c = dialog.currentColor();
    if (!c.isValid())
        return QString();
    *ok = true;
    return c.name(QColor::HexRgb).toLower();
}

bool PropertyPanelDock::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *w = qobject_cast<QWidget *>(watched);
        // The wheel event may aim at an inner part (a spin box's line edit): look upward.
        for (QWidget *p = w; p; p = p->parentWidget()) {
            // Returning true keeps the event from the editor, so scrolling with the pointer over a
            // number or a list does not change a value by accident. The ancestor test limits this
            // to the panel; spin boxes and combo boxes elsewhere in the program keep their wheel.
            if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p))
                if (isAncestorOf(p))
                    return true;
            if (p == this)
                break;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

QSize PropertyPanelDock::minimumSizeHint() const
{
    // The width is fixed at the minimum set in the constructor, so a page with long labels or wide
    // editors cannot push the dock wider; only the height follows the contents.
    return QSize(350, QWidget::minimumSizeHint().height());
}

void PropertyPanelDock::changeEvent(QEvent *event)
{
    // The constructor's own style and font calls can send change events before the title label and
    // boxes exist, so members are touched only for this type. The permanent titles are set here;
    // the row texts were translated when their page was built, so they need a new page.
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("属性"));
        m_titleLabel->setText(tr("属性"));
        m_infoBox->setTitle(tr("基本信息"));
        m_propertiesBox->setTitle(tr("属性"));
        scheduleRebuild();
    }
    QDockWidget::changeEvent(event);
}

QString PropertyPanelDock::projectDir() const
{
    return m_scene ? m_scene->projectDir() : QString();
}
