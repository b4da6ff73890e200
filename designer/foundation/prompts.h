#pragma once

#include <QColor>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Every modal question the designer asks (message boxes, input dialogs, file dialogs) goes
// through one handler, so tests answer them without a dialog on screen. The default handler
// shows the Qt dialogs; a replaced handler is not owned.
class PromptHandler
{
  public:
    virtual ~PromptHandler() = default;

    virtual QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                const QString &text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton);
    // False when the user cancelled; *value is only written on OK.
    virtual bool getInt(QWidget *parent, const QString &title, const QString &label, int initial, int minimum,
                        int maximum, int step, int *value);
    virtual bool getText(QWidget *parent, const QString &title, const QString &label, const QString &initial,
                         QString *value);
    virtual bool getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                         int current, QString *value);
    virtual bool getDouble(QWidget *parent, const QString &title, const QString &label, double initial, double minimum,
                           double maximum, int decimals, double *value);
    virtual bool getMultiLineText(QWidget *parent, const QString &title, const QString &label, const QString &initial,
                                  QString *value);
    // Empty when the user cancelled.
    virtual QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
    virtual QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
    virtual QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir);
    // An invalid colour when the user cancelled.
    virtual QColor getColor(QWidget *parent, const QColor &initial, const QString &title);
    // Runs a modal dialog; the default runs exec().
    virtual int execDialog(QDialog *dialog);
    // A question answered by one of two buttons in the caller's words; true when the accept button
    // closed it. The shown box is Prompts::makeConfirmBox's; a handler that does not override this
    // answers through message() as Ok (accept) or Cancel.
    virtual bool confirm(QWidget *parent, const QString &title, const QString &text, const QString &acceptText,
                         QMessageBox::ButtonRole acceptRole, const QString &rejectText);
};

namespace Prompts
{
// The handler in use; never null.
PromptHandler *handler();
// Null restores the default handler.
void setHandler(PromptHandler *handler);
// The default handler puts the top-left corner of its next input dialog there (global
// coordinates); a null point lets Qt place it. Used once, then forgotten.
void placeNextDialogAt(const QPoint &globalTopLeft);
QPoint takeNextDialogPosition();

// Runs the dialog through the handler.
int execDialog(QDialog *dialog);
QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text);
QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text);
QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text);
QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
bool confirm(QWidget *parent, const QString &title, const QString &text, const QString &acceptText,
             QMessageBox::ButtonRole acceptRole, const QString &rejectText);
// The confirmation box: the accept button (the default) in its role, the reject button as wide as
// it. The caller owns the box; the accept button is box->defaultButton().
QMessageBox *makeConfirmBox(QWidget *parent, const QString &title, const QString &text, const QString &acceptText,
                            QMessageBox::ButtonRole acceptRole, const QString &rejectText);
} // namespace Prompts
