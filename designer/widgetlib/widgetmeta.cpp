/*
 * Reads the `__widget_meta` table of a Lua widget file into a WidgetMeta record by matching
 * patterns on its text. parseWidgetMetaFile blanks the comments once, cuts out the table and
 * passes that block to the FromMasked helpers, which cut their own sub-tables from it and read
 * them entry by entry. The public parse functions at the end blank their input themselves and then
 * run the same helpers. A value that is absent leaves the default of its struct, apart from a few
 * fields that are derived from others.
 */
#include "widgetmeta.h"

#include "luatablereader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

using namespace LuaTableReaderDetail;

namespace
{

// Every function below takes blocks whose comments are already blanked.

void readFlag(const QString &block, const char *key, bool *field)
{
    bool found = false;
    const bool value = readBool(block, QLatin1String(key), &found);
    // Writing only on a hit lets defaults that are true, such as previewCacheable and resizable,
    // survive a file that does not mention them; a plain assignment would turn them false.
    if (found)
        *field = value;
}

QString str(const QString &block, const char *key)
{
    return readString(block, QLatin1String(key));
}

// The form of the value decides the type of the result: `default = "5"` gives the string "5",
// `default = 5` the double 5.0, `default = true` a bool and `default = {}` an empty list. A filled
// table matches none of the patterns and gives an invalid QVariant, the same as no default. The
// `\s*=` right after the word keeps a key such as default_value from matching.
QVariant readPropertyDefault(const QString &entry)
{
    static const QRegularExpression asString(QStringLiteral("\\bdefault\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression asBool(QStringLiteral("\\bdefault\\s*=\\s*(true|false)\\b"));
    static const QRegularExpression asNumber(QStringLiteral("\\bdefault\\s*=\\s*(-?[\\d.]+)"));
    static const QRegularExpression asEmptyTable(QStringLiteral("\\bdefault\\s*=\\s*\\{\\s*\\}"));
    QRegularExpressionMatch m = matchIn(asString, entry);
    // An empty capture that comes back as a null string is turned into an empty, non-null one, so
    // `default = ""` counts as a given text.
    if (m.hasMatch())
        return QVariant(m.captured(1).isNull() ? QStringLiteral("") : m.captured(1));
    m = matchIn(asBool, entry);
    if (m.hasMatch())
        return QVariant(m.capturedView(1) == QLatin1String("true"));
    m = matchIn(asNumber, entry);
    if (m.hasMatch())
        return QVariant(m.captured(1).toDouble());
    if (matchIn(asEmptyTable, entry).hasMatch())
        return QVariant(QVariantList());
    return QVariant();
}

PropertyMeta propertyFromMasked(const QString &entry)
{
    PropertyMeta p;
    p.name = str(entry, "name");
    p.type = str(entry, "type");
    p.label = str(entry, "label");
    p.description = str(entry, "description");
    p.group = str(entry, "group");
    p.unit = str(entry, "unit");
    p.event = str(entry, "event");
    p.language = str(entry, "language");
    p.snippet = str(entry, "snippet");
    p.defaultValue = readPropertyDefault(entry);

    // The flag is set anew by each read, and a number is taken over only when its key was there. A
    // property without `max` therefore keeps 99999 instead of dropping to 0.
    bool found = false;
    double v = readNumber(entry, QStringLiteral("min"), &found);
    if (found)
        p.min = v;
    v = readNumber(entry, QStringLiteral("max"), &found);
    if (found)
        p.max = v;
    // Counts are stored as int, so a fraction is cut off: `decimals = 2.9` gives 2.
    v = readNumber(entry, QStringLiteral("decimals"), &found);
    if (found)
        p.decimals = luaNumberToInt(v);
    v = readNumber(entry, QStringLiteral("lines"), &found);
    if (found)
        p.lines = luaNumberToInt(v);
    readFlag(entry, "multiline", &p.multiline);
    readFlag(entry, "bindable", &p.bindable);
    readFlag(entry, "advanced", &p.advanced);
    readFlag(entry, "hidden", &p.hidden);
    readFlag(entry, "required", &p.required);
    // Two spellings are accepted and `readonly` has priority: with `readonly = false` and
    // `read_only = true` the property stays editable, because the second key is looked at only
    // when the first is absent.
    const bool readonly = readBool(entry, QStringLiteral("readonly"), &found);
    if (found)
        p.readOnly = readonly;
    else
        readFlag(entry, "read_only", &p.readOnly);

    const QString options = readTable(entry, QStringLiteral("options"));
    if (!options.isNull()) {
        forEachLuaTableEntry(options, [&p](const QString &option) {
            p.options.append({str(option, "value"), str(option, "label")});
        });
        // The walk above passes over values that are not brace tables, so a plain list leaves
        // options empty and is read here as strings. `{ "left", "right" }` gives two options with
        // those values and null labels. In a mixed list the brace tables win and the plain strings
        // are dropped.
        if (p.options.isEmpty()) {
            const QStringList values = readLuaStringList(options);
            for (const QString &value : values)
                p.options.append({value, QString()});
        }
    }
    return p;
}

// Serves both `properties` and `event_properties`; the key picks the table. Unlike actions, events
// and bindings, entries without a name are kept.
QList<PropertyMeta> propertiesFromMasked(const QString &meta, const QString &key)
{
    QList<PropertyMeta> list;
    const QString block = readTable(meta, key);
    if (block.isNull())
        return list;
    forEachLuaTableEntry(block, [&list](const QString &entry) { list.append(propertyFromMasked(entry)); });
    return list;
}

QList<WidgetActionMeta> actionsFromMasked(const QString &meta)
{
    QList<WidgetActionMeta> list;
    const QString block = readTable(meta, QStringLiteral("actions"));
    if (block.isNull())
        return list;
    forEachLuaTableEntry(block, [&list](const QString &entry) {
        WidgetActionMeta a;
        a.name = str(entry, "name");
        a.label = str(entry, "label");
        a.description = str(entry, "description");
        a.kind = str(entry, "kind");
        a.property = str(entry, "property");
        a.method = str(entry, "method");
        a.valueType = str(entry, "value_type");
        a.defaultValue = str(entry, "default_value");
        // The kind has to be settled before the method, which depends on it. An entry with just
        // the name "toggle" becomes a call_method whose method is "toggle"; if it also has a
        // property, it becomes a set_property and its method stays empty. A kind given in the file
        // is taken as it stands.
        if (a.kind.isEmpty())
            a.kind = a.property.isEmpty() ? QStringLiteral("call_method") : QStringLiteral("set_property");
        if (a.method.isEmpty() && a.kind == QLatin1String("call_method"))
            a.method = a.name;
        if (a.valueType.isEmpty())
            a.valueType = QStringLiteral("any");
        if (!a.name.isEmpty())
            list.append(a);
    });
    return list;
}

QList<EventParamMeta> eventParamsFromMasked(const QString &event)
{
    QList<EventParamMeta> list;
    const QString block = readTable(event, QStringLiteral("params"));
    if (block.isNull())
        return list;
    forEachLuaTableEntry(block, [&list](const QString &entry) {
        EventParamMeta p{str(entry, "name"), str(entry, "label"), str(entry, "type"), str(entry, "description")};
        if (!p.name.isEmpty())
            list.append(p);
    });
    // The short form `params = { "value", "index" }` has no brace tables to walk, so it is read
    // here as strings and gives two parameters that have a name and nothing else.
    if (list.isEmpty()) {
        const QStringList names = readLuaStringList(block);
        for (const QString &name : names) {
            if (!name.isEmpty())
                list.append({name, QString(), QString(), QString()});
        }
    }
    return list;
}

// Appends to both lists in step, so if both start empty, the same index means the same event in
// each. Either pointer may be null when the caller needs just one list. Nothing is cleared, and a
// block without an events table leaves both lists as they were.
void eventsFromMasked(const QString &meta, QStringList *names, QList<WidgetEventMeta> *events)
{
    const QString block = readTable(meta, QStringLiteral("events"));
    if (block.isNull())
        return;
    bool sawEntry = false;
    forEachLuaTableEntry(block, [&](const QString &entry) {
        // Set before the name is checked: a table whose entries all lack a name is still a table
        // of entries and must not be read again below as a plain list of names.
        sawEntry = true;
        WidgetEventMeta e;
        e.name = str(entry, "name");
        e.label = str(entry, "label");
        e.description = str(entry, "description");
        e.lvEventCode = str(entry, "lv_event_code");
        e.params = eventParamsFromMasked(entry);
        // This leaves the lambda, not the function, so the walk goes on with the next entry.
        if (e.name.isEmpty())
            return;
        if (names)
            names->append(e.name);
        if (events)
            events->append(e);
    });
    if (sawEntry)
        return;
    const QStringList list = readLuaStringList(block);
    // Plain form, as in `events = { "clicked", "changed" }`: each string becomes an event with a
    // name, while its label, description, code and parameters stay empty.
    for (const QString &name : list) {
        if (names)
            names->append(name);
        if (events) {
            WidgetEventMeta e;
            e.name = name;
            events->append(e);
        }
    }
}

QList<WidgetBindingMeta> bindingsFromMasked(const QString &meta)
{
    QList<WidgetBindingMeta> list;
    const QString block = readTable(meta, QStringLiteral("bindings"));
    if (block.isNull())
        return list;
    forEachLuaTableEntry(block, [&list](const QString &entry) {
        WidgetBindingMeta b{str(entry, "name"), str(entry, "target"), str(entry, "direction")};
        // Dropping nameless entries matters beyond this list, since parseWidgetMetaFile turns
        // hasDataBinding on as soon as one binding is left.
        if (!b.name.isEmpty())
            list.append(b);
    });
    return list;
}

// The hint names are not fixed here: three passes over the block collect `key = value` pairs by
// the form of the value. `{ shape = "arc", width = 4, filled = true }` gives the string "arc", the
// double 4.0 and the bool true, each under its own key.
QVariantMap drawHintsFromMasked(const QString &meta)
{
    QVariantMap hints;
    const QString block = readTable(meta, QStringLiteral("draw_hints"));
    if (block.isNull())
        return hints;
    static const QRegularExpression asString(QStringLiteral("(\\w+)\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression asNumber(QStringLiteral("(\\w+)\\s*=\\s*(-?[\\d.]+)\\b"));
    static const QRegularExpression asBool(QStringLiteral("(\\w+)\\s*=\\s*(true|false)\\b"));
    QRegularExpressionMatchIterator it = matchAllIn(asString, block);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // insert replaces, so of two strings under one key the last stands.
        hints.insert(m.captured(1), m.captured(2).isNull() ? QStringLiteral("") : m.captured(2));
    }
    it = matchAllIn(asNumber, block);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A key that already has a value keeps it, so a string from the first pass beats a number.
        // Of two numbers under one key the first stands, the reverse of the string pass.
        if (!hints.contains(m.captured(1)))
            hints.insert(m.captured(1), m.captured(2).toDouble());
    }
    it = matchAllIn(asBool, block);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!hints.contains(m.captured(1)))
            hints.insert(m.captured(1), m.capturedView(2) == QLatin1String("true"));
    }
    return hints;
}

WidgetApiFlags apiFlagsFromMasked(const QString &meta)
{
    WidgetApiFlags api;
    const QString block = readTable(meta, QStringLiteral("api"));
    if (block.isNull())
        return api;
    // No found flag is needed for these reads: an absent key reads as false, which is also the
    // default of each flag.
    api.hasDraw = readBool(block, QStringLiteral("has_draw"), nullptr);
    api.hasOn = readBool(block, QStringLiteral("has_on"), nullptr);
    api.hasGetProperty = readBool(block, QStringLiteral("has_get_property"), nullptr);
    api.hasSetProperty = readBool(block, QStringLiteral("has_set_property"), nullptr);
    api.hasGetProperties = readBool(block, QStringLiteral("has_get_properties"), nullptr);
    api.hasApplyProperties = readBool(block, QStringLiteral("has_apply_properties"), nullptr);
    api.hasToState = readBool(block, QStringLiteral("has_to_state"), nullptr);
    api.hasDestroy = readBool(block, QStringLiteral("has_destroy"), nullptr);
    return api;
}

} // namespace

