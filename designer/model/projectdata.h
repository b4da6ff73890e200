#pragma once

#include "bindinggraph.h"
#include "datavariable.h"
#include "screendata.h"
#include "widgetinstance.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct TargetSettings {
    int width = 1024;
    int height = 600; // a stored "target" without "height" reads 768
    int colorDepth = 16;
    QString platform = QStringLiteral("linux");

    bool operator==(const TargetSettings &o) const;
    bool operator!=(const TargetSettings &o) const { return !(*this == o); }
};

struct ResourceSettings {
    QString imagePath = QStringLiteral("./image/");
    QString linuxPath = QStringLiteral("/root/image/");

    bool operator==(const ResourceSettings &o) const;
    bool operator!=(const ResourceSettings &o) const { return !(*this == o); }
};

struct FontSettings {
    QString file; // empty: the runtime's default font
    int size = 16;

    bool operator==(const FontSettings &o) const;
    bool operator!=(const FontSettings &o) const { return !(*this == o); }
};

struct I18nSettings {
    I18nSettings() : separator(QStringLiteral("||")), locales{QStringLiteral("en"), QStringLiteral("zh_CN")} {}

    QString separator;   // between the language variants of one multi-language text
    QStringList locales; // locale codes in the order of those variants

    bool operator==(const I18nSettings &o) const;
    bool operator!=(const I18nSettings &o) const { return !(*this == o); }
};

struct DataClientSettings {
    DataClientSettings()
        : enabled(true), websocketPath(QStringLiteral("/ws/")), timeoutMs(5000),
          protocolPlugin(QStringLiteral("networkplugin.fenhmi_network"))
    {
    }

    bool enabled;
    QString server; // gateway address, host and port
    QString websocketPath;
    QString token; // sent with the gateway's HTTP queries; may be empty
    int timeoutMs;
    QString protocolPlugin; // Lua module of the protocol plug-in
    QVariantMap protocolConfig;

    bool operator==(const DataClientSettings &o) const;
    bool operator!=(const DataClientSettings &o) const { return !(*this == o); }
};

struct WebMirrorSettings {
    bool enabled = false;
    int port = 8090;
    int maxClients = 4;
    bool auth = true;
    QString password;
    QString webroot = QStringLiteral("webroot");

    bool operator==(const WebMirrorSettings &o) const;
    bool operator!=(const WebMirrorSettings &o) const { return !(*this == o); }
};

// The whole project as one value. Default construction gives the new-project defaults;
// it does not hold the built-in variable until read, reset or written.
struct ProjectData {
    QString id;
    QString schemaVersion = QStringLiteral("1.0");
    QString projectType = QStringLiteral("hmi");
    QString templateId = QStringLiteral("hmi");
    QString name = QStringLiteral("NewProject");
    QString description;
    QString author;
    QString createdAt;
    QString updatedAt;
    TargetSettings target;
    ResourceSettings resources;
    FontSettings font;
    I18nSettings i18n;
    DataClientSettings dataClient;
    WebMirrorSettings webmirror;
    QList<DataVariable> dataVariables;
    BindingGraph bindingGraph;
    QList<WidgetInstance> globalWidgets; // each has isGlobal set
    QList<ScreenData> screens;

    bool operator==(const ProjectData &o) const;
    bool operator!=(const ProjectData &o) const { return !(*this == o); }
};

// The widgets of all screens (not the global widgets).
qsizetype widgetCount(const ProjectData &project);

// Never fails: whatever the object holds, a complete record results (with the built-in variable).
ProjectData projectFromJson(const QJsonObject &obj);
// Works on a copy: the record passed in is not changed.
QJsonObject projectToJson(const ProjectData &project);
// The text of the project file: the bytes of QJsonDocument(projectToJson(project)).toJson(); a
// large project's screens are written by Qt side by side and put together.
QByteArray projectToJsonText(const ProjectData &project);
