/**
 * @file lvgl_lua_bindings.h
 * The `lvgl` Lua module: registration, the handle types (widgets, fonts, timers, animations), the
 * live-widget set, the module functions, fonts and images.
 *
 * Everything here runs on the toolkit thread; the process-wide state (live-widget set, font cache,
 * roots) has no lock.
 */
#ifndef LVGL_LUA_BINDINGS_H
#define LVGL_LUA_BINDINGS_H

#include <lua.h>
#include <lauxlib.h>

#include "lvgl.h"

#define BRINDLE_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ---- exported C API ---- */

/** Put `lvgl` into package.preload and into the global `lvgl` of L. Needs the package library. */
BRINDLE_EXPORT void lvgl_lua_register(lua_State *L);

/** Folder that relative font file names are joined to (NULL: none). Another value clears the font cache. */
BRINDLE_EXPORT void lvgl_lua_set_font_root(const char *path);
/** Folder that relative image and GIF paths are joined to (NULL: none). */
BRINDLE_EXPORT void lvgl_lua_set_image_root(const char *path);
/** File and size of font requests that name no file (size <= 0: 16). A change clears the font cache. */
BRINDLE_EXPORT void lvgl_lua_set_default_font_file(const char *file, int size);
/** The font for (file, size) from the cache; a missing or broken file gives a built-in font. Never NULL. */
BRINDLE_EXPORT const lv_font_t *lvgl_lua_font_get(const char *file, int size);
/** Make font the one new labels get; returns it. */
BRINDLE_EXPORT const lv_font_t *set_current_ttf_font(const lv_font_t *font);
/** The font new labels get, or NULL. */
BRINDLE_EXPORT const lv_font_t *get_current_ttf_font(void);

/* ---- shared by the binding units (not exported) ---- */

/** Lua loader of the module: builds the metatables and returns the module table. */
int luaopen_lvgl(lua_State *L);

/** Push a new `lv_obj` handle for obj (nil for NULL) and register obj in the live-widget set. */
void push_lv_obj(lua_State *L, lv_obj_t *obj);
/** The live widget the value at idx names, or NULL (never raises). A handle whose widget was deleted
 *  stays dead even when a new widget gets the same address. */
lv_obj_t *check_lv_obj(lua_State *L, int idx);
/** Forget the widget of the `lv_obj` handle at idx (after a delete through it). */
void lvgl_lua_clear_obj_handle(lua_State *L, int idx);

/** Push a new `lv_font` handle (nil for NULL). */
void lvgl_lua_push_font(lua_State *L, const lv_font_t *font);
/** The font of the `lv_font` handle at idx, or NULL (cleared handle, other value). */
const lv_font_t *lvgl_lua_check_font(lua_State *L, int idx);

/** Join root and name: an absolute name (or no root) is kept, else one '/' is put between. NULL for
 *  an empty name. The result is allocated with malloc. */
char *lvgl_lua_join_root(const char *root, const char *name);
/** An image path as the toolkit's file system takes it: joined to the image root and prefixed with
 *  "A:". NULL for an empty path. The result is allocated with malloc. */
char *lvgl_lua_resolve_image_path(const char *path);

/** Low 32 bits of the integer argument at idx (raises the standard error when it is not one). */
int32_t lvgl_lua_check_i32(lua_State *L, int idx);
int32_t lvgl_lua_opt_i32(lua_State *L, int idx, int32_t def);
/** Largest coordinate a script can hand the toolkit: far beyond any panel, yet small enough that
 *  sums over many children or glyphs stay inside the toolkit's 32-bit arithmetic. */
#define LVGL_LUA_COORD_LIMIT (1 << 21)
/** A coordinate argument (position, size, offset, padding, width): the Lua integer clamped to
 *  +-LVGL_LUA_COORD_LIMIT, so the toolkit's arithmetic cannot overflow and a huge value gives the
 *  limit. The special encodings (LV_SIZE_CONTENT, LV_PCT) pass unchanged. */
int32_t lvgl_lua_check_coord(lua_State *L, int idx);
int32_t lvgl_lua_opt_coord(lua_State *L, int idx, int32_t def);
/** Clamp a 32-bit value to +-LVGL_LUA_COORD_LIMIT, keeping the special encodings. */
int32_t lvgl_lua_clamp_coord(int32_t v);

/** The main thread of L's state (L itself when the registry holds none). Callbacks run on it, since
 *  the coroutine that registered them may be gone. */
lua_State *main_thread(lua_State *L);
/** Make sure L's state holds, under key, one object whose collector calls on_close(main thread) when
 *  the state closes, so a unit can drop what refers to the state before it is gone. Raises only on
 *  memory failure. */
void lvgl_lua_ensure_close_guard(lua_State *L, const void *key, void (*on_close)(lua_State *main));

/** Print one line "<kind> callback error: <message>" for the error value on top of L and pop it. */
void lvgl_lua_report_callback_error(lua_State *L, const char *kind);

/** The method table of every widget handle that the object unit contributes (NULL-terminated). */
const luaL_Reg *lvgl_get_obj_methods(void);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_LUA_BINDINGS_H */
