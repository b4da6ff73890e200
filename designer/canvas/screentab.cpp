/*
 * Builds a scene and a view from one page record and later writes the scene's state back into a
 * record. The constructor sets up the scene first, settles its kind from the screen type and then
 * loads the widgets, before the view is put over it. Saving reads from the scene, and the kind
 * settled at construction decides whether type, size and panel fields are written too.
 */
#include "canvas/screentab.h"

#include "canvas/canvasscene.h"
#include "canvas/canvasview.h"
#include "widgetlib/screentyperegistry.h"

#include <QVBoxLayout>

ScreenTab::ScreenTab(const ScreenData &screen, QSize defaultSize, const QList<WidgetMeta> &widgetMetas,
                     const QList<WidgetInstance> &globalWidgets, QWidget *parent)
    : QWidget(parent), m_screenId(screen.id)
{
    // Both sides must be positive for the record's size to count: 800 by 0 gives the whole default
    // size, not 800 by the default height.
    const QSize size = (screen.width > 0 && screen.height > 0) ? QSize(screen.width, screen.height) : defaultSize;
    m_scene = new CanvasScene(this);
    m_scene->setCanvasSize(size.width(), size.height());
    const QColor bg(screen.bgColor);
    m_scene->setBackgroundColor(bg.isValid() ? bg : QColor(deviceScreenColor()));
    m_scene->setScreenConfig(screen.gestureBindings);
    m_scene->setWidgetLibrary(widgetMetas);

    const ScreenTypeInfo type = ScreenTypeRegistry::instance().info(screen.screenType);
    if (type.hasIndependentCanvas) {
        if (type.isStatusBar) {
            m_scene->setKind(CanvasScene::GlobalWidgetPage);
        } else {
            m_scene->setKind(CanvasScene::NotificationPanel);
            m_scene->setPanelConfig(screen.screenConfig);
        }
    }
    // A page of any type but the normal one is loaded with an empty list in place of the global
    // widgets.
    const bool ownType = type.id != ScreenTypeRegistry::normalType().id;
    m_scene->loadInstances(screen.widgets, ownType ? QList<WidgetInstance>() : globalWidgets);

    m_view = new CanvasView(this);
    m_view->setScene(m_scene);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void ScreenTab::applyTheme()
{
    if (m_scene)
        m_scene->applyThemeColors();
    if (m_view)
        m_view->viewport()->update();
}

void ScreenTab::saveToScreen(ScreenData &screen)
{
    screen.widgets = m_scene->screenInstances();
    const QColor bg = m_scene->backgroundColor();
    // Two zero-padded hex digits per channel: red 10, green 0, blue 255 is stored as #0a00ff,
    // without alpha.
    screen.bgColor = QStringLiteral("#%1%2%3")
                         .arg(bg.red(), 2, 16, QLatin1Char('0'))
                         .arg(bg.green(), 2, 16, QLatin1Char('0'))
                         .arg(bg.blue(), 2, 16, QLatin1Char('0'));
    screen.gestureBindings = m_scene->screenConfig();
    // An ordinary screen matches neither branch, so its record keeps the type, width and height it
    // came with.
    if (m_scene->kind() == CanvasScene::NotificationPanel) {
        screen.screenType = QStringLiteral("notification_panel");
        screen.width = m_scene->canvasSize().width();
        screen.height = m_scene->canvasSize().height();
        screen.screenConfig = m_scene->panelConfig();
        // The panel's events come from a separate scene call and replace those of the root widget
        // in the list stored above, so this has to follow that assignment.
        const QString root = m_scene->rootInstanceId();
        if (!root.isEmpty()) {
            for (WidgetInstance &w : screen.widgets) {
                if (w.instanceId == root) {
                    w.events = m_scene->panelEvents();
                    break;
                }
            }
        }
    } else if (m_scene->kind() == CanvasScene::GlobalWidgetPage) {
        screen.screenType = QStringLiteral("status_bar");
        screen.width = m_scene->canvasSize().width();
        screen.height = m_scene->canvasSize().height();
    }
}

QList<WidgetInstance> ScreenTab::globalInstances()
{
    return m_scene ? m_scene->globalInstances() : QList<WidgetInstance>();
}
