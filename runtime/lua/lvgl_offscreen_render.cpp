/**
 * @file lvgl_offscreen_render.cpp
 * The designer's widget previews: one widget module drawn by the toolkit into a private display.
 */
#include "lvgl_offscreen_render.h"

#include <cJSON.h>
#include <lualib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace
{

void (*g_state_hook)(lua_State *) = nullptr;

// The designer waits for every preview on its user-interface thread: a module that never returns
// must not hang it, so its Lua code gets this much wall time per call.
const int kDefaultDeadlineMs = 2000;
int g_deadline_ms = kDefaultDeadlineMs;
int64_t g_deadline_at = 0; // monotonic ms
bool g_deadline_hit = false;
// Instructions between two looks at the clock: cheap, yet far below a millisecond of Lua.
const int kDeadlineHookCount = 10000;

int64_t monotonic_ms()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Raises once the time is up, and again at every instruction after, so a module that catches the
// error and goes on looping is stopped too.
void deadline_hook(lua_State *L, lua_Debug *)
{
    if (monotonic_ms() < g_deadline_at)
        return;
    g_deadline_hit = true;
    // From now on every instruction raises, so a caller that catches the error gets no further.
    lua_sethook(L, deadline_hook, LUA_MASKCOUNT, 1);
    luaL_error(L, "widget preview exceeded its time limit");
}

// os.exit would end the designer that hosts the preview.
int preview_exit(lua_State *L)
{
    return luaL_error(L, "os.exit is not available in a widget preview");
}

struct FlushTarget {
    unsigned char *buf;
    int width;
    int height;
    int stride;
};

void set_error(char *err, int size, const char *msg)
{
    if (err && size > 0)
        std::snprintf(err, static_cast<size_t>(size), "%s", msg ? msg : "");
}

uint32_t processor_tick()
{
    // Milliseconds of processor time; widened first so the product cannot overflow.
    return static_cast<uint32_t>(static_cast<uint64_t>(std::clock()) * 1000u / CLOCKS_PER_SEC);
}

// In full-screen mode the buffer covers the whole display and the area indexes it in display
// coordinates, so rows are width pixels apart both here and in the caller's buffer.
void flush_to_target(lv_display_t *disp, const lv_area_t *area, uint8_t *px_map)
{
    auto *t = static_cast<FlushTarget *>(lv_display_get_user_data(disp));
    if (t && t->buf && area && px_map) {
        const size_t src_stride = static_cast<size_t>(t->width) * 4;
        for (int32_t y = area->y1; y <= area->y2; ++y) {
            if (y < 0 || y >= t->height)
                continue;
            for (int32_t x = area->x1; x <= area->x2; ++x) {
                if (x < 0 || x >= t->width)
                    continue;
                std::memcpy(t->buf + static_cast<size_t>(y) * static_cast<size_t>(t->stride) +
                                4 * static_cast<size_t>(x),
                            px_map + static_cast<size_t>(y) * src_stride + 4 * static_cast<size_t>(x), 4);
            }
        }
    }
    lv_display_flush_ready(disp);
}

// Folder part of path: before the last separator, the separator alone when it leads, "." when none.
char *dir_of(const char *path)
{
    const char *last = nullptr;
    for (const char *p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            last = p;
    if (!last)
        return strdup(".");
    size_t len = last == path ? 1 : static_cast<size_t>(last - path);
    char *out = static_cast<char *>(std::malloc(len + 1));
    if (!out)
        return strdup(".");
    std::memcpy(out, path, len);
    out[len] = '\0';
    return out;
}

bool is_sep(char c)
{
    return c == '/' || c == '\\';
}

void push_json(lua_State *L, const cJSON *item)
{
    if (!lua_checkstack(L, 3) || !item || cJSON_IsNull(item) || cJSON_IsInvalid(item)) {
        lua_pushnil(L);
        return;
    }
    if (cJSON_IsBool(item)) {
        lua_pushboolean(L, cJSON_IsTrue(item));
    } else if (cJSON_IsNumber(item)) {
        lua_pushnumber(L, static_cast<lua_Number>(item->valuedouble));
    } else if (cJSON_IsString(item) || cJSON_IsRaw(item)) {
        lua_pushstring(L, item->valuestring ? item->valuestring : "");
    } else if (cJSON_IsArray(item)) {
        lua_newtable(L);
        lua_Integer i = 1;
        for (const cJSON *c = item->child; c; c = c->next) {
            push_json(L, c);
            lua_rawseti(L, -2, i++);
        }
    } else if (cJSON_IsObject(item)) {
        lua_newtable(L);
        for (const cJSON *c = item->child; c; c = c->next) {
            if (!c->string)
                continue;
            push_json(L, c);
            lua_setfield(L, -2, c->string);
        }
    } else {
        lua_pushnil(L);
    }
}

// Protected: builds the state table from (json text or NULL, width, height) and returns it.
int build_state(lua_State *L)
{
    const char *json = static_cast<const char *>(lua_touserdata(L, 1));
    lua_Integer w = lua_tointeger(L, 2);
    lua_Integer h = lua_tointeger(L, 3);
    lua_newtable(L);
    if (json && *json) {
        cJSON *root = cJSON_Parse(json);
        if (root && cJSON_IsObject(root)) {
            for (const cJSON *c = root->child; c; c = c->next) {
                if (!c->string)
                    continue;
                push_json(L, c);
                lua_setfield(L, -2, c->string);
            }
        }
        cJSON_Delete(root);
    }
    lua_pushinteger(L, 0);
    lua_setfield(L, -2, "x");
    lua_pushinteger(L, 0);
    lua_setfield(L, -2, "y");
    lua_pushinteger(L, w);
    lua_setfield(L, -2, "width");
    lua_pushinteger(L, h);
    lua_setfield(L, -2, "height");
    return 1;
}

// Protected: standard libraries, the module, the preview flag and the search path.
int open_state(lua_State *L)
{
    const char *module_dir = static_cast<const char *>(lua_touserdata(L, 1));
    const char *lib_root = static_cast<const char *>(lua_touserdata(L, 2));
    luaL_openlibs(L);
    lvgl_lua_register(L);
    lua_pushboolean(L, 1);
    lua_setglobal(L, "__peltra_designer_preview");
    if (lua_getglobal(L, "os") == LUA_TTABLE) {
        lua_pushcfunction(L, preview_exit);
        lua_setfield(L, -2, "exit");
    }
    lua_pop(L, 1);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "path");
        const char *old = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        const char *r = lib_root;
        lua_pushfstring(L,
                        "%s/?.lua;%s/?/init.lua;%s/?.lua;%s/?/init.lua;%s/widgets/?.lua;%s/widgets/?/init.lua;"
                        "%s/common/?.lua;%s/common/?/init.lua;%s",
                        module_dir, module_dir, r, r, r, r, r, r, old);
        lua_setfield(L, -3, "path");
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    if (g_state_hook)
        g_state_hook(L);
    return 0;
}

const char *error_text(lua_State *L)
{
    const char *msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    return msg ? msg : "unknown error";
}

std::vector<lv_timer_t *> all_timers()
{
    std::vector<lv_timer_t *> out;
    for (lv_timer_t *t = lv_timer_get_next(nullptr); t; t = lv_timer_get_next(t))
        out.push_back(t);
    return out;
}

// Timers and animations a module left behind would fire later into a closed Lua state or deleted
// widgets, so every timer that did not exist before the call goes (except the toolkit's own
// animation timer, which it keeps for the process), with every animation.
void delete_new_timers(const std::vector<lv_timer_t *> &before)
{
    lv_anim_delete_all();
    bool again = true;
    while (again) {
        again = false;
        for (lv_timer_t *t = lv_timer_get_next(nullptr); t; t = lv_timer_get_next(t)) {
            bool old = t == lv_anim_get_timer();
            for (lv_timer_t *b : before)
                old = old || b == t;
            if (!old) {
                lv_timer_delete(t);
                again = true; // the list changed under the walk: start it again
                break;
            }
        }
    }
}

void apply_fonts(lv_obj_t *screen, const char *font_file, int font_size, const char *asset_root)
{
    if (asset_root && *asset_root) {
        lvgl_lua_set_font_root(asset_root);
        lvgl_lua_set_image_root(asset_root);
        lvgl_lua_set_default_font_file(font_file ? font_file : "", font_size);
    } else if (font_file && *font_file) {
        char *dir = dir_of(font_file);
        lvgl_lua_set_font_root(dir ? dir : ".");
        std::free(dir);
        lvgl_lua_set_default_font_file(font_file, font_size);
    } else {
        lvgl_lua_set_font_root(".");
        lvgl_lua_set_default_font_file("", font_size);
    }
    const lv_font_t *font = lvgl_lua_font_get(nullptr, font_size);
    set_current_ttf_font(font);
    lv_obj_set_style_text_font(screen, font, 0);
}

} // namespace

