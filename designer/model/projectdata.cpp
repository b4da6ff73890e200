/*
 * Converts a whole project between its in-memory form and JSON, filling in defaults on both ways
 * and making sure the built-in variables are present. Reading takes the settings first, then
 * variables, bindings and global widgets, and last the screens, which are parsed in parallel when
 * they hold many widgets. Writing builds one JSON object; for the text of a large project the
 * screens are serialized in parallel instead and spliced into the text of the rest. Both parallel
 * paths rely on each index touching only its own slot, with the containers sized beforehand.
 */
#include "projectdata.h"

#include "parallelwork.h"
#include "projectjson.h"
#include "widgetlib/screentyperegistry.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>

namespace
{

const QString kDefaultSeparator = QStringLiteral("||");
const QString kDefaultPlugin = QStringLiteral("networkplugin.fenhmi_network");
const QString kDefaultWebroot = QStringLiteral("webroot");

QStringList defaultLocales()
{
    return {QStringLiteral("en"), QStringLiteral("zh_CN")};
}

// Trimmed, without empty entries, and never empty.
QStringList cleanLocales(const QStringList &locales)
{
    // Order and repeated entries are kept. A list of only blanks counts as empty and yields the
    // default pair.
    QStringList result;
    for (const QString &l : locales) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            result.append(t);
    }
    return result.isEmpty() ? defaultLocales() : result;
}

} // namespace

bool TargetSettings::operator==(const TargetSettings &o) const
{
    return width == o.width && height == o.height && colorDepth == o.colorDepth && platform == o.platform;
}

bool ResourceSettings::operator==(const ResourceSettings &o) const
{
    return imagePath == o.imagePath && linuxPath == o.linuxPath;
}

bool FontSettings::operator==(const FontSettings &o) const
{
    return file == o.file && size == o.size;
}

bool I18nSettings::operator==(const I18nSettings &o) const
{
    return separator == o.separator && locales == o.locales;
}

bool DataClientSettings::operator==(const DataClientSettings &o) const
{
    return enabled == o.enabled && server == o.server && websocketPath == o.websocketPath && token == o.token &&
           timeoutMs == o.timeoutMs && protocolPlugin == o.protocolPlugin && protocolConfig == o.protocolConfig;
}

bool WebMirrorSettings::operator==(const WebMirrorSettings &o) const
{
    return enabled == o.enabled && port == o.port && maxClients == o.maxClients && auth == o.auth &&
           password == o.password && webroot == o.webroot;
}

// Compares every part, including the two time stamps, so projects with the same content but
// different update times are unequal.
bool ProjectData::operator==(const ProjectData &o) const
{
    return id == o.id && schemaVersion == o.schemaVersion && projectType == o.projectType &&
           templateId == o.templateId && name == o.name && description == o.description && author == o.author &&
           createdAt == o.createdAt && updatedAt == o.updatedAt && target == o.target && resources == o.resources &&
           font == o.font && i18n == o.i18n && dataClient == o.dataClient && webmirror == o.webmirror &&
           dataVariables == o.dataVariables && bindingGraph == o.bindingGraph && globalWidgets == o.globalWidgets &&
           screens == o.screens;
}

