/*
 * Shows message boxes, input dialogs and choosers through one handler that can be swapped. The
 * Prompts functions look up the current handler at each call and pass the request on;
 * PromptHandler's own methods run the Qt dialogs and block until the user answers. A position
 * given to placeNextDialogAt waits in a shared slot until it is taken, as the input dialogs here
 * do just before they open.
 */
#include "prompts.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDebug>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>

#include <memory>
#include <utility>

namespace
{
// A reference to the pointer, so setHandler can assign through it; null stands for the standard
// handler.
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
    // The box holds standard buttons only, so the result of exec is the code of one of them and
    // the cast holds.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

namespace
{
QPoint &pendingPosition()
{
    static QPoint position;
    return position;
}

// Runs the dialog where the caller asked for it; true on OK.
bool runInputDialog(QInputDialog &dialog)
{
    // Taking the position clears it, so it serves one dialog, even a cancelled one. The point 0,0
    // counts as null and leaves the placement to Qt.
    const QPoint at = Prompts::takeNextDialogPosition();
    if (!at.isNull())
        dialog.move(at);
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

bool PromptHandler::getInt(QWidget *parent, const QString &title, const QString &label, int initial, int minimum,
                           int maximum, int step, int *value)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    // The range goes in before the value, because the spin box clamps a value to the range it has:
    // under the default 0 to 99 an initial 500 would become 99 and stay there.
    dialog.setIntRange(minimum, maximum);
    dialog.setIntStep(step);
    dialog.setIntValue(initial);
    if (!runInputDialog(dialog))
        return false;
    // value may be null when only the answer OK or Cancel matters. On Cancel it is left untouched.
    if (value)
        *value = dialog.intValue();
    return true;
}

bool PromptHandler::getText(QWidget *parent, const QString &title, const QString &label, const QString &initial,
                            QString *value)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    // OK with an empty field also returns true, so a caller that needs a text has to check for it.
    if (!runInputDialog(dialog))
        return false;
    if (value)
        *value = dialog.textValue();
    return true;
}

bool PromptHandler::getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                            int current, QString *value)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    // The items go in before the text, so that setting the text below can select one of them.
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // An index outside the list, such as -1, is passed over and the dialog opens on its own
    // choice.
    if (current >= 0 && current < items.size())
        dialog.setTextValue(items.at(current));
    if (!runInputDialog(dialog))
        return false;
    if (value)
        *value = dialog.textValue();
    return true;
}

bool PromptHandler::getDouble(QWidget *parent, const QString &title, const QString &label, double initial,
                              double minimum, double maximum, int decimals, double *value)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    // Decimals come before range and value, since the spin box rounds to the precision it has: at
    // the default of 2, an initial 0.128 would become 0.13 and stay so.
    dialog.setDoubleDecimals(decimals);
    dialog.setDoubleRange(minimum, maximum);
    dialog.setDoubleValue(initial);
    if (!runInputDialog(dialog))
        return false;
    if (value)
        *value = dialog.doubleValue();
    return true;
}

bool PromptHandler::getMultiLineText(QWidget *parent, const QString &title, const QString &label,
                                     const QString &initial, QString *value)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    // Swaps the one-line field for a plain text edit, which keeps the line breaks of the initial
    // text.
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog.setTextValue(initial);
    if (!runInputDialog(dialog))
        return false;
    if (value)
        *value = dialog.textValue();
    return true;
}

QString PromptHandler::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                       const QString &filter)
{
    // An empty string means the user cancelled; the two choosers below answer the same way.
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

QColor PromptHandler::getColor(QWidget *parent, const QColor &initial, const QString &title)
{
    // Cancelling gives an invalid colour, so callers test isValid before using it.
    return QColorDialog::getColor(initial, parent, title);
}

bool PromptHandler::confirm(QWidget *parent, const QString &title, const QString &text, const QString &,
                            QMessageBox::ButtonRole, const QString &)
{
    // Asks through message with plain OK and Cancel; the caller's button words and role are
    // dropped here, and StandardPromptHandler overrides this to keep them.
    return message(parent, QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok) == QMessageBox::Ok;
}

namespace
{
// The handler in use when none is set: the same Qt dialogs, and the confirmation with its own words.
class StandardPromptHandler : public PromptHandler
{
  public:
    bool confirm(QWidget *parent, const QString &title, const QString &text, const QString &acceptText,
                 QMessageBox::ButtonRole acceptRole, const QString &rejectText) override
    {
        std::unique_ptr<QMessageBox> box(Prompts::makeConfirmBox(parent, title, text, acceptText, acceptRole, rejectText));
        // makeConfirmBox makes the accept button the default one, which is how it is found again
        // here.
        QAbstractButton *accept = box->defaultButton();
        box->exec();
        // With buttons of its own the box has no standard code to return, so the clicked button
        // itself is compared. This works for whatever role accept was given.
        return box->clickedButton() == accept;
    }
};
} // namespace

QMessageBox *Prompts::makeConfirmBox(QWidget *parent, const QString &title, const QString &text,
                                     const QString &acceptText, QMessageBox::ButtonRole acceptRole,
                                     const QString &rejectText)
{
    // The caller runs the box and deletes it, as the standard handler does with a unique_ptr.
    auto *box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *accept = box->addButton(acceptText, acceptRole);
    QPushButton *reject = box->addButton(rejectText, QMessageBox::RejectRole);
    // Takes the size the accept button's text asks for, so accept has to be added first.
    reject->setFixedSize(accept->sizeHint());
    box->setDefaultButton(accept);
    // Escape and closing the window count as a click on reject, so neither can confirm.
    box->setEscapeButton(reject);
    return box;
}

bool Prompts::confirm(QWidget *parent, const QString &title, const QString &text, const QString &acceptText,
                      QMessageBox::ButtonRole acceptRole, const QString &rejectText)
{
    return handler()->confirm(parent, title, text, acceptText, acceptRole, rejectText);
}

PromptHandler *Prompts::handler()
{
    static StandardPromptHandler standard;
    return currentHandler() ? currentHandler() : &standard;
}

void Prompts::setHandler(PromptHandler *handler)
{
    // The handler is not owned: it must outlive its use here or be replaced first. Null brings the
    // standard one back.
    currentHandler() = handler;
}

void Prompts::placeNextDialogAt(const QPoint &globalTopLeft)
{
    // A second call before a dialog opens replaces the first position.
    pendingPosition() = globalTopLeft;
}

QPoint Prompts::takeNextDialogPosition()
{
    // Reads and clears the slot in one step; a second call gets a null point.
    return std::exchange(pendingPosition(), QPoint());
}

QMessageBox::StandardButton Prompts::information(QWidget *parent, const QString &title, const QString &text)
{
    return handler()->message(parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton Prompts::warning(QWidget *parent, const QString &title, const QString &text)
{
    // Every error a user is shown is kept in the run log.
    qWarning().noquote() << title + QStringLiteral(": ") + text;
    return handler()->message(parent, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton Prompts::critical(QWidget *parent, const QString &title, const QString &text)
{
    // Logged before the box opens, so the entry is already written while the box waits for an
    // answer.
    qCritical().noquote() << title + QStringLiteral(": ") + text;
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
    // A null dialog counts as rejected. The dialog is not deleted here and stays with the caller.
    return dialog ? dialog->exec() : QDialog::Rejected;
}

int Prompts::execDialog(QDialog *dialog)
{
    return handler()->execDialog(dialog);
}
