#pragma once

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/gallery/demopage.h"

#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

// A small widget library built in code: one type of each kind the canvas treats apart.
struct CanvasFixture {
    // Holds the Lua file the library points to. The directory is deleted with the fixture, so
    // paths taken from the metas are good only while the fixture lives.
    QTemporaryDir dir;
    QList<WidgetMeta> metas;
    // Counts failed renders too, because it is raised before renderFails is looked at; rendered
    // grows in step with it.
    int renderCalls = 0;
    QList<WidgetInstance> rendered;
    bool renderFails = false;
    QColor renderColor = QColor(255, 0, 0);

    CanvasFixture()
    {
        // One script serves every type, since the paths only need to name a real file.
        QFile lua(dir.filePath(QStringLiteral("w.lua")));
        lua.open(QIODevice::WriteOnly);
        lua.write("return {}\n");
        lua.close();
        auto meta = [this](const QString &id) {
            WidgetMeta m;
            m.id = id;
            m.name = id;
            m.luaFilePath = dir.filePath(QStringLiteral("w.lua"));
            return m;
        };
        WidgetMeta plain = meta(QStringLiteral("plain"));
        WidgetMeta container = meta(QStringLiteral("container"));
        container.isContainer = true;
        WidgetMeta tabs = meta(QStringLiteral("tabs"));
        tabs.isContainer = true;
        tabs.isTabContainer = true;
        WidgetMeta bar = meta(QStringLiteral("bar"));
        bar.isGlobal = true;
        WidgetMeta globalBox = meta(QStringLiteral("globalbox"));
        globalBox.isGlobal = true;
        globalBox.isContainer = true;
        WidgetMeta panel = meta(QStringLiteral("panel"));
        panel.isScreenTypeWidget = true;
        panel.hasIndependentCanvas = true;
        WidgetMeta rot = meta(QStringLiteral("rot"));
        rot.rotatable = true;
        WidgetMeta nohandles = meta(QStringLiteral("nohandles"));
        nohandles.disableResizeHandles = true;
        WidgetMeta skip = meta(QStringLiteral("skip"));
        skip.skipLvglPreview = true;
        WidgetMeta nofile = meta(QStringLiteral("nofile"));
        // The one type with an empty path, for the case of a widget that has no script.
        nofile.luaFilePath.clear();
        WidgetMeta small = meta(QStringLiteral("small"));
        small.minSize = QSize(20, 10);
        small.maxSize = QSize(300, 200);
        metas = {plain, container, tabs, bar, globalBox, panel, rot, nohandles, skip, nofile, small};
        // The lambda holds a bare this pointer, so the fixture must stay at its address until the
        // destructor removes the renderer.
        CanvasItem::setPreviewRenderer([this](const WidgetMeta &, const WidgetInstance &inst, int w, int h) {
            ++renderCalls;
            rendered.append(inst);
            if (renderFails)
                return QImage();
            QImage img(w, h, QImage::Format_ARGB32);
            img.fill(renderColor);
            return img;
        });
    }
    ~CanvasFixture() { CanvasItem::setPreviewRenderer({}); }

    // The scene has no parent, so the caller owns it and must delete it.
    CanvasScene *scene(int kind = CanvasScene::OrdinaryScreen, QSize size = QSize(1024, 600))
    {
        auto *s = new CanvasScene;
        s->setKind(kind);
        s->setCanvasSize(size.width(), size.height());
        s->setWidgetLibrary(metas);
        return s;
    }
};

inline WidgetInstance inst(const QString &id, const QString &type, int x = 0, int y = 0, int w = 100, int h = 40,
                           const QString &parent = QString())
{
    return demopage::make(id, type, x, y, w, h, parent);
}

inline WidgetInstance group(const QString &id, int x, int y, int w, int h, bool visible = true)
{
    WidgetInstance g = inst(id, QStringLiteral("__group__"), x, y, w, h);
    g.isGroup = true;
    // Visibility travels as an ordinary property; the flag above is what marks the instance as a
    // group.
    g.properties.insert(QStringLiteral("visible"), visible);
    return g;
}

// The scene drawn 1:1 from scene (0, 0) into an image.
inline QImage renderScene(QGraphicsScene *scene, QSize size = QSize(400, 300))
{
    QImage img(size, QImage::Format_ARGB32);
    // Pixels that nothing paints stay black, so a test can tell them from the red of the default
    // preview.
    img.fill(Qt::black);
    QPainter p(&img);
    scene->render(&p, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    p.end();
    return img;
}

// The texts of the scene's operation log lines a spy caught, in order.
inline QStringList logged(const QSignalSpy &spy)
{
    // The spied signal must carry the text as its first argument.
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toString();
    return out;
}
