#pragma once

#include "widgetmeta.h"

#include <QList>
#include <QString>
#include <QStringList>

// One group of the widget toolbox: a category and the ids of its widget types in scan order.
struct WidgetCategoryGroup {
    QString category;
    QStringList widgetIds;
};

// Reads every widget file of the widgets folder (top-level files first, then each category
// folder at any depth), gives category-less types their folder's category and registers the
// screen types that screen-type widgets define. A missing folder (or an empty path) gives an
// empty list and registers nothing; files without a readable id are left out.
QList<WidgetMeta> scanWidgetLibrary(const QString &widgetsDir);

// The toolbox groups: the eight fixed categories first, in their order, then the others in the
// order they first appear. Types without id, screen-type widgets and hidden types are left out.
QList<WidgetCategoryGroup> groupWidgetMetasByCategory(const QList<WidgetMeta> &metas);

// The eight toolbox categories, in toolbox order.
QStringList widgetCategoryOrder();
