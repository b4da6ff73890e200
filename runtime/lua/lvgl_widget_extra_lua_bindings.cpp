/**
 * @file lvgl_widget_extra_lua_bindings.cpp
 * Methods bound to one widget class, the methods that one name serves for several widget classes, and the
 * LED methods. Every method takes the widget handle first and does nothing (getters: their
 * neutral result) for a dead handle or a widget of another class.
 *
 * The toolkit keeps pointers to, not copies of, a line's points and a scale's label texts, so the
 * arrays handed to it are owned here: one entry per widget, freed by a delete hook on the widget or
 * when the array is replaced, and only after the widget has been given the new array.
 */
#include "lvgl_widget_extra_lua_bindings.h"
#include "lvgl_textarea_lua_bindings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "src/widgets/arc/lv_arc.h"
#include "src/widgets/bar/lv_bar.h"
#include "src/widgets/chart/lv_chart.h"
#include "src/widgets/checkbox/lv_checkbox.h"
#include "src/widgets/dropdown/lv_dropdown.h"
#include "src/widgets/gif/lv_gif.h"
#include "src/widgets/image/lv_image.h"
#include "src/widgets/label/lv_label.h"
#include "src/widgets/led/lv_led.h"
#include "src/widgets/line/lv_line.h"
#include "src/widgets/list/lv_list.h"
#include "src/widgets/menu/lv_menu.h"
#include "src/widgets/roller/lv_roller.h"
#include "src/widgets/scale/lv_scale.h"
#include "src/widgets/slider/lv_slider.h"
#include "src/widgets/table/lv_table.h"
#include "src/widgets/tabview/lv_tabview.h"
#include "src/widgets/textarea/lv_textarea.h"
#include "src/widgets/tileview/lv_tileview.h"

namespace
{

/* ---- argument helpers ---- */

lv_obj_t *arg_of(lua_State *L, const lv_obj_class_t *cls)
{
    // lv_obj_check_type compares the exact class and does not look at base classes, so a slider
    // fails a test for lv_bar_class. A null result covers both a dead handle and a widget of
    // another class, and the callers treat the two alike.
    lv_obj_t *obj = check_lv_obj(L, 1);
    return obj && lv_obj_check_type(obj, cls) ? obj : nullptr;
}

// A slider is built on the bar class, but the exact class test does not see that, so both classes
// are named. The bar calls work on either one.
bool is_bar(const lv_obj_t *obj)
{
    return lv_obj_check_type(obj, &lv_bar_class) || lv_obj_check_type(obj, &lv_slider_class);
}

// The GIF class derives from the image class and, as with bars, has to be named separately for the
// image calls to accept it.
bool is_image(const lv_obj_t *obj)
{
    return lv_obj_check_type(obj, &lv_image_class) || lv_obj_check_type(obj, &lv_gif_class);
}

lv_obj_t *arg_bar(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    return obj && is_bar(obj) ? obj : nullptr;
}

lv_obj_t *arg_image(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    return obj && is_image(obj) ? obj : nullptr;
}

// Passes 0 as the default, so a call without the argument does not animate. A nonzero number,
// negative ones included, turns animation on.
lv_anim_enable_t opt_anim(lua_State *L, int idx)
{
    return lvgl_lua_opt_i32(L, idx, 0) ? LV_ANIM_ON : LV_ANIM_OFF;
}

// The cast keeps the bit pattern: 5 stays 5, while -1 arrives at the toolkit as 4294967295.
uint32_t check_u32(lua_State *L, int idx)
{
    return static_cast<uint32_t>(lvgl_lua_check_i32(L, idx));
}

/* ---- owned arrays ---- */

struct OwnedArray {
    // The widget is the key of the entry. own_array looks it up before adding, so a list holds at
    // most one entry per widget.
    lv_obj_t *obj;
    void *data;
    // Matches the way data was allocated: one block for points, an array of separate blocks for
    // texts. own_array leaves it unchanged when it replaces data, so one list must keep to one
    // kind of array.
    void (*release)(void *data);
    // Descriptor of the delete callback. It is kept so that the callback can be taken off a widget
    // that lives on after its entry is dropped, as m_set_text_src does for nil.
    lv_event_dsc_t *hook;
    OwnedArray *next;
};

// The lists are file-wide, not per Lua state, and have no lock of their own. As with the toolkit's
// widget calls, access must not overlap.
OwnedArray *g_line_points;  /* (line, point array), newest first */
OwnedArray *g_scale_labels; /* (scale, null-terminated array of text copies), newest first */

void release_plain(void *data)
{
    free(data);
}

// Walks to the null terminator, so the array needs one even when it is only partly filled.
// m_set_text_src gets this from calloc: if entry 3 fails, slots 0 and 1 are freed and slot 2 is
// still null.
void release_texts(void *data)
{
    char **texts = static_cast<char **>(data);
    for (char **t = texts; t && *t; t++)
        free(*t);
    free(texts);
}

// Returns the address of the link that points at the entry, not the entry itself. drop_entry can
// then unlink the head and a middle entry the same way, without searching for the predecessor.
// Adding or removing entries can make the result stale, so use it at once.
OwnedArray **find_entry(OwnedArray **list, const lv_obj_t *obj)
{
    for (OwnedArray **at = list; *at; at = &(*at)->next)
        if ((*at)->obj == obj)
            return at;
    return nullptr;
}

/* Unlink and free the entry; the widget must no longer point at its array. */
void drop_entry(OwnedArray **at)
{
    // The entry is taken out of the list before its memory goes, so the list never holds a link to
    // freed memory.
    OwnedArray *e = *at;
    *at = e->next;
    e->release(e->data);
    free(e);
}

// Runs on LV_EVENT_DELETE with the line as user data, which own_array supplied when it added the
// hook. A line without an entry is left alone.
void on_line_deleted(lv_event_t *e)
{
    if (OwnedArray **at = find_entry(&g_line_points, static_cast<lv_obj_t *>(lv_event_get_user_data(e))))
        drop_entry(at);
}

// Same as on_line_deleted, for the label texts. The hook stays on the scale while texts are
// replaced and comes off only when nil clears them.
void on_scale_deleted(lv_event_t *e)
{
    if (OwnedArray **at = find_entry(&g_scale_labels, static_cast<lv_obj_t *>(lv_event_get_user_data(e))))
        drop_entry(at);
}

/* Make data the widget's owned array. install hands it to the widget; the old array (if any) is
 * freed only afterwards. False when no entry could be made (nothing installed, data not taken). */
bool own_array(OwnedArray **list, lv_event_cb_t hook, lv_obj_t *obj, void *data, void (*release)(void *),
               void (*install)(lv_obj_t *, void *, uint32_t), uint32_t count)
{
    // A widget that already has an entry also has its delete hook, so replacing the array adds no
    // second hook and needs no allocation. This path cannot fail.
    OwnedArray **at = find_entry(list, obj);
    if (at) {
        OwnedArray *e = *at;
        // The old pointer is held back because the widget still reads that array until install has
        // run. Releasing it earlier would leave the widget pointing at freed memory.
        void *old = e->data;
        e->data = data;
        install(obj, data, count);
        e->release(old);
        return true;
    }
    OwnedArray *e = static_cast<OwnedArray *>(malloc(sizeof(OwnedArray)));
    if (!e)
        return false;
    // The hook is added before the entry is linked and before the widget sees the data. If this
    // fails, only the bare entry has to be undone and the caller still owns data.
    e->hook = lv_obj_add_event_cb(obj, hook, LV_EVENT_DELETE, obj);
    if (!e->hook) {
        free(e);
        return false;
    }
    e->obj = obj;
    e->data = data;
    e->release = release;
    // The entry is complete and linked before install runs, so from then on the delete hook can
    // find the array.
    e->next = *list;
    *list = e;
    install(obj, data, count);
    return true;
}

// Fits lv_line_set_points to the untyped install signature of own_array. The line keeps this
// pointer, so data must stay in place until it is replaced or the line is deleted.
void install_points(lv_obj_t *obj, void *data, uint32_t count)
{
    lv_line_set_points(obj, static_cast<const lv_point_precise_t *>(data), count);
}

// The count is unused because the scale finds the end of the texts by their null terminator.
void install_texts(lv_obj_t *obj, void *data, uint32_t)
{
    lv_scale_set_text_src(obj, const_cast<const char **>(static_cast<char **>(data)));
}

/* ---- LED ---- */

int m_led_set_color(lua_State *L)
{
    // The colour is read before the handle is tested, so the argument is checked even for a dead
    // handle. The mask keeps the low 24 bits as 0xRRGGBB: -16711936, which is 0xFF00FF00, becomes
    // 0x00FF00, pure green.
    int32_t rgb = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *led = arg_of(L, &lv_led_class))
        lv_led_set_color(led, lv_color_hex(static_cast<uint32_t>(rgb) & 0xFFFFFFu));
    return 0;
}

