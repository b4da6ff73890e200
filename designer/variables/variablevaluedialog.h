#pragma once

#include <QDialog>
#include <QString>

class QDoubleSpinBox;
class QLabel;
class VariableRangeEdit;

// Edits the initial value of a number variable together with its range.
class VariableValueDialog : public QDialog
{
    Q_OBJECT
  public:
    VariableValueDialog(const QString &variableName, double value, double minimum, double maximum,
                        QWidget *parent = nullptr);

    double value() const;
    double minimum() const;
    double maximum() const;

  public slots:
    void onAccept();

  private:
    QDoubleSpinBox *m_valueEdit = nullptr;
    VariableRangeEdit *m_rangeEdit = nullptr;
    QLabel *m_errorLabel = nullptr;
};
