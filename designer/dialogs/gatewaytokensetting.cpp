/*
 * Reads and writes a one-member JSON file that holds the default token. Both directions go through
 * the same path and key and trim the token, so surrounding blanks do not survive.
 */
#include "dialogs/gatewaytokensetting.h"

#include "foundation/programenvironment.h"
#include "model/filecopy.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{
const QString kTokenKey = QStringLiteral("defaultToken");
}

QString defaultGatewayTokenFilePath()
{
    return QDir(ProgramEnvironment::configDir()).absoluteFilePath(QStringLiteral("fentarn-gateway.json"));
}

QString defaultGatewayToken()
{
    QFile file(defaultGatewayTokenFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Unparsable text gives an empty document, so the lookup ends in an empty string, just like an
    // absent file.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    return doc.object().value(kTokenKey).toString().trimmed();
}

bool setDefaultGatewayToken(const QString &token, QString *error)
{
    const QString path = defaultGatewayTokenFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QFile::tr("Cannot create %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    // Starts from an empty object, so the file is replaced as a whole and not merged with its
    // former content.
    QJsonObject obj;
    obj.insert(kTokenKey, token.trimmed());
    return writeFileAtomically(path, QJsonDocument(obj).toJson(QJsonDocument::Indented), error,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
