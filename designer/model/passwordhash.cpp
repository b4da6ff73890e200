/*
 * Creates and checks password hashes kept as four fields joined by dollar signs: scheme, iteration
 * count, salt and derived key. Checking parses the stored text, derives a key from the typed
 * password with the stored salt and count, and compares the two keys. Stored text without the
 * scheme prefix is compared directly as clear text.
 */
#include "model/passwordhash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace
{
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QLatin1StringView kPrefix("pbkdf2-sha256");

// Stops at the first invalid character instead of skipping it, and refuses empty text, so neither
// the salt nor the hash field can be blank. On failure out is left untouched.
bool strictBase64(const QString &text, QByteArray *out)
{
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || text.isEmpty())
        return false;
    *out = result.decoded;
    return true;
}

struct ParsedHash {
    int iterations = 0;
    QByteArray salt, hash;
};

bool parseHash(const QString &stored, ParsedHash *parsed)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kPrefix)
        return false;
    bool ok = false;
    const qlonglong iterations = parts[1].toLongLong(&ok);
    // Turning the number back into text admits a single spelling per count: 1000 passes, while
    // 01000 and +1000 are refused. The upper bound also limits how long one check can take.
    if (!ok || iterations < 1 || iterations > 1000000 || parts[1] != QString::number(iterations))
        return false;
    if (!strictBase64(parts[2], &parsed->salt) || !strictBase64(parts[3], &parsed->hash) ||
        parsed->hash.size() != kHashBytes)
        return false;
    parsed->iterations = int(iterations);
    return true;
}

// Compares without stopping at the first difference, so the time says nothing of where it is.
bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    // Unequal lengths already leave a set bit here, for example 3 ^ 5 = 6, so a shared beginning
    // is not enough for a match.
    unsigned diff = unsigned(a.size() ^ b.size());
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        diff |= unsigned(uchar(a[i]) ^ uchar(b[i]));
    return diff == 0;
}
} // namespace

QString hashPasswordWith(const QString &text, const QByteArray &salt, int iterations)
{
    if (text.isEmpty())
        return QString();
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, text.toUtf8(), salt,
                                                              iterations, kHashBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kPrefix, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(key.toBase64()));
}

QString hashPassword(const QString &text)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills the salt as four 32-bit words, so kSaltBytes must stay a multiple of 4 or the last
    // bytes would remain uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    return hashPasswordWith(text, salt, kPasswordHashIterations);
}

bool isPasswordHash(const QString &stored)
{
    ParsedHash parsed;
    return parseHash(stored, &parsed);
}

bool passwordMatches(const QString &stored, const QString &typed)
{
    ParsedHash parsed;
    if (parseHash(stored, &parsed)) {
        // Uses the count from the stored text rather than the current constant, so hashes made
        // with another count keep matching after the constant changes.
        const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, typed.toUtf8(),
                                                                  parsed.salt, parsed.iterations, kHashBytes);
        return constantTimeEqual(key, parsed.hash);
    }
    // A text that starts like a hash but breaks the form is refused, never compared as text.
    if (stored.startsWith(kPrefix + u'$'))
        return false;
    return constantTimeEqual(stored.toUtf8(), typed.toUtf8());
}
