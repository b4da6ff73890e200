#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The metadata of the widget types of the widget library, read from the `__widget_meta` table of
// each widget file. Texts are stored as read (untranslated); the views translate them under the
// contexts "WidgetMeta" and "PropertyMeta".

// One option of an enumerated property.
struct PropertyOption {
    QString value;
    QString label;
};

// One editable property of a widget type.
struct PropertyMeta {
    QString name;
    QString type;
    QVariant defaultValue; // invalid when the file gives none
    QString label;
    QString description;
    QString group;
    QString unit;
    QString event;
    QString language;
    QString snippet;
    QList<PropertyOption> options;
    double min = 0.0;
    double max = 99999.0;
    int decimals = 0;
    bool multiline = false;
    int lines = 1;
    bool bindable = false;
    bool advanced = false;
    bool readOnly = false;
    bool hidden = false;
    bool required = false;
};

// One callable action of a widget type.
struct WidgetActionMeta {
    QString name;
    QString label;
    QString description;
    QString kind;
    QString property;
    QString method;
    QString valueType;
    QString defaultValue;
};

// One value an event hands to its actions.
struct EventParamMeta {
    QString name;
    QString label;
    QString type;
    QString description;
};
using WidgetEventParam = EventParamMeta;

// One event of a widget type.
struct WidgetEventMeta {
    QString name;
    QString label;
    QString description;
    QString lvEventCode;
    QList<EventParamMeta> params;
};

struct WidgetBindingMeta {
    QString name;
    QString target;
    QString direction;
};

// Which optional functions a widget module offers.
struct WidgetApiFlags {
    bool hasDraw = false;
    bool hasOn = false;
    bool hasGetProperty = false;
    bool hasSetProperty = false;
    bool hasGetProperties = false;
    bool hasApplyProperties = false;
    bool hasToState = false;
    bool hasDestroy = false;
};

// One widget type. A default-constructed record stands for a type the library does not hold.
struct WidgetMeta {
    QString id;
    QString name;
    QString description;
    QString category;
    QString icon;
    QString previewImage;
    QString author;
    QStringList tags;
    QString schemaVersion;
    QString version;
    QString luaFilePath;
    QString type;
    QString renderMode = QStringLiteral("builtin");
    bool isGlobal = false;
    bool isContainer = false;
    bool isTabContainer = false;
    bool hasIndependentCanvas = false;
    bool disableResizeHandles = false;
    bool skipLvglPreview = false;
    bool previewCacheable = true;
    bool hideInWidgetToolbox = false;
    bool isScreenTypeWidget = false;
    QString screenTypeName;
    bool isStatusBarWidget = false;
    bool nonWidgetAreaBlocksDrop = false;
    int defaultThickness = 0;
    QStringList allowedChildren;
    QSize defaultSize = QSize(120, 60);
    QSize minSize = QSize(1, 1);
    QSize maxSize = QSize(4096, 4096);
    bool resizable = true;
    bool rotatable = false;
    QList<PropertyMeta> properties;
    QList<WidgetActionMeta> actions;
    QStringList eventNames;
    QList<WidgetEventMeta> events;
    QList<PropertyMeta> eventProperties;
    QList<WidgetBindingMeta> bindings;
    bool hasDataBinding = false;
    QVariantMap drawHints;
    WidgetApiFlags api;
};

// Reads one widget file. A file that cannot be opened, has no meta table or an unbalanced one
// gives the defaults with `luaFilePath` set and an empty `id`.
WidgetMeta parseWidgetMetaFile(const QString &path);

// The parts of the meta table; each takes a block whose comments may still be in it.
QList<PropertyMeta> parsePropertyDefinitions(const QString &metaBlock, const QString &key);
PropertyMeta parsePropertyMeta(const QString &entryBlock);
QList<WidgetActionMeta> parseWidgetActions(const QString &metaBlock);
void parseWidgetEvents(const QString &metaBlock, QStringList *names, QList<WidgetEventMeta> *events);
QList<EventParamMeta> parseEventParams(const QString &eventBlock);
QList<WidgetBindingMeta> parseWidgetBindings(const QString &metaBlock);
QVariantMap parseDrawHints(const QString &metaBlock);
WidgetApiFlags parseWidgetApiFlags(const QString &metaBlock);
