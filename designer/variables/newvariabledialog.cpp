/*
 * Builds the form that collects a new variable's name, type, initial value and range, and checks
 * it before closing. The type combo drives the rest: its item data selects the value editor on
 * show, decides whether the range row is visible and tells initialValue() which editor to read. OK
 * runs onAccept(), which accepts the dialog or shows a reason and stays open. The getters read the
 * live widgets, so a caller reads them after exec() while the dialog object still exists.
 */
#include "variables/newvariabledialog.h"

#include "variables/variablerangeedit.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

NewVariableDialog::NewVariableDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("新建数据变量"));
    setMinimumSize(400, 260);
    resize(420, 280);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *form = m_form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);

    m_nameEdit = new QLineEdit(QStringLiteral("$value"), this);
    m_nameEdit->setObjectName(QStringLiteral("variableNameEdit"));
    m_nameEdit->setPlaceholderText(tr("例如 $speed、$value"));
    m_nameEdit->setClearButtonEnabled(true);

    m_typeCombo = new QComboBox(this);
    m_typeCombo->setObjectName(QStringLiteral("variableTypeCombo"));
    // The item data is the type key the code compares with; the shown text is translated and must
    // not be used for that.
    m_typeCombo->addItem(tr("数字"), QStringLiteral("number"));
    m_typeCombo->addItem(tr("字符串"), QStringLiteral("string"));
    m_typeCombo->addItem(tr("布尔"), QStringLiteral("boolean"));
    m_typeCombo->addItem(tr("列表"), QStringLiteral("list"));

    m_valueStack = new QStackedWidget(this);
    m_valueStack->setObjectName(QStringLiteral("variableValueStack"));
    m_numberEdit = new QDoubleSpinBox(m_valueStack);
    // The range comes before any value, because a spin box clamps what it is given to its current
    // range.
    m_numberEdit->setRange(-1e12, 1e12);
    m_numberEdit->setDecimals(6);
    m_numberEdit->setValue(0);
    m_textEdit = new QLineEdit(m_valueStack);
    m_textEdit->setPlaceholderText(tr("输入初始文本…"));
    m_textEdit->setClearButtonEnabled(true);
    m_boolCombo = new QComboBox(m_valueStack);
    m_boolCombo->addItem(tr("false"), false);
    m_boolCombo->addItem(tr("true"), true);
    m_listEdit = new QLineEdit(m_valueStack);
    m_listEdit->setPlaceholderText(tr("用逗号分隔列表项，例如 a,b,c"));
    m_listEdit->setClearButtonEnabled(true);
    // The order of these pages is the index order onTypeChanged() uses: 0 number, 1 text, 2
    // boolean, 3 list.
    m_valueStack->addWidget(m_numberEdit);
    m_valueStack->addWidget(m_textEdit);
    m_valueStack->addWidget(m_boolCombo);
    m_valueStack->addWidget(m_listEdit);

    form->addRow(tr("变量名："), m_nameEdit);
    form->addRow(tr("类型："), m_typeCombo);
    form->addRow(tr("初始值："), m_valueStack);
    m_rangeEdit = new VariableRangeEdit(this);
    form->addRow(tr("范围："), m_rangeEdit);
    layout->addLayout(form);

    const VariableDialogFoot foot = addVariableDialogFoot(this, layout, tr("确定"), tr("取消"), true);
    m_errorLabel = foot.errorLabel;
    connect(foot.ok, &QPushButton::clicked, this, &NewVariableDialog::onAccept);
    connect(m_typeCombo, &QComboBox::currentIndexChanged, this, &NewVariableDialog::onTypeChanged);
    // Adding the first item chose it before the signal was connected, so the initial state is set
    // by hand. This needs the stack, the range row and the error label to exist already.
    onTypeChanged(m_typeCombo->currentIndex());
}

QString NewVariableDialog::variableName() const
{
    return m_nameEdit->text().trimmed();
}

QString NewVariableDialog::variableType() const
{
    return m_typeCombo->currentData().toString();
}

QVariant NewVariableDialog::initialValue() const
{
    const QString type = variableType();
    if (type == QLatin1String("number"))
        return m_numberEdit->value();
    if (type == QLatin1String("string"))
        return m_textEdit->text();
    if (type == QLatin1String("boolean"))
        return m_boolCombo->currentData().toBool();
    // A list is returned as typed, so "a,b,c" stays one string and the caller has to split it.
    return m_listEdit->text();
}

double NewVariableDialog::minimum() const
{
    return m_rangeEdit->minimum();
}

double NewVariableDialog::maximum() const
{
    return m_rangeEdit->maximum();
}

void NewVariableDialog::onTypeChanged(int)
{
    const QString type = variableType();
    m_valueStack->setCurrentIndex(type == QLatin1String("number")    ? 0
                                  : type == QLatin1String("string")  ? 1
                                  : type == QLatin1String("boolean") ? 2
                                                                     : 3);
    // Only a number is counted up and down within a range.
    m_form->setRowVisible(m_rangeEdit, type == QLatin1String("number"));
    // A message about the former type, such as a bad range, no longer applies.
    m_errorLabel->hide();
}

// Reports the first failing rule. The name is trimmed, so blanks count as empty, and "speed.max"
// is refused for its dot. The range is checked for a number alone: bounds left at 10 and 5 must
// not block a string variable whose range row is hidden.
void NewVariableDialog::onAccept()
{
    const QString name = variableName();
    QString error;
    if (name.isEmpty())
        error = tr("变量名不能为空");
    else if (name.contains(QLatin1Char('.')))
        error = tr("变量名不能包含“.”");
    else if (variableType() == QLatin1String("number"))
        m_rangeEdit->check(&error);
    if (!error.isEmpty()) {
        m_errorLabel->setText(error);
        m_errorLabel->show();
        m_nameEdit->setFocus();
        return;
    }
    m_errorLabel->hide();
    accept();
}
