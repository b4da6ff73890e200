#pragma once

#include "events/propertychoice.h"
#include "events/selectedtarget.h"
#include "model/datavariable.h"
#include "model/eventbinding.h"
#include "model/screendata.h"
#include "model/widgetinstance.h"
#include "widgetlib/actionlibrary.h"
#include "widgetlib/widgetmeta.h"

#include <QColor>
#include <QDockWidget>
#include <QList>
#include <QPointer>

#include <functional>

class CanvasScene;
class GatewayPointDock;
class QScrollArea;
class QVBoxLayout;
struct ProjectData;

// The editor of a widget instance's event bindings: one card per event, one row per action. Every
// edit is one SetEventBindingsCommand on the scene's undo stack; the scene owns the bindings.
class EventBindingDock : public QDockWidget
{
    Q_OBJECT
  public:
    // The pickers and dialogs the dock opens, replaceable so that tests feed results without a
    // modal loop. A false result or an empty key means cancelled.
    struct Pickers {
        std::function<WidgetEventMeta(const QPoint &pos, const WidgetMeta &meta, const QStringList &bound,
                                      QWidget *parent)>
            selectEvent;
        std::function<bool(const QList<WidgetInstance> &instances, const QList<DataVariable> &variables,
                           const QList<ScreenData> &screens, const QString &currentInstanceId, QWidget *parent,
                           QList<SelectedTarget> *out)>
            selectTargets;
        std::function<bool(const QString &eventName, const QList<ScreenData> &screens,
                           const QList<WidgetInstance> &instances, const QList<WidgetMeta> &metas,
                           const QList<DataVariable> &variables, const QList<ActionModuleMeta> &modules,
                           QWidget *parent, EventAction *out)>
            editModuleCall;
        std::function<PropertyChoice(const QPoint &pos, const QList<PropertyMeta> &properties,
                                     const QStringList &excluded, QWidget *parent)>
            selectWidgetProperty;
        std::function<PropertyChoice(const QPoint &pos, const DataVariable &variable, const QStringList &excluded,
                                     QWidget *parent)>
            selectVariableProperty;
        std::function<bool(const QList<WidgetInstance> &instances, const QList<DataVariable> &variables,
                           const QList<WidgetMeta> &metas, const QList<ConditionalValue> &current, QWidget *parent,
                           QList<ConditionalValue> *out)>
            editConditions;
        std::function<QColor(const QColor &initial, QWidget *parent)> pickColor;
    };

    explicit EventBindingDock(QWidget *parent = nullptr);
    ~EventBindingDock() override;

    void setProject(ProjectData *project);
    void setGatewayPointDock(GatewayPointDock *dock);
    void setWidgetMetas(const QList<WidgetMeta> &metas);
    // Replaces the offered action modules.
    void setActionModules(const QList<ActionModuleMeta> &modules);
    // Follows the scene (null allowed); the view is rebuilt when rebuild is true.
    void setScene(CanvasScene *scene, bool rebuild);

    Pickers &pickers() { return m_pickers; }
    QString currentInstanceId() const { return m_currentInstanceId; }
    QString headerTitle() const { return m_headerTitle; }

    // Editing operations; each commits one command on the scene's stack.
    void pickEvent();
    void addEvent(const QString &eventName, const QString &label);
    void removeEvent(const QString &eventName);
    void addTargets(const QString &eventName);
    void addTargetActions(const QString &eventName, const QList<SelectedTarget> &targets);
    void removeTarget(const QString &eventName, const QString &targetId);
    void removeAction(const QString &eventName, const QString &actionId);
    void pickProperty(const QString &eventName, const QString &targetId, const QString &targetName, bool isVariable,
                      const QStringList &excludedKeys);
    void applyPropertyChoice(const QString &eventName, const QString &targetId, bool isVariable,
                             const PropertyChoice &choice);
    void editConditionalValues(const QString &eventName, const QString &actionId, const EventAction &action);
    void applyConditionalValues(const QString &eventName, const QString &actionId,
                                const QList<ConditionalValue> &values);
    void setActionLogValue(const QString &eventName, const QString &actionId, bool on);
    void setActionCode(const QString &eventName, const QString &actionId, const QString &code);
    void setActionValue(const QString &eventName, const QString &actionId, const QString &value);
    void setActionValueSource(const QString &eventName, const QString &actionId, const QString &source);
    // The one road to the scene; a list equal to the stored one pushes nothing.
    void commitEvents(const QList<EventBinding> &events, const QString &text, const QString &mergeKey = QString());

    QList<WidgetEventMeta> availableEvents(const WidgetMeta &meta) const;
    bool eventCarriesValue(const QString &eventName) const;
    WidgetMeta widgetMetaForInstance(const QString &instanceId) const;
    QList<WidgetMeta> sceneWidgetMetas() const;
    QList<DataVariable> availableVariables() const;

    // Title and placeholder of a variable value method; the method itself and the generic
    // placeholder for one outside the table.
    static QString variableMethodTitle(const QString &method);
    static QString variableMethodPlaceholder(const QString &method);

  public slots:
    void onSceneSelectionChanged();
    void onInstanceEventsChanged(const QString &instanceId);

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void rebuild();
    void showInstance(const QString &instanceId);
    void showEmptyHint();
    void clearContent(bool disconnectWidgets);
    void buildCards(const WidgetMeta &meta, const QList<EventBinding> &bindings);
    void addEventCard(const EventBinding &binding, const QString &label);
    void addActionRow(const QString &eventName, const QString &label, const EventAction &action, bool isVariable,
                      bool carries);
    void addPendingRow(const QString &eventName, const QString &label, const EventAction &action, bool isVariable,
                       const QStringList &chosenKeys);
    void addModuleRow(const QString &eventName, const QString &label, const EventAction &action);
    void addScriptRow(const QString &eventName, const QString &label, const EventAction &action);
    QWidget *makeValueEditor(const QString &eventName, const EventAction &action, const QString &type,
                             const QList<PropertyOption> &options, bool carries);
    QList<EventBinding> currentEvents() const;
    // Runs fn on the first binding named eventName in a copy of the list, then commits it.
    void editBinding(const QString &eventName, const QString &text, const std::function<void(EventBinding &)> &fn,
                     const QString &mergeKey = QString());
    void editAction(const QString &eventName, const QString &actionId, const QString &text,
                    const std::function<void(EventAction &)> &fn);

    QPointer<CanvasScene> m_scene;
    QList<WidgetMeta> m_widgetMetas;
    ProjectData *m_project = nullptr;
    QPointer<GatewayPointDock> m_gatewayDock;
    QList<ActionModuleMeta> m_actionModules;
    QString m_currentInstanceId;
    QString m_headerTitle;
    bool m_suppressRebuild = false;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QPointer<QWidget> m_addEventButton;
    Pickers m_pickers;
};