// Starts from an empty object as well as from a full one: the values passed along with the keys
// are the fallbacks. The built-in variables are ensured last, once the variables of the file are
// in place.
ProjectData projectFromJson(const QJsonObject &obj)
{
    ProjectData p;
    p.id = jsonText(obj, QStringLiteral("id"));
    p.schemaVersion = jsonText(obj, QStringLiteral("schemaVersion"), QStringLiteral("1.0"));
    p.projectType = jsonText(obj, QStringLiteral("projectType"), QStringLiteral("hmi"));
    // Falls back to the project type just read, so this line must come after it: a file with only
    // projectType "web" gets templateId "web".
    p.templateId = jsonText(obj, QStringLiteral("templateId"), p.projectType);
    p.name = jsonText(obj, QStringLiteral("name"), QStringLiteral("NewProject"));
    p.description = jsonText(obj, QStringLiteral("description"));
    p.author = jsonText(obj, QStringLiteral("author"));
    p.createdAt = jsonText(obj, QStringLiteral("createdAt"));
    p.updatedAt = jsonText(obj, QStringLiteral("updatedAt"));

    const QJsonObject target = jsonObject(obj, QStringLiteral("target"));
    p.target.width = jsonInt(target, QStringLiteral("width"), 1024);
    p.target.height = jsonInt(target, QStringLiteral("height"), 768); // older files: 768, not the new 600
    p.target.colorDepth = jsonInt(target, QStringLiteral("colorDepth"), 16);
    p.target.platform = jsonText(target, QStringLiteral("platform"), QStringLiteral("linux"));

    const QJsonObject resources = jsonObject(obj, QStringLiteral("resources"));
    p.resources.imagePath = jsonText(resources, QStringLiteral("imagePath"), QStringLiteral("./image/"));
    p.resources.linuxPath = jsonText(resources, QStringLiteral("linuxPath"), QStringLiteral("/root/image/"));

    const QJsonObject font = jsonObject(obj, QStringLiteral("font"));
    p.font.file = jsonText(font, QStringLiteral("file"));
    p.font.size = jsonInt(font, QStringLiteral("size"), 16);

    const QJsonObject i18n = jsonObject(obj, QStringLiteral("i18n"));
    p.i18n.separator = jsonText(i18n, QStringLiteral("separator"), kDefaultSeparator);
    QStringList locales;
    // An element that is not a string becomes an empty one, which cleanLocales() then drops.
    for (const QJsonValue &l : jsonArray(i18n, QStringLiteral("locales")))
        locales.append(l.isString() ? l.toString() : QString());
    p.i18n.locales = cleanLocales(locales);

    const QJsonObject dc = jsonObject(obj, QStringLiteral("dataClient"));
    p.dataClient.enabled = jsonBool(dc, QStringLiteral("enabled"), true);
    p.dataClient.server = jsonText(dc, QStringLiteral("server"));
    // Files that keep the address under gateway.hmiAddress are still understood; a non-empty
    // dataClient.server wins over it.
    if (p.dataClient.server.isEmpty())
        p.dataClient.server = jsonText(jsonObject(obj, QStringLiteral("gateway")), QStringLiteral("hmiAddress"));
    p.dataClient.websocketPath = jsonText(dc, QStringLiteral("websocketPath"), QStringLiteral("/ws/"));
    p.dataClient.token = jsonText(dc, QStringLiteral("token"));
    p.dataClient.timeoutMs = jsonInt(dc, QStringLiteral("timeoutMs"), 5000);
    p.dataClient.protocolPlugin = jsonText(dc, QStringLiteral("protocolPlugin"), kDefaultPlugin);
    // The flattened members with the "_pc" prefix are the form projectToJson() writes, so they are
    // tried first; the nested protocolConfig object is read only when they yield nothing.
    readFlattenedMap(dc, QLatin1String("_pc"), p.dataClient.protocolConfig);
    if (p.dataClient.protocolConfig.isEmpty())
        p.dataClient.protocolConfig = jsonObjectToVariantMap(jsonObject(dc, QStringLiteral("protocolConfig")));

    const QJsonObject wm = jsonObject(obj, QStringLiteral("webmirror"));
    p.webmirror.enabled = jsonBool(wm, QStringLiteral("enabled"), false);
    p.webmirror.port = jsonInt(wm, QStringLiteral("port"), 8090);
    p.webmirror.maxClients = jsonInt(wm, QStringLiteral("maxClients"), 4);
    p.webmirror.auth = jsonBool(wm, QStringLiteral("auth"), true);
    p.webmirror.password = jsonText(wm, QStringLiteral("password"));
    p.webmirror.webroot = jsonText(wm, QStringLiteral("webroot"), kDefaultWebroot);

    for (const QJsonValue &e : jsonArray(obj, QStringLiteral("dataVariables"))) {
        if (!e.isObject())
            continue;
        const DataVariable v = dataVariableFromJson(e.toObject());
        // A variable without a name is dropped, as are elements that are not objects.
        if (!v.name.isEmpty())
            p.dataVariables.append(v);
    }

    const QJsonValue graph = obj.value(QStringLiteral("bindingGraph"));
    if (graph.isObject())
        p.bindingGraph = bindingGraphFromJson(graph.toObject());

    for (const QJsonValue &e : jsonArray(obj, QStringLiteral("globalWidgets"))) {
        if (!e.isObject())
            continue;
        WidgetInstance w = widgetInstanceFromJson(e.toObject());
        // Set whatever the element says, since its place in this list is what makes the widget
        // global.
        w.isGlobal = true;
        p.globalWidgets.append(w);
    }

    // A non-object element still holds a place: it reads as a screen with all defaults. The
    // screens of a large project are read side by side.
    const QJsonArray screens = jsonArray(obj, QStringLiteral("screens"));
    // Counts widgets on the raw JSON, before any screen is parsed, because the total decides
    // whether threads are used. An element that is not an object adds 0.
    qsizetype widgets = 0;
    for (const QJsonValue &e : screens)
        widgets += e.toObject().value(QLatin1String("widgets")).toArray().size();
    // All slots exist before the work starts, and the data pointer is taken once on this thread.
    // The calls then assign to separate elements and never resize or detach the list.
    p.screens.resize(screens.size());
    ScreenData *read = p.screens.data();
    forEachIndex(
        screens.size(), [&](qsizetype i) { read[i] = screenFromJson(screens.at(i).toObject()); },
        worthSharing(widgets));

    ensureBuiltinVariables(p);
    return p;
}

