/*
 * Edits an AdsorbConfig through a form. The constructor builds the widgets, loadConfig fills them
 * from a configuration and keeps a whole copy in m_unshown, and config() lays the widget values
 * over that copy, so settings without a widget survive the round trip. Choosing a preset goes
 * through the same loadConfig and therefore replaces that copy too. Accepting only closes the
 * dialog; the result is whatever config() returns.
 */
#include "snap/adsorbconfigdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The object name is a fixed key for looking the widget up, independent of the translated caption.
// The box starts checked until loadConfig sets it.
QCheckBox *checkBox(const QString &text, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(true);
    return box;
}

QSpinBox *spinBox(int min, int max, int value, const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // The range goes in before the value because a spin box clamps each value to the range in
    // force at that moment.
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

} // namespace

AdsorbConfigDialog::AdsorbConfigDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("吸附对齐设置"));
    setMinimumWidth(420);
    // Supplies the starting numbers of the spin boxes only; the check boxes start checked and the
    // strategy at its third entry until loadConfig runs.
    const AdsorbConfig def;
    auto *layout = new QVBoxLayout(this);

    auto *presetGroup = new QGroupBox(tr("预设方案"), this);
    auto *presetRow = new QHBoxLayout(presetGroup);
    m_presetCombo = new QComboBox(presetGroup);
    m_presetCombo->setObjectName(QStringLiteral("presetCombo"));
    // onPresetChanged goes by position, so the order of these entries has to match its cases.
    m_presetCombo->addItem(tr("均衡（默认）"), 0);
    m_presetCombo->addItem(tr("工业精度"), 1);
    m_presetCombo->addItem(tr("宽松"), 2);
    m_presetCombo->addItem(tr("自定义"), 3);
    presetRow->addWidget(new QLabel(tr("选择预设:"), presetGroup));
    presetRow->addWidget(m_presetCombo, 1);
    layout->addWidget(presetGroup);

    auto *typesGroup = new QGroupBox(tr("启用吸附类型"), this);
    auto *types = new QVBoxLayout(typesGroup);
    m_gridCheck = checkBox(tr("网格吸附"), "gridCheck", typesGroup);
    m_objectsCheck = checkBox(tr("对象吸附（边对齐 + 中心对齐）"), "objectsCheck", typesGroup);
    m_connectorCheck = checkBox(tr("连接线端点吸附"), "connectorCheck", typesGroup);
    m_dynamicGuidesCheck = checkBox(tr("动态辅助参考线"), "dynamicGuidesCheck", typesGroup);
    m_equalSpacingCheck = checkBox(tr("多图等间距吸附"), "equalSpacingCheck", typesGroup);
    for (QCheckBox *box : {m_gridCheck, m_objectsCheck, m_connectorCheck, m_dynamicGuidesCheck, m_equalSpacingCheck})
        types->addWidget(box);
    layout->addWidget(typesGroup);

    auto *distGroup = new QGroupBox(tr("距离阈值（像素）"), this);
    auto *form = new QFormLayout(distGroup);
    m_gridStepSpin = spinBox(2, 32, def.gridStep, "gridStepSpin", distGroup);
    m_gridThresholdSpin = spinBox(1, 8, def.gridThreshold, "gridThresholdSpin", distGroup);
    m_edgeThresholdSpin = spinBox(2, 10, def.edgeThreshold, "edgeThresholdSpin", distGroup);
    // Up to 16 so that the loose preset's 12 is shown as it is.
    m_centerThresholdSpin = spinBox(2, 16, def.centerThreshold, "centerThresholdSpin", distGroup);
    m_connectorThresholdSpin = spinBox(4, 16, def.connectorThreshold, "connectorThresholdSpin", distGroup);
    m_toleranceSpin = new QDoubleSpinBox(distGroup);
    m_toleranceSpin->setObjectName(QStringLiteral("toleranceSpin"));
    m_toleranceSpin->setRange(0.5, 2.0);
    m_toleranceSpin->setSingleStep(0.1);
    m_toleranceSpin->setDecimals(2);
    m_toleranceSpin->setValue(def.equalSpacingTolerance);
    form->addRow(tr("网格步长:"), m_gridStepSpin);
    form->addRow(tr("网格触发阈值:"), m_gridThresholdSpin);
    form->addRow(tr("边吸附阈值:"), m_edgeThresholdSpin);
    form->addRow(tr("中心吸附阈值:"), m_centerThresholdSpin);
    form->addRow(tr("连接线吸附阈值:"), m_connectorThresholdSpin);
    form->addRow(tr("等间距容差:"), m_toleranceSpin);
    layout->addWidget(distGroup);

    m_showGuidesCheck = checkBox(tr("显示辅助参考线"), "showGuidesCheck", this);
    layout->addWidget(m_showGuidesCheck);

    auto *strategyGroup = new QGroupBox(tr("优先级策略"), this);
    auto *strategyRow = new QHBoxLayout(strategyGroup);
    m_strategyCombo = new QComboBox(strategyGroup);
    m_strategyCombo->setObjectName(QStringLiteral("strategyCombo"));
    // Here the strategy value travels as item data, which loadConfig searches and config() reads,
    // so entries may be reordered as long as the initial index 2 is adjusted with them.
    m_strategyCombo->addItem(tr("仅网格吸附"), int(GridOnly));
    m_strategyCombo->addItem(tr("对象优先于网格"), int(ObjectsOverGrid));
    m_strategyCombo->addItem(tr("均衡模式"), int(Balanced));
    m_strategyCombo->addItem(tr("中心吸附优先"), int(CenterPreferred));
    m_strategyCombo->setCurrentIndex(2);
    strategyRow->addWidget(new QLabel(tr("策略:"), strategyGroup));
    strategyRow->addWidget(m_strategyCombo, 1);
    layout->addWidget(strategyGroup);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto *cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Connected only after the combo is filled: the first addItem moves the index from -1 to 0 and
    // would have called onPresetChanged before the other widgets existed.
    connect(m_presetCombo, &QComboBox::currentIndexChanged, this, &AdsorbConfigDialog::onPresetChanged);
    connect(ok, &QPushButton::clicked, this, &AdsorbConfigDialog::onAccepted);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AdsorbConfigDialog::loadConfig(const AdsorbConfig &config)
{
    m_unshown = config;
    m_gridCheck->setChecked(config.gridEnabled);
    m_objectsCheck->setChecked(config.objectsEnabled);
    m_connectorCheck->setChecked(config.connectorEnabled);
    m_dynamicGuidesCheck->setChecked(config.dynamicGuidesEnabled);
    m_equalSpacingCheck->setChecked(config.equalSpacingEnabled);
    // Spin boxes clamp what they are given, so a step of 40 shows as 32 and comes back from
    // config() as 32.
    m_gridStepSpin->setValue(config.gridStep);
    m_gridThresholdSpin->setValue(config.gridThreshold);
    m_edgeThresholdSpin->setValue(config.edgeThreshold);
    m_centerThresholdSpin->setValue(config.centerThreshold);
    m_connectorThresholdSpin->setValue(config.connectorThreshold);
    // Two decimals are kept, so 1.234 comes back as 1.23.
    m_toleranceSpin->setValue(config.equalSpacingTolerance);
    m_showGuidesCheck->setChecked(config.showGuides);
    // A strategy missing from the list gives -1, and the combo then keeps its current entry, which
    // is what config() will return.
    const int strategy = m_strategyCombo->findData(int(config.strategy));
    if (strategy >= 0)
        m_strategyCombo->setCurrentIndex(strategy);
    // Marks the values as custom. When a preset is being loaded this emits the change signal again
    // with index 3, which onPresetChanged ignores, so the calls do not loop; it also lets the same
    // preset be picked again.
    m_presetCombo->setCurrentIndex(3);
}

