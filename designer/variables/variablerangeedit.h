#pragma once

#include <QString>
#include <QWidget>

class QDoubleSpinBox;

// The lower and upper bound of a number variable, as the device's increment and decrement keep
// them: equal bounds mean no range. Shared by the new-variable dialog and the value editor.
class VariableRangeEdit : public QWidget
{
    Q_OBJECT
  public:
    explicit VariableRangeEdit(QWidget *parent = nullptr);

    double minimum() const;
    double maximum() const;
    void setBounds(double minimum, double maximum);
    // False, with the reason, when the minimum lies above the maximum.
    bool check(QString *error) const;

  private:
    QDoubleSpinBox *m_min = nullptr;
    QDoubleSpinBox *m_max = nullptr;
};