QJsonObject projectToJson(const ProjectData &project)
{
    // Works on a copy, as the built-in variables may have to be added and the caller's project
    // must stay unchanged.
    ProjectData p = project;
    ensureBuiltinVariables(p);

    QJsonObject obj;
    obj.insert(QStringLiteral("id"), p.id);
    obj.insert(QStringLiteral("schemaVersion"), p.schemaVersion);
    obj.insert(QStringLiteral("projectType"), p.projectType);
    obj.insert(QStringLiteral("templateId"), p.templateId);
    obj.insert(QStringLiteral("name"), p.name);
    obj.insert(QStringLiteral("description"), p.description);
    obj.insert(QStringLiteral("author"), p.author);
    obj.insert(QStringLiteral("createdAt"), p.createdAt);
    obj.insert(QStringLiteral("updatedAt"), p.updatedAt);

    QJsonObject target;
    target.insert(QStringLiteral("width"), p.target.width);
    target.insert(QStringLiteral("height"), p.target.height);
    target.insert(QStringLiteral("colorDepth"), p.target.colorDepth);
    target.insert(QStringLiteral("platform"), p.target.platform);
    obj.insert(QStringLiteral("target"), target);

    QJsonObject resources;
    resources.insert(QStringLiteral("imagePath"), p.resources.imagePath);
    resources.insert(QStringLiteral("linuxPath"), p.resources.linuxPath);
    obj.insert(QStringLiteral("resources"), resources);

    QJsonObject font;
    font.insert(QStringLiteral("file"), p.font.file);
    font.insert(QStringLiteral("size"), p.font.size);
    obj.insert(QStringLiteral("font"), font);

    QJsonObject i18n;
    // An empty separator is replaced on writing, so a project cleared in memory still gives a file
    // with a usable one. The locales, the protocol plugin and the web root are treated alike.
    i18n.insert(QStringLiteral("separator"), p.i18n.separator.isEmpty() ? kDefaultSeparator : p.i18n.separator);
    i18n.insert(QStringLiteral("locales"), QJsonArray::fromStringList(cleanLocales(p.i18n.locales)));
    obj.insert(QStringLiteral("i18n"), i18n);

    QJsonObject dc;
    dc.insert(QStringLiteral("enabled"), p.dataClient.enabled);
    dc.insert(QStringLiteral("server"), p.dataClient.server);
    dc.insert(QStringLiteral("websocketPath"), p.dataClient.websocketPath);
    dc.insert(QStringLiteral("token"), p.dataClient.token);
    dc.insert(QStringLiteral("timeoutMs"), p.dataClient.timeoutMs);
    dc.insert(QStringLiteral("protocolPlugin"),
              p.dataClient.protocolPlugin.isEmpty() ? kDefaultPlugin : p.dataClient.protocolPlugin);
    // Stores the map as members of dc itself rather than as a nested object, matching what
    // projectFromJson() looks for first.
    writeFlattenedMap(dc, QLatin1String("_pc"), p.dataClient.protocolConfig);
    obj.insert(QStringLiteral("dataClient"), dc);

    QJsonObject wm;
    wm.insert(QStringLiteral("enabled"), p.webmirror.enabled);
    wm.insert(QStringLiteral("port"), p.webmirror.port);
    wm.insert(QStringLiteral("maxClients"), p.webmirror.maxClients);
    wm.insert(QStringLiteral("auth"), p.webmirror.auth);
    wm.insert(QStringLiteral("password"), p.webmirror.password);
    wm.insert(QStringLiteral("webroot"), p.webmirror.webroot.isEmpty() ? kDefaultWebroot : p.webmirror.webroot);
    obj.insert(QStringLiteral("webmirror"), wm);

    QJsonArray vars;
    for (const DataVariable &v : p.dataVariables)
        vars.append(dataVariableToJson(v));
    obj.insert(QStringLiteral("dataVariables"), vars);

    obj.insert(QStringLiteral("bindingGraph"), bindingGraphToJson(p.bindingGraph));

    // Instances of screen-type widget types are pages, not global widgets: they stay out of the file.
    const ScreenTypeRegistry &registry = ScreenTypeRegistry::instance();
    QJsonArray globals;
    // Taken by value, so that the flag can be set below without touching the list.
    for (WidgetInstance w : p.globalWidgets) {
        if (registry.isScreenTypeWidget(w.widgetId))
            continue;
        w.isGlobal = true;
        globals.append(widgetInstanceToJson(w));
    }
    obj.insert(QStringLiteral("globalWidgets"), globals);

    QJsonArray screens;
    for (const ScreenData &s : p.screens)
        screens.append(screenToJson(s));
    obj.insert(QStringLiteral("screens"), screens);
    return obj;
}

