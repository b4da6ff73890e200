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
    m_valueEdit->setRange(-1e12, 1e12);
    m_valueEdit->setDecimals(6);
    m_valueEdit->setValue(value);
    m_rangeEdit = new VariableRangeEdit(this);
    m_rangeEdit->setBounds(minimum, maximum);
    form->addRow(tr("%1 的初始值：").arg(variableName), m_valueEdit);
    form->addRow(tr("范围："), m_rangeEdit);
    layout->addLayout(form);

    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("variableErrorLabel"));
    m_errorLabel->setStyleSheet(QStringLiteral("color: #d32f2f; font-size: 12px;"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(tr("取消"), this);
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("variableOkButton"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &VariableValueDialog::onAccept);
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
    if (!m_rangeEdit->check(&error)) {
        m_errorLabel->setText(error);
        m_errorLabel->show();
        return;
    }
    m_errorLabel->hide();
    accept();
}
