// The snap settings dialog, offscreen: presets fill the controls and the controls read back.
#include "snap/adsorbconfigdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

// Each test builds its own dialog and reaches the controls by object name, so renaming a control
// in the dialog breaks these tests.
class TstAdsorbConfigDialog : public QObject
{
    Q_OBJECT

  private slots:
    void opensWithDefaults();
    void presetsFillControls();
    void customChangesNothing();
    void configRoundTrip();
    void buttons();
    void englishCatalogue();

  private:
    // A missing control aborts the whole run, which lets callers use the pointer without a null
    // check.
    template <typename T> static T *child(const QDialog &d, const char *name)
    {
        T *w = d.findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // The order is part of the expected lists: {8, 3, 5, 6, 8} means grid step 8, then the grid,
    // edge, center and connector thresholds.
    static QList<int> numbers(const QDialog &d)
    {
        QList<int> out;
        for (const char *n : {"gridStepSpin", "gridThresholdSpin", "edgeThresholdSpin", "centerThresholdSpin",
                              "connectorThresholdSpin"})
            out << child<QSpinBox>(d, n)->value();
        return out;
    }
};

void TstAdsorbConfigDialog::opensWithDefaults()
{
    AdsorbConfigDialog d;
    QCOMPARE(d.windowTitle(), QString("吸附对齐设置"));
    QCOMPARE(d.minimumWidth(), 420);
    QCOMPARE(child<QComboBox>(d, "presetCombo")->currentText(), QString("均衡（默认）"));
    QCOMPARE(child<QComboBox>(d, "presetCombo")->count(), 4);
    // The strategy value is kept as item data, so it is read from there and not from the position
    // in the list.
    QCOMPARE(child<QComboBox>(d, "strategyCombo")->currentData().toInt(), 2);
    QCOMPARE(numbers(d), QList<int>({8, 3, 5, 6, 8}));
    QCOMPARE(child<QDoubleSpinBox>(d, "toleranceSpin")->text(), QString("1.00"));
    QVERIFY(d.config() == AdsorbConfig());
}

void TstAdsorbConfigDialog::presetsFillControls()
{
    AdsorbConfigDialog d;
    QComboBox *preset = child<QComboBox>(d, "presetCombo");
    QComboBox *strategy = child<QComboBox>(d, "strategyCombo");

    // Changing the index applies the preset at once, then the box moves on to the custom entry.
    // Picking the same preset again is therefore still a change of index.
    preset->setCurrentIndex(2); // loose
    QCOMPARE(numbers(d), QList<int>({16, 6, 10, 12, 12}));
    QCOMPARE(child<QDoubleSpinBox>(d, "toleranceSpin")->text(), QString("2.00"));
    QCOMPARE(strategy->currentIndex(), 0);
    QCOMPARE(preset->currentText(), QString("自定义"));
    QVERIFY(d.config() == AdsorbConfig::loosePreset()); // the throttle of 33 ms included

    preset->setCurrentIndex(1); // industrial precision
    QCOMPARE(numbers(d), QList<int>({4, 2, 2, 3, 5}));
    QCOMPARE(child<QDoubleSpinBox>(d, "toleranceSpin")->text(), QString("0.50"));
    QCOMPARE(strategy->currentIndex(), 2);
    QVERIFY(d.config() == AdsorbConfig::industrialPrecisionPreset());

    preset->setCurrentIndex(0);
    QVERIFY(d.config() == AdsorbConfig::balancedPreset());
    // Even the balanced preset ends on custom, although a new dialog starts out showing the
    // balanced entry.
    QCOMPARE(preset->currentIndex(), 3);
}

void TstAdsorbConfigDialog::customChangesNothing()
{
    AdsorbConfigDialog d;
    // A step of 30 matches none of the presets (8, 4 and 16), so a preset loaded by mistake would
    // show in the comparison.
    child<QSpinBox>(d, "gridStepSpin")->setValue(30);
    child<QCheckBox>(d, "objectsCheck")->setChecked(false);
    const AdsorbConfig before = d.config();
    child<QComboBox>(d, "presetCombo")->setCurrentIndex(3);
    QVERIFY(d.config() == before);
    QCOMPARE(before.gridStep, 30);
    QVERIFY(!before.objectsEnabled);
}

void TstAdsorbConfigDialog::configRoundTrip()
{
    AdsorbConfig custom;
    custom.gridEnabled = false;
    custom.connectorEnabled = false;
    custom.dynamicGuidesEnabled = false;
    custom.equalSpacingEnabled = false;
    custom.showGuides = false;
    custom.gridStep = 20;
    custom.gridThreshold = 7;
    custom.edgeThreshold = 9;
    custom.centerThreshold = 16;
    custom.connectorThreshold = 4;
    // The tolerance box shows two decimals, so a value with more digits would not survive the
    // round trip exactly.
    custom.equalSpacingTolerance = 1.3;
    custom.strategy = CenterPreferred;
    custom.spatialCellSize = 300; // not shown, carried
    custom.moveThrottleMs = 25;
    custom.guideColor = qRgba(1, 2, 3, 4);
    for (const AdsorbConfig &c : {AdsorbConfig::balancedPreset(), AdsorbConfig::industrialPrecisionPreset(),
                                  AdsorbConfig::loosePreset(), custom}) {
        // A fresh dialog for each config keeps values of the previous one from hiding a field that
        // was not loaded. The preset box shows custom even when the values equal a preset.
        AdsorbConfigDialog d;
        d.loadConfig(c);
        QCOMPARE(child<QComboBox>(d, "presetCombo")->currentIndex(), 3);
        QVERIFY(d.config() == c);
    }

    // Out of range: clamped; an unknown strategy keeps the selection.
    AdsorbConfig wild;
    // The limits of the controls do the clamping: a step of 100 comes back as 32, an edge
    // threshold of 0 as 2 and a tolerance of 9 as 2.0.
    wild.gridStep = 100;
    wild.edgeThreshold = 0;
    wild.equalSpacingTolerance = 9;
    // No item carries 42, so the new dialog's own selection, 2, is what config() returns.
    wild.strategy = 42;
    AdsorbConfigDialog d;
    d.loadConfig(wild);
    const AdsorbConfig back = d.config();
    QCOMPARE(back.gridStep, 32);
    QCOMPARE(back.edgeThreshold, 2);
    QCOMPARE(back.equalSpacingTolerance, 2.0);
    QCOMPARE(back.strategy, 2);
}

void TstAdsorbConfigDialog::buttons()
{
    AdsorbConfigDialog d;
    d.show();
    child<QPushButton>(d, "okButton")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The same dialog is shown again because Rejected is also the result of an untouched dialog.
    // Only after an accept does the second check prove that cancel changed it.
    d.show();
    child<QPushButton>(d, "cancelButton")->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void TstAdsorbConfigDialog::englishCatalogue()
{
    // The captions are translated while the dialog is built, so the catalogue must be installed
    // before the constructor runs and can be removed before the checks.
    QTranslator en;
    QVERIFY(en.load(":/i18n/FenTarn_en"));
    QCoreApplication::installTranslator(&en);
    AdsorbConfigDialog d;
    QCoreApplication::removeTranslator(&en);
    QCOMPARE(d.windowTitle(), QString("Snap Alignment Settings"));
    QCOMPARE(child<QComboBox>(d, "presetCombo")->itemText(3), QString("Custom"));
    QCOMPARE(child<QComboBox>(d, "strategyCombo")->itemText(1), QString("Objects Priority over Grid"));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TstAdsorbConfigDialog)
#include "tst_adsorbconfigdialog.moc"
