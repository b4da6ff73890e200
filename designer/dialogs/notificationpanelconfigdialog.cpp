/*
 * Edits a notification panel's properties through spin boxes, check boxes and colour swatches, and
 * mirrors each change in a preview. Loading goes from the property map to the editors with their
 * signals blocked; editing goes the other way, from the editors through onEditorChanged() to the
 * map and the preview. Colours have no value-holding editor, so their text lives in three strings
 * reached through colorText(). config() gathers the result from the editors and those strings, and
 * takes only "y" from the map. The editors must exist and have their canvas limits before a map is
 * loaded.
 */
#include "dialogs/notificationpanelconfigdialog.h"

#include "dialogs/notificationpanelpreviewwidget.h"
#include "foundation/prompts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

namespace
{
// The type held by builtIn matters as much as its value: typedAs() converts a widget type's
// default to it, so 0 and false are not interchangeable here.
struct PanelKey {
    const char *key;
    QVariant builtIn;
};

// The panel's keys in the order the editor shows them, with the values used when neither the
// page nor the widget type gives one.
const QList<PanelKey> &panelKeys()
{
    static const QList<PanelKey> keys = {
        {"x", 0},
        {"y", 0},
        {"width", 1024},
        {"height", 200},
        {"bg_color", QStringLiteral("#1a1a2e")},
        {"bg_opa", 240},
        {"border_color", QStringLiteral("#3498db")},
        {"border_width", 0},
        {"radius", 0},
        {"show_handle", true},
        {"handle_color", QStringLiteral("#7f8c8d")},
        {"handle_width", 40},
        {"handle_height", 5},
        {"anim_duration", 280},
        {"visible", false},
        {"gesture_enabled", false},
        {"gesture_threshold", 50},
    };
    return keys;
}

// Gives an invalid QVariant for a key that is not in the table.
QVariant builtInDefault(const QString &key)
{
    for (const PanelKey &k : panelKeys())
        if (key == QLatin1String(k.key))
            return k.builtIn;
    return QVariant();
}

// The stored value converted to the key's own type (the page may hold text for a number).
QVariant typedAs(const QVariant &value, const QVariant &builtIn)
{
    // For example, the text "200" for "height" becomes the integer 200, because the built-in value
    // is an int. Colours, and keys without a built-in value, end up as text.
    switch (builtIn.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
        return value.toInt();
    default:
        return value.toString();
    }
}

// These keys are stored in string members rather than read from an editor, so loading handles them
// apart from the rest. A new colour key also needs its own branch in colorText().
const QStringList &colorKeys()
{
    static const QStringList keys = {QStringLiteral("bg_color"), QStringLiteral("border_color"),
                                     QStringLiteral("handle_color")};
    return keys;
}

// %1 takes the colour text, which therefore has to be something a Qt style sheet accepts, such as
// "#1a1a2e".
const QString kSwatchStyle =
    QStringLiteral("background-color: %1; border: 1px solid #999; min-width: 28px; min-height: 20px;");
const QString kValidStyle = QStringLiteral("color: green;");
} // namespace

// The order is fixed: buildUi() creates the spin boxes, their maxima are then narrowed to the
// canvas, and only then are the properties loaded, because setEditorsFromMap() caps the stored
// size at those maxima.
NotificationPanelConfigDialog::NotificationPanelConfigDialog(int canvasWidth, int canvasHeight,
                                                             const QVariantMap &panelProperties,
                                                             const WidgetMeta &panelType, QWidget *parent)
    : QDialog(parent), m_canvasWidth(canvasWidth), m_canvasHeight(canvasHeight), m_meta(panelType)
{
    buildUi();
    // On an 800 × 480 canvas the maxima become 800 and 480; on a 5000 × 1000 one the fixed limits
    // 4096 and 800 hold. validateSize() computes the same limits, so keep both in step.
    m_width->setMaximum(qMin(m_canvasWidth, 4096));
    // Below 48 px of canvas the maximum wins over the minimum; "应用尺寸" then reports it.
    m_height->setMaximum(qMin(m_canvasHeight, 800));
    loadConfig(panelProperties);
}

