// The password check on OpenSSL's libcrypto: PBKDF2-HMAC-SHA256 for stored hashes, SHA-256
// digests for clear text so neither comparison depends on where the texts first differ.

#include "lvgl_lua_password.h"

#include <lua.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Decides whether a typed password matches a stored one, from C++ or from a Lua script. The stored
// text's prefix picks the path: a text that starts with it is split, decoded and compared with a
// key derived from the typed text, while other texts are compared through their digests. Each path
// ends in a match, a mismatch or a refusal, and the Lua wrapper turns that into a boolean plus,
// for a refusal, a reason. Nothing is kept between calls.
constexpr const char kPrefix[] = "pbkdf2-sha256$";
constexpr uint32_t kMaxIterations = 1000000;
constexpr size_t kHashBytes = 32;

// Decimal 1..kMaxIterations, digits only, no sign or leading zero.
bool parse_iterations(const std::string &text, uint32_t *out)
{
    // Seven digits are enough for 1000000, and the length cap keeps v at 9999999 or less, so the
    // uint32_t sum below cannot wrap.
    if (text.empty() || text.size() > 7 || text[0] == '0')
        return false;
    uint32_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
        v = v * 10 + static_cast<uint32_t>(ch - '0');
    }
    if (v < 1 || v > kMaxIterations)
        return false;
    *out = v;
    return true;
}

// Standard Base64 with padding, nothing else (no blanks, no line breaks).
bool decode_base64(const std::string &text, std::vector<uint8_t> *out)
{
    if (text.empty() || text.size() % 4 != 0)
        return false;
    size_t pad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const bool alpha =
            (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '+' || ch == '/';
        if (ch == '=') {
            // Padding may only fill the last two places. Once one '=' is seen, a letter after it
            // is refused too, so "AA=A" fails.
            if (i < text.size() - 2)
                return false;
            ++pad;
        } else if (!alpha || pad) {
            return false;
        }
    }
    // EVP_DecodeBlock writes three bytes per four characters and counts padding as zero bytes, so
    // the buffer starts at full size and loses pad bytes afterwards. A 32-byte hash is 44
    // characters: 33 bytes decoded, less one for the single '='.
    out->assign(text.size() / 4 * 3, 0);
    const int n = EVP_DecodeBlock(out->data(), reinterpret_cast<const unsigned char *>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) != out->size())
        return false;
    out->resize(out->size() - pad);
    return true;
}

// The caller must have matched kPrefix already, since the text is cut at that length unchecked.
// Exactly two '$' must remain, and an empty salt is refused because decode_base64 takes no empty
// text.
bool split_hash(const std::string &stored, uint32_t *iterations, std::vector<uint8_t> *salt, std::vector<uint8_t> *hash)
{
    const std::string rest = stored.substr(sizeof kPrefix - 1);
    const size_t a = rest.find('$');
    if (a == std::string::npos)
        return false;
    const size_t b = rest.find('$', a + 1);
    if (b == std::string::npos || rest.find('$', b + 1) != std::string::npos)
        return false;
    return parse_iterations(rest.substr(0, a), iterations) && decode_base64(rest.substr(a + 1, b - a - 1), salt) &&
           decode_base64(rest.substr(b + 1), hash) && hash->size() == kHashBytes;
}

bool sha256(const char *text, size_t len, uint8_t out[32])
{
    unsigned int n = 0;
    return EVP_Digest(text, len, out, &n, EVP_sha256(), nullptr) == 1 && n == 32;
}

} // namespace

