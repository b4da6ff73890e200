#pragma once

#include "canvas/sceneentries.h"
#include "snap/core/scenesnap.h"
#include "snap/core/snapsettings.h"
#include "model/eventbinding.h"
#include "model/widgetinstance.h"
#include "widgetlib/widgetmeta.h"

#include <QColor>
#include <QGraphicsScene>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QSet>
#include <QSize>
#include <QVariantMap>

#include <functional>
#include <memory>

class AdsorbManager;
class CanvasSnapAccess;
class CanvasItem;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QMenu;
class QUndoStack;

// The drag format of a widget type dragged onto a page: a JSON object with "widgetId".
inline constexpr char kWidgetDragMimeType[] = "application/x-lvgl-widget";

// The editable model of one open page (an ordinary screen, the notification panel or the page of
// the global widgets): one CanvasItem per widget instance, the widget-type table, the page's own
// undo stack and snap engine. The project record is not touched while the page is edited; the owner
// writes it back from screenInstances and globalInstances. GUI thread only.
class CanvasScene : public QGraphicsScene
{
    Q_OBJECT

  public:
    enum Kind { OrdinaryScreen = 0, NotificationPanel = 1, GlobalWidgetPage = 2 };
    using NameGenerator = std::function<QString(const QString &)>;
    using TakenNames = std::function<QSet<QString>()>;
    // Names for several new widgets at once, each as the single generator would give it alone.
    using NamesGenerator = std::function<QStringList(const QStringList &)>;

    // Holds the selection's handling while it lives: the scene's own rules run and
    // selectionSettled() is emitted once at the end instead of once per item changed.
    class SelectionBatch
    {
      public:
        explicit SelectionBatch(CanvasScene *scene);
        ~SelectionBatch();
        SelectionBatch(const SelectionBatch &) = delete;
        SelectionBatch &operator=(const SelectionBatch &) = delete;

      private:
        CanvasScene *m_scene;
    };

    // Holds the change signals and log lines of one action while it lives: at its end the
    // listeners hear of it once (instanceChanged for a single changed widget and nothing else,
    // else one sceneItemsChanged with one instancesChanged) and the log gets one line.
    class ChangeBatch
    {
      public:
        explicit ChangeBatch(CanvasScene *scene);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch &) = delete;
        ChangeBatch &operator=(const ChangeBatch &) = delete;

