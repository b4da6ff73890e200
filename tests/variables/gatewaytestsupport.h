// The stand-in gateway for the variable tests: a process on 127.0.0.1 with --port 0, its request
// record, and fixture files written into a temporary folder.
#pragma once

#include "gateway_process.h"
#include "variables/gatewaypointdock.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct StandinGateway {
    QTemporaryDir dir;
    std::unique_ptr<GatewayProcess> process;

    QString path(const QString &name) const { return dir.filePath(name); }
    QString recordPath() const { return path(QStringLiteral("record.jsonl")); }

    QString write(const QString &name, const QByteArray &content)
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
        return f.fileName();
    }

    // Starts the gateway with a request record; false when it did not print its port.
    bool start(QStringList args = {})
    {
        args << QStringLiteral("--record") << recordPath();
        std::vector<std::string> a;
        for (const QString &s : args)
            a.push_back(s.toStdString());
        process = std::make_unique<GatewayProcess>(a);
        return process->port() != 0;
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(process->port()); }
    int port() const { return process->port(); }

    QList<QJsonObject> records() const
    {
        QList<QJsonObject> out;
        QFile f(recordPath());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        return out;
    }
};

inline QLineEdit *dockEdit(GatewayPointDock &dock, const char *name)
{
    return dock.findChild<QLineEdit *>(QLatin1String(name));
}

// Connects the dock to server and path, and waits for the end of the tags-tree request.
inline bool connectAndWait(GatewayPointDock &dock, const QString &server, const QString &path, bool *ok = nullptr)
{
    dockEdit(dock, "gwServerEdit")->setText(server);
    dockEdit(dock, "gwPathEdit")->setText(path);
    QSignalSpy finished(&dock, &GatewayPointDock::gatewayConnectionFinished);
    dock.connectGateway();
    if (!finished.wait(5000))
        return false;
    if (ok)
        *ok = finished.first().first().toBool();
    return true;
}