int m_led_set_brightness(lua_State *L)
{
    // Clamped before the narrowing cast, which would otherwise wrap: 300 gives 255 rather than 44,
    // and -5 gives 0.
    lua_Integer b = luaL_checkinteger(L, 2);
    if (lv_obj_t *led = arg_of(L, &lv_led_class))
        lv_led_set_brightness(led, static_cast<uint8_t>(b < 0 ? 0 : b > 255 ? 255 : b));
    return 0;
}

int m_led_on(lua_State *L)
{
    if (lv_obj_t *led = arg_of(L, &lv_led_class))
        lv_led_on(led);
    return 0;
}

int m_led_off(lua_State *L)
{
    if (lv_obj_t *led = arg_of(L, &lv_led_class))
        lv_led_off(led);
    return 0;
}

int m_led_toggle(lua_State *L)
{
    if (lv_obj_t *led = arg_of(L, &lv_led_class))
        lv_led_toggle(led);
    return 0;
}

const luaL_Reg led_methods[] = {
    {"set_color", m_led_set_color}, {"set_brightness", m_led_set_brightness},
    {"led_on", m_led_on},           {"led_off", m_led_off},
    {"led_toggle", m_led_toggle},   {nullptr, nullptr},
};

/* ---- arc, bar, drop-down, label, checkbox ---- */

int m_set_bg_angles(lua_State *L)
{
    // The angles are read inside the branch, so for a dead handle or another class the arguments
    // are not looked at. Many of the setters below work this way.
    if (lv_obj_t *arc = arg_of(L, &lv_arc_class))
        lv_arc_set_bg_angles(arc, lvgl_lua_check_i32(L, 2), lvgl_lua_check_i32(L, 3));
    return 0;
}

// Accepts bars and sliders, with an optional third argument that animates the change.
int m_set_start_value(lua_State *L)
{
    if (lv_obj_t *bar = arg_bar(L))
        lv_bar_set_start_value(bar, lvgl_lua_check_i32(L, 2), opt_anim(L, 3));
    return 0;
}

int m_set_left_value(lua_State *L)
{
    if (lv_obj_t *bar = arg_bar(L))
        lv_slider_set_start_value(bar, lvgl_lua_check_i32(L, 2), opt_anim(L, 3));
    return 0;
}

int m_set_orientation(lua_State *L)
{
    if (lv_obj_t *bar = arg_bar(L))
        lv_bar_set_orientation(bar, static_cast<lv_bar_orientation_t>(lvgl_lua_check_i32(L, 2)));
    return 0;
}

