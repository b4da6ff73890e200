#pragma once

#include <QString>
#include <QWidget>

class QBoxLayout;
class QDialog;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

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

// The foot both variable dialogs end in: the hidden red error line, then Cancel (rejects) and the
// default OK, whose click the dialog connects to its own check. stretch puts space between them.
struct VariableDialogFoot {
    QLabel *errorLabel = nullptr;
    QPushButton *ok = nullptr;
};
VariableDialogFoot addVariableDialogFoot(QDialog *dialog, QBoxLayout *layout, const QString &okText,
                                         const QString &cancelText, bool stretch);
