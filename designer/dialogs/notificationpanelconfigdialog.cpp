#include "notificationpanelconfigdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

NotificationPanelConfigDialog::NotificationPanelConfigDialog(int canvasWidth, int canvasHeight,
                                                             const QVariantMap &panelProperties,
                                                             const WidgetMeta &panelType, QWidget *parent)
    : QDialog(parent), m_properties(panelProperties)
{
    setWindowTitle(tr("下拉屏配置编辑器"));
    // Keys the stored map lacks start from the type's defaults.
    for (const PropertyMeta &p : panelType.properties)
        if (!m_properties.contains(p.name) && p.defaultValue.isValid())
            m_properties.insert(p.name, p.defaultValue);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto addSpin = [&](const QString &key, const QString &label, int minimum, int maximum, int fallback) {
        auto *spin = new QSpinBox(this);
        spin->setRange(minimum, maximum);
        spin->setValue(m_properties.value(key, fallback).toInt());
        form->addRow(label, spin);
        m_editors.insert(key, spin);
    };
    auto addText = [&](const QString &key, const QString &label, const QString &fallback) {
        auto *edit = new QLineEdit(m_properties.value(key, fallback).toString(), this);
        form->addRow(label, edit);
        m_editors.insert(key, edit);
    };
    addSpin(QStringLiteral("width"), tr("宽度"), 1, qMax(1, canvasWidth), canvasWidth);
    addSpin(QStringLiteral("height"), tr("高度"), 1, qMax(1, canvasHeight), qMin(canvasHeight, 200));
    addText(QStringLiteral("bg_color"), tr("背景颜色"), QStringLiteral("#1a1a2e"));
    addSpin(QStringLiteral("bg_opa"), tr("背景透明度"), 0, 255, 240);
    addText(QStringLiteral("border_color"), tr("边框颜色"), QStringLiteral("#3498db"));
    addSpin(QStringLiteral("border_width"), tr("边框宽度"), 0, 100, 0);
    addSpin(QStringLiteral("radius"), tr("圆角"), 0, 1000, 0);
    auto *handle = new QCheckBox(this);
    handle->setChecked(m_properties.value(QStringLiteral("show_handle"), true).toBool());
    form->addRow(tr("显示拖动条"), handle);
    m_editors.insert(QStringLiteral("show_handle"), handle);
    addText(QStringLiteral("handle_color"), tr("拖动条颜色"), QStringLiteral("#7f8c8d"));
    addSpin(QStringLiteral("handle_width"), tr("拖动条宽度"), 0, 4096, 40);
    addSpin(QStringLiteral("handle_height"), tr("拖动条高度"), 0, 4096, 5);
    addSpin(QStringLiteral("anim_duration"), tr("动画时长 (ms)"), 0, 10000, 280);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

NotificationPanelConfigDialog::~NotificationPanelConfigDialog() = default;

QVariantMap NotificationPanelConfigDialog::config() const
{
    QVariantMap result = m_properties;
    for (auto it = m_editors.constBegin(); it != m_editors.constEnd(); ++it) {
        if (auto *spin = qobject_cast<QSpinBox *>(it.value()))
            result.insert(it.key(), spin->value());
        else if (auto *edit = qobject_cast<QLineEdit *>(it.value()))
            result.insert(it.key(), edit->text().trimmed());
        else if (auto *check = qobject_cast<QCheckBox *>(it.value()))
            result.insert(it.key(), check->isChecked());
    }
    return result;
}
