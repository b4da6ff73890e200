/*
 * Offers the possible targets of an action in one dialog and returns those checked. The
 * constructor takes the candidates, and the dialog keeps its own lists of them. After it closes,
 * the caller reads selectedTargets().
 */
#pragma once

#include "events/selectedtarget.h"
#include "model/datavariable.h"
#include "model/screendata.h"
#include "model/widgetinstance.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The checkable tree of everything an action can address: widgets, variables, pages and the
// two pseudo targets; the checked rows come back in tree order.
class TargetSelectPopup : public QDialog
{
    Q_OBJECT
  public:
    // Data roles stored in column 0 of each row. SelectableRole separates targets from headers,
    // and the Is... roles are set only on rows of their kind.
    enum Role {
        IdRole = Qt::UserRole,
        NameRole,
        IsVariableRole,
        WidgetTypeRole,
        SelectableRole,
        IsPageRole,
        IsCustomCodeRole,
        IsCallModuleRole
    };

    TargetSelectPopup(const QList<WidgetInstance> &instances, const QList<DataVariable> &variables,
                      const QList<ScreenData> &screens, const QStringList &excludedIds,
                      const QString &currentInstanceId, QWidget *parent = nullptr);

    // Cancelling does not clear the list, so check the dialog's result before using it.
    QList<SelectedTarget> selectedTargets() const { return m_selected; }
    QTreeWidget *tree() const { return m_tree; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *okButton() const { return m_ok; }

  public slots:
    void onSearch();
    void onItemChanged(QTreeWidgetItem *item, int column);
    void updateOkButton();

  private:
    void applyFilter(const QString &text);
    void populate();

    QList<WidgetInstance> m_instances;
    QList<DataVariable> m_variables;
    QList<ScreenData> m_screens;
    // Holds instance ids, variable names and page ids together in one list.
    QStringList m_excluded;
    QString m_currentId;
    QTreeWidget *m_tree = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_ok = nullptr;
    QList<SelectedTarget> m_selected;
};