int m_set_dir(lua_State *L)
{
    if (lv_obj_t *dd = arg_of(L, &lv_dropdown_class))
        lv_dropdown_set_dir(dd, static_cast<lv_dir_t>(lvgl_lua_check_i32(L, 2)));
    return 0;
}

int m_get_list(lua_State *L)
{
    // The list belongs to the drop-down; Lua only gets a handle to it. One value is returned on
    // either path.
    lv_obj_t *dd = arg_of(L, &lv_dropdown_class);
    push_lv_obj(L, dd ? lv_dropdown_get_list(dd) : nullptr);
    return 1;
}

int m_set_long_mode(lua_State *L)
{
    if (lv_obj_t *label = arg_of(L, &lv_label_class))
        lv_label_set_long_mode(label, static_cast<lv_label_long_mode_t>(lvgl_lua_check_i32(L, 2)));
    return 0;
}

// Uses Lua truth: only nil, false and a missing argument turn recolouring off. The number 0 counts
// as true here, unlike in opt_anim.
int m_set_recolor(lua_State *L)
{
    if (lv_obj_t *label = arg_of(L, &lv_label_class))
        lv_label_set_recolor(label, lua_toboolean(L, 2));
    return 0;
}

int m_set_text_rotation(lua_State *)
{
    return 0;
}

int m_set_checkbox_text(lua_State *L)
{
    if (lv_obj_t *cb = arg_of(L, &lv_checkbox_class))
        lv_checkbox_set_text(cb, luaL_checkstring(L, 2));
    return 0;
}

int m_get_checkbox_text(lua_State *L)
{
    lv_obj_t *cb = arg_of(L, &lv_checkbox_class);
    // lua_pushstring turns a null pointer into nil, so the fallback to an empty string keeps the
    // result a string for a dead handle or another class.
    const char *t = cb ? lv_checkbox_get_text(cb) : nullptr;
    lua_pushstring(L, t ? t : "");
    return 1;
}

/* ---- any widget, lists, menus, rollers ---- */

int m_clean(lua_State *L)
{
    // Deletes the children and keeps the widget itself. Lines and scales among the children get
    // their delete event, which frees their arrays through the hooks above.
    if (lv_obj_t *obj = check_lv_obj(L, 1))
        lv_obj_clean(obj);
    return 0;
}

/* On a text area the text-area method (insert at the cursor); elsewhere a list text item. */
int m_add_text(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    // The Lua stack is still as the caller left it, so the text-area method reads the handle and
    // the text itself, and its own result count is passed on.
    if (obj && lv_obj_check_type(obj, &lv_textarea_class))
        return lvgl_lua_textarea_add_text(L);
    const char *text = luaL_checkstring(L, 2);
    push_lv_obj(L, obj ? lv_list_add_text(obj, text) : nullptr);
    return 1;
}

// Arguments are icon, then text, and both may be left out. The class of the parent is not tested,
// only that its handle is live.
int m_add_btn(lua_State *L)
{
    const char *icon = luaL_optstring(L, 2, nullptr);
    const char *text = luaL_optstring(L, 3, nullptr);
    if (icon && !icon[0])
        icon = nullptr; /* the toolkit would read "" as an image descriptor */
    lv_obj_t *obj = check_lv_obj(L, 1);
    push_lv_obj(L, obj ? lv_list_add_button(obj, icon, text) : nullptr);
    return 1;
}

int m_set_page(lua_State *L)
{
    lv_obj_t *menu = arg_of(L, &lv_menu_class);
    if (!menu)
        return 0;
    // Nil or no argument passes a null page to the menu. A page handle that no longer resolves
    // takes neither branch and leaves the current page showing.
    if (lua_isnoneornil(L, 2)) {
        lv_menu_set_page(menu, nullptr);
    } else if (lv_obj_t *page = check_lv_obj(L, 2)) {
        lv_menu_set_page(menu, page);
    }
    return 0;
}

// Ties a page to another widget, so that clicking obj makes the menu load that page. Nothing is
// registered unless all three handles resolve.
int m_set_load_page_event(lua_State *L)
{
    lv_obj_t *menu = arg_of(L, &lv_menu_class);
    lv_obj_t *obj = check_lv_obj(L, 2);
    lv_obj_t *page = check_lv_obj(L, 3);
    if (menu && obj && page)
        lv_menu_set_load_page_event(menu, obj, page);
    return 0;
}

int m_set_visible_row_count(lua_State *L)
{
    if (lv_obj_t *roller = arg_of(L, &lv_roller_class))
        lv_roller_set_visible_row_count(roller, check_u32(L, 2));
    return 0;
}

/* ---- scale ---- */

int m_set_total_tick_count(lua_State *L)
{
    if (lv_obj_t *scale = arg_of(L, &lv_scale_class))
        lv_scale_set_total_tick_count(scale, check_u32(L, 2));
    return 0;
}

int m_set_major_tick_every(lua_State *L)
{
    if (lv_obj_t *scale = arg_of(L, &lv_scale_class))
        lv_scale_set_major_tick_every(scale, check_u32(L, 2));
    return 0;
}

// Lua truth decides, as in m_set_recolor: set_label_show(0) shows the labels, and a call without
// the argument hides them. The next two switches read their argument the same way.
int m_set_label_show(lua_State *L)
{
    if (lv_obj_t *scale = arg_of(L, &lv_scale_class))
        lv_scale_set_label_show(scale, lua_toboolean(L, 2));
    return 0;
}

int m_set_post_draw(lua_State *L)
{
    if (lv_obj_t *scale = arg_of(L, &lv_scale_class))
        lv_scale_set_post_draw(scale, lua_toboolean(L, 2));
    return 0;
}

