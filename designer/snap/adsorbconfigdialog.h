#pragma once

#include "snap/core/adsorbconfig.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// Views and edits a snap engine configuration, with the three presets one click away.
class AdsorbConfigDialog : public QDialog
{
    Q_OBJECT

  public:
    explicit AdsorbConfigDialog(QWidget *parent = nullptr);

    // Fills the controls (spin boxes clamp to their ranges) and selects the "custom" preset.
    void loadConfig(const AdsorbConfig &config);
    // The controls read back field by field as loadConfig writes them; the fields the dialog
    // does not show come from the record last loaded (the defaults before any).
    AdsorbConfig config() const;

  private slots:
    void onPresetChanged(int index);
    void onAccepted();

  private:
    QComboBox *m_presetCombo;
    QCheckBox *m_gridCheck;
    QCheckBox *m_objectsCheck;
    QCheckBox *m_connectorCheck;
    QCheckBox *m_dynamicGuidesCheck;
    QCheckBox *m_equalSpacingCheck;
    QSpinBox *m_gridStepSpin;
    QSpinBox *m_gridThresholdSpin;
    QSpinBox *m_edgeThresholdSpin;
    QSpinBox *m_centerThresholdSpin;
    QSpinBox *m_connectorThresholdSpin;
    QDoubleSpinBox *m_toleranceSpin;
    QCheckBox *m_showGuidesCheck;
    QComboBox *m_strategyCombo;
    AdsorbConfig m_unshown; // carries spatialCellSize, moveThrottleMs, guideColor and the spares
};
