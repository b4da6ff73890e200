/*
 * Draws one widget or group frame on the canvas and turns pointer input into changes of its stored
 * instance. A press either starts a resize, worked out in mouseMoveEvent by the canvasgeometry
 * rules, or a plain move, whose positions pass through itemChange and constrainUserMove; geometry
 * set by code skips the move rules. Changes of the look mark the preview dirty, and the next paint
 * or queue run lets refreshPreview fetch the picture from the shared PreviewCache by key, or
 * render it. The move flag, the replaceable renderer and the preview counters are shared by all
 * items.
 */
#include "canvas/canvasitem.h"

#include "canvas/canvasitempreviewqueue.h"
#include "canvas/canvasscene.h"
#include "canvas/selectionglow.h"
#include "foundation/designerpalette.h"
#include "preview/lvglpreviewrenderer.h"
#include "preview/previewfontsettings.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

using namespace canvasgeometry;

namespace
{

// The function-local static is built at first use, so a renderer can be installed at any point of
// start-up. An empty one means the LvglPreviewRenderer.
CanvasItem::PreviewRenderer &previewRenderer()
{
    static CanvasItem::PreviewRenderer renderer;
    return renderer;
}

QImage renderPreview(const WidgetMeta &meta, const WidgetInstance &instance, int width, int height)
{
    const CanvasItem::PreviewRenderer &r = previewRenderer();
    if (r)
        return r(meta, instance, width, height);
    return LvglPreviewRenderer::render(meta, instance, width, height, nullptr);
}

// True only inside an item's own mouse-move handling: the user's drag is the one position change
// that is snapped and clamped; every position set by code is exact.
bool g_userMoveActive = false;

// A geometry value: a number, or text that reads as one; a "$name" binding is not.
bool numericValue(const QVariant &value, int *out)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    // The limit keeps the rounded value within int, and NaN and infinity are turned away with it.
    // On failure out is left as it was; on success 2.6 gives 3.
    if (!ok || !std::isfinite(d) || std::abs(d) > 1e9)
        return false;
    *out = int(std::lround(d));
    return true;
}

// Thickness is geometry for global types alone; another type may use the name for an ordinary
// property, which may then hold any value.
bool isGeometryProperty(const QString &name, bool globalType)
{
    return name == QLatin1String("x") || name == QLatin1String("y") || name == QLatin1String("width") ||
           name == QLatin1String("height") || (globalType && name == QLatin1String("thickness"));
}

} // namespace

