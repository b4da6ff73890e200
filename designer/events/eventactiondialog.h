#pragma once

#include "model/datavariable.h"
#include "model/eventbinding.h"
#include "model/screendata.h"
#include "model/widgetinstance.h"
#include "widgetlib/actionlibrary.h"
#include "widgetlib/widgetmeta.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

// One action of an event binding in one form: its type, its target, the fields of that type and
// the common fields. The result is read through action() after the dialog was accepted.
class EventActionDialog : public QDialog
{
    Q_OBJECT
  public:
    // Item data of the target table's cells and of the property combo's entries.
    enum Role { TargetIdRole = Qt::UserRole + 1, TargetTextRole, PropertyKeyRole };

    EventActionDialog(const QString &eventName, const QList<ScreenData> &pages, const QList<WidgetInstance> &instances,
                      const QList<WidgetMeta> &metas, const QList<DataVariable> &variables,
                      const QList<ActionModuleMeta> &modules, QWidget *parent = nullptr);

    // Selects the type and takes the choice away. A module call is then only accepted once a
    // module and a function are current: the caller would otherwise store a call to nothing.
    void fixActionType(const QString &type);

    // A new action built from the form; a new id on every call.
    EventAction action() const;

    // The translated name of an action type ("Load Screen", ...); other types unchanged.
    static QString actionTypeLabel(const QString &type);
    // The text of a widget property as the form shows it: geometry from the instance, else its
    // property map, else the property's default; booleans as "true"/"false".
    static QString propertyValueText(const WidgetInstance &instance, const PropertyMeta &property);

    QString currentType() const;
    QString currentPropertyKey() const;

    QComboBox *typeCombo() const { return m_typeCombo; }
    QLineEdit *searchEdit() const { return m_search; }
    QTableWidget *targetTable() const { return m_table; }
    QStackedWidget *editorStack() const { return m_stack; }
    QPlainTextEdit *codeEdit() const { return m_code; }
    QComboBox *propertyCombo() const { return m_propertyCombo; }
    QLineEdit *valueEdit() const { return m_value; }
    QLineEdit *methodEdit() const { return m_method; }
    QComboBox *moduleCombo() const { return m_moduleCombo; }
    QComboBox *functionCombo() const { return m_functionCombo; }
    QFormLayout *parameterForm() const { return m_paramForm; }
    QCheckBox *enabledCheck() const { return m_enabled; }
    QSpinBox *delaySpin() const { return m_delay; }
    QLineEdit *conditionEdit() const { return m_condition; }
    QDialogButtonBox *buttons() const { return m_buttons; }

  private slots:
    void updateActionPage();
    void reloadTargets();
    void onPropertyChanged();
    void reloadFunctions();
    void rebuildParameters();

  private:
    void reloadProperties(const QString &preferredKey, bool fillValue);
    QString currentTargetId() const;
    const WidgetInstance *instanceById(const QString &id) const;
    const DataVariable *variableByName(const QString &name) const;
    const ActionModuleMeta *currentModule() const;
    const ModuleActionMeta *currentFunction() const;
    void updateOkButton();

    QList<ScreenData> m_pages;
    QList<WidgetInstance> m_instances;
    QHash<QString, WidgetMeta> m_metas;
    QList<DataVariable> m_variables;
    QList<ActionModuleMeta> m_modules;
    bool m_typeFixed = false;

    QComboBox *m_typeCombo = nullptr;
    QLineEdit *m_search = nullptr;
    QTableWidget *m_table = nullptr;
    QStackedWidget *m_stack = nullptr;
    QPlainTextEdit *m_code = nullptr;
    QComboBox *m_propertyCombo = nullptr;
    QLineEdit *m_value = nullptr;
    QLineEdit *m_method = nullptr;
    QComboBox *m_moduleCombo = nullptr;
    QComboBox *m_functionCombo = nullptr;
    QFormLayout *m_paramForm = nullptr;
    QList<QPair<QString, QWidget *>> m_paramEditors;
    QCheckBox *m_enabled = nullptr;
    QSpinBox *m_delay = nullptr;
    QLineEdit *m_condition = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