int m_set_draw_ticks_on_top(lua_State *L)
{
    if (lv_obj_t *scale = arg_of(L, &lv_scale_class))
        lv_scale_set_draw_ticks_on_top(scale, lua_toboolean(L, 2));
    return 0;
}

int m_set_text_src(lua_State *L)
{
    // Copies the Lua strings into a C array owned by g_scale_labels, since Lua may collect its
    // strings while the scale still reads them. Nil drops the array; a table replaces it.
    lv_obj_t *scale = arg_of(L, &lv_scale_class);
    if (lua_isnoneornil(L, 2)) {
        if (!scale)
            return 0;
        lv_scale_set_text_src(scale, nullptr); /* first stop the scale reading the texts */
        if (OwnedArray **at = find_entry(&g_scale_labels, scale)) {
            // The scale lives on, so its hook must go along with the entry. Otherwise each round
            // of clearing and setting texts would leave one more callback on the scale. The
            // descriptor is read from the entry, so this comes before drop_entry.
            lv_obj_remove_event_dsc(scale, (*at)->hook);
            drop_entry(at);
        }
        return 0;
    }
    // Tested before the handle, so an argument that is not a table raises an error even when the
    // scale is gone.
    luaL_checktype(L, 2, LUA_TTABLE);
    if (!scale)
        return 0;
    size_t n = lua_rawlen(L, 2);
    // One slot more than the number of texts, zeroed, so the array is null-terminated at every
    // moment of the loop. An empty table gives an array holding just the terminator.
    char **texts = static_cast<char **>(calloc(n + 1, sizeof(char *)));
    if (!texts)
        return luaL_error(L, "scale:set_text_src out of memory");
    for (size_t i = 0; i < n; i++) {
        lua_rawgeti(L, 2, static_cast<lua_Integer>(i + 1));
        size_t len = 0;
        // lua_isstring also accepts numbers, so 10 becomes the text "10". lua_tolstring converts
        // the copy on the stack and leaves the table entry as it was.
        const char *s = lua_isstring(L, -1) ? lua_tolstring(L, -1, &len) : nullptr;
        if (!s) {
            // luaL_error does not return, so the copies made so far have to be freed first. The
            // same holds for the error exits below.
            release_texts(texts);
            return luaL_error(L, "scale:set_text_src expects a table of texts (entry %d)", static_cast<int>(i + 1));
        }
        texts[i] = static_cast<char *>(malloc(len + 1));
        if (!texts[i]) {
            release_texts(texts);
            return luaL_error(L, "scale:set_text_src out of memory");
        }
        // Lua keeps a zero byte after each string, so len + 1 copies the terminator too.
        memcpy(texts[i], s, len + 1);
        // Popped only after the copy: the text made from a number is held by nothing but this
        // stack slot. Popping on each pass also keeps the stack from growing with the table.
        lua_pop(L, 1);
    }
    // A false result means the array was not taken, so it is still freed here. After success it
    // belongs to the entry and must not be touched.
    if (!own_array(&g_scale_labels, on_scale_deleted, scale, texts, release_texts, install_texts, 0)) {
        release_texts(texts);
        return luaL_error(L, "scale:set_text_src out of memory");
    }
    return 0;
}

int m_set_angle_range(lua_State *L)
{
    if (lv_obj_t *scale = arg_of(L, &lv_scale_class))
        lv_scale_set_angle_range(scale, check_u32(L, 2));
    return 0;
}

// Scales have a rotation method of their own because m_set_rotation handles just arcs and image
// widgets.
int m_set_scale_rotation(lua_State *L)
{
    if (lv_obj_t *scale = arg_of(L, &lv_scale_class))
        lv_scale_set_rotation(scale, lvgl_lua_check_i32(L, 2));
    return 0;
}

// Arguments are scale, needle, length, value. The needle must be a line widget, as the toolkit
// sets its points to draw it.
int m_set_line_needle_value(lua_State *L)
{
    lv_obj_t *scale = arg_of(L, &lv_scale_class);
    lv_obj_t *needle = check_lv_obj(L, 2);
    int32_t length = lvgl_lua_check_i32(L, 3);
    int32_t value = lvgl_lua_check_i32(L, 4);
    if (scale && needle && lv_obj_check_type(needle, &lv_line_class))
        lv_scale_set_line_needle_value(scale, needle, length, value);
    return 0;
}

// Takes no length, unlike the line version: the image keeps its size and is only turned to point
// at the value. A GIF widget will do as well.
int m_set_image_needle_value(lua_State *L)
{
    lv_obj_t *scale = arg_of(L, &lv_scale_class);
    lv_obj_t *needle = check_lv_obj(L, 2);
    int32_t value = lvgl_lua_check_i32(L, 3);
    if (scale && needle && is_image(needle))
        lv_scale_set_image_needle_value(scale, needle, value);
    return 0;
}

/* ---- line ---- */