CanvasItem::CanvasItem(const WidgetInstance &instance, const WidgetMeta &meta, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_instance(instance), m_meta(meta)
{
    // A file or the clipboard may hold any size; the type's bounds hold here as in the property
    // panel, or the preview would be asked for an image of that size. A group's frame is its
    // members' extent and has no type bounds.
    if (!m_instance.isGroup) {
        // The property is rewritten when it holds a number out of range, so a "$name" binding
        // survives. With a maximum of 800, a width of 5000 becomes 800 in the field and in the
        // property. The max with 1 keeps the range valid for std::clamp when the type sets no
        // maximum.
        const auto bound = [this](const QString &key, int &field, int most) {
            field = std::clamp(field, 1, std::max(1, most));
            const auto it = m_instance.properties.find(key);
            bool numeric = false;
            const int stored = it != m_instance.properties.end() ? it->toInt(&numeric) : 0;
            if (numeric && stored != std::clamp(stored, 1, std::max(1, most)))
                *it = field;
        };
        bound(QStringLiteral("width"), m_instance.width, m_meta.maxSize.width());
        bound(QStringLiteral("height"), m_instance.height, m_meta.maxSize.height());
    }
    // The position is set before ItemSendsGeometryChanges is on, so building an item neither
    // writes "x" and "y" into the properties nor emits geometryChanged.
    setPos(m_instance.x, m_instance.y);
    // Rotation turns about this point, so it has to follow each change of size to stay the middle
    // of the item.
    setTransformOriginPoint(m_instance.width * 0.5, m_instance.height * 0.5);
    applyRotation();
    GraphicsItemFlags flags = ItemIsSelectable | ItemSendsGeometryChanges;
    if (!isTopLevelGlobalOfGlobalType())
        flags |= ItemIsMovable;
    setFlags(flags);
    setAcceptHoverEvents(true);
    // The offset lifts global widgets above the page's own: z order 3 stands at 10003. setZOrder
    // and restoreInstance use the same sum.
    setZValue(m_instance.zOrder + (m_instance.isGlobal ? 10000 : 0));
    markPreviewDirty();
}

namespace
{
// A group's name sits on a strip just above its frame, where it covers none of its members.
constexpr qreal kGroupCaptionHeight = 16;
} // namespace

QRectF CanvasItem::boundingRect() const
{
    // The margin of 6 takes in the resize handles, which reach 4 beyond the rectangle, and half of
    // their pen. The extent follows m_instance, so prepareGeometryChange has to come before a
    // change of width or height.
    if (m_instance.isGroup)
        return QRectF(-6, -6 - kGroupCaptionHeight, m_instance.width + 12, m_instance.height + 12 + kGroupCaptionHeight);
    return QRectF(-6, -6, m_instance.width + 12, m_instance.height + 12);
}

QPainterPath CanvasItem::shape() const
{
    QPainterPath path;
    path.addRect(QRectF(0, 0, m_instance.width, m_instance.height));
    if (!m_instance.isGroup)
        return path;
    // A group is hit only near its border, so the members inside stay reachable.
    QPainterPathStroker stroker;
    // A stroke 8 wide covers 4 on each side of the frame line.
    stroker.setWidth(8);
    return stroker.createStroke(path);
}

CanvasScene *CanvasItem::canvasScene() const
{
    // Null while the item is in no scene, and also in a plain QGraphicsScene; callers need to
    // handle both.
    return qobject_cast<CanvasScene *>(scene());
}

bool CanvasItem::isTopLevelGlobalOfGlobalType() const
{
    // All three must hold: a widget nested in a bar has a parent id, and an instance marked global
    // may still be of an ordinary type.
    return m_instance.isGlobal && m_instance.parentId.isEmpty() && m_meta.isGlobal;
}

bool CanvasItem::isPinnedGlobal() const
{
    if (!isTopLevelGlobalOfGlobalType())
        return false;
    const CanvasScene *s = canvasScene();
    // A bar can be edited on the global widget page alone. Without a canvas scene it counts as
    // pinned, so its handles stay disabled.
    return !s || s->kind() != CanvasScene::GlobalWidgetPage;
}

QRectF CanvasItem::handleRect(ResizeHandle handle) const
{
    return handleSquare(handle, m_instance.width, m_instance.height);
}

bool CanvasItem::isHandleEnabled(ResizeHandle handle) const
{
    if (handle == None || m_meta.disableResizeHandles || isPinnedGlobal())
        return false;
    // A docked bar can change its thickness but not its length: at the top or bottom just the Top
    // and Bottom handles work, at the sides just Left and Right. With another position text all
    // eight stay enabled.
    if (m_meta.isGlobal) {
        const QString pos = dockedPosition(m_instance);
        if (pos == QLatin1String("top") || pos == QLatin1String("bottom"))
            return handle == Top || handle == Bottom;
        if (pos == QLatin1String("left") || pos == QLatin1String("right"))
            return handle == Left || handle == Right;
    }
    return true;
}

bool CanvasItem::showsResizeHandles() const
{
    if (m_instance.isGroup || !isSelected() || !scene())
        return false;
    // Every selected item painted asks: the canvas counts the selection once per change of it.
    if (const CanvasScene *s = canvasScene())
        return s->selectedItemCount() == 1;
    return scene()->selectedItems().size() == 1;
}

CanvasItem::ResizeHandle CanvasItem::handleAt(const QPointF &pos) const
{
    if (!showsResizeHandles())
        return None;
    for (int h = TopLeft; h <= BottomRight; ++h) {
        const auto handle = ResizeHandle(h);
        // The square grows by 2 on each side, so 12 x 12 catches the pointer. On a small item the
        // squares overlap and the first enabled handle in enum order wins, TopLeft before the
        // rest.
        if (isHandleEnabled(handle) && handleRect(handle).adjusted(-2, -2, 2, 2).contains(pos))
            return handle;
    }
    return None;
}

void CanvasItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    switch (handleAt(event->pos())) {
    case Top:
    case Bottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case TopRight:
    case BottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case Left:
    case Right:
        setCursor(Qt::SizeHorCursor);
        break;
    case TopLeft:
    case BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case None:
        // A pinned bar keeps the plain arrow, since dragging does not move it.
        setCursor(isPinnedGlobal() ? Qt::ArrowCursor : Qt::SizeAllCursor);
        break;
    }
    QGraphicsObject::hoverMoveEvent(event);
}

void CanvasItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    unsetCursor();
    QGraphicsObject::hoverLeaveEvent(event);
}

void CanvasItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Tabs are tested before handles, so a press on the tab bar switches the tab even where a
    // handle lies over it. The base handler, which would select the item, is not run for it.
    if (event->button() == Qt::LeftButton && m_meta.isTabContainer) {
        const int tab = tabBarHit(m_instance, event->pos());
        if (tab >= 0) {
            emit tabViewTabClicked(m_instance.instanceId, tab);
            event->accept();
            return;
        }
    }
    if (event->button() == Qt::LeftButton) {
        m_activeHandle = handleAt(event->pos());
        // The rectangle at the press is the base of the whole drag and, on release, the old
        // rectangle of resizeCommitted.
        m_resizeStartRect = QRectF(pos(), QSizeF(m_instance.width, m_instance.height));
        if (m_activeHandle != None) {
            m_resizing = true;
            m_pressScenePos = event->scenePos();
            event->accept();
            return;
        }
    }
    m_resizing = false;
    QGraphicsObject::mousePressEvent(event);
}

void CanvasItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing) {
        // The base handler moves every selected movable item, and the flag is shared, so
        // itemChange constrains them all. It has to be cleared right after the call, or a later
        // setPos from code would be snapped too. A resize leaves it off, which keeps its own
        // setPos below exact.
        g_userMoveActive = true;
        QGraphicsObject::mouseMoveEvent(event);
        g_userMoveActive = false;
        return;
    }
    // The rectangle comes from the press and the total travel, not from the last step, so rounding
    // and limits do not add up over many moves and the pointer's way back undoes them.
    QRectF r =
        draggedHandleRect(m_activeHandle, m_resizeStartRect, event->scenePos() - m_pressScenePos, minimumSize(m_meta));
    if (const CanvasScene *s = canvasScene())
        r = constrainResize(r, m_meta, m_instance, s->snapSettings(), s->canvasSize(),
                            s->tabContentRectFor(m_instance.parentId));
    else
        r.setSize(boundedSize(m_meta, r.size()));
    // The scene has to hear of the change while boundingRect still gives the old extent, or its
    // index goes stale and traces of the old picture can remain.
    prepareGeometryChange();
    const int w = int(std::lround(r.width())), h = int(std::lround(r.height()));
    // The thickness property repeats the side that lies across the docked edge: the height of a
    // top or bottom bar, the width of a left or right one.
    if (m_meta.isGlobal) {
        const QString docked = dockedPosition(m_instance);
        if (docked == QLatin1String("top") || docked == QLatin1String("bottom"))
            m_instance.properties.insert(QStringLiteral("thickness"), h);
        else if (docked == QLatin1String("left") || docked == QLatin1String("right"))
            m_instance.properties.insert(QStringLiteral("thickness"), w);
    }
    m_instance.width = w;
    m_instance.height = h;
    // A zoomed view moves by fractions of a scene pixel; the item stands where its stored x and y say.
    setPos(QPointF(std::lround(r.x()), std::lround(r.y())));
    setTransformOriginPoint(w * 0.5, h * 0.5);
    markPreviewDirty();
    update();
    emit geometryChanged(m_instance.instanceId);
    event->accept();
}

void CanvasItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing) {
        QGraphicsObject::mouseReleaseEvent(event);
        return;
    }
    m_resizing = false;
    const QRectF after(pos(), QSizeF(m_instance.width, m_instance.height));
    // The drag has already applied the new geometry; the signal just reports it. A click on a
    // handle without a change gives equal rectangles and commits nothing.
    if (after != m_resizeStartRect)
        emit resizeCommitted(m_instance.instanceId, m_resizeStartRect, after);
    m_activeHandle = None;
    setCursor(Qt::ArrowCursor);
    event->accept();
}

