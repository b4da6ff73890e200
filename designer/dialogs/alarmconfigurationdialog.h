/*
 * Declares a modal-style editor built around one list of rules and one selected index. The list
 * widget shows the rules, the remaining controls show the fields of the selected one, and the
 * slots take selection, edit, add, delete and save actions. Loading and saving are split from the
 * slots into private helpers, so the file is handled apart from the controls.
 */
#pragma once

#include "alarmrule.h"
#include "model/datavariable.h"
#include "projectconfigfile.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// Edits the project's alarm rules and writes them to "alarm_config.json" in the project folder
// on "确定". The variables are only handed to the variable picker for the related point.
class AlarmConfigurationDialog : public QDialog
{
    Q_OBJECT

  public:
    AlarmConfigurationDialog(const QString &projectDir, const QList<DataVariable> &variables,
                             QWidget *parent = nullptr);
    ~AlarmConfigurationDialog() override;

    // Hands out a copy of the list, so a caller that changes it does not alter the rules held by
    // the dialog.
    QList<AlarmRule> rules() const { return m_rules; }
    // Starts at -1, which is no valid list index, so check it before using it on rules().
    int selectedIndex() const { return m_selected; }

    // The controls, for tests.
    QListWidget *ruleList() const { return m_list; }
    QCheckBox *enabledBox() const { return m_enabled; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *descriptionEdit() const { return m_description; }
    QComboBox *kindCombo() const { return m_kind; }
    QSpinBox *intervalSpin() const { return m_interval; }
    QComboBox *unitCombo() const { return m_unit; }
    QLineEdit *pointEdit() const { return m_point; }
    // The index goes straight into a four-element array without a check, so it must be 0 to 3; for
    // example, 2 gives the high limit.
    QDoubleSpinBox *limitSpin(int i) const { return m_limits[i]; } // lowLow, low, high, highHigh
    QSpinBox *delaySpin() const { return m_delay; }
    QPushButton *addPointButton() const { return m_addPoint; }
    QPushButton *deleteButton() const { return m_deleteRule; }

  signals:
    // The picked related point's variable name (the reference before its first ".").
    void pointSelected(const QString &variableName);

  public slots:
    void onRuleSelected(int index);
    void onAddRule();
    void onDeleteRule();
    void onDetailChanged();
    void onAddPoint();
    void onSave();

  private:
    void loadRules();
    bool saveRules(QString *error);
    void resetRules();
    void clearEditor();
    void showSelectedRule();
    void refreshRuleList();
    void setEditorsEnabled(bool on);
    QString entryText(const AlarmRule &rule) const;

    QString m_projectDir;
    // Held by value, so the dialog does not depend on how long the caller's list lives.
    QList<DataVariable> m_variables;
    QList<AlarmRule> m_rules;
    int m_selected = -1;
    ProjectConfigFile m_file;

    QListWidget *m_list = nullptr;
    QCheckBox *m_enabled = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_description = nullptr;
    QComboBox *m_kind = nullptr;
    QSpinBox *m_interval = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_point = nullptr;
    QPushButton *m_addPoint = nullptr;
    // The empty braces set all four pointers to null. The order must stay the one limitSpin()
    // documents.
    QDoubleSpinBox *m_limits[4] = {};
    QSpinBox *m_delay = nullptr;
    QPushButton *m_deleteRule = nullptr;
};
