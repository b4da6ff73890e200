#pragma once

#include "model/datavariable.h"
#include "widgetlib/widgetmeta.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class CanvasScene;
class GatewayPointDock;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// Binds the bindable, visible properties of one widget instance to data variables in one modal
// run: each row shows its binding, picks a variable through the variable picker or unbinds, and
// Apply writes the changed rows into the scene. A bound property holds "$name" or "$name.field".
class VariableBindingDialog : public QDialog
{
    Q_OBJECT
  public:
    // The scene and the gateway dock are not owned; either may go while the dialog runs.
    VariableBindingDialog(CanvasScene *scene, const QString &instanceId, const QList<WidgetMeta> &metas,
                          const QList<DataVariable> &variables, GatewayPointDock *gatewayDock,
                          QWidget *parent = nullptr);

  public slots:
    void onApply();
    void onBindClicked(int rowIndex);
    void onUnbindClicked(int rowIndex);

  signals:
    void removeGatewayVariablesRequested(const QStringList &variableIds);

  private:
    struct Row {
        QString propertyName;
        QString label;
        QVariant defaultValue; // written back, with its own type, when the row is unbound
        QString defaultText;
        QString valueAtOpen;
        QString binding;
        QLabel *nameLabel = nullptr;
        QLabel *statusLabel = nullptr;
        QPushButton *bindButton = nullptr;
        QPushButton *unbindButton = nullptr;
    };

    void buildRows();
    void showRowStatus(int rowIndex);
    bool variableExists(const QString &name) const;

    QPointer<CanvasScene> m_scene;
    QString m_instanceId;
    QList<WidgetMeta> m_metas;
    QList<DataVariable> m_variables;
    QList<DataVariable> m_gatewayVariables;
    QPointer<GatewayPointDock> m_gatewayDock;
    QList<Row> m_rows;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
};