// Expects a canvas scene, which itemChange checks first. The rules run from weakest to strongest:
// snapping proposes, the canvas or the pinned bar bounds that, and the tab content area has the
// last word.
QVariant CanvasItem::constrainUserMove(const QPointF &proposed) const
{
    const CanvasScene *s = canvasScene();
    const double W = s->canvasSize().width(), H = s->canvasSize().height();
    const double w = m_instance.width, h = m_instance.height;
    // On its own page a bar stays on its docked edge whatever the pointer does: a bottom bar 60
    // high on a 480 high canvas is put at (0, 420).
    if (!m_resizing && s->kind() == CanvasScene::GlobalWidgetPage && isTopLevelGlobalOfGlobalType()) {
        const QString docked = dockedPosition(m_instance);
        if (docked == QLatin1String("bottom"))
            return QPointF(0, std::max(0.0, H - h));
        if (docked == QLatin1String("top") || docked == QLatin1String("left"))
            return QPointF(0, 0);
        if (docked == QLatin1String("right"))
            return QPointF(std::max(0.0, W - w), 0);
        return proposed;
    }
    // While the scene runs its own snap drag, or a property is being applied, the proposed
    // position has already been decided elsewhere and is passed on as it is.
    if (s->isSnapDragActive() || m_resizing || m_applyingProperty)
        return proposed;
    QPointF p = proposed;
    const SnapSettings &snap = s->snapSettings();
    if (!isTopLevelGlobalOfGlobalType() && snap.enabled &&
        (snap.snapToGrid || snap.snapToObjects || snap.snapProximity)) {
        // One snapped axis is enough to take over the whole result position; with neither snapped
        // the pointer's position stands.
        const SnapResult r = s->snapPosition(this, proposed);
        if (r.snappedX || r.snappedY)
            p = r.pos;
    }
    if (s->kind() != CanvasScene::GlobalWidgetPage) {
        // On an 800 wide canvas an item 100 wide is held at 700. The outer max puts an item wider
        // than the canvas at 0.
        p.setX(std::max(0.0, std::min(p.x(), W - w)));
        p.setY(std::max(0.0, std::min(p.y(), H - h)));
    } else if (!isTopLevelGlobalOfGlobalType()) {
        // A widget on the global page other than the bar itself is kept inside the pinned bar's
        // rectangle instead of the canvas.
        const QRectF pinned = s->pinnedGlobalRect();
        if (pinned.isValid())
            p = clampInto(p, QSizeF(w, h), pinned);
    }
    const QRectF content = s->tabContentRectFor(m_instance.parentId);
    if (content.isValid())
        p = clampInto(p, QSizeF(w, h), content);
    return p;
}

QVariant CanvasItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange && g_userMoveActive && canvasScene())
        return constrainUserMove(value.toPointF());
    // ItemSceneChange arrives while the item is still in the old scene and ItemSceneHasChanged
    // once it is in the new one, so both scenes drop their remembered selection count.
    if (change == ItemSelectedHasChanged || change == ItemSceneChange || change == ItemSceneHasChanged) {
        if (CanvasScene *s = canvasScene())
            s->forgetSelectedItemCount();
    }
    if (change == ItemPositionHasChanged) {
        // Runs for moves by the user and by code alike, which keeps the stored x and y, as fields
        // and as properties, in step with the item. The stored values are whole: 12.6 is kept as
        // 13.
        const QPointF p = value.toPointF();
        m_instance.x = int(std::lround(p.x()));
        m_instance.y = int(std::lround(p.y()));
        m_instance.properties.insert(QStringLiteral("x"), m_instance.x);
        m_instance.properties.insert(QStringLiteral("y"), m_instance.y);
        // A move repaints the item's old and new place by itself; only what the page draws
        // from every item's place (names, outlines, the bar page's shade) needs the whole page.
        if (const CanvasScene *s = canvasScene(); s ? s->drawsFromItemPlaces() : scene() != nullptr)
            scene()->update();
        emit geometryChanged(m_instance.instanceId);
    }
    return QGraphicsObject::itemChange(change, value);
}

void CanvasItem::applyRotation()
{
    // The property counts tenths of a degree, so 450 turns the item by 45 degrees. The picture
    // itself is rendered flat and turned by the item.
    if (m_meta.rotatable)
        setRotation(m_instance.properties.value(QStringLiteral("rotation"), 0).toDouble() / 10.0);
}

void CanvasItem::setGeometryRect(const QRectF &rect)
{
    prepareGeometryChange();
    // The type's size limits still hold here, but grid, canvas and docking are not applied: the
    // caller's rectangle is taken as final.
    const QSizeF size = boundedSize(m_meta, QSizeF(std::lround(rect.width()), std::lround(rect.height())));
    const int w = int(size.width()), h = int(size.height());
    // Compared before the fields are overwritten. A mere move keeps the picture, as the position
    // is not part of its key.
    const bool sizeChanged = w != m_instance.width || h != m_instance.height;
    m_instance.x = int(std::lround(rect.x()));
    m_instance.y = int(std::lround(rect.y()));
    m_instance.width = w;
    m_instance.height = h;
    m_instance.properties.insert(QStringLiteral("x"), m_instance.x);
    m_instance.properties.insert(QStringLiteral("y"), m_instance.y);
    m_instance.properties.insert(QStringLiteral("width"), w);
    m_instance.properties.insert(QStringLiteral("height"), h);
    if (m_meta.isGlobal) {
        const QString docked = dockedPosition(m_instance);
        if (docked == QLatin1String("top") || docked == QLatin1String("bottom"))
            m_instance.properties.insert(QStringLiteral("thickness"), h);
        else if (docked == QLatin1String("left") || docked == QLatin1String("right"))
            m_instance.properties.insert(QStringLiteral("thickness"), w);
    }
    setPos(rect.topLeft());
    if (sizeChanged) {
        setTransformOriginPoint(w * 0.5, h * 0.5);
        markPreviewDirty();
    }
    update();
}

