#include "projectdata.h"

#include "jsontextwriter.h"
#include "jsontreebuilder.h"
#include "parallelwork.h"
#include "projectjson.h"
#include "widgetlib/screentyperegistry.h"

#include <QJsonArray>

#include <type_traits>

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

bool ProjectData::operator==(const ProjectData &o) const
{
    return id == o.id && schemaVersion == o.schemaVersion && projectType == o.projectType &&
           templateId == o.templateId && name == o.name && description == o.description && author == o.author &&
           createdAt == o.createdAt && updatedAt == o.updatedAt && target == o.target && resources == o.resources &&
           font == o.font && i18n == o.i18n && dataClient == o.dataClient && webmirror == o.webmirror &&
           dataVariables == o.dataVariables && bindingGraph == o.bindingGraph && globalWidgets == o.globalWidgets &&
           screens == o.screens;
}

ProjectData projectFromJson(const QJsonObject &obj)
{
    ProjectData p;
    p.id = jsonText(obj, QStringLiteral("id"));
    p.schemaVersion = jsonText(obj, QStringLiteral("schemaVersion"), QStringLiteral("1.0"));
    p.projectType = jsonText(obj, QStringLiteral("projectType"), QStringLiteral("hmi"));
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
    for (const QJsonValue &l : jsonArray(i18n, QStringLiteral("locales")))
        locales.append(l.isString() ? l.toString() : QString());
    p.i18n.locales = cleanLocales(locales);

    const QJsonObject dc = jsonObject(obj, QStringLiteral("dataClient"));
    p.dataClient.enabled = jsonBool(dc, QStringLiteral("enabled"), true);
    p.dataClient.server = jsonText(dc, QStringLiteral("server"));
    if (p.dataClient.server.isEmpty())
        p.dataClient.server = jsonText(jsonObject(obj, QStringLiteral("gateway")), QStringLiteral("hmiAddress"));
    p.dataClient.websocketPath = jsonText(dc, QStringLiteral("websocketPath"), QStringLiteral("/ws/"));
    p.dataClient.token = jsonText(dc, QStringLiteral("token"));
    p.dataClient.timeoutMs = jsonInt(dc, QStringLiteral("timeoutMs"), 5000);
    p.dataClient.protocolPlugin = jsonText(dc, QStringLiteral("protocolPlugin"), kDefaultPlugin);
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
        w.isGlobal = true;
        p.globalWidgets.append(w);
    }

    // A non-object element still holds a place: it reads as a screen with all defaults. The
    // screens of a large project are read side by side.
    const QJsonArray screens = jsonArray(obj, QStringLiteral("screens"));
    qsizetype widgets = 0;
    for (const QJsonValue &e : screens)
        widgets += e.toObject().value(QLatin1String("widgets")).toArray().size();
    p.screens.resize(screens.size());
    ScreenData *read = p.screens.data();
    forEachIndex(
        screens.size(), [&](qsizetype i) { read[i] = screenFromJson(screens.at(i).toObject()); },
        worthSharing(widgets));

    ensureBuiltinVariables(p);
    return p;
}

namespace
{

// The members other than the global widgets and the screens, which can be many and are written
// straight to the text.
QJsonObject projectHeadToJson(const ProjectData &p)
{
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
    return obj;
}

template <class Writer> void writeProject(Writer &out, const ProjectData &project)
{
    ProjectData p = project;
    ensureBuiltinVariables(p);
    const QJsonObject head = projectHeadToJson(p);

    // The two large members go in their place among the others, as an object orders its keys.
    const QString globalsKey = QStringLiteral("globalWidgets");
    const QString screensKey = QStringLiteral("screens");
    bool globalsDone = false;
    bool screensDone = false;
    const auto writeLargeBefore = [&](const QString *next) {
        if (!globalsDone && (!next || globalsKey < *next)) {
            globalsDone = true;
            // Instances of screen-type widget types are pages, not global widgets: they stay out of the file.
            const ScreenTypeRegistry &registry = ScreenTypeRegistry::instance();
            out.key(QLatin1String("globalWidgets"));
            out.beginArray();
            for (WidgetInstance w : p.globalWidgets) {
                if (registry.isScreenTypeWidget(w.widgetId))
                    continue;
                w.isGlobal = true;
                writeWidgetInstance(out, w);
            }
            out.endArray();
        }
        if (!screensDone && (!next || screensKey < *next)) {
            screensDone = true;
            out.key(QLatin1String("screens"));
            out.beginArray();
            if constexpr (std::is_same_v<Writer, JsonTextWriter>) {
                // Each screen's text is made on its own, side by side on a large project.
                QList<QByteArray> texts(p.screens.size());
                QByteArray *made = texts.data();
                forEachIndex(
                    p.screens.size(),
                    [&](qsizetype i) {
                        JsonTextWriter screen = out.nestedWriter();
                        screen.reserve(4096 + 2048 * p.screens.at(i).widgets.size());
                        writeScreen(screen, p.screens.at(i));
                        made[i] = screen.take();
                    },
                    worthSharing(widgetCount(p)));
                for (const QByteArray &text : texts)
                    out.written(text);
            } else {
                for (const ScreenData &s : p.screens)
                    writeScreen(out, s);
            }
            out.endArray();
        }
    };
    out.beginObject();
    for (auto it = head.begin(); it != head.end(); ++it) {
        const QString name = it.key();
        writeLargeBefore(&name);
        out.key(name);
        out.json(it.value());
    }
    writeLargeBefore(nullptr);
    out.endObject();
}

} // namespace

QJsonObject projectToJson(const ProjectData &project)
{
    return documentOf(project, writeProject<JsonTreeBuilder>);
}

qsizetype widgetCount(const ProjectData &project)
{
    qsizetype widgets = 0;
    for (const ScreenData &s : project.screens)
        widgets += s.widgets.size();
    return widgets;
}

QByteArray projectToJsonText(const ProjectData &project)
{
    JsonTextWriter out(JsonTextWriter::Format::Indented);
    // About what a widget with a few properties and an event takes.
    out.reserve(8192 + 2048 * (widgetCount(project) + project.globalWidgets.size()));
    writeProject(out, project);
    return out.take();
}
