#pragma once

#include "canvas/canvasgeometry.h"
#include "model/widgetinstance.h"
#include "preview/previewcache.h"
#include "widgetlib/widgetmeta.h"

#include <QFont>
#include <QGraphicsObject>
#include <QImage>

#include <functional>

class CanvasScene;
class CanvasItemPreviewQueue;

// One placed widget instance on a page's canvas: a top-level item in scene coordinates that owns a
// copy of its instance and of its type's metadata, draws itself from a cached preview, offers eight
// resize handles and reports geometry changes to its scene. GUI thread only.
class CanvasItem : public QGraphicsObject
{
    Q_OBJECT

  public:
    using ResizeHandle = canvasgeometry::Handle;
    enum { Type = UserType + 1 };
    // Draws one preview; null when there is none. Replaceable so that painting can be observed.
    using PreviewRenderer = std::function<QImage(const WidgetMeta &, const WidgetInstance &, int, int)>;

    CanvasItem(const WidgetInstance &instance, const WidgetMeta &meta, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    const WidgetInstance &instance() const { return m_instance; }
    const WidgetMeta &meta() const { return m_meta; }

    // Position and size set by code: exact, never snapped or clamped (only bounded to the type's
    // size limits); emits nothing itself.
    void setGeometryRect(const QRectF &rect);
    // Applies one property; geometry properties move, resize or re-dock the item. A geometry
    // property whose value is not a number (a "$name" binding) is refused: false, nothing changes.
    // An invalid value of any other property removes the key.
    bool updateGeometryFromProperty(const QString &name, const QVariant &value);
    // Takes a recorded state of the same instance back exactly (an undo or redo of an edit).
    void restoreInstance(const WidgetInstance &record);
    void setLocked(bool locked);
    void setZOrder(int z);
    void setName(const QString &name);
    void setEvents(const QList<EventBinding> &events);

    QRectF handleRect(ResizeHandle handle) const;
    bool isHandleEnabled(ResizeHandle handle) const;
    bool showsResizeHandles() const;
    bool isPinnedGlobal() const;
    bool isResizing() const { return m_resizing; }

    // The picture is dropped; the next paint takes it again from a twin that shows the same look,
    // or renders it.
    void invalidatePreview();
    // The rendered picture and the key of the look it was rendered for. Items of the same look
    // share one picture; a new item for the same widget takes a predecessor's over and renders
    // again only when its own key differs.
    QString previewKey() const { return m_previewKey; }
    QImage previewImage() const;
    void adoptPreview(const QString &key, const QImage &image);
    // Everything the preview depends on, and nothing else: not the position on the page.
    static QString previewCacheKey(const WidgetMeta &meta, const WidgetInstance &instance);
    // Installs the preview renderer (an empty one restores the real renderer); returns the previous.
    static PreviewRenderer setPreviewRenderer(PreviewRenderer renderer);

    // The project font of every preview; kept by the preview font settings the renderer reads.
    static void setProjectFont(const QString &fontFile, int pointSize, const QString &projectDir);
    static QString projectDirectory();
    static QString fontFilePath();
    static int fontPointSize();
    static QFont previewFont();

    // Set by the scene when an enclosing group is hidden: the item paints nothing.
    bool hiddenByGroup = false;

  signals:
    void resizeCommitted(const QString &instanceId, const QRectF &before, const QRectF &after);
    void geometryChanged(const QString &instanceId);
    void tabViewTabClicked(const QString &instanceId, int tabIndex);

  protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

  private:
    friend class CanvasItemPreviewQueue;

    CanvasScene *canvasScene() const;
    bool hasPreview() const;
    // Dirty, shown and of a kind that has a preview.
    bool wantsPreview() const;
    // Brings the picture up to the item's look: from a twin, or rendered when mayRender. False
    // when a render is due and not allowed now.
    bool refreshPreview(bool mayRender);
    void markPreviewDirty();
    // Counts the pictures made due anywhere: unchanged, no page has new work for the idle queue.
    static quint64 previewGeneration();
    ResizeHandle handleAt(const QPointF &pos) const;
    bool isTopLevelGlobalOfGlobalType() const;
    QVariant constrainUserMove(const QPointF &proposed) const;
    void applyRotation();
    void paintGroup(QPainter *painter);
    void paintSelection(QPainter *painter);

    WidgetInstance m_instance;
    WidgetMeta m_meta;
    PreviewCache::Picture m_picture;
    QString m_previewKey;
    bool m_previewDirty = true;
    enum PreviewQueued { NotQueued, QueuedLater, QueuedExposed } m_previewQueued = NotQueued;
    ResizeHandle m_activeHandle = canvasgeometry::None;
    QPointF m_pressScenePos;
    QRectF m_resizeStartRect;
    bool m_resizing = false;
    bool m_applyingProperty = false;
};