// Applies one property and keeps whatever depends on it in step: the instance fields, the
// thickness of a bar, its docked place and the rotation centre. It returns false and changes
// nothing when a geometry property holds no usable number, such as a "$name" binding.
bool CanvasItem::updateGeometryFromProperty(const QString &name, const QVariant &value)
{
    int v = 0;
    if (isGeometryProperty(name, m_meta.isGlobal) && !numericValue(value, &v))
        return false;
    // Tells constrainUserMove to let the positions set below through. It is raised after the early
    // return, so it is lowered again at the end on every path.
    m_applyingProperty = true;
    const CanvasScene *s = canvasScene();
    const QString docked = dockedPosition(m_instance);
    const bool vertical = docked == QLatin1String("left") || docked == QLatin1String("right");
    const int maxW = std::max(1, m_meta.maxSize.width()), maxH = std::max(1, m_meta.maxSize.height());
    if (name == QLatin1String("x") || name == QLatin1String("y")) {
        (name == QLatin1String("x") ? m_instance.x : m_instance.y) = v;
        m_instance.properties.insert(name, v);
        setPos(m_instance.x, m_instance.y);
        update();
    } else if (name == QLatin1String("width") || name == QLatin1String("height")) {
        const bool isWidth = name == QLatin1String("width");
        // The range runs from 1 to the type's maximum; the type's minimum is not applied to a
        // typed value.
        v = std::clamp(v, 1, isWidth ? maxW : maxH);
        prepareGeometryChange();
        (isWidth ? m_instance.width : m_instance.height) = v;
        m_instance.properties.insert(name, v);
        if (m_meta.isGlobal) {
            // True for the width of a side bar and for the height of a top or bottom bar, the two
            // cases where the side set is the thickness.
            if (isWidth == vertical)
                m_instance.properties.insert(QStringLiteral("thickness"), v);
            // Bars at the bottom and right grow inwards: on a 480 high canvas a bottom bar going
            // from 60 to 80 moves from y 420 to 400. Top and left bars keep their origin and need
            // no shift.
            if (s && !isWidth && docked == QLatin1String("bottom")) {
                m_instance.y = std::max(0, s->canvasSize().height() - v);
                m_instance.properties.insert(QStringLiteral("y"), m_instance.y);
            } else if (s && isWidth && docked == QLatin1String("right")) {
                m_instance.x = std::max(0, s->canvasSize().width() - v);
                m_instance.properties.insert(QStringLiteral("x"), m_instance.x);
            }
        }
        setPos(m_instance.x, m_instance.y);
        setTransformOriginPoint(m_instance.width * 0.5, m_instance.height * 0.5);
        applyRotation();
        markPreviewDirty();
        update();
        // setPos reports a change of position alone, so a new size has to be announced here.
        emit geometryChanged(m_instance.instanceId);
    } else if (name == QLatin1String("thickness") && m_meta.isGlobal) {
        // Thickness is the same value as the width of a side bar or the height of another bar, so
        // it takes that side's maximum and is written to both properties.
        const int t = std::clamp(v, 1, vertical ? maxW : maxH);
        prepareGeometryChange();
        if (vertical) {
            m_instance.width = t;
            m_instance.properties.insert(QStringLiteral("width"), t);
            if (s && docked == QLatin1String("right")) {
                m_instance.x = std::max(0, s->canvasSize().width() - t);
                m_instance.properties.insert(QStringLiteral("x"), m_instance.x);
            }
        } else {
            m_instance.height = t;
            m_instance.properties.insert(QStringLiteral("height"), t);
            if (s && docked == QLatin1String("bottom")) {
                m_instance.y = std::max(0, s->canvasSize().height() - t);
                m_instance.properties.insert(QStringLiteral("y"), m_instance.y);
            }
        }
        m_instance.properties.insert(QStringLiteral("thickness"), t);
        setPos(m_instance.x, m_instance.y);
        setTransformOriginPoint(m_instance.width * 0.5, m_instance.height * 0.5);
        markPreviewDirty();
        update();
        emit geometryChanged(m_instance.instanceId);
    } else {
        // An invalid value stands for a property that was absent (an undone first set).
        if (value.isValid())
            m_instance.properties.insert(name, value);
        else
            m_instance.properties.remove(name);
        if (name == QLatin1String("rotation") && m_meta.rotatable) {
            setTransformOriginPoint(m_instance.width * 0.5, m_instance.height * 0.5);
            applyRotation();
        }
        // Rotation comes through here too, but the key holds it as 0, so refreshPreview finds the
        // key unchanged and renders nothing.
        markPreviewDirty();
        update();
    }
    m_applyingProperty = false;
    return true;
}