      private:
        CanvasScene *m_scene;
    };

    explicit CanvasScene(QObject *parent = nullptr);
    ~CanvasScene() override;

    QUndoStack *undoStack() const { return m_undoStack; }
    // The snap engine, its index entered with every change so far.
    AdsorbManager *adsorbManager() const;
    int kind() const { return m_kind; }
    // Set by the owner before the page is loaded; restyles the canvas rectangle.
    void setKind(int kind);
    QString rootInstanceId() const { return m_rootInstanceId; }
    QSize canvasSize() const { return m_canvasSize; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QString projectDir() const { return m_projectDir; }
    void setProjectDir(const QString &dir) { m_projectDir = dir; }
    QVariantMap panelConfig() const { return m_panelConfig; }
    void setPanelConfig(const QVariantMap &config) { m_panelConfig = config; }
    QVariantMap screenConfig() const { return m_screenConfig; }
    void setScreenConfig(const QVariantMap &config) { m_screenConfig = config; }
    QList<EventBinding> panelEvents() const { return m_panelEvents; }
    const SnapSettings &snapSettings() const { return m_snapSettings; }

    void setNameGenerator(NameGenerator generator);
    void setNamesGenerator(NamesGenerator generator) { m_nameGenerator = std::move(generator); }
    // The names a rename must not take (the whole project's); this page's when unset.
    void setTakenNames(TakenNames names) { m_takenNames = std::move(names); }
    void setWidgetLibrary(const QList<WidgetMeta> &metas);
    // A copy of the type's metadata; a default record for an unknown or empty type id.
    WidgetMeta widgetMetaForType(const QString &typeId) const;

    // Item life cycle.
    CanvasItem *createItem(const WidgetInstance &instance);
    void addInstanceItem(const WidgetInstance &instance);
    void removeInstanceItem(const QString &instanceId);
    CanvasItem *itemForInstance(const QString &instanceId) const;
    // True while the sceneItemsChanged being sent stands only for the widgets that the
    // instancesChanged after it lists: none was added, removed or re-created, except group
    // frames, which are listed too (group, ungroup and their undo).
    bool itemsChangeListsEveryChange() const { return m_itemsChangeListed; }
    // selectedItems().size(), counted again only after the selection changed (items report
    // their own selection changes and their leaving or joining the scene).
    int selectedItemCount() const;
    void forgetSelectedItemCount() { m_selectedItemCount = -1; }
    // The page paints something from every item's place besides the items themselves.
    bool drawsFromItemPlaces() const { return m_showItemNames || m_showItemOutlines || m_kind == GlobalWidgetPage; }
    // Every item's instance, topmost first, in scene coordinates.
    QList<WidgetInstance> instances();
    // The instances of ids and all their descendants, each after its parent.
    QList<WidgetInstance> instancesWithDescendants(const QStringList &ids);
    // One instance as the property panel edits it: a child's x and y relative to its parent.
    bool instanceData(const QString &instanceId, WidgetInstance *out) const;
    QList<EventBinding> instanceEvents(const QString &instanceId) const;
    void setInstanceEvents(const QString &instanceId, const QList<EventBinding> &events);
    QVariant rootProperty(const QString &name, const QVariant &defaultValue = QVariant()) const;

    // Apply steps of the undo commands. Positions set here are exact.
    void moveInstances(const QList<InstancePosition> &positions);
    void resizeInstance(const QString &instanceId, const QRectF &rect);
    void replaceAllInstances(const QList<WidgetInstance> &instances);
    void applyScreenProperty(const QString &instanceId, const QString &name, const QVariant &before,
                             const QVariant &after);
    // The command forms: the log line shows the command's own from and to values.
    void applyMoves(const QList<MoveEntry> &entries, bool forward);
    void applyResize(const QString &instanceId, const QRectF &from, const QRectF &to);
    void applyZOrders(const QList<ZOrderEntry> &entries, bool forward);

    // Setters of the property panel and the owner.
    void setInstanceProperty(const QString &instanceId, const QString &name, const QVariant &value);
    // Refuses an empty name and makes a taken one free (canvasarrange::nextFreeName over
    // takenNames, else over this page); returns the name the instance has afterwards, empty
    // when no item has the id.
    QString renameInstance(const QString &instanceId, const QString &newName);
    void setBackgroundColor(const QColor &color);
    void setCanvasSize(int width, int height);
    void setScreenConfigValue(const QString &key, const QString &value);
    void setRootProperty(const QString &name, const QVariant &value);
    void setSnapSettings(const SnapSettings &settings);

    // Edits as undo steps. An instance edit records the instances' full states; a page value is one
    // of PageValue (the key names the swipe direction or the panel setting).
    enum PageValue { BackgroundColorValue, CanvasSizeValue, GestureTargetValue, RootPropertyValue };
    QVariant pageValue(int which, const QString &key) const;
    void applyPageValue(int which, const QString &key, const QVariant &value);
    void editPageValue(int which, const QString &key, const QVariant &value);
    void restoreInstances(const QList<WidgetInstance> &records);

    // Loading and the storage form.
    void loadInstances(const QList<WidgetInstance> &screenInstances, const QList<WidgetInstance> &globalInstances);
    void replaceGlobalInstances(const QList<WidgetInstance> &globalInstances);
    static QList<WidgetInstance> fromStorageCoordinates(QList<WidgetInstance> list);
    static QList<WidgetInstance> toStorageCoordinates(QList<WidgetInstance> list);
    QList<WidgetInstance> screenInstances();
    QList<WidgetInstance> globalInstances();

    // Groups, tab pages and pinned global content.
    void refreshGroupVisibility();
    void lockGlobalLayerItems();
    void refreshItemFlags();
    void setGlobalWidgetsOnly(bool on);
    bool globalWidgetsOnly() const { return m_globalWidgetsOnly; }
    int activeTabIndex(const QString &containerId) const;
    void setActiveTab(const QString &containerId, int index);
    void dockGlobalItem(CanvasItem *item);
    void dockGlobalItemIndexed(CanvasItem *item, const QHash<QString, QStringList> &children);

    bool isPinnedGlobalContent(const CanvasItem *item) const;
    void deselectPinnedInMixedSelection();
    CanvasItem *tabContainerFor(const QString &instanceId) const;
    QRectF tabContentRectFor(const QString &instanceId) const;
    int nextZOrder() const;
    static QList<WidgetInstance> sortAndRenumberZOrder(QList<WidgetInstance> list);

    bool isSnapDragActive() const;
    QRectF pinnedGlobalRect() const;
    // Where the edges and centres of the other visible widgets, then the grid, capture a
    // proposed position of item.
    SnapResult snapPosition(const CanvasItem *item, const QPointF &proposed) const;
    SnapResult snapToSnapLine(const CanvasItem *item, const QPointF &proposed) const;
    void setSnapLine(const QLineF &line);
    QLineF snapLine() const { return m_snapLine; }
    bool snapLineActive() const { return m_snapLineActive; }
    void showSnapGuides(const SnapResult &result);
    void clearSnapGuides();
    int guideLineCount() const { return int(m_guideItems.size()); }

    // Structural edits; each applied edit is one undo step.
    QString addWidget(const QString &widgetTypeId, const QPointF &scenePos);
    void deleteSelection();
    QList<WidgetInstance> selectedInstances();
    void setHeldInstances(const QList<WidgetInstance> &instances) { m_heldInstances = instances; }
    QList<WidgetInstance> heldInstances() const { return m_heldInstances; }
    // Something to paste: widgets held by the scene or a widget document on the clipboard.
    bool canPaste() const;
    void paste();
    void pasteInstances(const QList<WidgetInstance> &instances, int pasteIndex);
    void groupSelection();
    void ungroupSelection();
    void expandSelectionToGroups();
    CanvasItem *containerAt(const QPointF &scenePos, const QString &widgetTypeId) const;
    QString nextGroupName();

    // Layer order, align and distribute of the selection.
    void changeZOrder(int mode);
    QList<CanvasItem *> itemsByZOrder() const;
    void alignSelection(int mode);
    void distributeSelection(int orientation);

    // Descendants of a dragged container follow it.
    void followDraggedAncestors();
    // The canvas context menu for a right click at scenePos; the caller runs it. Its actions emit
    // the scene's request signals. menuParent owns the menu.
    QMenu *buildContextMenu(const QPointF &scenePos, QWidget *menuParent = nullptr);

    // Page painting switches and the reserved status-bar area.
    void setShowItemNames(bool on);
    void setShowItemOutlines(bool on);
    bool showItemNames() const { return m_showItemNames; }
    bool showItemOutlines() const { return m_showItemOutlines; }
    void setStatusBarArea(const QRectF &area);
    void applyThemeColors();
    // The overlay items while they exist (for inspection), else null.
    QGraphicsRectItem *statusBarOverlayRect() const { return m_overlayRect; }
    QGraphicsLineItem *statusBarOverlayLine() const { return m_overlayLine; }
    QGraphicsSimpleTextItem *statusBarOverlayText() const { return m_overlayText; }

  public slots:
    void onResizeCommitted(const QString &instanceId, const QRectF &before, const QRectF &after);
    void syncSelection();

  private:
    void settleSelection();
    // Drops the cached copies of the records before a batch of moves changes them.
    void releaseInstanceCache();
    QList<qsizetype> takeCachedRecords(const QList<MoveEntry> &entries);
    void putBackCachedRecords(const QList<qsizetype> &places, const QList<MoveEntry> &entries);
    // The kinds of per-widget log lines a batch sums up into one.
    enum LogKind { OtherLine, AddedLine, RemovedLine, MovedLine, LogKindCount };
    void logLine(const QString &line, LogKind kind = OtherLine);
    // A line of a kind that a batch may sum up is made only when it is shown or kept.
    template <typename MakeLine> void logLineOf(LogKind kind, MakeLine makeLine)
    {
        if (takesLogLine(kind))
            logLine(makeLine(), kind);
    }
    bool takesLogLine(LogKind kind);
    void notifyItemsChanged();
    void notifyInstanceChanged(const QString &instanceId);
    void flushChanges();

  public:
  signals:
    // The selection after a user action, the scene's own rules applied: once per action.
    void selectionSettled();
    void instanceChanged(const QString &instanceId);
    void sceneItemsChanged();
    // Several widgets changed in one action (always right after its sceneItemsChanged).
    void instancesChanged(const QStringList &instanceIds);
    void instanceEventsChanged(const QString &instanceId);
    void cutRequested();
    void copyRequested();
    void pasteRequested();
    void deleteRequested();
    void moveToFrontRequested();
    void moveToBackRequested();
    void moveForwardRequested();
    void moveBackwardRequested();
    void groupRequested();
    void ungroupRequested();
    void widgetBindingRequested(const QString &instanceId);
    void variableBindingRequested(const QString &instanceId);
    void instanceGeometryChanged(const QString &instanceId);
    void canvasChanged();
    void operationLogged(const QString &message);
    // The edit the scene logged last goes on (typing into the same property): its line now reads
    // message. One line per edit, not one per keystroke. The log sets *revised when its last line
    // was that edit's; otherwise the scene logs the keystroke as a new line.
    void operationLogRevised(const QString &message, bool *revised);

  protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &exposed) override;
    void drawForeground(QPainter *painter, const QRectF &exposed) override;

  private:
    QList<CanvasItem *> selectedCanvasItems() const;
    CanvasItem *canvasItemAt(const QPointF &scenePos) const;
    void nudgeSelection(const QPointF &step);
    // Ends the gesture (a release, or a drag whose pointer grab is gone): the moves are one undo step.
    void finishDrag();
    // Keeps the moved items of a drag inside their bounds: the canvas (the bar on a global-widget
    // page) for the group as a whole, then each child inside its tab container's content.
    void confineDraggedItems();
    // At release: the grid takes every axis no object captured, and positions become whole pixels.
    void settleDraggedItems();
    // Screen pixels per scene pixel of the view showing this page.
    double viewZoom() const;
    void pushArrangeMoves(const QList<CanvasItem *> &arranged, const QList<QPointF> &targets, const QString &text);
    QList<CanvasItem *> arrangedTopLevel();
    void statusBarOverlay();
    void drawItemOverlays(QPainter *painter);
    void drawPanelBody(QPainter *painter);
    void drawGlobalPage(QPainter *painter);
    QList<CanvasItem *> canvasItems(Qt::SortOrder order = Qt::DescendingOrder) const;
    const WidgetMeta &metaRef(const QString &typeId) const;
    // Removes the item from the table, the index and the scene, and deletes it.
    void discardItem(CanvasItem *item);
    // The one visibility rule: own "visible", tab pages, globals only; hidden groups hide members.
    void applyVisibility(CanvasItem *item);
    void applyVisibilityToAll();
    // A group's frame is its members' extent: refits the groups above the ids (inner first).
    void refitGroupsAbove(const QStringList &ids);
    void refitGroups(QList<CanvasItem *> groups);
    void applyCanvasBrush();
    QList<WidgetInstance> editSnapshot(const QString &instanceId, bool withDescendants);
    // Pushes the step from the given records to the same instances' current ones, when they differ.
    void pushInstanceEdit(const QString &text, const QList<WidgetInstance> &before, const QString &mergeKey);
    QHash<QString, QStringList> childrenIndex();
    // The descendants of id through a children index, breadth first, each once.
    static QStringList descendantIds(const QHash<QString, QStringList> &children, const QString &id);
    void dockAll();
    // A line for an edit that typing continues: the same key as the last logged edit revises its
    // line while no other line or undo command came between. Returns whether alone, the line of
    // this write by itself, started a new line.
    bool continuesLoggedEdit(const QString &key) const;
    bool logContinuedEdit(const QString &key, const QString &line, const QString &alone);
    static QString displayName(const WidgetInstance &instance);
    // The ancestors of an id through the items, nearest first, each at most once.
    QList<CanvasItem *> ancestors(const QString &parentId) const;
    void moveOne(const QString &instanceId, const QPointF &from, const QPointF &to, bool logFromGiven);
    // The snap engine's index follows the items.
    void snapIndexAdd(CanvasItem *item);
    void snapIndexRemove(CanvasItem *item);
    void snapIndexUpdate(CanvasItem *item);
    void snapIndexClear();
    // Enters the items changed since the index was last read: before a drag reads it.
    void flushSnapIndex() const;
    bool snapDragActive() const;
    // Hands the grid and object switches of the snap settings to the snap engine.
    void applySnapConfig();

    QUndoStack *m_undoStack = nullptr;
    QGraphicsRectItem *m_screenRect = nullptr;
    QSize m_canvasSize = QSize(1024, 768);
    QColor m_backgroundColor = QColor(QStringLiteral("#000000"));
    QString m_projectDir;
    int m_kind = OrdinaryScreen;
    QVariantMap m_panelConfig;
    QVariantMap m_screenConfig;
    QString m_rootInstanceId;
    QList<EventBinding> m_panelEvents;
    bool m_bulkUpdate = false;
    QString m_editLogKey;
    int m_editLogIndex = -1;
    QString m_editLogFirstOld; // the value before the first keystroke of the edit being logged
    bool m_syncingSelection = false;
    bool m_normalizingSelection = false;
    QHash<QString, WidgetMeta> m_widgetMetas;
    QHash<QString, CanvasItem *> m_items;
    QHash<QString, int> m_activeTabs;
    bool m_globalWidgetsOnly = false;
    bool m_destroying = false;
    QList<WidgetInstance> m_instanceCache;
    bool m_instanceCacheDirty = true;
    int m_instanceCacheBuilds = 0; // tells a rebuild during a move from the cache the move took records from
    QHash<QString, QPointF> m_dragStartPositions;
    QSet<QString> m_resizedDuringDrag;
    QSet<QString> m_previousSelection;
    QList<WidgetInstance> m_heldInstances;
    int m_pasteCounter = 0;
    NamesGenerator m_nameGenerator;
    int m_selectionBatchDepth = 0;
    bool m_selectionDirty = false;
    mutable int m_selectedItemCount = -1; // -1: to be counted
    int m_changeBatchDepth = 0;
    bool m_itemsChangedPending = false;
    bool m_itemsChangeListed = false;
    QStringList m_changedIds;
    QSet<QString> m_changedIdSet;
    QString m_batchLines[LogKindCount]; // the first line of each kind
    int m_batchLineCounts[LogKindCount] = {};
    TakenNames m_takenNames;
    SnapSettings m_snapSettings;
    AdsorbManager *m_adsorbManager = nullptr;
    mutable QHash<CanvasItem *, quint64> m_pendingSnapItems; // item -> order of its last change
    quint64 m_pendingSnapStamp = 0;
    std::unique_ptr<CanvasSnapAccess> m_snapAccess; // what the snap engine reads of this scene
    QLineF m_snapLine;
    bool m_snapLineActive = false;
    bool m_snapLineCapturedX = false;
    bool m_snapLineCapturedY = false;
    QList<QGraphicsLineItem *> m_guideItems;
    bool m_showItemNames = false;
    bool m_showItemOutlines = false;
    QRectF m_statusBarArea;
    bool m_statusBarAreaValid = false;
    QGraphicsRectItem *m_overlayRect = nullptr;
    QGraphicsLineItem *m_overlayLine = nullptr;
    QGraphicsSimpleTextItem *m_overlayText = nullptr;
};
