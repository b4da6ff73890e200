/*
 * Drives a scene with hand-made mouse and key events and switches off the snapping effects that
 * would blur exact expectations. SceneMouse keeps the press point, the last point and the held
 * buttons between calls, and every gesture funnels through send, which delivers the event
 * synchronously. A drag is therefore press, one or more moves, then release on the same object.
 * The two snapping helpers are applied to a scene before its gestures.
 */
#pragma once

#include "canvas/canvasscene.h"
#include "snap/adsorbmanager.h"
#include "snap/renderguidelinehelper.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

// Synthesised pointer gestures on a scene without a view: press, moves with the buttons held,
// release; hovering moves carry no button.
struct SceneMouse {
    explicit SceneMouse(QGraphicsScene *s) : scene(s) {}

    QGraphicsScene *scene;
    QPointF down;
    QPointF last;
    Qt::MouseButtons held = Qt::NoButton;

    void send(QEvent::Type type, const QPointF &p, Qt::MouseButton button, Qt::KeyboardModifiers mods)
    {
        QGraphicsSceneMouseEvent e(type);
        // Both buttons get the same press point, so a second press during a drag replaces the
        // point of the first.
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
            e.setButtonDownScenePos(b, down);
            e.setButtonDownScreenPos(b, down.toPoint());
        }
        e.setScenePos(p);
        e.setScreenPos(p.toPoint());
        e.setLastScenePos(last);
        e.setLastScreenPos(last.toPoint());
        e.setButton(button);
        e.setButtons(held);
        e.setModifiers(mods);
        QCoreApplication::sendEvent(scene, &e);
        // Updated after delivery, so the scene sees the previous position as the last one and can
        // work out the step.
        last = p;
    }
    void press(const QPointF &p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Setting last as well makes the press itself a step of zero, wherever the pointer was
        // before.
        down = last = p;
        // Qt counts the pressed button among the held ones during the press, and no longer during
        // the release, so both change held before sending.
        held |= b;
        send(QEvent::GraphicsSceneMousePress, p, b, mods);
    }
    void move(const QPointF &p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::GraphicsSceneMouseMove, p, Qt::NoButton, mods);
    }
    void hover(const QPointF &p)
    {
        // The held buttons are put aside and restored, so a hover in the middle of a drag does not
        // end it.
        const Qt::MouseButtons keep = held;
        held = Qt::NoButton;
        send(QEvent::GraphicsSceneMouseMove, p, Qt::NoButton, Qt::NoModifier);
        held = keep;
    }
    void release(const QPointF &p, Qt::MouseButton b = Qt::LeftButton)
    {
        held &= ~b;
        send(QEvent::GraphicsSceneMouseRelease, p, b, Qt::NoModifier);
    }
};

inline void sendKey(QGraphicsScene *scene, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(scene, &e);
}

// Every move of the snap engine computes: its clock steps past the throttle on each reading.
inline void unthrottle(CanvasScene *scene)
{
    // The counter is shared with the closure, which outlives this function; readings run 1000,
    // 2000, 3000 and so on.
    auto t = std::make_shared<qint64>(0);
    scene->adsorbManager()->setClock([t] { return *t += 1000; });
}

// Snapping that leaves positions exact: no grid, no objects.
inline void noSnapping(CanvasScene *scene)
{
    SnapSettings s;
    s.snapToGrid = false;
    s.snapToObjects = false;
    s.snapProximity = false;
    scene->setSnapSettings(s);
}