int m_set_points(lua_State *L)
{
    // Turns a flat list of coordinates into an array of points owned by g_line_points. The table
    // is checked before the handle, so a malformed one raises an error even when the line is gone.
    lv_obj_t *line = arg_of(L, &lv_line_class);
    if (!lua_istable(L, 2))
        return luaL_error(L, "line:set_points expects {x1,y1,x2,y2,...}");
    size_t n = lua_rawlen(L, 2);
    // At least two points, and no x without its y. {0,0,50,20} has n = 4 and gives 2 points; a
    // list of 5 numbers is refused. The even length also means the loop fills both fields of each
    // point, which malloc leaves unset.
    if (n < 4 || n % 2 != 0)
        return luaL_error(L, "line:set_points expects {x1,y1,x2,y2,...}");
    if (!line)
        return 0;
    size_t count = n / 2;
    lv_point_precise_t *points = static_cast<lv_point_precise_t *>(malloc(count * sizeof(lv_point_precise_t)));
    if (!points)
        return luaL_error(L, "line:set_points out of memory");
    for (size_t i = 0; i < n; i++) {
        // Lua arrays start at 1, hence i + 1. A string that reads as a number is converted, so
        // "12" counts as 12.
        lua_rawgeti(L, 2, static_cast<lua_Integer>(i + 1));
        /* not a number: 0; held to the coordinate limit, so the toolkit never converts an infinity */
        lua_Number raw = lua_tonumber(L, -1);
        // NaN is caught first because comparisons with it are false, so the clamp could not place
        // it sensibly. Clamping happens while the value is still a lua_Number, before it is
        // narrowed to float.
        float v = std::isnan(raw) ? 0.0f
                                  : static_cast<float>(LV_CLAMP(-(lua_Number)LVGL_LUA_COORD_LIMIT, raw,
                                                                (lua_Number)LVGL_LUA_COORD_LIMIT));
        lua_pop(L, 1);
        // Even positions are x and odd ones y: i = 2 fills points[1].x and i = 3 fills
        // points[1].y.
        if (i % 2 == 0)
            points[i / 2].x = v;
        else
            points[i / 2].y = v;
    }
    if (!own_array(&g_line_points, on_line_deleted, line, points, release_plain, install_points,
                   static_cast<uint32_t>(count))) {
        free(points);
        return luaL_error(L, "line:set_points out of memory");
    }
    return 0;
}

/* ---- table ---- */

int m_set_col_cnt(lua_State *L)
{
    if (lv_obj_t *t = arg_of(L, &lv_table_class))
        lv_table_set_column_count(t, check_u32(L, 2));
    return 0;
}

int m_set_row_cnt(lua_State *L)
{
    if (lv_obj_t *t = arg_of(L, &lv_table_class))
        lv_table_set_row_count(t, check_u32(L, 2));
    return 0;
}

int m_set_col_width(lua_State *L)
{
    if (lv_obj_t *t = arg_of(L, &lv_table_class))
        lv_table_set_column_width(t, check_u32(L, 2), lvgl_lua_check_i32(L, 3));
    return 0;
}

// The order is row, column, text, counted from 0. The table widget keeps its own copy of the text,
// so the Lua string need not outlive the call.
int m_set_cell_value(lua_State *L)
{
    if (lv_obj_t *t = arg_of(L, &lv_table_class))
        lv_table_set_cell_value(t, check_u32(L, 2), check_u32(L, 3), luaL_checkstring(L, 4));
    return 0;
}

int m_get_cell_value(lua_State *L)
{
    lv_obj_t *t = arg_of(L, &lv_table_class);
    // The row and column are read only for a live table. A null text becomes an empty string, so
    // Lua gets a string in each case.
    const char *s = t ? lv_table_get_cell_value(t, check_u32(L, 2), check_u32(L, 3)) : nullptr;
    lua_pushstring(L, s ? s : "");
    return 1;
}

int m_get_selected_cell(lua_State *L)
{
    lv_obj_t *t = arg_of(L, &lv_table_class);
    // Two values are returned here as well, so that `row, col = ...` in Lua works alike on both
    // paths.
    if (!t) {
        lua_pushnil(L);
        lua_pushnil(L);
        return 2;
    }
    // Row comes first. When no cell is selected, the toolkit's LV_TABLE_CELL_NONE reaches Lua as a
    // number, not as nil.
    uint32_t row = 0, col = 0;
    lv_table_get_selected_cell(t, &row, &col);
    lua_pushinteger(L, row);
    lua_pushinteger(L, col);
    return 2;
}

/* ---- tab view, tile view ---- */

int m_add_tab(lua_State *L)
{
    // The tab name is checked even for a dead handle. The result is a handle to the new tab's
    // page, to which content can be added.
    lv_obj_t *tv = arg_of(L, &lv_tabview_class);
    const char *name = luaL_checkstring(L, 2);
    push_lv_obj(L, tv ? lv_tabview_add_tab(tv, name) : nullptr);
    return 1;
}

// Tabs count from 0, as in the toolkit and unlike Lua arrays, so set_act(0) shows the first tab.
int m_set_act(lua_State *L)
{
    if (lv_obj_t *tv = arg_of(L, &lv_tabview_class))
        lv_tabview_set_active(tv, check_u32(L, 2), opt_anim(L, 3));
    return 0;
}

int m_get_tab_act(lua_State *L)
{
    lv_obj_t *tv = arg_of(L, &lv_tabview_class);
    // The neutral result 0 is also the index of the first tab, so a caller cannot tell a dead
    // handle from that tab by this value.
    lua_pushinteger(L, tv ? lv_tabview_get_tab_active(tv) : 0);
    return 1;
}

int m_get_tab_count(lua_State *L)
{
    lv_obj_t *tv = arg_of(L, &lv_tabview_class);
    lua_pushinteger(L, tv ? lv_tabview_get_tab_count(tv) : 0);
    return 1;
}

int m_get_tab_button(lua_State *L)
{
    lv_obj_t *tv = arg_of(L, &lv_tabview_class);
    push_lv_obj(L, tv ? lv_tabview_get_tab_button(tv, lvgl_lua_check_i32(L, 2)) : nullptr);
    return 1;
}

int m_get_tab_bar(lua_State *L)
{
    lv_obj_t *tv = arg_of(L, &lv_tabview_class);
    push_lv_obj(L, tv ? lv_tabview_get_tab_bar(tv) : nullptr);
    return 1;
}

