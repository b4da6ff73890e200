/*
 * Lets the user switch the screen saver on and set its delay in seconds, kept as one JSON object
 * per project. The constructor builds the controls and then calls loadConfig, which replaces their
 * defaults with the valid values the file holds. The OK button runs onSave, which checks the
 * project folder, has saveConfig write both values and closes the dialog only on success.
 */
#include "screensaverconfigurationdialog.h"

#include "dialogparts.h"
#include "foundation/prompts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace
{
constexpr int kDefaultTimeout = 300;
}

ScreenSaverConfigurationDialog::ScreenSaverConfigurationDialog(const QString &projectDir, QWidget *parent)
    : QDialog(parent), m_projectDir(projectDir), m_file(projectDir + QLatin1String("/screensaver_config.json"))
{
    setWindowTitle(tr("屏保配置"));
    setMinimumWidth(360);

    auto *top = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_enabled = new QCheckBox(tr("启用屏保"));
    form->addRow(m_enabled);
    m_timeout = new QSpinBox;
    // The range comes before the value: a new QSpinBox stops at 99 and would cut 300 down to that.
    m_timeout->setRange(1, 86400);
    m_timeout->setSuffix(tr(" 秒"));
    m_timeout->setValue(kDefaultTimeout);
    form->addRow(tr("屏保时间："), m_timeout);
    top->addLayout(form);
    top->addStretch();
    const OkCancelRow buttons = makeOkCancelRow(tr("确定"), tr("取消"));
    top->addLayout(buttons.layout);
    connect(buttons.ok, &QPushButton::clicked, this, &ScreenSaverConfigurationDialog::onSave);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    loadConfig();
}

ScreenSaverConfigurationDialog::~ScreenSaverConfigurationDialog() = default;

void ScreenSaverConfigurationDialog::loadConfig()
{
    // Set first so that each early return below leaves the switch off and the constructor's 300
    // seconds in place.
    m_enabled->setChecked(false);
    if (m_projectDir.isEmpty())
        return;
    QJsonDocument document;
    QString reason;
    const ProjectConfigFile::Status status = m_file.read(&document, &reason);
    if (status == ProjectConfigFile::Missing)
        return;
    // Valid JSON with another root, such as [1], still counts as Loaded, so it is marked and given
    // a reason here.
    if (status == ProjectConfigFile::Loaded && !document.isObject()) {
        m_file.markUnusable();
        reason = tr("JSON 格式错误：期望对象格式");
    }
    if (status != ProjectConfigFile::Loaded || !document.isObject()) {
        m_file.reportUnusable(this, tr("加载失败"), tr("无法读取屏保配置：%1").arg(reason));
        return;
    }
    const QJsonObject o = document.object();
    const QJsonValue enabled = o.value(QLatin1String("enabled"));
    m_enabled->setChecked(enabled.isBool() && enabled.toBool());
    const QJsonValue timeout = o.value(QLatin1String("timeoutSeconds"));
    // A missing, textual or fractional value such as 12.5 keeps 300, 0 becomes 1 and 90000 becomes
    // 86400. The comparison is made on the double because casting one beyond int's range is
    // undefined.
    int seconds = kDefaultTimeout;
    if (timeout.isDouble()) {
        const double d = timeout.toDouble();
        // Whole numbers only; the spin box clamps what lies outside its range.
        if (d == std::floor(d))
            seconds = d < 1 ? 1 : d > 86400 ? 86400 : static_cast<int>(d);
    }
    m_timeout->setValue(seconds);
}

bool ScreenSaverConfigurationDialog::saveConfig(QString *error)
{
    if (m_projectDir.isEmpty())
        return false;
    QJsonObject o;
    o.insert(QLatin1String("enabled"), m_enabled->isChecked());
    o.insert(QLatin1String("timeoutSeconds"), m_timeout->value());
    return m_file.write(QJsonDocument(o), error);
}

void ScreenSaverConfigurationDialog::onSave()
{
    if (m_projectDir.isEmpty()) {
        Prompts::warning(this, tr("保存失败"), tr("请先打开或保存工程。"));
        return;
    }
    QString error;
    if (!saveConfig(&error)) {
        Prompts::warning(this, tr("保存失败"), tr("无法保存屏保配置文件。") + QLatin1Char('\n') + error);
        return;
    }
    accept();
}