WidgetMeta parseWidgetMetaFile(const QString &path)
{
    WidgetMeta meta;
    // Set ahead of the early returns, so that a record without an id still tells which file it
    // came from.
    meta.luaFilePath = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return meta;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    // Blanking comes before the search for the table, so a `__widget_meta` that is commented out
    // is not found. Blocks cut from this text need no further blanking, which is what the
    // FromMasked helpers rely on.
    const QString text = blankLuaComments(stream.readAll());

    static const QRegularExpression metaStart(QStringLiteral("__widget_meta\\s*=\\s*\\{"));
    const QRegularExpressionMatch m = matchIn(metaStart, text);
    if (!m.hasMatch())
        return meta;
    // The pattern ends with the opening brace, so the last matched character is where the block
    // starts. With `__widget_meta = {` at the very start of the text, the match ends at 17 and the
    // brace is at 16.
    const QString block = extractLuaTableBlock(text, m.capturedEnd(0) - 1);
    if (block.isNull())
        return meta;

    meta.id = str(block, "id");
    meta.name = str(block, "name");
    meta.description = str(block, "description");
    meta.category = str(block, "category");
    meta.icon = str(block, "icon");
    meta.previewImage = str(block, "preview_image");
    meta.author = str(block, "author");
    const QString tags = readTable(block, QStringLiteral("tags"));
    if (!tags.isNull())
        meta.tags = readLuaStringList(tags);
    meta.schemaVersion = str(block, "schema_version");
    meta.version = str(block, "version");
    meta.type = str(block, "type");
    meta.renderMode = str(block, "render_mode");
    // The assignment above has overwritten the struct's default with a null string if the key is
    // absent, so the default is put back here. An empty `render_mode` gets the same value.
    if (meta.renderMode.isEmpty())
        meta.renderMode = QStringLiteral("builtin");
    readFlag(block, "is_global", &meta.isGlobal);
    readFlag(block, "is_container", &meta.isContainer);
    readFlag(block, "is_tab_container", &meta.isTabContainer);
    readFlag(block, "has_independent_canvas", &meta.hasIndependentCanvas);
    readFlag(block, "disable_resize_handles", &meta.disableResizeHandles);
    readFlag(block, "skip_lvgl_preview", &meta.skipLvglPreview);
    readFlag(block, "preview_cacheable", &meta.previewCacheable);
    readFlag(block, "hide_in_widget_toolbox", &meta.hideInWidgetToolbox);
    readFlag(block, "is_screen_type_widget", &meta.isScreenTypeWidget);
    meta.screenTypeName = str(block, "screen_type_name");
    readFlag(block, "is_status_bar_widget", &meta.isStatusBarWidget);
    readFlag(block, "non_widget_area_blocks_drop", &meta.nonWidgetAreaBlocksDrop);
    bool found = false;
    const double thickness = readNumber(block, QStringLiteral("default_thickness"), &found);
    if (found)
        meta.defaultThickness = luaNumberToInt(thickness);
    const QString children = readTable(block, QStringLiteral("allowed_children"));
    if (!children.isNull())
        meta.allowedChildren = readLuaStringList(children);
    const QString defaultSize = readTable(block, QStringLiteral("default_size"));
    // The present value goes in as the fallback, so a `default_size` table that yields no size
    // leaves 120 by 60. The minimum and maximum below work the same way.
    if (!defaultSize.isNull())
        meta.defaultSize = readSize(defaultSize, meta.defaultSize);
    const QString minSize = readTable(block, QStringLiteral("min_size"));
    if (!minSize.isNull())
        meta.minSize = readSize(minSize, meta.minSize);
    const QString maxSize = readTable(block, QStringLiteral("max_size"));
    if (!maxSize.isNull())
        meta.maxSize = readSize(maxSize, meta.maxSize);
    readFlag(block, "resizable", &meta.resizable);
    readFlag(block, "rotatable", &meta.rotatable);

    meta.properties = propertiesFromMasked(block, QStringLiteral("properties"));
    meta.eventProperties = propertiesFromMasked(block, QStringLiteral("event_properties"));
    meta.actions = actionsFromMasked(block);
    eventsFromMasked(block, &meta.eventNames, &meta.events);
    meta.bindings = bindingsFromMasked(block);
    readFlag(block, "has_data_binding", &meta.hasDataBinding);
    // Has to follow both the bindings and the flag: a widget with at least one named binding
    // counts as data-bound even if the file says `has_data_binding = false`.
    if (!meta.bindings.isEmpty())
        meta.hasDataBinding = true;
    meta.drawHints = drawHintsFromMasked(block);
    meta.api = apiFlagsFromMasked(block);
    return meta;
}