void CanvasItem::restoreInstance(const WidgetInstance &record)
{
    prepareGeometryChange();
    // Both comparisons need the old instance and so come before it is replaced.
    const bool sizeChanged = record.width != m_instance.width || record.height != m_instance.height;
    // The picture is made from the properties and the size alone: a new parent (group, ungroup)
    // or z order keeps it, and the page need not look for pictures to make.
    const bool lookChanged = sizeChanged || record.properties != m_instance.properties;
    m_applyingProperty = true;
    setPos(record.x, record.y);
    // The position handler writes "x" and "y" into the properties; the record says what they hold.
    m_instance = record;
    m_applyingProperty = false;
    setTransformOriginPoint(m_instance.width * 0.5, m_instance.height * 0.5);
    applyRotation();
    setZValue(m_instance.zOrder + (m_instance.isGlobal ? 10000 : 0));
    if (lookChanged)
        markPreviewDirty();
    update();
    // A change of position has already been reported by setPos through itemChange.
    if (sizeChanged)
        emit geometryChanged(m_instance.instanceId);
}

void CanvasItem::setLocked(bool locked)
{
    // Clearing ItemIsSelectable also deselects the item, which takes its frame and handles away.
    setFlag(ItemIsSelectable, !locked);
    setFlag(ItemIsMovable, !locked);
}

void CanvasItem::setZOrder(int z)
{
    const double zv = z + (m_instance.isGlobal ? 10000 : 0);
    // The effective z value is checked along with the stored order, so an item whose two values
    // have drifted apart is still put right.
    if (z == m_instance.zOrder && zValue() == zv)
        return;
    m_instance.zOrder = z;
    setZValue(zv);
    update();
}

void CanvasItem::setName(const QString &name)
{
    m_instance.name = name;
    update();
}

void CanvasItem::setEvents(const QList<EventBinding> &events)
{
    m_instance.events = events;
    update();
}

void CanvasItem::invalidatePreview()
{
    markPreviewDirty();
    // Without key and picture the next refresh has to go back to the cache. A picture stored there
    // under the same key is used again, so this does not force a render by itself.
    m_previewKey.clear();
    m_picture.reset();
    update();
}

QImage CanvasItem::previewImage() const
{
    // The null image stands for a picture not made yet, and a failed render is null as well.
    return m_picture ? *m_picture : QImage();
}

void CanvasItem::adoptPreview(const QString &key, const QImage &image)
{
    m_previewKey = key;
    // A picture already stored under the key is preferred, so items of the same look share one.
    // The dirty flag stays set: refreshPreview compares the key again and drops the picture if the
    // item has changed since it was made.
    m_picture = PreviewCache::find(key);
    if (!m_picture)
        m_picture = PreviewCache::insert(key, image);
}

namespace
{
// Bumped when the renderer is replaced: a picture another renderer drew is not this one's.
quint64 g_rendererEpoch = 0;
} // namespace

// Two items with equal keys share one picture, so whatever can change the rendered look has to be
// part of the key. An input left out would let an outdated picture be shown.
QString CanvasItem::previewCacheKey(const WidgetMeta &meta, const WidgetInstance &instance)
{
    // The file's own clock: a local date would read the time zone again for every picture, and a
    // page brings hundreds into view at once. Only a change of the value counts.
    qint64 mtime = 0;
    if (!meta.luaFilePath.isEmpty()) {
        std::error_code error;
        const auto written = std::filesystem::last_write_time(QFile::encodeName(meta.luaFilePath).toStdString(), error);
        // A file that cannot be read leaves 0 in the key. Saving the Lua file gives it a new time,
        // so its pictures are made afresh.
        if (!error)
            mtime = qint64(written.time_since_epoch().count());
    }
    // Exactly what the renderer is given: the type's defaults and the instance's values placed at
    // (0, 0) with the size apart, a rotatable widget flat. The position is not part of it.
    WidgetInstance flat = instance;
    if (meta.rotatable)
        flat.properties.insert(QStringLiteral("rotation"), 0);
    const QByteArray props = LvglPreviewRenderer::buildPropsJson(meta, flat, instance.width, instance.height);
    return QString::number(g_rendererEpoch) + QLatin1Char('|') + meta.luaFilePath + QLatin1Char('|') + QString::number(mtime) + QLatin1Char('|') + QString::fromUtf8(props) +
           QLatin1Char('|') + fontFilePath() + QLatin1Char('@') + QString::number(fontPointSize()) + QLatin1Char('|') +
           projectDirectory();
}