// Counts the widgets placed on screens; global widgets are left out, as they are not part of the
// work that is shared out over threads.
qsizetype widgetCount(const ProjectData &project)
{
    qsizetype widgets = 0;
    for (const ScreenData &s : project.screens)
        widgets += s.widgets.size();
    return widgets;
}

namespace
{

// Copies text to out with every line moved right by indent, without its final line feed; out has
// room for the text and an indent per line. Returns the end of what was written.
char *putIndentedLines(char *out, const QByteArray &text, const QByteArray &indent)
{
    const char *from = text.constData();
    const char *const end = from + text.size();
    bool first = true;
    while (from < end) {
        // The last line may lack a line feed, in which case it runs to the end of the text.
        const char *lineEnd = static_cast<const char *>(memchr(from, '\n', size_t(end - from)));
        if (!lineEnd)
            lineEnd = end;
        // The line feed is written before each line but the first, not after it. That is how the
        // final one gets lost: with an indent of two spaces, "a\nb\n" becomes "  a\n  b".
        if (!first)
            *out++ = '\n';
        first = false;
        memcpy(out, indent.constData(), size_t(indent.size()));
        out += indent.size();
        memcpy(out, from, size_t(lineEnd - from));
        out += lineEnd - from;
        from = lineEnd + 1;
    }
    return out;
}

} // namespace

