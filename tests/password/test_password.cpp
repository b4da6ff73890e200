// The password check of the runtime: the key derivation against RFC 7914's PBKDF2-HMAC-SHA256
// vectors, and every stored form a permissions file can hold.

#include "lvgl_lua_password.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

// Writes two lowercase digits a byte in buffer order, so the 64 bytes derived below become the 128
// characters that a dk string holds. With n zero the result is empty.
std::string hex(const uint8_t *p, size_t n)
{
    std::string out;
    // Room for two digits and the terminator that snprintf adds. The "%02x" keeps the leading
    // zero, so 0x05 gives "05"; a lone "5" would shift the rest of the text.
    char b[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        out += b;
    }
    return out;
}

TEST(Password, DerivationMatchesTheRfcVectors)
{
    struct Vector {
        const char *password, *salt;
        uint32_t iterations;
        const char *dk;
    };
    const Vector vectors[] = {
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
    };
    for (const Vector &v : vectors) {
        // Names the iteration count in a failure, which tells the two vectors apart.
        SCOPED_TRACE(v.iterations);
        uint8_t out[64];
        // The assertion leaves the test when the derivation fails, so the comparison below doesn't
        // read an output that may not have been filled. Both lengths are counted without the
        // terminator, which is no part of the password or the salt.
        ASSERT_EQ(lvgl_lua_password_derive(v.password, std::string(v.password).size(),
                                           reinterpret_cast<const uint8_t *>(v.salt), std::string(v.salt).size(),
                                           v.iterations, out, sizeof out),
                  0);
        EXPECT_EQ(hex(out, sizeof out), v.dk);
    }
    uint8_t out[32];
    // A count of 0 and a count of 1000001 both give -1, while the vectors above show 1 and 80000
    // accepted. The salt is null with length 0 in both calls.
    EXPECT_EQ(lvgl_lua_password_derive("x", 1, nullptr, 0, 0, out, sizeof out), -1);
    EXPECT_EQ(lvgl_lua_password_derive("x", 1, nullptr, 0, 1000001, out, sizeof out), -1);
}

TEST(Password, StoredFormsAreParsedStrictly)
{
    // The first 32 bytes of the c=1 vector, salt "salt".
    const std::string good = "pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=";
    struct Case {
        std::string stored;
        const char *typed;
        int expected;
    };
    // In the refused rows built from the good text, the typed password is the right one, so the
    // refusal comes from the form alone. They vary the count (0, 1000001, a leading zero, a sign),
    // the base64 (a foreign character, missing padding), the fields (an extra "$", an empty salt)
    // and the hash length: 40 characters without padding decode to 30 bytes, not 32.
    const Case cases[] = {
        {good, "passwd", LVGL_PASSWORD_MATCH},
        {good, "passwd ", LVGL_PASSWORD_MISMATCH},
        {good, "", LVGL_PASSWORD_MISMATCH},
        // Never the hash text itself taken as a clear-text password.
        {good, good.c_str(), LVGL_PASSWORD_MISMATCH},
        {"pbkdf2-sha256$0$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=", "passwd", LVGL_PASSWORD_REFUSED},
        {"pbkdf2-sha256$1000001$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=", "passwd",
         LVGL_PASSWORD_REFUSED},
        {"pbkdf2-sha256$01$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=", "passwd", LVGL_PASSWORD_REFUSED},
        {"pbkdf2-sha256$+1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=", "passwd", LVGL_PASSWORD_REFUSED},
        {"pbkdf2-sha256$1$c2Fsd*==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=", "passwd", LVGL_PASSWORD_REFUSED},
        {"pbkdf2-sha256$1$c2FsdA=$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=", "passwd", LVGL_PASSWORD_REFUSED},
        {"pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw", "passwd", LVGL_PASSWORD_REFUSED},
        {"pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8IN", "passwd", LVGL_PASSWORD_REFUSED},
        {"pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=$", "passwd", LVGL_PASSWORD_REFUSED},
        {"pbkdf2-sha256$1$$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=", "passwd", LVGL_PASSWORD_REFUSED},
        {"pbkdf2-sha256$", "", LVGL_PASSWORD_REFUSED},
        // Another prefix is no hash of ours: it is old clear text like any other.
        {"pbkdf2-sha1$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=", "passwd", LVGL_PASSWORD_MISMATCH},
        {"pbkdf2-sha1$1$c2FsdA==$x", "pbkdf2-sha1$1$c2FsdA==$x", LVGL_PASSWORD_MATCH},
        {"secret", "secret", LVGL_PASSWORD_MATCH},
        {"secret", "secret2", LVGL_PASSWORD_MISMATCH},
        {"secret", "Secret", LVGL_PASSWORD_MISMATCH},
        {"密码", "密码", LVGL_PASSWORD_MATCH},
    };
    for (const Case &c : cases) {
        // Shows the stored and the typed text in a failure, since the rows have no names of their
        // own.
        SCOPED_TRACE(c.stored + " / " + c.typed);
        EXPECT_EQ(lvgl_lua_password_check(c.stored.c_str(), c.typed), c.expected);
    }
    // A null on either side is refused, which differs from an empty typed password: that one is a
    // plain mismatch in the table above.
    EXPECT_EQ(lvgl_lua_password_check(nullptr, "x"), LVGL_PASSWORD_REFUSED);
    EXPECT_EQ(lvgl_lua_password_check("x", nullptr), LVGL_PASSWORD_REFUSED);
}

} // namespace