int m_get_content(lua_State *L)
{
    lv_obj_t *tv = arg_of(L, &lv_tabview_class);
    push_lv_obj(L, tv ? lv_tabview_get_content(tv) : nullptr);
    return 1;
}

int m_set_tab_bar_position(lua_State *L)
{
    if (lv_obj_t *tv = arg_of(L, &lv_tabview_class))
        lv_tabview_set_tab_bar_position(tv, static_cast<lv_dir_t>(lvgl_lua_check_i32(L, 2)));
    return 0;
}

int m_set_tab_bar_size(lua_State *L)
{
    if (lv_obj_t *tv = arg_of(L, &lv_tabview_class))
        lv_tabview_set_tab_bar_size(tv, lvgl_lua_check_i32(L, 2));
    return 0;
}

int m_rename_tab(lua_State *L)
{
    if (lv_obj_t *tv = arg_of(L, &lv_tabview_class))
        lv_tabview_rename_tab(tv, check_u32(L, 2), luaL_checkstring(L, 3));
    return 0;
}

// The order is column, then row, the reverse of the table methods, with an optional animation flag
// last.
int m_set_tile_id(lua_State *L)
{
    if (lv_obj_t *tv = arg_of(L, &lv_tileview_class))
        lv_tileview_set_tile_by_index(tv, check_u32(L, 2), check_u32(L, 3), opt_anim(L, 4));
    return 0;
}

/* ---- image widgets, GIF ---- */

int m_set_src(lua_State *L)
{
    // GIF widgets are accepted too, but they get the plain image source call here; lv_gif_set_src
    // is reached only through m_gif_set_src.
    lv_obj_t *img = arg_image(L);
    const char *path = luaL_checkstring(L, 2);
    if (!img)
        return 0;
    // The resolved path is a heap string owned by this method. It can be freed right after the
    // call because the image widget stores its own copy of a file path.
    char *src = lvgl_lua_resolve_image_path(path);
    lv_image_set_src(img, src); /* an empty path clears the source */
    free(src);
    return 0;
}

// The factor is in 1/256 steps: 256 is original size, 128 half and 512 double. The x and y
// versions use the same unit for one axis each.
int m_set_image_scale(lua_State *L)
{
    if (lv_obj_t *img = arg_image(L))
        lv_image_set_scale(img, check_u32(L, 2));
    return 0;
}

int m_set_image_scale_x(lua_State *L)
{
    if (lv_obj_t *img = arg_image(L))
        lv_image_set_scale_x(img, check_u32(L, 2));
    return 0;
}

int m_set_image_scale_y(lua_State *L)
{
    if (lv_obj_t *img = arg_image(L))
        lv_image_set_scale_y(img, check_u32(L, 2));
    return 0;
}

int m_set_arc_rotation(lua_State *L)
{
    if (lv_obj_t *arc = arg_of(L, &lv_arc_class))
        lv_arc_set_rotation(arc, lvgl_lua_check_i32(L, 2));
    return 0;
}

/* Arcs and image widgets each have their own rotation. */
int m_set_rotation(lua_State *L)
{
    // The units differ by class: arcs take whole degrees and images tenths of a degree. A quarter
    // turn is 90 on an arc and 900 on an image. Other classes are ignored.
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (!obj)
        return 0;
    if (lv_obj_check_type(obj, &lv_arc_class))
        lv_arc_set_rotation(obj, lvgl_lua_check_i32(L, 2));
    else if (is_image(obj))
        lv_image_set_rotation(obj, lvgl_lua_check_i32(L, 2));
    return 0;
}

// The pivot is the point the image turns and scales around, measured from its top left corner.
int m_set_pivot(lua_State *L)
{
    if (lv_obj_t *img = arg_image(L))
        lv_image_set_pivot(img, lvgl_lua_check_coord(L, 2), lvgl_lua_check_coord(L, 3));
    return 0;
}

int m_set_inner_align(lua_State *L)
{
    // The bounds are the first and last accepted enum names. An alignment placed after
    // LV_IMAGE_ALIGN_COVER in the enum would be ignored until the upper bound is moved.
    int32_t align = lvgl_lua_check_i32(L, 2);
    /* an alignment the toolkit does not know is ignored rather than cast into its enum */
    if (lv_obj_t *img = arg_image(L); img && align >= LV_IMAGE_ALIGN_DEFAULT && align <= LV_IMAGE_ALIGN_COVER)
        lv_image_set_inner_align(img, static_cast<lv_image_align_t>(align));
    return 0;
}

int m_set_antialias(lua_State *L)
{
    if (lv_obj_t *img = arg_image(L))
        lv_image_set_antialias(img, lua_toboolean(L, 2));
    return 0;
}

int m_set_offset_x(lua_State *L)
{
    if (lv_obj_t *img = arg_image(L))
        lv_image_set_offset_x(img, lvgl_lua_check_coord(L, 2));
    return 0;
}

int m_set_offset_y(lua_State *L)
{
    if (lv_obj_t *img = arg_image(L))
        lv_image_set_offset_y(img, lvgl_lua_check_coord(L, 2));
    return 0;
}

int m_gif_set_src(lua_State *L)
{
    // Only an actual GIF widget passes, not a plain image. The path is checked before the handle
    // test, and the resolved copy is freed here.
    lv_obj_t *gif = arg_of(L, &lv_gif_class);
    const char *path = luaL_checkstring(L, 2);
    if (!gif)
        return 0;
    char *src = lvgl_lua_resolve_image_path(path);
    lv_gif_set_src(gif, src); /* an empty path passes no source */
    free(src);
    return 0;
}

int m_gif_restart(lua_State *L)
{
    if (lv_obj_t *gif = arg_of(L, &lv_gif_class))
        lv_gif_restart(gif);
    return 0;
}