namespace
{
quint64 g_previewGeneration = 0;
} // namespace

void CanvasItem::markPreviewDirty()
{
    m_previewDirty = true;
    // Goes up at each mark by any item, so comparing a remembered value with previewGeneration
    // tells whether some picture has become outdated in between.
    ++g_previewGeneration;
}

quint64 CanvasItem::previewGeneration()
{
    return g_previewGeneration;
}

bool CanvasItem::hasPreview() const
{
    if (m_instance.isGroup || m_meta.skipLvglPreview || m_meta.luaFilePath.isEmpty())
        return false;
    const CanvasScene *s = canvasScene();
    // The last rule keeps screen type widgets without a picture on the notification panel; an item
    // outside a canvas scene is not held back by it.
    return !(m_meta.isScreenTypeWidget && s && s->kind() == CanvasScene::NotificationPanel);
}

bool CanvasItem::wantsPreview() const
{
    // A hidden item keeps its dirty flag and so asks for its picture once it is shown again.
    return m_previewDirty && scene() && isVisible() && !hiddenByGroup && hasPreview();
}

// Brings the picture up to date and tells whether it is. The answer is false in one case: a render
// is needed and mayRender forbids it.
bool CanvasItem::refreshPreview(bool mayRender)
{
    if (!m_previewDirty)
        return true;
    const QString key = previewCacheKey(m_meta, m_instance);
    // An item can be dirty and still have the same key, for example after a property was changed
    // and changed back; then just the flag is cleared.
    if (key != m_previewKey || !m_picture) {
        PreviewCache::Picture shared = PreviewCache::find(key);
        if (!shared) {
            // The flag, the old key and the old picture all stay, so the item can go on showing
            // its last look until a later call may render.
            if (!mayRender)
                return false;
            // The copy is flattened exactly as in previewCacheKey, so the picture matches the key
            // it is stored under; the item's own rotation would otherwise be applied twice.
            WidgetInstance copy = m_instance;
            if (m_meta.rotatable)
                copy.properties.insert(QStringLiteral("rotation"), 0);
            QImage image = renderPreview(m_meta, copy, m_instance.width, m_instance.height);
            // Converted once here rather than by every paint that draws it.
            if (!image.isNull())
                image.convertTo(QImage::Format_ARGB32_Premultiplied);
            // A failed render is kept as well: it is not retried until the look changes.
            shared = PreviewCache::insert(key, image);
        }
        m_previewKey = key;
        m_picture = std::move(shared);
    }
    m_previewDirty = false;
    return true;
}

CanvasItem::PreviewRenderer CanvasItem::setPreviewRenderer(PreviewRenderer renderer)
{
    PreviewRenderer previous = std::move(previewRenderer());
    previewRenderer() = std::move(renderer);
    // The epoch is part of every key, so pictures from the earlier renderer are no longer found,
    // not even when that renderer is put back. Items that are not dirty keep what they show until
    // they are marked.
    ++g_rendererEpoch;
    return previous;
}

void CanvasItem::setProjectFont(const QString &fontFile, int pointSize, const QString &projectDir)
{
    // Font file, size and project directory are read back into previewCacheKey, so a picture made
    // with other settings is not taken for a current one.
    PreviewFontSettings::setProjectFont(fontFile, pointSize, projectDir);
}

QString CanvasItem::projectDirectory()
{
    return PreviewFontSettings::projectDirectory();
}

QString CanvasItem::fontFilePath()
{
    return PreviewFontSettings::fontFilePath();
}

int CanvasItem::fontPointSize()
{
    return PreviewFontSettings::fontPointSize();
}

QFont CanvasItem::previewFont()
{
    return PreviewFontSettings::previewFont();
}

void CanvasItem::paintGroup(QPainter *painter)
{
    const CanvasColors colors = DesignerPalette::instance()->canvasColors();
    const QRectF r(0, 0, m_instance.width, m_instance.height);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(QColor(77, 184, 255, isSelected() ? 24 : 10));
    QPen pen(isSelected() ? colors.canvasSelection : colors.groupBorder, isSelected() ? 1.8 : 1.2, Qt::DashLine);
    painter->setPen(pen);
    // The half pixel inset keeps the pen's centre line inside the frame.
    painter->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    painter->setPen(colors.groupText);
    const QString caption = m_instance.name.isEmpty() ? QStringLiteral("Group") : m_instance.name;
    QFont small = painter->font();
    small.setPixelSize(11);
    painter->setFont(small);
    // The strip runs from -16 to 0, the extra height that boundingRect adds for groups. The
    // caption is cut to the width less 4, the inset of 2 at both ends.
    const QRectF strip(0, -kGroupCaptionHeight, r.width(), kGroupCaptionHeight);
    painter->drawText(strip.adjusted(2, 0, -2, -2), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(caption, Qt::ElideRight, int(strip.width() - 4)));
    painter->restore();
}

