/*
 * Turns mouse events caught by an application-wide filter into moves and resizes of one window.
 * hitTest classifies a left press: a border hit starts a gesture at once, while a caption hit
 * waits in m_captionPressed until the pointer has travelled far enough. beginGesture asks the
 * window system first; if that fails it records m_manualGesture, and the following mouse moves go
 * to continueGesture until a button is released.
 */
#include "framehandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

namespace fenwindow
{

namespace
{
// Codes that touch no edge, such as HitCaption, give an empty set.
Qt::Edges edgesOf(HitCode code)
{
    switch (code) {
    case HitLeft:
        return Qt::LeftEdge;
    case HitRight:
        return Qt::RightEdge;
    case HitTop:
        return Qt::TopEdge;
    case HitBottom:
        return Qt::BottomEdge;
    case HitTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}
} // namespace

FrameHandler::FrameHandler(QWidget *window, QObject *parent) : QObject(parent), m_window(window)
{
    if (m_window)
        m_window->setWindowFlag(Qt::FramelessWindowHint, true);
    // Presses land on the window's children, so they are watched application-wide.
    qApp->installEventFilter(this);
}

FrameHandler::~FrameHandler()
{
    // qApp is null once the application object is gone, and then there is no filter left to
    // remove.
    if (qApp)
        qApp->removeEventFilter(this);
}

void FrameHandler::setDragWidgets(const QList<QWidget *> &widgets)
{
    // Replaces the earlier list. The guarded pointers turn null when a drag widget is deleted, and
    // isDragPoint skips those.
    m_dragWidgets.clear();
    for (QWidget *w : widgets)
        m_dragWidgets.append(QPointer<QWidget>(w));
}

bool FrameHandler::handleNativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // Only the Windows frame messages would be answered here; on this platform moving and
    // resizing go through the event filter, so every native event is left to Qt.
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    Q_UNUSED(result);
    return false;
}

bool FrameHandler::useNativeFrame()
{
    return nativeFrameRequested(qgetenv("FENTARN_NATIVE_FRAME"));
}

bool FrameHandler::isDragPoint(const QPoint &windowPoint) const
{
    if (!m_window)
        return false;
    // Climbs from the deepest child under the point towards the window. The drag test runs before
    // the focus test, so a drag widget that takes focus itself still counts, while a button or
    // focusable child met earlier on the way blocks the drag.
    for (QWidget *w = m_window->childAt(windowPoint); w; w = w->parentWidget()) {
        for (const QPointer<QWidget> &drag : m_dragWidgets) {
            if (drag && drag.data() == w)
                return true;
        }
        if (qobject_cast<QAbstractButton *>(w) || w->focusPolicy() != Qt::NoFocus)
            return false;
        if (w == m_window)
            return false;
    }
    return false;
}

HitCode FrameHandler::hitTest(const QPoint &windowPoint) const
{
    if (!m_window)
        return HitNone;
    return classifyHit(windowPoint, m_window->size(), m_border, m_window->isMaximized(), isDragPoint(windowPoint));
}

bool FrameHandler::beginGesture(HitCode code, const QPoint &globalPos)
{
    // Null while the window has no native handle; a resize, or a move of a window that is not
    // maximised, is then done by hand.
    QWindow *handle = m_window->windowHandle();
    if (code == HitCaption) {
        if (handle && handle->startSystemMove())
            return true;
        // A maximised window is not moved by hand: the gesture counts as handled, but none is
        // recorded.
        if (m_window->isMaximized())
            return true;
    } else if (handle && handle->startSystemResize(edgesOf(code))) {
        return true;
    }
    m_manualGesture = code;
    m_pressGlobal = globalPos;
    m_startGeometry = m_window->geometry();
    return true;
}

void FrameHandler::continueGesture(const QPoint &globalPos)
{
    // The whole travel since the press, applied to the starting geometry and not to the last step,
    // so a pointer that overshoots the minimum size and comes back leaves no drift.
    const QPoint delta = globalPos - m_pressGlobal;
    if (m_manualGesture == HitCaption) {
        m_window->move(m_startGeometry.topLeft() + delta);
        return;
    }
    QRect g = m_startGeometry;
    const Qt::Edges edges = edgesOf(m_manualGesture);
    // The larger of the hint and the set minimum on each axis. The hint may be invalid, with -1
    // for both, so 1 by 1 is the floor.
    const QSize minimum = m_window->minimumSizeHint().expandedTo(m_window->minimumSize()).expandedTo(QSize(1, 1));
    // QRect's right is left + width - 1, hence the 1 in these limits: with right at 499 and a
    // minimum width of 200, left stops at 300. The opposite edge stays fixed.
    if (edges & Qt::LeftEdge)
        g.setLeft(qMin(g.left() + delta.x(), g.right() - minimum.width() + 1));
    if (edges & Qt::RightEdge)
        g.setRight(qMax(g.right() + delta.x(), g.left() + minimum.width() - 1));
    if (edges & Qt::TopEdge)
        g.setTop(qMin(g.top() + delta.y(), g.bottom() - minimum.height() + 1));
    if (edges & Qt::BottomEdge)
        g.setBottom(qMax(g.bottom() + delta.y(), g.top() + minimum.height() - 1));
    m_window->setGeometry(g);
}

Qt::CursorShape FrameHandler::cursorFor(HitCode code)
{
    switch (code) {
    case HitLeft:
    case HitRight:
        return Qt::SizeHorCursor;
    case HitTop:
    case HitBottom:
        return Qt::SizeVerCursor;
    case HitTopLeft:
    case HitBottomRight:
        return Qt::SizeFDiagCursor;
    case HitTopRight:
    case HitBottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void FrameHandler::updateCursor(const QPoint &globalPos)
{
    // Every pointer motion reaches the native window, also over children that do not track
    // the mouse, so the resize cursor is set from there.
    const HitCode code = hitTest(m_window->mapFromGlobal(globalPos));
    const bool edge = code != HitNone && code != HitCaption;
    if (edge) {
        m_window->setCursor(cursorFor(code));
        m_cursorSet = true;
    } else if (m_cursorSet) {
        // Undoes only a cursor set here, so a shape given to the window elsewhere is not reset on
        // each motion.
        m_window->unsetCursor();
        m_cursorSet = false;
    }
}

bool FrameHandler::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Motion seen by the native window only serves the cursor, and only while no button is held;
    // it is passed on in every case.
    if (type == QEvent::MouseMove && m_window && watched == m_window->windowHandle()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() == Qt::NoButton && m_manualGesture == HitNone && !useNativeFrame())
            updateCursor(mouse->globalPosition().toPoint());
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Leaves other top-level windows alone, dialogs of this window included, since their window()
    // differs.
    if (!m_window || !widget || widget->window() != m_window || useNativeFrame())
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint globalPos = mouse->globalPosition().toPoint();

    if (m_captionPressed) {
        // A press on the caption only becomes a move once the pointer has travelled the drag
        // distance: a system move started at once swallows the second click of a double click.
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            // The distance is the sum of both axes: with a drag distance of 10, 6 pixels across
            // and 4 down are enough.
            if ((globalPos - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance()) {
                m_captionPressed = false;
                // Starts from the press point, so a move done by hand catches up with the travel
                // already made in the call below.
                beginGesture(HitCaption, m_pressGlobal);
                if (m_manualGesture != HitNone)
                    continueGesture(globalPos);
            }
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            m_captionPressed = false;
            return true;
        }
    }
    if (m_manualGesture != HitNone) {
        if (type == QEvent::MouseMove) {
            continueGesture(globalPos);
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            m_manualGesture = HitNone;
            return true;
        }
    }
    if (mouse->button() != Qt::LeftButton || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick))
        return false;
    const HitCode code = hitTest(m_window->mapFromGlobal(globalPos));
    if (code == HitNone)
        return false;
    // The second press of a double click arrives as its own event type. On the caption it toggles
    // between maximised and normal; on a border it is left to the widget.
    if (type == QEvent::MouseButtonDblClick) {
        if (code != HitCaption)
            return false;
        m_manualGesture = HitNone;
        m_captionPressed = false;
        if (m_window->isMaximized())
            m_window->showNormal();
        else
            m_window->showMaximized();
        return true;
    }
    if (code == HitCaption) {
        m_captionPressed = true;
        m_pressGlobal = globalPos;
        return true;
    }
    return beginGesture(code, globalPos);
}

} // namespace fenwindow
