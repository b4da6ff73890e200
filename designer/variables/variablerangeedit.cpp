/*
 * Supplies the parts the variable dialogs share: a pair of spin boxes for a number's bounds and
 * the foot with error line and buttons. The bounds can be set and read at any time, even when they
 * contradict each other; check() is the separate step a dialog takes before it accepts.
 */
#include "variables/variablerangeedit.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace
{
// Range and decimals are set before the value, since setValue() clamps and rounds to the current
// settings. With the spin box's own default maximum of 99.99, a bound of 100 would become 99.99.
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

// Takes the bounds without comparing them, so a minimum above the maximum is kept until check()
// reports it.
void VariableRangeEdit::setBounds(double minimum, double maximum)
{
    m_min->setValue(minimum);
    m_max->setValue(maximum);
}

// Equal bounds such as 5 and 5 pass; 10 and 5 fail. The error text is left untouched on success,
// so a caller may start with an empty string and test that, and it may be null if the reason is
// not needed.
bool VariableRangeEdit::check(QString *error) const
{
    if (minimum() <= maximum())
        return true;
    if (error)
        *error = tr("最小值不能大于最大值");
    return false;
}

VariableDialogFoot addVariableDialogFoot(QDialog *dialog, QBoxLayout *layout, const QString &okText,
                                         const QString &cancelText, bool stretch)
{
    VariableDialogFoot foot;
    foot.errorLabel = new QLabel(dialog);
    foot.errorLabel->setObjectName(QStringLiteral("variableErrorLabel"));
    foot.errorLabel->setStyleSheet(QStringLiteral("color: #d32f2f; font-size: 12px;"));
    foot.errorLabel->setWordWrap(true);
    foot.errorLabel->hide();
    layout->addWidget(foot.errorLabel);
    // The stretch takes up spare height, which keeps the buttons at the bottom of the dialog.
    if (stretch)
        layout->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(cancelText, dialog);
    foot.ok = new QPushButton(okText, dialog);
    foot.ok->setObjectName(QStringLiteral("variableOkButton"));
    foot.ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(foot.ok);
    layout->addLayout(buttons);
    // Cancel is fully wired here. OK is left unconnected, so a caller that forgets to connect it
    // gets a button that does nothing.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return foot;
}