void CanvasItem::paintSelection(QPainter *painter)
{
    const QColor glow = DesignerPalette::instance()->color(QStringLiteral("canvas.selectionGlow"));
    const QColor frame = DesignerPalette::instance()->canvasColors().canvasSelection;
    // The glow goes first, so the handles lie on top of it.
    selectionglow::paint(painter, QSize(m_instance.width, m_instance.height), glow, frame);
    if (showsResizeHandles()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        const QColor accent = DesignerPalette::instance()->color(QStringLiteral("accent"));
        for (int h = TopLeft; h <= BottomRight; ++h) {
            const auto handle = ResizeHandle(h);
            // Handles that cannot be dragged are drawn grey instead of being left out;
            // isHandleEnabled also guards handleAt, so picture and behaviour agree.
            const bool enabled = isHandleEnabled(handle);
            painter->setBrush(enabled ? QColor(Qt::white) : QColor(180, 180, 180, 150));
            painter->setPen(QPen(enabled ? accent : QColor(130, 130, 130, 180), 1, Qt::SolidLine));
            painter->drawRect(handleRect(handle));
        }
        painter->restore();
    }
}

void CanvasItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    if (hiddenByGroup)
        return;
    if (m_instance.isGroup) {
        paintGroup(painter);
        return;
    }
    const QRectF r(0, 0, m_instance.width, m_instance.height);
    painter->save();
    painter->setFont(previewFont());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    bool drawn = false, pending = false;
    if (hasPreview()) {
        // A paint into a view renders within its budget and leaves the rest to the idle queue; a
        // picture taken of the scene (a grab, an export) renders everything it shows.
        if (widget && m_previewDirty) {
            // The clock covers the key and the cache lookup as well, so the time is charged even
            // when nothing was rendered.
            QElapsedTimer clock;
            clock.start();
            pending = !refreshPreview(CanvasItemPreviewQueue::mayRenderWhilePainting());
            CanvasItemPreviewQueue::chargePainting(clock.nsecsElapsed());
            // The dirty flag is still set here, so the deferred item goes on asking for its
            // picture.
            if (pending)
                CanvasItemPreviewQueue::instance().defer(this);
        } else {
            // An item that is not dirty returns from this call at once, so the line costs nothing
            // for ordinary repaints.
            refreshPreview(true);
        }
        const QImage *image = m_picture.get();
        if (image && !image->isNull()) {
            // The picture is stretched to the item's rectangle, so after a resize an earlier one
            // fills the new size until its successor is ready.
            painter->drawImage(r, *image);
            // Image and gif widgets get a faint dashed outline, so their extent shows even where
            // the picture has nothing visible.
            if (m_meta.renderMode == QLatin1String("image") || m_meta.renderMode == QLatin1String("gif")) {
                painter->setBrush(Qt::NoBrush);
                painter->setPen(QPen(QColor(140, 140, 140, 150), 1, Qt::DashLine));
                painter->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
            }
            drawn = true;
        }
    }
    // Reached without a picture or with a null one, the result of a failed render. The dashed
    // frame and the type name keep the widget visible and easy to grab.
    if (!drawn) {
        // A picture still to come is not a failed one: the frame and the name only.
        if (!m_meta.luaFilePath.isEmpty() && !pending) {
            painter->save();
            QFont f = painter->font();
            f.setPointSize(8);
            f.setWeight(QFont::Bold);
            painter->setFont(f);
            painter->setPen(QColor(220, 60, 60, 200));
            painter->drawText(r.adjusted(2, 2, -2, -2), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("⚠ LVGL"));
            painter->restore();
        }
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QColor(150, 150, 150, 180), 1, Qt::DashLine));
        painter->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        if (!m_meta.name.isEmpty()) {
            painter->setPen(QColor(180, 180, 180));
            painter->drawText(r, Qt::AlignCenter, m_meta.name);
        }
    }
    painter->restore();
    // Painted after restore, so the preview font and the render hints set above do not carry over
    // into the selection.
    if (isSelected())
        paintSelection(painter);
}
