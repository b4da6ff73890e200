// Stored passwords written by the designer: the derivation against RFC 7914's PBKDF2-HMAC-SHA256
// vectors, the strict stored form, and the device's check accepting what the designer writes.
#include "model/passwordhash.h"

#include "lvgl_lua_password.h"

#include <QtTest>

class TestPasswordHash : public QObject
{
    Q_OBJECT
private slots:
    void derivationMatchesTheRfcVectors_data();
    void derivationMatchesTheRfcVectors();
    void storedForms_data();
    void storedForms();
    void newHashesAreSaltedAndReadByTheDevice();
};

void TestPasswordHash::derivationMatchesTheRfcVectors_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("hexKey"); // the vectors' first 32 bytes
    // The 64 hex digits are the 32 bytes of one SHA-256 block. A single iteration checks the salt
    // and block handling alone; the next row adds the repeated rounds.
    QTest::newRow("c=1") << "passwd" << QByteArray("salt") << 1
                         << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    QTest::newRow("c=80000") << "Password" << QByteArray("NaCl") << 80000
                             << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
}

void TestPasswordHash::derivationMatchesTheRfcVectors()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, hexKey);
    // hashPasswordWith takes salt and count from the caller, which makes the result repeatable.
    // The stored form has four parts between dollar signs: scheme, iterations, salt and key, the
    // last two in Base64.
    const QStringList parts = hashPasswordWith(password, salt, iterations).split(u'$');
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
    QCOMPARE(parts[1].toInt(), iterations);
    QCOMPARE(QByteArray::fromBase64(parts[2].toLatin1()), salt);
    QCOMPARE(QByteArray::fromBase64(parts[3].toLatin1()).toHex(), hexKey);
}

void TestPasswordHash::storedForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("isHash");
    QTest::addColumn<bool>("matches");
    // This is the one-iteration vector in stored form: c2FsdA== is the word salt, and VawE decodes
    // to 55 ac 04, the start of that row's key. The malformed rows below each change one part of
    // it.
    const QString good = "pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=";
    QTest::newRow("good, right") << good << "passwd" << true << true;
    QTest::newRow("good, wrong") << good << "passwd2" << true << false;
    QTest::newRow("other prefix") << QString(good).replace("sha256", "sha1") << "passwd" << false << false;
    QTest::newRow("iterations 0") << QString(good).replace("$1$", "$0$") << "passwd" << false << false;
    QTest::newRow("iterations 1000001") << QString(good).replace("$1$", "$1000001$") << "passwd" << false << false;
    // The asterisk lies outside the Base64 alphabet. QByteArray::fromBase64 skips such characters
    // by default, so a strict reader has to ask for an error.
    QTest::newRow("bad base64") << QString(good).replace("c2FsdA==", "c2F*dA==") << "passwd" << false << false;
    // These 16 Base64 characters decode to 12 bytes, not the 32 of a full key.
    QTest::newRow("short hash") << "pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHC" << "passwd" << false << false;
    // Text without the hash form is compared directly: it is no hash, yet it matches the same
    // typed text.
    QTest::newRow("legacy text") << "1234" << "1234" << false << true;
    QTest::newRow("legacy text, wrong") << "1234" << "12345" << false << false;
    QTest::newRow("empty") << "" << "" << false << true;
}

void TestPasswordHash::storedForms()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, isHash);
    QFETCH(bool, matches);
    QCOMPARE(isPasswordHash(stored), isHash);
    QCOMPARE(passwordMatches(stored, typed), matches);
    // The device reads the same file: it must agree (a malformed hash is refused there, never matched).
    const int device = lvgl_lua_password_check(stored.toUtf8().constData(), typed.toUtf8().constData());
    // The device can answer with more than yes or no, so its result is reduced to match or no
    // match before the comparison.
    QCOMPARE(device == LVGL_PASSWORD_MATCH, matches);
}

void TestPasswordHash::newHashesAreSaltedAndReadByTheDevice()
{
    const QString a = hashPassword(QStringLiteral("Kennwort ä"));
    const QString b = hashPassword(QStringLiteral("Kennwort ä"));
    QVERIFY(isPasswordHash(a));
    // The same password hashed twice must differ, because each call draws a new 16-byte salt.
    QVERIFY(a != b);
    QCOMPARE(a.split(u'$').at(1), QStringLiteral("100000"));
    QCOMPARE(QByteArray::fromBase64(a.split(u'$').at(2).toLatin1()).size(), 16);
    QVERIFY(passwordMatches(a, QStringLiteral("Kennwort ä")));
    QCOMPARE(lvgl_lua_password_check(a.toUtf8().constData(), "Kennwort \xc3\xa4"), int(LVGL_PASSWORD_MATCH));
    // An empty password is not hashed; it stays empty, and the empty row above shows that this
    // matches empty input.
    QCOMPARE(hashPassword(QString()), QString());
}

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
