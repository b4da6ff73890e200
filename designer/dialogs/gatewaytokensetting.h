#pragma once

#include <QString>

// The designer's default gateway token: filled into a project that has no token of its own when
// its properties are edited. Kept per user in "fentarn-gateway.json" of the configuration folder,
// readable by the owner only since it is a secret the gateway accepts. Nothing is shipped: an
// absent or empty setting means no default.
QString defaultGatewayTokenFilePath();
QString defaultGatewayToken();
// An empty token removes the default. False with *error (when given) when the file cannot be written.
bool setDefaultGatewayToken(const QString &token, QString *error = nullptr);
