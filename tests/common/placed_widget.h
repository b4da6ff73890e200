// A widget instance for projects built with the model API: its id doubles as its name.
#pragma once

#include "model/projectdata.h"

inline WidgetInstance placedWidget(const QString &id, const QString &type, int x, int y, int w, int h)
{
    WidgetInstance inst;
    inst.instanceId = id;
    inst.widgetId = type;
    inst.name = id;
    inst.x = x;
    inst.y = y;
    inst.width = w;
    inst.height = h;
    return inst;
}
