#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

// Asks for the name, type and initial value of a new user data variable. Only the name is checked:
// it must not be blank and must not hold ".", which a reference reads as the start of a meta field.
class NewVariableDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit NewVariableDialog(QWidget *parent = nullptr);

    QString variableName() const;
    QString variableType() const;
    QVariant initialValue() const;

  public slots:
    void onTypeChanged(int index);
    void onAccept();

  private:
    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_typeCombo = nullptr;
    QStackedWidget *m_valueStack = nullptr;
    QDoubleSpinBox *m_numberEdit = nullptr;
    QLineEdit *m_textEdit = nullptr;
    QComboBox *m_boolCombo = nullptr;
    QLineEdit *m_listEdit = nullptr;
    QLabel *m_errorLabel = nullptr;
};
