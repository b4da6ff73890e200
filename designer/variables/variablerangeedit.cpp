#include "variables/variablerangeedit.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>

namespace
{
QDoubleSpinBox *boundEditor(QWidget *parent, const QString &objectName, double value)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setObjectName(objectName);
    spin->setRange(-1e12, 1e12);
    spin->setDecimals(6);
    spin->setValue(value);
    return spin;
}
} // namespace

VariableRangeEdit::VariableRangeEdit(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The defaults of a new variable record.
    m_min = boundEditor(this, QStringLiteral("variableMinEdit"), 0.0);
    m_max = boundEditor(this, QStringLiteral("variableMaxEdit"), 100.0);
    layout->addWidget(m_min, 1);
    layout->addWidget(new QLabel(tr("至"), this));
    layout->addWidget(m_max, 1);
    setToolTip(tr("递增、递减在运行时停在此范围内；最小值等于最大值时不限制范围"));
}

double VariableRangeEdit::minimum() const
{
    return m_min->value();
}

double VariableRangeEdit::maximum() const
{
    return m_max->value();
}

void VariableRangeEdit::setBounds(double minimum, double maximum)
{
    m_min->setValue(minimum);
    m_max->setValue(maximum);
}

bool VariableRangeEdit::check(QString *error) const
{
    if (minimum() <= maximum())
        return true;
    if (error)
        *error = tr("最小值不能大于最大值");
    return false;
}