extern "C" int lvgl_lua_password_derive(const char *password, size_t password_len, const uint8_t *salt, size_t salt_len,
                                        uint32_t iterations, uint8_t *out, size_t out_len)
{
    // OpenSSL takes these lengths as int, so larger ones are refused before the casts. A null salt
    // is accepted only with length 0.
    if (!password || (!salt && salt_len) || !out || !out_len || iterations < 1 || iterations > kMaxIterations ||
        password_len > INT32_MAX || salt_len > INT32_MAX || out_len > INT32_MAX)
        return -1;
    // Gives OpenSSL a non-null salt pointer when there is no salt; with length 0 the byte is not
    // used.
    static const uint8_t none = 0;
    return PKCS5_PBKDF2_HMAC(password, static_cast<int>(password_len), salt ? salt : &none, static_cast<int>(salt_len),
                             static_cast<int>(iterations), EVP_sha256(), static_cast<int>(out_len), out) == 1
               ? 0
               : -1;
}

extern "C" int lvgl_lua_password_check(const char *stored, const char *typed)
{
    if (!stored || !typed)
        return LVGL_PASSWORD_REFUSED;
    // Strings and vectors may throw when memory runs out, and an exception must not leave through
    // the C interface.
    try {
        const std::string s(stored);
        // A stored text shorter than the prefix compares unequal here, so it goes down the
        // clear-text path.
        if (s.compare(0, sizeof kPrefix - 1, kPrefix) == 0) {
            uint32_t iterations = 0;
            std::vector<uint8_t> salt, hash;
            if (!split_hash(s, &iterations, &salt, &hash))
                return LVGL_PASSWORD_REFUSED;
            uint8_t derived[kHashBytes];
            if (lvgl_lua_password_derive(typed, std::strlen(typed), salt.data(), salt.size(), iterations, derived,
                                         sizeof derived) != 0)
                return LVGL_PASSWORD_REFUSED;
            // split_hash has ensured that hash holds kHashBytes bytes, so this reads within both
            // buffers.
            const int same = CRYPTO_memcmp(derived, hash.data(), kHashBytes) == 0;
            // A plain memset on a buffer about to go out of scope could be optimized away;
            // OPENSSL_cleanse is not.
            OPENSSL_cleanse(derived, sizeof derived);
            return same ? LVGL_PASSWORD_MATCH : LVGL_PASSWORD_MISMATCH;
        }
        // Clear text from older files: equal digests, equal texts, whatever the lengths.
        uint8_t a[32], b[32];
        if (!sha256(stored, s.size(), a) || !sha256(typed, std::strlen(typed), b))
            return LVGL_PASSWORD_REFUSED;
        const int same = CRYPTO_memcmp(a, b, sizeof a) == 0;
        OPENSSL_cleanse(a, sizeof a);
        OPENSSL_cleanse(b, sizeof b);
        return same ? LVGL_PASSWORD_MATCH : LVGL_PASSWORD_MISMATCH;
    } catch (...) {
        return LVGL_PASSWORD_REFUSED;
    }
}

namespace
{

int l_password_check(lua_State *L)
{
    size_t stored_len = 0, typed_len = 0;
    // Raises a Lua error for anything but a string or number. Both texts stay on the stack, which
    // keeps the pointers valid during the check.
    const char *stored = luaL_checklstring(L, 1, &stored_len);
    const char *typed = luaL_checklstring(L, 2, &typed_len);
    // The check reads C strings: a NUL inside either text would compare only its first part.
    if (std::strlen(stored) != stored_len || std::strlen(typed) != typed_len) {
        lua_pushboolean(L, 0);
        lua_pushliteral(L, "password text holds a NUL byte");
        return 2;
    }
    const int result = lvgl_lua_password_check(stored, typed);
    // Handled before the boolean below, which would make a refusal look like a plain mismatch.
    if (result == LVGL_PASSWORD_REFUSED) {
        lua_pushboolean(L, 0);
        lua_pushliteral(L, "malformed stored password");
        return 2;
    }
    lua_pushboolean(L, result == LVGL_PASSWORD_MATCH);
    return 1;
}

const luaL_Reg kPasswordFuncs[] = {
    {"password_check", l_password_check},
    {nullptr, nullptr},
};

} // namespace

extern "C" const luaL_Reg *lvgl_get_password_funcs(void)
{
    return kPasswordFuncs;
}
