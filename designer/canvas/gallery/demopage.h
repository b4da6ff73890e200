/*
 * Builds a fixed set of widget records and loads what is needed to draw them. Callers run
 * useRuntimeLibrary first for the widget types, then place the records from widgets() on a canvas.
 * The positions are chosen to fit each other, and the gallery's held drag counts on some of them.
 */
#pragma once

#include "model/widgetinstance.h"
#include "preview/lvglpreviewrenderer.h"
#include "widgetlib/widgetlibrary.h"

#include <QList>

#include <cstdio>

// A small 800 x 480 page of the shipped widget types, shared by the canvas gallery and the canvas
// benchmark's demonstration window.
namespace demopage
{

// The id doubles as the name. Without a parent the widget is top level; all other fields keep
// their defaults.
inline WidgetInstance make(const QString &id, const QString &type, int x, int y, int w, int h,
                           const QString &parent = {})
{
    WidgetInstance i;
    i.instanceId = id;
    i.widgetId = type;
    i.name = id;
    i.x = x;
    i.y = y;
    i.width = w;
    i.height = h;
    i.parentId = parent;
    return i;
}

// The page's own widgets in storage form; the status bar at the top goes to globals.
inline QList<WidgetInstance> widgets(QList<WidgetInstance> *globals)
{
    WidgetInstance title = make(QStringLiteral("title"), QStringLiteral("lv_label_basic"), 24, 56, 300, 40);
    title.properties.insert(QStringLiteral("text"), QStringLiteral("Line 3 - Filling station"));
    WidgetInstance start = make(QStringLiteral("start"), QStringLiteral("lv_button_basic"), 24, 110, 160, 56);
    start.properties.insert(QStringLiteral("label"), QStringLiteral("Start"));
    WidgetInstance stop = make(QStringLiteral("stop"), QStringLiteral("lv_button_basic"), 200, 110, 160, 56);
    stop.properties.insert(QStringLiteral("label"), QStringLiteral("Stop"));
    // The frame encloses both buttons: they span 24 to 360 across and 110 to 166 down, the frame
    // 16 to 368 and 86 to 176.
    WidgetInstance grp = make(QStringLiteral("controls"), QStringLiteral("__group__"), 16, 86, 352, 90);
    grp.isGroup = true;
    grp.name = QStringLiteral("Controls");
    grp.zOrder = 10;
    // The buttons keep page coordinates and have no "local" mark. That works because their corners
    // lie inside the group's frame, so loading does not shift them.
    start.parentId = stop.parentId = grp.instanceId;
    WidgetInstance arc = make(QStringLiteral("arc"), QStringLiteral("lv_arc_basic"), 420, 60, 160, 160);
    WidgetInstance bar = make(QStringLiteral("level"), QStringLiteral("lv_bar_basic"), 24, 200, 336, 24);
    WidgetInstance slider = make(QStringLiteral("speed"), QStringLiteral("lv_slider_basic"), 24, 250, 336, 30);
    WidgetInstance sw = make(QStringLiteral("pump"), QStringLiteral("lv_switch_basic"), 600, 80, 80, 40);
    // The gallery presses at 720, 100, the middle of this widget, and drags it 97 to the left, to
    // x = 603, which is 3 from the left edge of "pump" at 600. Moving either of them changes what
    // that drag shows.
    WidgetInstance led = make(QStringLiteral("led"), QStringLiteral("lv_led_basic"), 700, 80, 40, 40);
    WidgetInstance tabs = make(QStringLiteral("tabs"), QStringLiteral("lv_tabview_basic"), 400, 240, 376, 180);
    WidgetInstance chk =
        make(QStringLiteral("chk"), QStringLiteral("lv_checkbox_basic"), 16, 60, 200, 40, QStringLiteral("tabs"));
    // Relative to "tabs" at 400, 240, so it lands at 416, 300 on the page.
    chk.coordinateMode = QStringLiteral("local");
    chk.tabIndex = 0;
    WidgetInstance chart = make(QStringLiteral("chart"), QStringLiteral("lv_chart_basic"), 24, 300, 336, 120);
    // The caller may pass null and then gets no status bar; otherwise the list it passes is
    // replaced, not added to.
    if (globals) {
        WidgetInstance status = make(QStringLiteral("status"), QStringLiteral("status_bar"), 0, 0, 800, 40);
        status.properties.insert(QStringLiteral("position"), QStringLiteral("top"));
        *globals = {status};
    }
    return {title, grp, start, stop, arc, bar, slider, sw, led, tabs, chk, chart};
}

// Previews drawn by the runtime library in programDir and its widget library; false, with a line on
// stderr, when either is missing.
inline bool useRuntimeLibrary(const QString &programDir, QList<WidgetMeta> *metas)
{
    // Comes before the lookup below, which has to search in programDir.
    LvglPreviewRenderer::resetBindingForTesting(programDir);
    QString error;
    if (!LvglPreviewRenderer::resolveRenderFunction(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    *metas = scanWidgetLibrary(programDir + QStringLiteral("/lua/widgets"));
    // The caller's list has been overwritten by now and is empty when this fails.
    if (metas->isEmpty()) {
        std::fprintf(stderr, "no widget types in %s/lua/widgets\n", qPrintable(programDir));
        return false;
    }
    return true;
}

} // namespace demopage
