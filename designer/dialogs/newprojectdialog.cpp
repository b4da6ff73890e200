#include "dialogs/newprojectdialog.h"

#include "foundation/programenvironment.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

NewProjectDialog::NewProjectDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("新建工程"));
    setModal(true);
    m_name = new QLineEdit(QStringLiteral("NewProject"), this);
    m_location = new QLineEdit(this);
    m_template = new QComboBox(this);
    m_template->setEditable(true);
    m_template->addItem(tr("空白 HMI 工程"), QStringLiteral("hmi"));
    const QDir templates(QDir(ProgramEnvironment::programDir()).filePath(QStringLiteral("template")));
    for (const QString &file : templates.entryList({QStringLiteral("*.tarn")}, QDir::Files, QDir::Name))
        m_template->addItem(file, QStringLiteral("tpl_file:") + templates.filePath(file));
    m_width = new QSpinBox(this);
    m_width->setRange(1, 8192);
    m_width->setValue(1024);
    m_height = new QSpinBox(this);
    m_height->setRange(1, 8192);
    m_height->setValue(600);
    auto *form = new QFormLayout(this);
    form->addRow(tr("工程名称"), m_name);
    form->addRow(tr("存储路径"), m_location);
    form->addRow(tr("模板"), m_template);
    form->addRow(tr("宽度"), m_width);
    form->addRow(tr("高度"), m_height);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QString NewProjectDialog::projectName() const
{
    return m_name->text().trimmed();
}

QString NewProjectDialog::projectLocation() const
{
    return m_location->text().trimmed();
}

QString NewProjectDialog::templateId() const
{
    // An item's id, or the typed text when it matches no item.
    const int index = m_template->findText(m_template->currentText());
    return index >= 0 ? m_template->itemData(index).toString() : m_template->currentText().trimmed();
}

int NewProjectDialog::resolutionWidth() const
{
    return m_width->value();
}

int NewProjectDialog::resolutionHeight() const
{
    return m_height->value();
}
