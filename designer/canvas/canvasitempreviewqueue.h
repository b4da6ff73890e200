#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class CanvasItem;
class CanvasScene;

// Renders on idle the previews a paint left out, a few per slice so the window keeps handling
// input: first the items a view exposed while painting could not render them, then the other
// items of every page painted in a view, the visible ones first. Finished items are repainted
// together now and then rather than one repaint each. GUI thread only.
class CanvasItemPreviewQueue : public QObject
{
    Q_OBJECT

  public:
    static CanvasItemPreviewQueue &instance();

    // An exposed item that draws a placeholder until its picture is rendered.
    void defer(CanvasItem *item);
    // A page painted in a view: its items that still want a picture follow on idle.
    void schedule(CanvasScene *scene);
    // Nothing waits to be rendered or repainted.
    bool isIdle() const;

    // Painting in a view renders at most this long per event-loop pass, and nothing while exposed
    // items wait, so a page of thousands of new looks shows at once and fills in.
    static bool mayRenderWhilePainting();
    static void chargePainting(qint64 nsecs);

  private:
    CanvasItemPreviewQueue();
    void runSlice();
    void takeScene(CanvasScene *scene);
    void flushUpdates();

    QList<QPointer<CanvasItem>> m_exposed;
    QList<QPointer<CanvasItem>> m_rest;
    QList<QPointer<CanvasScene>> m_scenes;
    QList<QPointer<CanvasItem>> m_finished;
    QTimer m_timer;
    QElapsedTimer m_sinceFlush;
    // The page walked last and the generation it was walked at: its repaints alone add nothing.
    QPointer<CanvasScene> m_walked;
    quint64 m_walkedGeneration = 0;
};
