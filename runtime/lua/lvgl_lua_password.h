/* Password check of the runtime: one rule for every place a typed password meets a stored one
 * (operator logins, the web mirror's sessions).
 *
 * A stored password is either a hash "pbkdf2-sha256$<iterations>$<salt>$<hash>" (iterations
 * 1..1,000,000, salt and hash in standard Base64, hash 32 bytes of PBKDF2-HMAC-SHA256 over the
 * UTF-8 text) or, for files written before hashes, the clear text itself. Both compare in
 * constant time. A text that starts like a hash but breaks the form is refused, never taken as
 * a clear-text password. */
#ifndef LVGL_LUA_PASSWORD_H
#define LVGL_LUA_PASSWORD_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    LVGL_PASSWORD_MATCH = 1,
    LVGL_PASSWORD_MISMATCH = 0,
    LVGL_PASSWORD_REFUSED = -1, /* the stored hash is malformed, or an argument is null */
};

/* 1 when typed matches stored, 0 when it does not, -1 for a malformed stored hash. */
int lvgl_lua_password_check(const char *stored, const char *typed);

/* PBKDF2-HMAC-SHA256 of password with salt: 0 with out_len bytes in out, -1 on failure. */
int lvgl_lua_password_derive(const char *password, size_t password_len, const uint8_t *salt, size_t salt_len,
                             uint32_t iterations, uint8_t *out, size_t out_len);

/* The module function "password_check" (stored, typed): true on a match; false on a mismatch;
 * false and a reason for a malformed stored hash or a text holding a NUL byte. */
struct luaL_Reg;
const struct luaL_Reg *lvgl_get_password_funcs(void);

#ifdef __cplusplus
}
#endif

#endif
