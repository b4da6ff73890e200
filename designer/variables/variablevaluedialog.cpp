/*
 * Builds a small form with a spin box for a number variable's initial value and a range editor for
 * its bounds. Pressing OK goes through onAccept, which closes the dialog only once the range
 * editor accepts its bounds. The caller then reads the results through the getters, which query
 * the widgets directly.
 */
#include "variables/variablevaluedialog.h"

#include "variables/variablerangeedit.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VariableValueDialog::VariableValueDialog(const QString &variableName, double value, double minimum, double maximum,
                                         QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("编辑变量值"));
    setMinimumWidth(360);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    m_valueEdit = new QDoubleSpinBox(this);
    m_valueEdit->setObjectName(QStringLiteral("variableValueEdit"));
    // Range and decimals are set before the value because QDoubleSpinBox clamps and rounds in
    // setValue: with its default two decimals, 0.123456 would become 0.12.
    m_valueEdit->setRange(-1e12, 1e12);
    m_valueEdit->setDecimals(6);
    m_valueEdit->setValue(value);
    m_rangeEdit = new VariableRangeEdit(this);
    m_rangeEdit->setBounds(minimum, maximum);
    form->addRow(tr("%1 的初始值：").arg(variableName), m_valueEdit);
    form->addRow(tr("范围："), m_rangeEdit);
    layout->addLayout(form);

    const VariableDialogFoot foot = addVariableDialogFoot(this, layout, tr("确定"), tr("取消"), false);
    m_errorLabel = foot.errorLabel;
    connect(foot.ok, &QPushButton::clicked, this, &VariableValueDialog::onAccept);
}

double VariableValueDialog::value() const
{
    return m_valueEdit->value();
}

double VariableValueDialog::minimum() const
{
    return m_rangeEdit->minimum();
}

double VariableValueDialog::maximum() const
{
    return m_rangeEdit->maximum();
}

void VariableValueDialog::onAccept()
{
    QString error;
    // On failure the message is shown and the dialog stays open with the input kept.
    if (!m_rangeEdit->check(&error)) {
        m_errorLabel->setText(error);
        m_errorLabel->show();
        return;
    }
    m_errorLabel->hide();
    accept();
}