extern "C" {

void lvgl_offscreen_set_state_hook(void (*hook)(lua_State *L))
{
    g_state_hook = hook;
}

void lvgl_offscreen_set_deadline_ms(int ms)
{
    g_deadline_ms = ms > 0 ? ms : kDefaultDeadlineMs;
}

void lvgl_offscreen_split_module_path(const char *path, char **module_dir, char **library_root)
{
    *module_dir = dir_of(path);
    *library_root = nullptr;
    const size_t n = std::strlen(path);
    for (size_t i = 0; i + 7 <= n; ++i) {
        if (std::strncmp(path + i, "widgets", 7) != 0)
            continue;
        bool starts = i == 0 || is_sep(path[i - 1]);
        bool ends = i + 7 == n || is_sep(path[i + 7]);
        if (!starts || !ends)
            continue;
        if (i > 0) {
            size_t len = i - 1;
            *library_root = static_cast<char *>(std::malloc(len + 1));
            if (*library_root) {
                std::memcpy(*library_root, path, len);
                (*library_root)[len] = '\0';
            }
            return;
        }
        break;
    }
    *library_root = *module_dir ? strdup(*module_dir) : nullptr;
}

BRINDLE_EXPORT int lvgl_lua_render_widget_to_argb32(const char *lua_widget_path, const char *props_json,
                                                    const char *font_file, int font_size, const char *asset_root,
                                                    int width, int height, unsigned char *out_buf, int stride,
                                                    char *err_buf, int err_buf_size)
{
    if (!lua_widget_path || !*lua_widget_path) {
        set_error(err_buf, err_buf_size, "lua_widget_path is empty");
        return 1;
    }
    // The sizes come from the caller: the products are checked before anything is allocated.
    const uint64_t draw_bytes =
        static_cast<uint64_t>(width > 0 ? width : 0) * static_cast<uint64_t>(height > 0 ? height : 0) * 4u;
    const uint64_t out_bytes =
        static_cast<uint64_t>(stride > 0 ? stride : 0) * static_cast<uint64_t>(height > 0 ? height : 0);
    if (width <= 0 || height <= 0 || !out_buf || static_cast<int64_t>(stride) < 4 * static_cast<int64_t>(width) ||
        draw_bytes > UINT32_MAX || (sizeof(size_t) < 8 && out_bytes > static_cast<uint64_t>(SIZE_MAX))) {
        set_error(err_buf, err_buf_size, "invalid output buffer or size");
        return 2;
    }
    std::memset(out_buf, 0, static_cast<size_t>(out_bytes));

    if (!lv_is_initialized())
        lv_init();
    if (!lv_tick_get_cb())
        lv_tick_set_cb(processor_tick);

    const std::vector<lv_timer_t *> timers_before = all_timers();
    lv_display_t *prev_default = lv_display_get_default();
    lv_display_t *disp = lv_display_create(width, height);
    if (!disp) {
        set_error(err_buf, err_buf_size, "failed to create LVGL display");
        return 3;
    }
    lv_display_set_default(disp);
    lv_display_set_color_format(disp, LV_COLOR_FORMAT_ARGB8888);
    FlushTarget target{out_buf, width, height, stride};
    lv_display_set_user_data(disp, &target);
    lv_display_set_flush_cb(disp, flush_to_target);

    lv_obj_t *screen = lv_display_get_screen_active(disp);
    lv_obj_set_style_bg_color(screen, lv_color_white(), 0);
    lv_obj_set_style_bg_opa(screen, 0, 0);
    lv_obj_set_style_border_width(screen, 0, 0);
    lv_obj_set_style_pad_all(screen, 0, 0);

    void *draw_buf = std::malloc(static_cast<size_t>(draw_bytes));
    if (!draw_buf) {
        lv_display_delete(disp);
        lv_display_set_default(prev_default);
        delete_new_timers(timers_before);
        set_error(err_buf, err_buf_size, "failed to allocate LVGL draw buffer");
        return 4;
    }
    lv_display_set_buffers(disp, draw_buf, nullptr, static_cast<uint32_t>(draw_bytes), LV_DISPLAY_RENDER_MODE_FULL);

    apply_fonts(screen, font_file, font_size, asset_root);

    char *module_dir = nullptr;
    char *lib_root = nullptr;
    lvgl_offscreen_split_module_path(lua_widget_path, &module_dir, &lib_root);

    int rc = 0;
    lua_State *L = (module_dir && lib_root) ? luaL_newstate() : nullptr;
    if (L) {
        lua_pushcfunction(L, open_state);
        lua_pushlightuserdata(L, module_dir);
        lua_pushlightuserdata(L, lib_root);
        if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
            lua_close(L);
            L = nullptr;
        }
    }
    if (!L) {
        std::free(module_dir);
        std::free(lib_root);
        lv_display_delete(disp);
        lv_display_set_default(prev_default);
        delete_new_timers(timers_before);
        std::free(draw_buf);
        set_error(err_buf, err_buf_size, "failed to create Lua state");
        return 5;
    }

    g_deadline_hit = false;
    g_deadline_at = monotonic_ms() + g_deadline_ms;
    lua_sethook(L, deadline_hook, LUA_MASKCOUNT, kDeadlineHookCount);

    const int base = lua_gettop(L);
    if (luaL_loadfilex(L, lua_widget_path, nullptr) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
        set_error(err_buf, err_buf_size, error_text(L));
        rc = 6;
    } else if (lua_gettop(L) == base || !lua_istable(L, -1)) {
        set_error(err_buf, err_buf_size, "Lua widget module did not return a table");
        rc = 7;
    } else {
        const int module = lua_gettop(L);
        lua_getfield(L, module, "new");
        if (!lua_isfunction(L, -1)) {
            set_error(err_buf, err_buf_size, "Lua widget module has no new(parent, state) function");
            rc = 8;
        } else {
            push_lv_obj(L, screen);
            lua_pushcfunction(L, build_state);
            lua_pushlightuserdata(L, const_cast<char *>(props_json));
            lua_pushinteger(L, width);
            lua_pushinteger(L, height);
            if (lua_pcall(L, 3, 1, 0) != LUA_OK) {
                lua_remove(L, -2); // the parent handle
                set_error(err_buf, err_buf_size, error_text(L));
                rc = 9;
            } else if (lua_pcall(L, 2, 1, 0) != LUA_OK) {
                set_error(err_buf, err_buf_size, error_text(L));
                rc = 9;
            } else {
                lv_anim_delete_all();
                lv_obj_t *active = lv_display_get_screen_active(disp);
                lv_obj_update_layout(active);
                lv_obj_invalidate(active);
                lv_refr_now(disp);

                const int inst = lua_gettop(L);
                if (lua_istable(L, inst)) {
                    lua_getfield(L, inst, "destroy");
                    if (lua_isfunction(L, -1)) {
                        lua_pushvalue(L, inst);
                        lua_pcall(L, 1, 0, 0); // an error in destroy leaves the picture as drawn
                    }
                }
            }
        }
    }
    lua_settop(L, base);

    std::free(module_dir);
    std::free(lib_root);
    // Widgets go while the Lua state is open, so their delete handlers can still run.
    lv_display_delete(disp);
    lv_display_set_default(prev_default);
    // Animations may call back into Lua as they go, so before the state closes; timers after it,
    // so that handles which delete their own timer when collected do so first.
    lv_anim_delete_all();
    lua_close(L);
    delete_new_timers(timers_before);
    std::free(draw_buf);
    if (g_deadline_hit) {
        // Whatever step the time ran out in, the caller learns that it did.
        set_error(err_buf, err_buf_size, "widget preview exceeded its time limit");
        rc = 10;
    }
    return rc;
}

} // extern "C"
