#include "docks/screenmanagerdock.h"

#include <QWidget>

ScreenManagerDock::ScreenManagerDock(QWidget *parent) : QDockWidget(tr("图页管理"), parent)
{
    setObjectName(QStringLiteral("screenManagerDock"));
    setWidget(new QWidget(this));
}

void ScreenManagerDock::setScreens(const QList<ScreenData> &screens, const QList<WidgetMeta> &widgetMetas,
                                   const QList<WidgetInstance> &globalWidgets)
{
    m_screens = screens;
    m_widgetMetas = widgetMetas;
    m_globalWidgets = globalWidgets;
    rebuild();
}

void ScreenManagerDock::applyTheme()
{
    rebuild();
}

void ScreenManagerDock::rebuild()
{
    if (QWidget *body = widget())
        body->update();
}