int m_gif_pause(lua_State *L)
{
    if (lv_obj_t *gif = arg_of(L, &lv_gif_class))
        lv_gif_pause(gif);
    return 0;
}

int m_gif_resume(lua_State *L)
{
    if (lv_obj_t *gif = arg_of(L, &lv_gif_class))
        lv_gif_resume(gif);
    return 0;
}

int m_gif_set_loop_count(lua_State *L)
{
    if (lv_obj_t *gif = arg_of(L, &lv_gif_class))
        lv_gif_set_loop_count(gif, lvgl_lua_check_i32(L, 2));
    return 0;
}

int m_gif_get_loop_count(lua_State *L)
{
    lv_obj_t *gif = arg_of(L, &lv_gif_class);
    // -1 is the neutral result, since 0 could be mistaken for a real count.
    lua_pushinteger(L, gif ? lv_gif_get_loop_count(gif) : -1);
    return 1;
}

// Methods for different classes sit side by side in this one list, which is why the class tests
// are made inside the methods. The null pair at the end stops code that walks the list.
const luaL_Reg extra_methods[] = {
    {"set_bg_angles", m_set_bg_angles},
    {"set_start_value", m_set_start_value},
    {"set_orientation", m_set_orientation},
    {"set_dir", m_set_dir},
    {"get_list", m_get_list},
    {"set_long_mode", m_set_long_mode},
    {"set_recolor", m_set_recolor},
    {"set_text_rotation", m_set_text_rotation},
    {"set_checkbox_text", m_set_checkbox_text},
    {"get_checkbox_text", m_get_checkbox_text},
    {"clean", m_clean},
    {"add_text", m_add_text},
    {"add_btn", m_add_btn},
    {"set_page", m_set_page},
    {"set_load_page_event", m_set_load_page_event},
    {"set_visible_row_count", m_set_visible_row_count},
    {"set_total_tick_count", m_set_total_tick_count},
    {"set_major_tick_every", m_set_major_tick_every},
    {"set_label_show", m_set_label_show},
    {"set_post_draw", m_set_post_draw},
    {"set_draw_ticks_on_top", m_set_draw_ticks_on_top},
    {"set_text_src", m_set_text_src},
    {"set_angle_range", m_set_angle_range},
    {"set_scale_rotation", m_set_scale_rotation},
    {"set_line_needle_value", m_set_line_needle_value},
    {"set_image_needle_value", m_set_image_needle_value},
    {"set_points", m_set_points},
    {"set_left_value", m_set_left_value},
    {"set_col_cnt", m_set_col_cnt},
    {"set_row_cnt", m_set_row_cnt},
    {"set_col_width", m_set_col_width},
    {"set_cell_value", m_set_cell_value},
    {"get_cell_value", m_get_cell_value},
    {"get_selected_cell", m_get_selected_cell},
    {"add_tab", m_add_tab},
    {"set_act", m_set_act},
    {"get_tab_act", m_get_tab_act},
    {"get_tab_count", m_get_tab_count},
    {"get_tab_button", m_get_tab_button},
    {"get_tab_bar", m_get_tab_bar},
    {"get_content", m_get_content},
    {"set_tab_bar_position", m_set_tab_bar_position},
    {"set_tab_bar_size", m_set_tab_bar_size},
    {"rename_tab", m_rename_tab},
    {"set_tile_id", m_set_tile_id},
    {"set_rotation", m_set_arc_rotation},
    {"set_src", m_set_src},
    {"set_scale", m_set_image_scale},
    {"set_scale_x", m_set_image_scale_x},
    {"set_scale_y", m_set_image_scale_y},
    {"set_rotation", m_set_rotation},
    {"set_pivot", m_set_pivot},
    {"set_inner_align", m_set_inner_align},
    {"set_antialias", m_set_antialias},
    {"set_offset_x", m_set_offset_x},
    {"set_offset_y", m_set_offset_y},
    {"gif_set_src", m_gif_set_src},
    {"gif_restart", m_gif_restart},
    {"gif_pause", m_gif_pause},
    {"gif_resume", m_gif_resume},
    {"gif_set_loop_count", m_gif_set_loop_count},
    {"gif_get_loop_count", m_gif_get_loop_count},
    {nullptr, nullptr},
};

/* ---- dispatch ---- */

int m_set_value(lua_State *L)
{
    // The class tests are exact, so at most one branch runs and sliders need a branch apart from
    // bars. The optional animation flag is read for bars and sliders but not for arcs.
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (!obj)
        return 0;
    if (lv_obj_check_type(obj, &lv_arc_class))
        lv_arc_set_value(obj, lvgl_lua_check_i32(L, 2));
    else if (lv_obj_check_type(obj, &lv_bar_class))
        lv_bar_set_value(obj, lvgl_lua_check_i32(L, 2), opt_anim(L, 3));
    else if (lv_obj_check_type(obj, &lv_slider_class))
        lv_slider_set_value(obj, lvgl_lua_check_i32(L, 2), opt_anim(L, 3));
    return 0;
}

// Turns a Lua number into a chart axis bound: 2.5 gives 3, -2.5 gives -3, and 1e10 gives
// 2147483647. NaN is the one value not equal to itself and gives 0.
int32_t round_axis_bound(lua_Number v)
{
    /* halves away from zero; out-of-range bounds stop at the 32-bit limits */
    if (!(v == v))
        return 0;
    // The limits are tested before the cast because converting a double outside the 32-bit range
    // to int32_t is undefined. Infinities end here too.
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(std::round(v));
}

