// Stored passwords of the project files ("user_permissions.json", the web mirror's password):
// "pbkdf2-sha256$<iterations>$<salt>$<hash>", the form the device's password check reads.
#pragma once

#include <QByteArray>
#include <QString>

inline constexpr int kPasswordHashIterations = 100000;

// A new stored form of text: fresh 16-byte salt, 100000 iterations. "" stays "".
QString hashPassword(const QString &text);

// The same with a given salt and count (fixtures and tests need repeatable output).
QString hashPasswordWith(const QString &text, const QByteArray &salt, int iterations);

// True only for a well-formed stored hash (iterations 1..1,000,000, valid Base64, 32-byte hash);
// any other non-empty text is an old clear-text password.
bool isPasswordHash(const QString &stored);

// True when typed matches stored (hash or legacy clear text).
bool passwordMatches(const QString &stored, const QString &typed);
