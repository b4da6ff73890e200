/*
 * Builds a form with two masked fields and ties the OK button to their content. An edit in either
 * field runs validate, which compares the two texts, shows the first problem found and enables OK
 * only when there is none. The caller reads password() after the dialog was accepted.
 */
#include "passwordentrydialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordEntryDialog::PasswordEntryDialog(const QString &title, const QString &prompt, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    setMinimumWidth(360);
    // Widgets are created without a parent below; they get this dialog as parent once their
    // layouts are attached to this one.
    auto *top = new QVBoxLayout(this);
    if (!prompt.isEmpty()) {
        auto *text = new QLabel(prompt);
        text->setWordWrap(true);
        top->addWidget(text);
    }
    auto *form = new QFormLayout;
    m_first = new QLineEdit;
    m_first->setEchoMode(QLineEdit::Password);
    m_second = new QLineEdit;
    m_second->setEchoMode(QLineEdit::Password);
    form->addRow(tr("新密码:"), m_first);
    form->addRow(tr("确认密码:"), m_second);
    top->addLayout(form);
    m_error = new QLabel;
    m_error->setStyleSheet(QStringLiteral("color: #d9534f;"));
    top->addWidget(m_error);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("确定"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(tr("取消"));
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    connect(m_first, &QLineEdit::textChanged, this, &PasswordEntryDialog::validate);
    connect(m_second, &QLineEdit::textChanged, this, &PasswordEntryDialog::validate);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // No edit has happened yet, so this call sets the first state: the hint to enter a password
    // and a disabled OK.
    validate();
}

PasswordEntryDialog::~PasswordEntryDialog() = default;

QString PasswordEntryDialog::password() const
{
    // Either field would do after OK, as validate requires them to be equal.
    return m_first->text();
}

void PasswordEntryDialog::validate()
{
    QString error;
    // The empty case comes first, because two empty fields are equal and would otherwise pass.
    if (m_first->text().isEmpty())
        error = tr("请输入密码。");
    else if (m_first->text() != m_second->text())
        error = tr("两次输入的密码不一致。");
    m_error->setText(error);
    m_ok->setEnabled(error.isEmpty());
}