NotificationPanelConfigDialog::~NotificationPanelConfigDialog() = default;

// Creates the widgets first and connects their signals at the end, so the values that setRange()
// forces on new spin boxes do not reach onEditorChanged() while other editors are still null.
void NotificationPanelConfigDialog::buildUi()
{
    setWindowTitle(tr("下拉屏配置编辑器"));
    setMinimumSize(900, 600);
    resize(1100, 680);
    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto *left = new QWidget(this);
    left->setFixedWidth(320);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    body->addWidget(left);

    // Registering each editor under its property key is what makes editor() find it and
    // setEditorsFromMap() block its signals. An editor left out of m_editors would fire
    // onEditorChanged() in the middle of a load.
    auto spin = [this](const QString &key, int minimum, int maximum, const QString &suffix, QWidget *parent) {
        auto *box = new QSpinBox(parent);
        box->setRange(minimum, maximum);
        if (!suffix.isEmpty())
            box->setSuffix(suffix);
        m_editors.insert(key, box);
        return box;
    };
    const QString px = QStringLiteral(" px");

    auto *sizeGroup = new QGroupBox(tr("尺寸设置"), left);
    auto *sizeForm = new QFormLayout(sizeGroup);
    auto *canvasLabel = new QLabel(tr("工程画布: %1 × %2 px").arg(m_canvasWidth).arg(m_canvasHeight), sizeGroup);
    canvasLabel->setStyleSheet(QStringLiteral("color: #666; font-weight: bold;"));
    sizeForm->addRow(canvasLabel);
    // 4096 and 800 are only the upper bounds; the constructor lowers them to the canvas size.
    m_width = spin(QStringLiteral("width"), 1, 4096, px, sizeGroup);
    m_height = spin(QStringLiteral("height"), 48, 800, px, sizeGroup);
    sizeForm->addRow(tr("宽度:"), m_width);
    sizeForm->addRow(tr("高度:"), m_height);
    auto *applyRow = new QHBoxLayout;
    auto *apply = new QPushButton(tr("应用尺寸"), sizeGroup);
    m_sizeStatus = new QLabel(tr("✓ 尺寸有效"), sizeGroup);
    m_sizeStatus->setObjectName(QStringLiteral("sizeStatus"));
    m_sizeStatus->setStyleSheet(kValidStyle);
    applyRow->addWidget(apply);
    applyRow->addWidget(m_sizeStatus);
    applyRow->addStretch();
    sizeForm->addRow(applyRow);
    leftLayout->addWidget(sizeGroup);

    auto *propertyGroup = new QGroupBox(tr("属性编辑"), left);
    auto *propertyLayout = new QVBoxLayout(propertyGroup);
    m_showAdvanced = new QCheckBox(tr("显示高级选项"), propertyGroup);
    propertyLayout->addWidget(m_showAdvanced);
    auto *scroll = new QScrollArea(propertyGroup);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(content);
    propertyLayout->addWidget(scroll, 1);
    leftLayout->addWidget(propertyGroup, 1);

    // Returns the form layout, whose parentWidget() is the new group box; the callers use that as
    // the parent of their editors. Unchecking a group only disables its editors: editorValues()
    // still reads them.
    auto group = [content, contentLayout](const QString &title) {
        auto *box = new QGroupBox(title, content);
        box->setCheckable(true);
        box->setChecked(true);
        contentLayout->addWidget(box);
        return new QFormLayout(box);
    };
    auto addRow = [this](QFormLayout *form, const QString &label, QWidget *editor, bool advanced,
                         const QString &toolTip = QString()) {
        auto *text = new QLabel(label, form->parentWidget());
        if (!toolTip.isEmpty())
            editor->setToolTip(toolTip);
        form->addRow(text, editor);
        // Label and editor are kept as a pair because both have to be hidden to make the whole row
        // disappear.
        if (advanced)
            m_advancedRows.append({text, editor});
    };
    auto swatch = [this](const QString &key, QWidget *parent) {
        auto *button = new QPushButton(parent);
        button->setFixedSize(32, 24);
        m_editors.insert(key, button);
        return button;
    };
    auto check = [this](const QString &key, QWidget *parent) {
        auto *box = new QCheckBox(parent);
        m_editors.insert(key, box);
        return box;
    };

    QFormLayout *layoutForm = group(tr("布局"));
    QWidget *lp = layoutForm->parentWidget();
    m_x = spin(QStringLiteral("x"), 0, 99999, QString(), lp);
    m_y = spin(QStringLiteral("y"), -99999, 99999, QString(), lp);
    // Read-only stops the user from typing but not setValue(), so the stored position can still be
    // shown. Neither box is connected to onEditorChanged().
    for (QSpinBox *box : {m_x, m_y}) {
        box->setReadOnly(true);
        box->setStyleSheet(QStringLiteral("background-color: #e0e0e0;"));
    }
    addRow(layoutForm, tr("X:"), m_x, false);
    addRow(layoutForm, tr("Y:"), m_y, false);

    QFormLayout *look = group(tr("外观"));
    QWidget *ap = look->parentWidget();
    m_bgSwatch = swatch(QStringLiteral("bg_color"), ap);
    addRow(look, tr("背景色:"), m_bgSwatch, false, tr("点击选择背景色"));
    m_bgOpa = spin(QStringLiteral("bg_opa"), 0, 255, QString(), ap);
    addRow(look, tr("背景不透明度:"), m_bgOpa, true, tr("0=完全透明, 255=完全不透明"));
    m_borderSwatch = swatch(QStringLiteral("border_color"), ap);
    addRow(look, tr("边框色:"), m_borderSwatch, true, tr("点击选择边框色"));
    m_borderWidth = spin(QStringLiteral("border_width"), 0, 8, px, ap);
    addRow(look, tr("边框宽度:"), m_borderWidth, true);
    m_radius = spin(QStringLiteral("radius"), 0, 32, px, ap);
    addRow(look, tr("圆角半径:"), m_radius, false);

    QFormLayout *handle = group(tr("把手"));
    QWidget *hp = handle->parentWidget();
    m_showHandle = check(QStringLiteral("show_handle"), hp);
    addRow(handle, tr("显示拖拽把手:"), m_showHandle, false);
    m_handleSwatch = swatch(QStringLiteral("handle_color"), hp);
    addRow(handle, tr("把手颜色:"), m_handleSwatch, true, tr("点击选择把手颜色"));
    m_handleWidth = spin(QStringLiteral("handle_width"), 20, 120, px, hp);
    addRow(handle, tr("把手宽度:"), m_handleWidth, true);
    m_handleHeight = spin(QStringLiteral("handle_height"), 2, 12, px, hp);
    addRow(handle, tr("把手高度:"), m_handleHeight, true);

    QFormLayout *anim = group(tr("动画"));
    m_animDuration = spin(QStringLiteral("anim_duration"), 80, 1000, QStringLiteral(" ms"), anim->parentWidget());
    addRow(anim, tr("动画时长:"), m_animDuration, false, tr("面板滑入/滑出的动画时长"));

    QFormLayout *behaviour = group(tr("行为"));
    QWidget *bp = behaviour->parentWidget();
    m_visible = check(QStringLiteral("visible"), bp);
    addRow(behaviour, tr("默认可见:"), m_visible, false, tr("启动后默认显示面板"));
    m_gestureEnabled = check(QStringLiteral("gesture_enabled"), bp);
    addRow(behaviour, tr("顶部手势唤醒:"), m_gestureEnabled, true, tr("启用后可从屏幕顶部向下滑动唤醒面板"));
    m_gestureThreshold = spin(QStringLiteral("gesture_threshold"), 10, 150, px, bp);
    addRow(behaviour, tr("手势阈值:"), m_gestureThreshold, true);
    contentLayout->addStretch();
    // The "显示高级选项" box starts unchecked and has not emitted toggled yet, so the initial hiding is
    // done by hand.
    for (const auto &row : m_advancedRows) {
        row.first->setVisible(false);
        row.second->setVisible(false);
    }

    auto *previewGroup = new QGroupBox(tr("预览区（下拉屏动画预览）"), this);
    auto *previewLayout = new QVBoxLayout(previewGroup);
    m_preview = new NotificationPanelPreviewWidget(previewGroup);
    m_preview->setMinimumSize(400, 300);
    previewLayout->addWidget(m_preview, 1);
    auto *previewRow = new QHBoxLayout;
    m_expandButton = new QPushButton(tr("展开"), previewGroup);
    m_expandButton->setObjectName(QStringLiteral("expandButton"));
    auto *resetAnimation = new QPushButton(tr("重置动画"), previewGroup);
    m_stateLabel = new QLabel(tr("▶ 已收起"), previewGroup);
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_stateLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #666;"));
    previewRow->addWidget(m_expandButton);
    previewRow->addWidget(resetAnimation);
    previewRow->addWidget(m_stateLabel);
    previewRow->addStretch();
    previewLayout->addLayout(previewRow);
    body->addWidget(previewGroup, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    auto *save = new QPushButton(tr("保存配置"), this);
    save->setDefault(true);
    auto *previewButton = new QPushButton(tr("预览效果"), this);
    auto *resetDefaults = new QPushButton(tr("重置默认"), this);
    resetDefaults->setObjectName(QStringLiteral("resetDefaultsButton"));
    auto *close = new QPushButton(tr("关闭"), this);
    buttons->addWidget(save);
    buttons->addWidget(previewButton);
    buttons->addWidget(resetDefaults);
    buttons->addStretch();
    buttons->addWidget(close);
    outer->addLayout(buttons);

    // valueChanged carries an int, which the slot without parameters drops; it rereads all the
    // editors instead. A new spin box has to be added to this list, to editorValues() and to
    // setEditorsFromMap().
    for (QSpinBox *box : {m_width, m_height, m_bgOpa, m_borderWidth, m_radius, m_handleWidth, m_handleHeight,
                          m_animDuration, m_gestureThreshold})
        connect(box, &QSpinBox::valueChanged, this, &NotificationPanelConfigDialog::onEditorChanged);
    connect(m_visible, &QCheckBox::toggled, this, &NotificationPanelConfigDialog::onEditorChanged);
    connect(m_gestureEnabled, &QCheckBox::toggled, this, &NotificationPanelConfigDialog::onEditorChanged);
    connect(m_showHandle, &QCheckBox::toggled, this, &NotificationPanelConfigDialog::onShowHandleToggled);
    connect(m_showAdvanced, &QCheckBox::toggled, this, [this](bool on) {
        for (const auto &row : m_advancedRows) {
            row.first->setVisible(on);
            row.second->setVisible(on);
        }
    });
    connect(m_bgSwatch, &QPushButton::clicked, this,
            [this] { chooseColor(QStringLiteral("bg_color"), tr("选择背景色")); });
    connect(m_borderSwatch, &QPushButton::clicked, this,
            [this] { chooseColor(QStringLiteral("border_color"), tr("选择边框色")); });
    connect(m_handleSwatch, &QPushButton::clicked, this,
            [this] { chooseColor(QStringLiteral("handle_color"), tr("选择把手颜色")); });
    connect(apply, &QPushButton::clicked, this, &NotificationPanelConfigDialog::onApplySize);
    connect(m_expandButton, &QPushButton::clicked, this, &NotificationPanelConfigDialog::onTogglePreview);
    // Does the same as the expand button, so a second click after the slide has finished collapses
    // the panel again.
    connect(previewButton, &QPushButton::clicked, this, &NotificationPanelConfigDialog::onTogglePreview);
    connect(resetAnimation, &QPushButton::clicked, this, &NotificationPanelConfigDialog::onResetAnimation);
    connect(resetDefaults, &QPushButton::clicked, this, &NotificationPanelConfigDialog::onResetDefaults);
    connect(m_preview, &NotificationPanelPreviewWidget::animationFinished, this,
            &NotificationPanelConfigDialog::onAnimationFinished);
    // Accepting only closes the dialog with a result; the edited values stay in the editors for
    // config() to read.
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The first property of that name with a valid default wins and is converted to the built-in
// value's type. A property without a default is passed over, which leaves the built-in value.
QVariant NotificationPanelConfigDialog::defaultFor(const QString &key) const
{
    const QVariant builtIn = builtInDefault(key);
    for (const PropertyMeta &p : m_meta.properties)
        if (p.name == key && p.defaultValue.isValid())
            return typedAs(p.defaultValue, builtIn);
    return builtIn;
}

// Returns a reference to the member itself, so assigning to the result changes the dialog's
// colour. Any key other than the border and handle colours yields the background colour, so pass
// only keys from colorKeys().
QString &NotificationPanelConfigDialog::colorText(const QString &key)
{
    if (key == QLatin1String("border_color"))
        return m_borderColor;
    if (key == QLatin1String("handle_color"))
        return m_handleColor;
    return m_bgColor;
}

// Changes only the map and the colour strings. The widgets keep their old values until
// setEditorsFromMap() runs, and the preview until updatePreview(), so callers follow with both.
void NotificationPanelConfigDialog::loadDefaults()
{
    m_map.clear();
    for (const PanelKey &k : panelKeys())
        m_map.insert(QLatin1String(k.key), defaultFor(QLatin1String(k.key)));
    for (const QString &key : colorKeys())
        colorText(key) = m_map.value(key).toString();
}

// An empty map counts as a panel without settings and gets the full defaults. A non-empty map is
// kept as given: a key it lacks is not added, and its editor shows the built-in value. The preview
// is updated explicitly because the editors are filled with their signals blocked.
void NotificationPanelConfigDialog::loadConfig(const QVariantMap &map)
{
    if (map.isEmpty()) {
        loadDefaults();
    } else {
        m_map = map;
        for (const QString &key : colorKeys())
            colorText(key) = m_map.value(key, builtInDefault(key)).toString();
    }
    setEditorsFromMap();
    updatePreview();
}

// Copies the map and the colour strings into the widgets. The colour strings must be set
// beforehand, since the swatches are painted from them and not from the map.
void NotificationPanelConfigDialog::setEditorsFromMap()
{
    auto value = [this](const char *key) {
        const QString k = QLatin1String(key);
        return m_map.value(k, builtInDefault(k));
    };
    const QList<QWidget *> editors = m_editors.values();
    // Without the blocking, the first setValue() would run onEditorChanged(), which writes every
    // editor back to m_map: setting the width would overwrite the stored height with the old one
    // before it is read below. A QSignalBlocker cannot be copied, hence the vector built in place;
    // signals resume when it is destroyed on return.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(editors.size());
    for (QWidget *w : editors)
        blockers.emplace_back(w);
    // A stored width of 1024 on an 800 px canvas shows as 800. The map still holds 1024 until an
    // edit or "应用尺寸", but config() reads the editor and returns 800.
    m_width->setValue(qMin(value("width").toInt(), m_width->maximum()));
    m_height->setValue(qMin(value("height").toInt(), m_height->maximum()));
    m_x->setValue(value("x").toInt());
    m_y->setValue(value("y").toInt());
    setSwatch(m_bgSwatch, m_bgColor);
    setSwatch(m_borderSwatch, m_borderColor);
    setSwatch(m_handleSwatch, m_handleColor);
    m_bgOpa->setValue(value("bg_opa").toInt());
    m_borderWidth->setValue(value("border_width").toInt());
    m_radius->setValue(value("radius").toInt());
    m_showHandle->setChecked(value("show_handle").toBool());
    m_handleWidth->setValue(value("handle_width").toInt());
    m_handleHeight->setValue(value("handle_height").toInt());
    m_animDuration->setValue(value("anim_duration").toInt());
    m_visible->setChecked(value("visible").toBool());
    m_gestureEnabled->setChecked(value("gesture_enabled").toBool());
    m_gestureThreshold->setValue(value("gesture_threshold").toInt());
}

void NotificationPanelConfigDialog::setSwatch(QPushButton *swatch, const QString &color)
{
    swatch->setStyleSheet(kSwatchStyle.arg(color));
}

// Reads the widgets directly, not m_map, so the result is current even for values that were capped
// while loading. Preview, map update and config() all build on it.
QVariantMap NotificationPanelConfigDialog::editorValues() const
{
    return {
        {QStringLiteral("width"), m_width->value()},
        {QStringLiteral("height"), m_height->value()},
        {QStringLiteral("bg_opa"), m_bgOpa->value()},
        {QStringLiteral("border_width"), m_borderWidth->value()},
        {QStringLiteral("radius"), m_radius->value()},
        {QStringLiteral("show_handle"), m_showHandle->isChecked()},
        {QStringLiteral("handle_width"), m_handleWidth->value()},
        {QStringLiteral("handle_height"), m_handleHeight->value()},
        {QStringLiteral("anim_duration"), m_animDuration->value()},
        {QStringLiteral("visible"), m_visible->isChecked()},
        {QStringLiteral("gesture_enabled"), m_gestureEnabled->isChecked()},
        {QStringLiteral("gesture_threshold"), m_gestureThreshold->value()},
    };
}

// Sends the preview the look and size only. The duration goes to startAnimation() instead, and
// "visible" and the gesture keys are dropped. The colours are added from the strings because
// editorValues() does not contain them.
void NotificationPanelConfigDialog::updatePreview()
{
    QVariantMap shown = editorValues();
    for (const char *key : {"anim_duration", "visible", "gesture_enabled", "gesture_threshold"})
        shown.remove(QLatin1String(key));
    shown.insert(QStringLiteral("bg_color"), m_bgColor);
    shown.insert(QStringLiteral("border_color"), m_borderColor);
    shown.insert(QStringLiteral("handle_color"), m_handleColor);
    m_preview->setConfig(shown);
}

// Stores all the editors at once, whichever one changed, so the map also picks up any size that
// was capped on loading. "x" is forced to 0 here as in config(), while "y" keeps what its
// read-only box shows.
void NotificationPanelConfigDialog::onEditorChanged()
{
    const QVariantMap values = editorValues();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_map.insert(it.key(), it.value());
    m_map.insert(QStringLiteral("x"), 0);
    m_map.insert(QStringLiteral("y"), m_y->value());
    updatePreview();
}

void NotificationPanelConfigDialog::onShowHandleToggled()
{
    m_map.insert(QStringLiteral("show_handle"), m_showHandle->isChecked());
    updatePreview();
}

// Works on the string behind the key, then brings the swatch, the map and the preview into line
// with it. The key must belong to a swatch registered in m_editors, as the cast below gives null
// for any other editor.
void NotificationPanelConfigDialog::chooseColor(const QString &key, const QString &title)
{
    QString &text = colorText(key);
    const QColor chosen = Prompts::handler()->getColor(this, QColor(text), title);
    // An invalid colour means nothing was chosen; returning here leaves the old colour everywhere.
    if (!chosen.isValid())
        return;
    // HexRgb writes "#rrggbb" without alpha; the background's opacity is a separate key, "bg_opa".
    text = chosen.name(QColor::HexRgb);
    setSwatch(qobject_cast<QPushButton *>(m_editors.value(key)), text);
    m_map.insert(key, text);
    updatePreview();
}

// Reports the first problem only, width before height, and leaves *error untouched when the size
// is valid. With a 1024 × 600 canvas, 1024 × 600 passes, 1025 × 600 fails on the width and 1024 ×
// 40 on the minimum height.
bool NotificationPanelConfigDialog::validateSize(int width, int height, QString *error) const
{
    const int widthLimit = qMin(m_canvasWidth, 4096);
    // On a canvas 40 px high the limit is 40, below the minimum of 48, so no height passes: 40 is
    // reported as too small and 50 as too large.
    const int heightLimit = qMin(m_canvasHeight, 800);
    QString problem;
    if (width < 1)
        problem = tr("宽度不能小于 %1 px").arg(1);
    else if (width > widthLimit)
        problem = tr("宽度不能超过 %1 px（工程画布限制）").arg(widthLimit);
    else if (height < 48)
        problem = tr("高度不能小于 %1 px").arg(48);
    else if (height > heightLimit)
        problem = tr("高度不能超过 %1 px").arg(heightLimit);
    if (problem.isEmpty())
        return true;
    if (error)
        *error = problem;
    return false;
}

// Edits already reach the map through onEditorChanged(); this adds the check and its message. On
// failure it returns before touching the map or the preview.
void NotificationPanelConfigDialog::onApplySize()
{
    QString error;
    if (!validateSize(m_width->value(), m_height->value(), &error)) {
        m_sizeStatus->setText(QStringLiteral("✗ ") + error);
        m_sizeStatus->setStyleSheet(QStringLiteral("color: red;"));
        return;
    }
    m_map.insert(QStringLiteral("width"), m_width->value());
    m_map.insert(QStringLiteral("height"), m_height->value());
    updatePreview();
    m_sizeStatus->setText(tr("✓ 尺寸有效"));
    m_sizeStatus->setStyleSheet(kValidStyle);
}

// Clicks during a slide are ignored, so the state text always belongs to the running animation.
// The target is the opposite of the current state, and the duration is read from its editor at
// each start. onAnimationFinished() later replaces the "..." text.
void NotificationPanelConfigDialog::onTogglePreview()
{
    if (m_preview->isAnimating())
        return;
    const bool expand = !m_preview->isExpanded();
    m_preview->startAnimation(expand, m_animDuration->value());
    m_stateLabel->setText(expand ? tr("▼ 展开中...") : tr("▶ 收起中..."));
}

// The state label says where the panel is, the button what the next click does, so their texts are
// opposites: "已展开" goes with "收起".
void NotificationPanelConfigDialog::onAnimationFinished(bool expanded)
{
    m_stateLabel->setText(expanded ? tr("▼ 已展开") : tr("▶ 已收起"));
    m_expandButton->setText(expanded ? tr("收起") : tr("展开"));
}

// Sets the collapsed texts itself, so they are right without waiting for animationFinished.
void NotificationPanelConfigDialog::onResetAnimation()
{
    m_preview->resetAnimation();
    m_stateLabel->setText(tr("▶ 已收起"));
    m_expandButton->setText(tr("展开"));
}

void NotificationPanelConfigDialog::onResetDefaults()
{
    // The defaults an empty page gets: the widget type's first, then the built-in ones.
    loadDefaults();
    // Must follow loadDefaults(), which fills the map and the colours that this reads. A default
    // size larger than the canvas is capped here as on any load.
    setEditorsFromMap();
    m_sizeStatus->setText(tr("✓ 尺寸有效"));
    m_sizeStatus->setStyleSheet(kValidStyle);
    onResetAnimation();
    // Needed because the editors were filled with blocked signals, so no onEditorChanged() has
    // refreshed the preview.
    updatePreview();
}

// Combines the live editors with the colour strings, so keys outside the panel's own set that were
// loaded into m_map are not returned. A page holding "x" 15, "y" -30 and "width" as the text "800"
// gives 0, -30 and the integer 800 on a canvas at least that wide.
QVariantMap NotificationPanelConfigDialog::config() const
{
    QVariantMap result = editorValues();
    result.insert(QStringLiteral("x"), 0);
    result.insert(QStringLiteral("y"), m_map.value(QStringLiteral("y"), 0).toInt());
    result.insert(QStringLiteral("bg_color"), m_bgColor);
    result.insert(QStringLiteral("border_color"), m_borderColor);
    result.insert(QStringLiteral("handle_color"), m_handleColor);
    return result;
}