AdsorbConfig AdsorbConfigDialog::config() const
{
    AdsorbConfig c = m_unshown;
    c.gridEnabled = m_gridCheck->isChecked();
    c.objectsEnabled = m_objectsCheck->isChecked();
    c.connectorEnabled = m_connectorCheck->isChecked();
    c.dynamicGuidesEnabled = m_dynamicGuidesCheck->isChecked();
    c.equalSpacingEnabled = m_equalSpacingCheck->isChecked();
    c.gridStep = m_gridStepSpin->value();
    c.gridThreshold = m_gridThresholdSpin->value();
    c.edgeThreshold = m_edgeThresholdSpin->value();
    c.centerThreshold = m_centerThresholdSpin->value();
    c.connectorThreshold = m_connectorThresholdSpin->value();
    c.equalSpacingTolerance = m_toleranceSpin->value();
    c.showGuides = m_showGuidesCheck->isChecked();
    c.strategy = m_strategyCombo->currentData().toInt();
    return c;
}

void AdsorbConfigDialog::onPresetChanged(int index)
{
    switch (index) {
    case 0:
        loadConfig(AdsorbConfig::balancedPreset());
        break;
    case 1:
        loadConfig(AdsorbConfig::industrialPrecisionPreset());
        break;
    case 2:
        loadConfig(AdsorbConfig::loosePreset());
        break;
    default:
        break;
    }
}

void AdsorbConfigDialog::onAccepted()
{
    // The widgets keep their values when the dialog is hidden, so a caller can read config() after
    // it has been accepted.
    accept();
}
