// The interactive side of a large page: a snapping drag through the scene's own mouse handling,
// undo and redo of a large paste, and painting one frame at two zoom levels. Previews come from a
// fixed picture, so the figures are the canvas's own work.
//
//   bench_canvas_edit [widgets] [repetitions]
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "snap/adsorbmanager.h"
#include "snap/renderguidelinehelper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

WidgetInstance make(int n, int x, int y)
{
    WidgetInstance i;
    i.instanceId = QStringLiteral("w%1").arg(n);
    i.widgetId = QStringLiteral("plain");
    i.name = i.instanceId;
    i.x = x;
    i.y = y;
    i.width = 50;
    i.height = 35;
    return i;
}

// n widgets of 50 x 35 on a 60 x 45 pitch, 50 to a row.
QList<WidgetInstance> page(int n)
{
    QList<WidgetInstance> out;
    for (int k = 0; k < n; ++k)
        out.append(make(k, 10 + (k % 50) * 60, 10 + (k / 50) * 45));
    return out;
}

std::unique_ptr<CanvasScene> scene(int n)
{
    WidgetMeta plain;
    plain.id = QStringLiteral("plain");
    plain.name = QStringLiteral("plain");
    plain.luaFilePath = QStringLiteral("plain.lua"); // any path: previews come from the fixed renderer
    auto s = std::make_unique<CanvasScene>();
    s->setCanvasSize(3020, 10 + ((n + 49) / 50) * 45);
    s->setWidgetLibrary({plain});
    s->loadInstances(page(n), {});
    return s;
}

void mouse(QGraphicsScene *s, QEvent::Type type, QPointF p, QPointF down, QPointF last, Qt::MouseButtons held)
{
    QGraphicsSceneMouseEvent e(type);
    e.setButtonDownScenePos(Qt::LeftButton, down);
    e.setScenePos(p);
    e.setLastScenePos(last);
    e.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    e.setButtons(held);
    QCoreApplication::sendEvent(s, &e);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One drag of 10 selected widgets along a path of `moves` pointer moves; microseconds per move.
double dragPerMove(int n, int moves)
{
    auto s = scene(n);
    auto t = std::make_shared<qint64>(0);
    s->adsorbManager()->setClock([t] { return *t += 1000; }); // every move computes
    for (int k = 0; k < 10; ++k)
        s->itemForInstance(QStringLiteral("w%1").arg(k * 101 % n))->setSelected(true);
    const CanvasItem *grab = s->itemForInstance(QStringLiteral("w0"));
    const QPointF down = grab->pos() + QPointF(25, 17);
    mouse(s.get(), QEvent::GraphicsSceneMousePress, down, down, down, Qt::LeftButton);
    QPointF last = down;
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= moves; ++i) {
        const QPointF p = down + QPointF(i * 2.7, i * 1.3);
        mouse(s.get(), QEvent::GraphicsSceneMouseMove, p, down, last, Qt::LeftButton);
        last = p;
    }
    const double us = timer.nsecsElapsed() / 1000.0 / moves;
    mouse(s.get(), QEvent::GraphicsSceneMouseRelease, last, down, last, Qt::NoButton);
    return us;
}

// Paste of `count` widgets, then milliseconds of one undo and one redo.
std::pair<double, double> pasteUndoRedo(int n, int count)
{
    auto s = scene(n);
    QList<WidgetInstance> copied = page(count);
    s->pasteInstances(copied, 1);
    if (qEnvironmentVariableIsSet("BENCH_CLEAR_SELECTION"))
        s->clearSelection();
    QElapsedTimer timer;
    timer.start();
    s->undoStack()->undo();
    const double undo = timer.nsecsElapsed() / 1e6;
    timer.restart();
    s->undoStack()->redo();
    return {undo, timer.nsecsElapsed() / 1e6};
}

// Milliseconds of one frame of the view's size at a zoom, previews already cached.
double paintFrame(CanvasScene *s, double zoom, int frames)
{
    const QSize view(1024, 768);
    QImage img(view, QImage::Format_ARGB32_Premultiplied);
    const QRectF source(0, 0, view.width() / zoom, view.height() / zoom);
    auto frame = [&] {
        QPainter p(&img);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        s->render(&p, QRectF(QPointF(0, 0), view), source);
    };
    frame(); // fills the preview cache
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i)
        frame();
    return timer.nsecsElapsed() / 1e6 / frames;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    CanvasItem::setPreviewRenderer([](const WidgetMeta &, const WidgetInstance &, int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(60, 120, 200));
        return img;
    });

    std::vector<double> drag, undo, redo, full, quarter;
    for (int r = 0; r < reps; ++r) {
        drag.push_back(dragPerMove(n, 400));
        const auto ur = pasteUndoRedo(n, 500);
        undo.push_back(ur.first);
        redo.push_back(ur.second);
        auto s = scene(n);
        SnapSettings grid;
        grid.showGrid = true;
        s->setSnapSettings(grid);
        full.push_back(paintFrame(s.get(), 1.0, 10));
        quarter.push_back(paintFrame(s.get(), 0.25, 10));
    }
    std::printf("page of %d widgets, median of %d\n", n, reps);
    std::printf("snapping drag of 10 widgets, per mouse move  %8.1f us\n", median(drag));
    std::printf("undo of a 500-widget paste                   %8.2f ms\n", median(undo));
    std::printf("redo of a 500-widget paste                   %8.2f ms\n", median(redo));
    std::printf("paint 1024x768 frame at 100 %%                %8.2f ms\n", median(full));
    std::printf("paint 1024x768 frame at 25 %% (whole page)    %8.2f ms\n", median(quarter));
    CanvasItem::setPreviewRenderer({});
    return 0;
}
