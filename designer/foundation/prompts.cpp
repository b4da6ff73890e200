#include "prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>

namespace
{
PromptHandler *&currentHandler()
{
    static PromptHandler *handler = nullptr;
    return handler;
}
} // namespace

QMessageBox::StandardButton PromptHandler::message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                   const QString &text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool PromptHandler::getInt(QWidget *parent, const QString &title, const QString &label, int initial, int minimum,
                           int maximum, int step, int *value)
{
    bool ok = false;
    const int result = QInputDialog::getInt(parent, title, label, initial, minimum, maximum, step, &ok);
    if (ok && value)
        *value = result;
    return ok;
}

bool PromptHandler::getText(QWidget *parent, const QString &title, const QString &label, const QString &initial,
                            QString *value)
{
    bool ok = false;
    const QString result = QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &ok);
    if (ok && value)
        *value = result;
    return ok;
}

bool PromptHandler::getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                            int current, QString *value)
{
    bool ok = false;
    const QString result = QInputDialog::getItem(parent, title, label, items, current, false, &ok);
    if (ok && value)
        *value = result;
    return ok;
}

QString PromptHandler::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                       const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString PromptHandler::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                       const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString PromptHandler::getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

PromptHandler *Prompts::handler()
{
    static PromptHandler standard;
    return currentHandler() ? currentHandler() : &standard;
}

void Prompts::setHandler(PromptHandler *handler)
{
    currentHandler() = handler;
}

QMessageBox::StandardButton Prompts::information(QWidget *parent, const QString &title, const QString &text)
{
    return handler()->message(parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton Prompts::warning(QWidget *parent, const QString &title, const QString &text)
{
    return handler()->message(parent, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton Prompts::critical(QWidget *parent, const QString &title, const QString &text)
{
    return handler()->message(parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton Prompts::question(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return handler()->message(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

int PromptHandler::execDialog(QDialog *dialog)
{
    return dialog ? dialog->exec() : QDialog::Rejected;
}

int Prompts::execDialog(QDialog *dialog)
{
    return handler()->execDialog(dialog);
}