// Gives the same text on both paths. The parallel one has three steps: write the frame around the
// screens, write each screen apart while measuring its final size, and then copy all pieces into
// one buffer at offsets known in advance.
QByteArray projectToJsonText(const ProjectData &project)
{
    if (project.screens.isEmpty() || !worthSharing(widgetCount(project)))
        return QJsonDocument(projectToJson(project)).toJson(QJsonDocument::Indented);

    // A large project: Qt writes each screen on its own, side by side, and the rest with a
    // one-element stand-in for the screens, whose line the screens' texts then take. Qt's
    // indented form depends on depth alone and no JSON string holds a raw line feed, so each
    // screen's lines moved right by the stand-in's indentation are its lines in the whole
    // document, and the result is Qt's text of the whole.
    ProjectData rest = project;
    // Only the copy loses its screens; the loops below still read them from project.
    rest.screens.clear();
    QJsonObject head = projectToJson(rest);
    head.insert(QLatin1String("screens"), QJsonArray{0});
    const QByteArray headText = QJsonDocument(head).toJson(QJsonDocument::Indented);
    // Only members of the top-level object start a line with four spaces and a quote.
    const QByteArray opening = "\n    \"screens\": [\n";
    // The search cannot hit a string value, because the opening starts with a raw line feed and
    // JSON strings hold it only in escaped form.
    const qsizetype screensAt = headText.indexOf(opening);
    if (screensAt < 0) // not so laid out: never from Qt, but then the whole is written as one
        return QJsonDocument(projectToJson(project)).toJson(QJsonDocument::Indented);
    const qsizetype standInStart = screensAt + opening.size();
    const qsizetype standInEnd = headText.indexOf('\n', standInStart);
    qsizetype indentEnd = standInStart;
    // Measures the indentation instead of assuming it. With Qt's four spaces per level, an element
    // of an array inside the top-level object stands at 8.
    while (indentEnd < standInEnd && headText.at(indentEnd) == ' ')
        ++indentEnd;
    const QByteArray indent = headText.mid(standInStart, indentEnd - standInStart);

    const qsizetype count = project.screens.size();
    QList<QByteArray> texts(count);
    QList<qsizetype> sizes(count); // of each screen's text as it stands in the whole, with ",\n"
    // Raw pointers are taken before the threads start, so no call inside the lambdas can make the
    // lists detach.
    QByteArray *made = texts.data();
    qsizetype *size = sizes.data();
    forEachIndex(
        count,
        [&](qsizetype i) {
            made[i] = QJsonDocument(screenToJson(project.screens.at(i))).toJson(QJsonDocument::Indented);
            const qsizetype lines = std::count(made[i].cbegin(), made[i].cend(), '\n');
            // The final line feed goes away, each line gains an indent, and all but the last
            // screen gain a comma and line feed. A text of 15 bytes in 3 lines with an indent of 8
            // takes 15 - 1 + 24 = 38 bytes, or 40 when another screen follows. This must match
            // what putIndentedLines() writes, or neighbouring screens would overlap or leave gaps.
            size[i] = made[i].size() - 1 + lines * indent.size() + (i + 1 < count ? 2 : 0);
        },
        true);

    // Written once into the final buffer, each screen into its own place, side by side.
    QList<qsizetype> offsets(count);
    // A running sum of the sizes, starting behind the frame's opening: with a start of 100 and
    // sizes 40 and 38, the screens begin at 100 and 140 and the closing part at 178.
    qsizetype total = standInStart;
    for (qsizetype i = 0; i < count; ++i) {
        offsets[i] = total;
        total += sizes.at(i);
    }
    // The buffer is left unfilled because the opening, the screens and the closing part together
    // cover each byte of it.
    QByteArray out(total + headText.size() - standInEnd, Qt::Uninitialized);
    char *const data = out.data();
    memcpy(data, headText.constData(), size_t(standInStart));
    memcpy(data + total, headText.constData() + standInEnd, size_t(headText.size() - standInEnd));
    // The target ranges do not overlap, so the calls can write into the one buffer without locks.
    forEachIndex(
        count,
        [&](qsizetype i) {
            char *end = putIndentedLines(data + offsets.at(i), made[i], indent);
            // The last screen gets no separator; the closing part copied above already begins with
            // the line feed that ends its line.
            if (i + 1 < count)
                memcpy(end, ",\n", 2);
            // Frees each screen's text as soon as it is copied, so the pieces do not all stay in
            // memory beside the full result.
            made[i] = QByteArray();
        },
        true);
    return out;
}
