#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class VariableRangeEdit;

// Asks for the name, type and initial value of a new user data variable, and for a number its
// range. The name must not be blank and must not hold ".", which a reference reads as the start of
// a meta field; the range's minimum must not lie above its maximum.
class NewVariableDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit NewVariableDialog(QWidget *parent = nullptr);

    QString variableName() const;
    QString variableType() const;
    QVariant initialValue() const;
    // The range of a number variable (the record's defaults 0 and 100 unless changed).
    double minimum() const;
    double maximum() const;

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
    VariableRangeEdit *m_rangeEdit = nullptr;
    QFormLayout *m_form = nullptr;
    QLabel *m_errorLabel = nullptr;
};
