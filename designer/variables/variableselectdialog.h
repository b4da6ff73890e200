#pragma once

#include "model/datavariable.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The modal picker of one variable reference: the variables it is given as a tree grouped by their
// group path (else by their source), searchable by name and description. It returns a variable
// name or, for a variable with meta fields, "name.field". Its context menu deletes imported
// gateway variables in a batch, which its owner carries out on the project.
class VariableSelectDialog : public QDialog
{
    Q_OBJECT
  public:
    enum ItemKind { GroupItem = 0, VariableItem = 1, MetaFieldItem = 2 };
    // Item data of column 0: the kind under Qt::UserRole, then these.
    enum ItemRole {
        KindRole = Qt::UserRole,
        ReferenceRole = Qt::UserRole + 1,
        NameRole = Qt::UserRole + 2,
        DescriptionRole = Qt::UserRole + 3,
        IdOrPathRole = Qt::UserRole + 4
    };

    VariableSelectDialog(const QList<DataVariable> &variables, const QString &currentReference,
                         QWidget *parent = nullptr);

    // The gateway variables that take the place of deleted imported ones in the list.
    void setGatewayVariables(const QList<DataVariable> &variables);
    QString selectedVariable() const;

    // The list after a batch deletion: the variables whose id was not removed, then the gateway
    // variables whose names are no longer present, each name once.
    static QList<DataVariable> withoutRemovedVariables(const QList<DataVariable> &variables,
                                                       const QStringList &removedIds,
                                                       const QList<DataVariable> &gatewayVariables);

  signals:
    void removeGatewayVariablesRequested(const QStringList &variableIds);

  protected:
    void changeEvent(QEvent *event) override;

  private slots:
    void onSearch();
    void onVariableSelectionChanged();
    void onItemDoubleClicked(QTreeWidgetItem *item);
    void onContextMenu(const QPoint &pos);

  private:
    void retranslate();
    QString groupLabel(const DataVariable &variable) const;
    QString typeLabel(const QString &type) const;
    void populate(const QList<DataVariable> &variables, const QString &currentReference);
    void applyFilter(const QString &text, bool resetSelection);
    void setSelection(const QString &reference);
    void deleteGatewayVariables(const QStringList &ids, const QStringList &names);

    QList<DataVariable> m_variables;
    QList<DataVariable> m_gatewayVariables;
    QString m_selection;
    QLineEdit *m_searchEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_countLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
