#include "canvas/canvasitempreviewqueue.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"

#include <QGraphicsView>

#include <algorithm>

namespace
{

// One idle slice renders for about this long, so input waits at most about one render more.
constexpr qint64 kSliceNs = 8'000'000;
// Finished items are repainted together at most this often while more follow: each repaint of a
// large page costs about as much as a slice renders.
constexpr qint64 kFlushMs = 250;
// What one paint in a view may spend rendering before the rest is left to the queue.
constexpr qint64 kPaintBudgetNs = 150'000'000;

qint64 g_paintSpentNs = 0;
bool g_paintResetPosted = false;

} // namespace

CanvasItemPreviewQueue &CanvasItemPreviewQueue::instance()
{
    static CanvasItemPreviewQueue *queue = new CanvasItemPreviewQueue; // lives until the program exits
    return *queue;
}

CanvasItemPreviewQueue::CanvasItemPreviewQueue()
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &CanvasItemPreviewQueue::runSlice);
    m_sinceFlush.start();
}

void CanvasItemPreviewQueue::defer(CanvasItem *item)
{
    // An item waiting among the page's others moves ahead: it is shown.
    if (!item || item->m_previewQueued == CanvasItem::QueuedExposed)
        return;
    item->m_previewQueued = CanvasItem::QueuedExposed;
    m_exposed.append(item);
    m_timer.start();
}

void CanvasItemPreviewQueue::schedule(CanvasScene *scene)
{
    if (scene == m_walked && m_walkedGeneration == CanvasItem::previewGeneration())
        return;
    for (const QPointer<CanvasScene> &s : std::as_const(m_scenes))
        if (s == scene)
            return;
    m_scenes.append(scene);
    m_timer.start();
}

bool CanvasItemPreviewQueue::isIdle() const
{
    return m_exposed.isEmpty() && m_rest.isEmpty() && m_scenes.isEmpty() && m_finished.isEmpty();
}

bool CanvasItemPreviewQueue::mayRenderWhilePainting()
{
    const CanvasItemPreviewQueue &q = instance();
    return g_paintSpentNs < kPaintBudgetNs && q.m_exposed.isEmpty();
}

void CanvasItemPreviewQueue::chargePainting(qint64 nsecs)
{
    g_paintSpentNs += nsecs;
    if (g_paintResetPosted)
        return;
    g_paintResetPosted = true;
    // Back in the event loop the next paint has its whole budget again.
    QTimer::singleShot(0, &instance(), [] {
        g_paintSpentNs = 0;
        g_paintResetPosted = false;
    });
}

void CanvasItemPreviewQueue::takeScene(CanvasScene *scene)
{
    m_walked = scene;
    m_walkedGeneration = CanvasItem::previewGeneration();
    QList<QRectF> shown;
    for (QGraphicsView *view : scene->views())
        if (view->isVisible())
            shown.append(view->mapToScene(view->viewport()->rect()).boundingRect());
    QList<QPointer<CanvasItem>> later;
    for (QGraphicsItem *g : scene->items()) {
        if (g->type() != CanvasItem::Type)
            continue;
        auto *item = static_cast<CanvasItem *>(g);
        if (item->m_previewQueued != CanvasItem::NotQueued || !item->wantsPreview())
            continue;
        item->m_previewQueued = CanvasItem::QueuedLater;
        const QRectF r = item->sceneBoundingRect();
        const bool inView =
            std::any_of(shown.cbegin(), shown.cend(), [&r](const QRectF &v) { return v.intersects(r); });
        (inView ? m_rest : later).append(item);
    }
    m_rest.append(later);
}

void CanvasItemPreviewQueue::runSlice()
{
    QElapsedTimer clock;
    clock.start();
    const bool hadExposed = !m_exposed.isEmpty();
    while (clock.nsecsElapsed() < kSliceNs) {
        const bool exposed = !m_exposed.isEmpty();
        QList<QPointer<CanvasItem>> &from = exposed ? m_exposed : m_rest;
        if (from.isEmpty()) {
            if (m_scenes.isEmpty())
                break;
            if (CanvasScene *scene = m_scenes.takeFirst())
                takeScene(scene);
            continue;
        }
        const QPointer<CanvasItem> item = from.takeFirst();
        if (!item)
            continue;
        if (exposed || item->m_previewQueued == CanvasItem::QueuedLater)
            item->m_previewQueued = CanvasItem::NotQueued;
        if (item->wantsPreview() && item->refreshPreview(true))
            m_finished.append(item);
    }
    const bool exposedDone = hadExposed && m_exposed.isEmpty();
    const bool allDone = m_exposed.isEmpty() && m_rest.isEmpty() && m_scenes.isEmpty();
    if (exposedDone || allDone || m_sinceFlush.elapsed() >= kFlushMs)
        flushUpdates();
    if (!isIdle())
        m_timer.start();
}

void CanvasItemPreviewQueue::flushUpdates()
{
    for (const QPointer<CanvasItem> &item : std::as_const(m_finished))
        if (item)
            item->update();
    m_finished.clear();
    m_sinceFlush.restart();
}
