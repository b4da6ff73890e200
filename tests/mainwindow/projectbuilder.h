/*
 * Builds small projects in memory and can save them to disk, so tests start from known screens and
 * widgets. The widget and screen helpers fill in plain values, and twoScreens joins them into a
 * complete project. The screen types are separate: they go into a registry shared by the whole
 * process, and a test that uses them registers them first.
 */
#pragma once

#include "model/projectdata.h"
#include "model/projectfile.h"
#include "widgetlib/screentyperegistry.h"

#include <QtTest>

// Small projects for the life-cycle and tab tests, and the screen types they use.
namespace projectbuilder
{
inline void registerScreenTypes()
{
    ScreenTypeInfo panel;
    panel.id = QStringLiteral("notification_panel");
    panel.label = QStringLiteral("Panel");
    panel.widgetId = QStringLiteral("notification_panel");
    panel.hasIndependentCanvas = true;
    ScreenTypeRegistry::instance().registerType(panel);
    // The one type marked as a status bar, and the one with a default thickness of its own.
    ScreenTypeInfo bar;
    bar.id = QStringLiteral("status_bar");
    bar.label = QStringLiteral("Status bar");
    bar.widgetId = QStringLiteral("status_bar");
    bar.hasIndependentCanvas = true;
    bar.isStatusBar = true;
    bar.defaultThickness = 40;
    ScreenTypeRegistry::instance().registerType(bar);
    // Leaves the canvas flag at its default, unlike the two types before it.
    ScreenTypeInfo page;
    page.id = QStringLiteral("w_page");
    page.label = QStringLiteral("Page");
    page.widgetId = QStringLiteral("w_page");
    ScreenTypeRegistry::instance().registerType(page);
}

// Every widget gets the same place and size, 50 by 30 at 10, 10, so several on one screen overlap
// unless the caller moves them.
inline WidgetInstance widget(const QString &id, const QString &type, const QString &parent = QString(),
                             bool global = false)
{
    WidgetInstance w;
    w.instanceId = id;
    w.widgetId = type;
    w.name = id;
    w.parentId = parent;
    w.isGlobal = global;
    w.x = 10;
    w.y = 10;
    w.width = 50;
    w.height = 30;
    return w;
}

// The name is made from the id, so screen a is called S_a and a test can tell the two apart.
inline ScreenData screen(const QString &id, int order, const QString &type = QString(), int width = 0, int height = 0)
{
    ScreenData s;
    s.id = id;
    s.name = QStringLiteral("S_") + id;
    s.order = order;
    s.screenType = type;
    s.width = width;
    s.height = height;
    return s;
}

// The project's screen with that id, null when there is none.
inline const ScreenData *findScreen(const ProjectData &p, const QString &id)
{
    // The result points into the project's own list. It is valid only while that project lives and
    // its screens are not changed.
    for (const ScreenData &s : p.screens)
        if (s.id == id)
            return &s;
    return nullptr;
}

// Two ordinary screens with a widget each, 1024 by 600.
inline ProjectData twoScreens()
{
    ProjectData p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("demo");
    p.target.width = 1024;
    p.target.height = 600;
    ScreenData a = screen(QStringLiteral("a"), 0);
    a.widgets.append(widget(QStringLiteral("wa"), QStringLiteral("w_button")));
    ScreenData b = screen(QStringLiteral("b"), 1);
    b.widgets.append(widget(QStringLiteral("wb"), QStringLiteral("w_label")));
    p.screens = {a, b};
    return p;
}

// The path comes back even when saving fails, with the error only logged, so the call can stand
// directly where a path is needed.
inline QString write(const ProjectData &project, const QString &path)
{
    QString error;
    if (!saveProjectFile(project, path, &error))
        qWarning() << error;
    return path;
}
} // namespace projectbuilder