// Blanking first is required, here and in the functions below, because the helpers would take a
// key or brace inside a comment for a real one.
QList<PropertyMeta> parsePropertyDefinitions(const QString &metaBlock, const QString &key)
{
    return propertiesFromMasked(blankLuaComments(metaBlock), key);
}

// Takes the block of a single property, not the list around it.
PropertyMeta parsePropertyMeta(const QString &entryBlock)
{
    return propertyFromMasked(blankLuaComments(entryBlock));
}

QList<WidgetActionMeta> parseWidgetActions(const QString &metaBlock)
{
    return actionsFromMasked(blankLuaComments(metaBlock));
}

// Null pointers are passed on, so a caller may ask for the names or the events alone.
void parseWidgetEvents(const QString &metaBlock, QStringList *names, QList<WidgetEventMeta> *events)
{
    eventsFromMasked(blankLuaComments(metaBlock), names, events);
}

// Expects the block of one event, the one that holds `params`, rather than the whole meta table.
QList<EventParamMeta> parseEventParams(const QString &eventBlock)
{
    return eventParamsFromMasked(blankLuaComments(eventBlock));
}

QList<WidgetBindingMeta> parseWidgetBindings(const QString &metaBlock)
{
    return bindingsFromMasked(blankLuaComments(metaBlock));
}

// Looks for `draw_hints` inside the given block, so it needs the enclosing meta table and not the
// hints table itself; without that key the map is empty.
QVariantMap parseDrawHints(const QString &metaBlock)
{
    return drawHintsFromMasked(blankLuaComments(metaBlock));
}

WidgetApiFlags parseWidgetApiFlags(const QString &metaBlock)
{
    return apiFlagsFromMasked(blankLuaComments(metaBlock));
}
