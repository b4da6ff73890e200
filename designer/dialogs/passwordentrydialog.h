#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a new password twice, masked; accepts only a non-empty text typed the same both times.
class PasswordEntryDialog : public QDialog
{
    Q_OBJECT

  public:
    PasswordEntryDialog(const QString &title, const QString &prompt, QWidget *parent = nullptr);
    ~PasswordEntryDialog() override;

    // The typed text, untrimmed.
    QString password() const;

    QLineEdit *passwordEdit() const { return m_first; }
    QLineEdit *repeatEdit() const { return m_second; }
    QPushButton *okButton() const { return m_ok; }
    QLabel *errorLabel() const { return m_error; }

  private:
    void validate();

    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_ok = nullptr;
};
