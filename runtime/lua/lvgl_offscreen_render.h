/**
 * @file lvgl_offscreen_render.h
 * Offscreen rendering of one widget module into a caller-owned ARGB32 buffer, for the designer's
 * canvas previews. Each call builds and tears down its own display and Lua state.
 *
 * Not re-entrant and not thread-safe: it uses the process-wide toolkit and font settings.
 */
#ifndef LVGL_OFFSCREEN_RENDER_H
#define LVGL_OFFSCREEN_RENDER_H

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Run the widget module at lua_widget_path (a chunk returning a table with `new(parent, state)`
 * and an optional `destroy(instance)`) with the properties JSON as its state, draw it once into a
 * width x height display and copy the pixels (0xAARRGGBB words, straight alpha, row 0 at the top)
 * into out_buf, whose rows are stride bytes apart. props_json, font_file and asset_root may be
 * NULL or empty. Returns 0 on success, else a code from 1 to 10 with its message in err_buf
 * (truncated to err_buf_size bytes; nothing is written when err_buf is NULL or err_buf_size <= 0).
 * The module's Lua code gets 2 s of wall time; past that it is stopped and the code is 10,
 * "widget preview exceeded its time limit". os.exit raises in the module's state.
 */
BRINDLE_EXPORT int lvgl_lua_render_widget_to_argb32(const char *lua_widget_path, const char *props_json,
                                                    const char *font_file, int font_size, const char *asset_root,
                                                    int width, int height, unsigned char *out_buf, int stride,
                                                    char *err_buf, int err_buf_size);

/* ---- for the tests (not exported) ---- */

/** Called with every new Lua state right after the module is registered (NULL: none). */
void lvgl_offscreen_set_state_hook(void (*hook)(lua_State *L));

/** Wall time the module's Lua code gets per call (<= 0: the default 2000 ms). */
void lvgl_offscreen_set_deadline_ms(int ms);

/** Module folder and library root of a module path as the renderer puts them on package.path.
 *  Both results are allocated with malloc (NULL when out of memory). */
void lvgl_offscreen_split_module_path(const char *path, char **module_dir, char **library_root);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_OFFSCREEN_RENDER_H */