int m_set_range(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (!obj)
        return 0;
    // Charts come first because their arguments differ: axis, bound, bound, with fractions
    // allowed. The other classes take just two integers.
    if (lv_obj_check_type(obj, &lv_chart_class)) {
        int32_t axis = lvgl_lua_check_i32(L, 2);
        int32_t a = round_axis_bound(luaL_checknumber(L, 3));
        int32_t b = round_axis_bound(luaL_checknumber(L, 4));
        // The bounds may come in either order: 100 and 0 give lo = 0 and hi = 100.
        int32_t lo = a < b ? a : b, hi = a < b ? b : a;
        // Equal bounds are widened so that lo < hi always holds. 5 and 5 become 5 to 6. At
        // INT32_MAX adding 1 would overflow, so hi stays and the next test lowers lo instead,
        // giving 2147483646 to 2147483647.
        if (hi == lo)
            hi = lo == INT32_MAX ? lo : lo + 1;
        if (lo == hi)
            lo--;
        lv_chart_set_axis_range(obj, static_cast<lv_chart_axis_t>(axis), lo, hi);
        return 0;
    }
    bool arc = lv_obj_check_type(obj, &lv_arc_class), bar = lv_obj_check_type(obj, &lv_bar_class),
         slider = lv_obj_check_type(obj, &lv_slider_class), scale = lv_obj_check_type(obj, &lv_scale_class);
    if (!arc && !bar && !slider && !scale)
        return 0;
    // These classes get the bounds as given, neither swapped nor widened.
    int32_t min = lvgl_lua_check_i32(L, 2);
    int32_t max = lvgl_lua_check_i32(L, 3);
    if (arc)
        lv_arc_set_range(obj, min, max);
    else if (bar)
        lv_bar_set_range(obj, min, max);
    else if (slider)
        lv_slider_set_range(obj, min, max);
    else
        lv_scale_set_range(obj, min, max);
    return 0;
}

int m_set_mode(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (!obj)
        return 0;
    // The same number is cast to a different enum for each class, so its meaning depends on the
    // widget: 2 is reverse on an arc but range on a bar.
    int32_t mode = lvgl_lua_check_i32(L, 2);
    if (lv_obj_check_type(obj, &lv_arc_class))
        lv_arc_set_mode(obj, static_cast<lv_arc_mode_t>(mode));
    else if (lv_obj_check_type(obj, &lv_bar_class))
        lv_bar_set_mode(obj, static_cast<lv_bar_mode_t>(mode));
    else if (lv_obj_check_type(obj, &lv_slider_class))
        lv_slider_set_mode(obj, static_cast<lv_slider_mode_t>(mode));
    else if (lv_obj_check_type(obj, &lv_scale_class))
        lv_scale_set_mode(obj, static_cast<lv_scale_mode_t>(mode));
    return 0;
}

int m_get_value(lua_State *L)
{
    // Stays 0 for a dead handle or a class without a value, so Lua gets a number in each case.
    lv_obj_t *obj = check_lv_obj(L, 1);
    lua_Integer v = 0;
    if (obj && lv_obj_check_type(obj, &lv_arc_class))
        v = lv_arc_get_value(obj);
    else if (obj && lv_obj_check_type(obj, &lv_bar_class))
        v = lv_bar_get_value(obj);
    else if (obj && lv_obj_check_type(obj, &lv_slider_class))
        v = lv_slider_get_value(obj);
    lua_pushinteger(L, v);
    return 1;
}

// Both classes take one string with the options separated by newlines. Only the roller reads a
// third argument, its mode, which defaults to normal.
int m_set_options(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (!obj)
        return 0;
    if (lv_obj_check_type(obj, &lv_dropdown_class))
        lv_dropdown_set_options(obj, luaL_checkstring(L, 2));
    else if (lv_obj_check_type(obj, &lv_roller_class))
        lv_roller_set_options(obj, luaL_checkstring(L, 2),
                              static_cast<lv_roller_mode_t>(lvgl_lua_opt_i32(L, 3, LV_ROLLER_MODE_NORMAL)));
    return 0;
}

// The index counts from 0. A roller can animate to the new option; a drop-down ignores the third
// argument.
int m_set_selected(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (!obj)
        return 0;
    if (lv_obj_check_type(obj, &lv_dropdown_class))
        lv_dropdown_set_selected(obj, check_u32(L, 2));
    else if (lv_obj_check_type(obj, &lv_roller_class))
        lv_roller_set_selected(obj, check_u32(L, 2), opt_anim(L, 3));
    return 0;
}

int m_get_selected(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    // 0 doubles as the index of the first option, so it does not by itself show that something was
    // selected.
    lua_Integer v = 0;
    if (obj && lv_obj_check_type(obj, &lv_dropdown_class))
        v = lv_dropdown_get_selected(obj);
    else if (obj && lv_obj_check_type(obj, &lv_roller_class))
        v = lv_roller_get_selected(obj);
    lua_pushinteger(L, v);
    return 1;
}

// Methods whose name serves several classes and whose toolkit call is picked from the widget's
// class at run time.
const luaL_Reg dispatch_methods[] = {
    {"set_value", m_set_value},       {"set_range", m_set_range},
    {"set_mode", m_set_mode},         {"get_value", m_get_value},
    {"set_options", m_set_options},   {"set_selected", m_set_selected},
    {"get_selected", m_get_selected}, {nullptr, nullptr},
};

} // namespace

// Returns static storage, as the two getters below do: the pointer stays valid for the life of the
// program and must not be freed.
const luaL_Reg *lvgl_get_led_methods(void)
{
    return led_methods;
}

const luaL_Reg *lvgl_get_widget_extra_methods(void)
{
    return extra_methods;
}

const luaL_Reg *lvgl_get_widget_dispatch_methods(void)
{
    return dispatch_methods;
}
