/**
 * @file lvgl_obj_lua_bindings.cpp
 * Object methods of widget handles and the Lua event handlers behind add_event_cb.
 */
#include "lvgl_obj_lua_bindings.h"

#include <cstdio>
#include <cstdlib>

#include "src/core/lv_obj_scroll.h"
#include "src/widgets/label/lv_label.h"
#include "src/widgets/checkbox/lv_checkbox.h"
#include "src/widgets/textarea/lv_textarea.h"
#include "src/widgets/arc/lv_arc.h"
#include "src/widgets/keyboard/lv_keyboard.h"

namespace
{

/* One Lua function attached to a widget event. Records are listed so that closing a Lua state can
 * orphan its records (the widgets may outlive the state). */
struct LuaHandler {
    lua_State *L; /* main thread; NULL once the state is closed */
    // Registry slot that keeps the Lua function from being collected while the record exists.
    // LUA_NOREF means there is no function left to call or release.
    int ref;
    // The links are doubled so that one record can be taken out without walking the list, since
    // widgets are deleted in any order.
    LuaHandler *prev;
    LuaHandler *next;
};

// Head of one list that holds the records of every Lua state, newest first. It has no lock of its
// own, so the functions that touch it must not run at the same time on different threads.
LuaHandler *g_handlers = nullptr;

// Only the address matters, the content is not read in this file. Each Lua state has its own
// registry, so the same key can serve all of them.
char g_close_guard_key; /* registry key: the address */

// Takes h out of the list but leaves its memory and its Lua reference alone; free_handler does the
// rest. h must be linked when this is called, because a record with no prev is taken to be the
// head and g_handlers is moved on to h->next.
void unlink_handler(LuaHandler *h)
{
    // With the list A, B, C, removing B makes A point to C and C point back to A. Removing A takes
    // the other branch and makes B the head.
    if (h->prev)
        h->prev->next = h->next;
    else
        g_handlers = h->next;
    if (h->next)
        h->next->prev = h->prev;
}

// Ends a record: drops the Lua reference, unlinks, then frees. The caller must also make sure that
// no event descriptor still holds the pointer, which is why release_handlers clears the user data
// right after this call.
void free_handler(LuaHandler *h)
{
    // An orphaned record has a null L and is skipped here, because its state is closed and its
    // registry must not be touched any more.
    if (h->L && h->ref != LUA_NOREF)
        luaL_unref(h->L, LUA_REGISTRYINDEX, h->ref);
    unlink_handler(h);
    free(h);
}

/* The state closes: its handlers stay attached to widgets that may outlive it, so orphan them. */
void orphan_handlers(lua_State *main)
{
    // The list is shared by all states, so every record is looked at and only those of the closing
    // state are changed. Records are not freed here: event descriptors of living widgets still
    // point to them, and the widget's delete hook frees them later.
    for (LuaHandler *h = g_handlers; h; h = h->next) {
        // Comparing with the main thread works because m_add_event_cb stores the main thread in
        // each record, even if a coroutine made the call.
        if (h->L == main) {
            h->L = nullptr;
            h->ref = LUA_NOREF;
        }
    }
}

// The single C callback behind all Lua event handlers; the user data tells which Lua function to
// run. The function gets one argument, the event code, and its results are dropped.
void lua_event_cb(lv_event_t *e)
{
    LuaHandler *h = static_cast<LuaHandler *>(lv_event_get_user_data(e));
    // Three cases end quietly here: the descriptor was cleared by release_handlers, the state has
    // closed, or the record holds no function.
    if (!h || !h->L || h->ref == LUA_NOREF)
        return;
    // A local copy of the state, as it is still needed to report an error after the call, when h
    // may be gone.
    lua_State *L = h->L;
    // Two slots are needed, one for the function and one for its argument. The toolkit can fire
    // events while other C code is using this Lua stack, so free space is not a given. If the
    // stack cannot grow, the event is not delivered to Lua.
    if (!lua_checkstack(L, 2))
        return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, h->ref);
    // The preprocess bit is masked off, so a script can compare the number with the plain event
    // code.
    lua_pushinteger(L, lv_event_get_code(e) & ~LV_EVENT_PREPROCESS);
    /* h may be freed inside the call (the handler can delete its widget): not touched after it. */
    if (lua_pcall(L, 1, 0, 0) != LUA_OK)
        lvgl_lua_report_callback_error(L, "event");
}

/* Release the records of obj's Lua handlers and detach those handlers. */
void release_handlers(lv_obj_t *obj, bool detach)
{
    // The count is read once, which holds because the loop only clears user data and removes no
    // descriptor, so the indices do not shift.
    uint32_t n = lv_obj_get_event_count(obj);
    for (uint32_t i = 0; i < n; i++) {
        lv_event_dsc_t *dsc = lv_obj_get_event_dsc(obj, i);
        // The callback address tells Lua handlers from others. Descriptors of the toolkit or of
        // C++ code, release_on_delete_cb included, are left as they are.
        if (!dsc || lv_event_dsc_get_cb(dsc) != lua_event_cb)
            continue;
        LuaHandler *h = static_cast<LuaHandler *>(lv_event_dsc_get_user_data(dsc));
        if (h)
            free_handler(h);
        // Clearing the pointer has two uses: lua_event_cb returns early if this descriptor is
        // still called, and the removal below finds its targets by their null user data.
        lv_event_dsc_set_user_data(dsc, nullptr);
    }
    // One call drops all Lua handlers of the widget, since after the loop each of them has the
    // same callback and null user data. During deletion the step is left out, as the descriptors
    // go away with the widget.
    if (detach)
        lv_obj_remove_event_cb_with_user_data(obj, lua_event_cb, nullptr);
}

/* Runs after the widget's own Lua handlers of EVENT_DELETE (it is kept last), so the records of a
 * widget go with it however it is deleted, its parent's deletion included. */
void release_on_delete_cb(lv_event_t *e)
{
    // The current target is the widget whose callbacks are running now. The original target could
    // be a child whose event bubbled up, and then the wrong widget would lose its handlers. No
    // detaching here, because the event list is being walked.
    release_handlers(static_cast<lv_obj_t *>(lv_event_get_current_target(e)), false);
}

/* ---- argument readers ---- */

lv_color_t arg_color(lua_State *L, int idx)
{
    // Only the low 24 bits count, read as 0xRRGGBB. For example 0xFF0000 is pure red, and -1
    // becomes 0xFFFFFF, white.
    return lv_color_hex(static_cast<uint32_t>(lvgl_lua_check_i32(L, idx)) & 0xFFFFFFu);
}

// Keeps the low byte, so values wrap rather than clamp: 255 is fully opaque, 256 becomes 0 and -1
// becomes 255.
lv_opa_t arg_opa(lua_State *L, int idx)
{
    return static_cast<lv_opa_t>(lvgl_lua_check_i32(L, idx) & 0xFF);
}

// The selector combines a widget part and a state. It is optional in Lua; the default 0 means the
// main part in its default state.
lv_style_selector_t arg_selector(lua_State *L, int idx)
{
    return static_cast<lv_style_selector_t>(lvgl_lua_opt_i32(L, idx, 0));
}

/* ---- geometry ---- */

/* An alignment the toolkit knows; others are ignored rather than cast into its enum. */
bool align_ok(int32_t align)
{
    // Both ends are included. The test relies on the toolkit numbering its alignments without gaps
    // between these two names, so it has to be looked at again if that enum is reordered or
    // extended at its end.
    return align >= LV_ALIGN_DEFAULT && align <= LV_ALIGN_OUT_RIGHT_BOTTOM;
}

// Defines a method that takes one coordinate. Here, as in most methods below, the Lua arguments
// are read first and the handle is resolved last; a handle that yields null makes the method do
// nothing and return no values. The coordinate goes through lvgl_lua_check_coord, not through the
// plain integer reader.
#define OBJ_SET_1(fn, call)                                                                                            \
    int fn(lua_State *L)                                                                                               \
    {                                                                                                                  \
        int32_t v = lvgl_lua_check_coord(L, 2);                                                                        \
        lv_obj_t *obj = check_lv_obj(L, 1);                                                                            \
        if (obj)                                                                                                       \
            call(obj, v);                                                                                              \
        return 0;                                                                                                      \
    }

// The same for two coordinates, passed on in the order the script gives them: obj:set_size(100,
// 40) calls lv_obj_set_size(obj, 100, 40).
#define OBJ_SET_2(fn, call)                                                                                            \
    int fn(lua_State *L)                                                                                               \
    {                                                                                                                  \
        int32_t a = lvgl_lua_check_coord(L, 2);                                                                        \
        int32_t b = lvgl_lua_check_coord(L, 3);                                                                        \
        lv_obj_t *obj = check_lv_obj(L, 1);                                                                            \
        if (obj)                                                                                                       \
            call(obj, a, b);                                                                                           \
        return 0;                                                                                                      \
    }

// Defines a getter that returns exactly one integer. A null widget gives 0, which a script cannot
// tell apart from a real 0.
#define OBJ_GET_INT(fn, call)                                                                                          \
    int fn(lua_State *L)                                                                                               \
    {                                                                                                                  \
        lv_obj_t *obj = check_lv_obj(L, 1);                                                                            \
        lua_pushinteger(L, obj ? call(obj) : 0);                                                                       \
        return 1;                                                                                                      \
    }

// Defines a method without arguments or results; a null widget makes it a no-op.
#define OBJ_DO(fn, call)                                                                                               \
    int fn(lua_State *L)                                                                                               \
    {                                                                                                                  \
        lv_obj_t *obj = check_lv_obj(L, 1);                                                                            \
        if (obj)                                                                                                       \
            call(obj);                                                                                                 \
        return 0;                                                                                                      \
    }

// Each line below expands to a complete lua_CFunction. A method becomes visible to scripts only
// when it is also listed in lv_obj_methods.
OBJ_SET_2(m_set_pos, lv_obj_set_pos)
OBJ_SET_1(m_set_x, lv_obj_set_x)
OBJ_SET_1(m_set_y, lv_obj_set_y)
OBJ_SET_2(m_set_size, lv_obj_set_size)
OBJ_SET_1(m_set_width, lv_obj_set_width)
OBJ_SET_1(m_set_height, lv_obj_set_height)
OBJ_SET_1(m_set_content_width, lv_obj_set_content_width)
OBJ_SET_1(m_set_content_height, lv_obj_set_content_height)
OBJ_GET_INT(m_get_x, lv_obj_get_x)
OBJ_GET_INT(m_get_y, lv_obj_get_y)
OBJ_GET_INT(m_get_width, lv_obj_get_width)
OBJ_GET_INT(m_get_height, lv_obj_get_height)
OBJ_GET_INT(m_get_child_count, lv_obj_get_child_count)
OBJ_DO(m_center, lv_obj_center)
OBJ_DO(m_move_foreground, lv_obj_move_foreground)
OBJ_DO(m_move_background, lv_obj_move_background)
OBJ_DO(m_invalidate, lv_obj_invalidate)

int m_get_coords(lua_State *L)
{
    // Preset to zeros so that a null widget still returns four numbers and a script's multiple
    // assignment does not end up with nils.
    lv_area_t a = {0, 0, 0, 0};
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_get_coords(obj, &a);
    // These are absolute coordinates, unlike get_x and get_y, which are relative to the parent.
    // The second corner is inclusive: a widget 100 wide at x1 = 10 has x2 = 109.
    lua_pushinteger(L, a.x1);
    lua_pushinteger(L, a.y1);
    lua_pushinteger(L, a.x2);
    lua_pushinteger(L, a.y2);
    return 4;
}

// Lua arguments are align, then optional x and y offsets that default to 0. An unknown alignment
// leaves the widget where it is and raises no error.
int m_align(lua_State *L)
{
    int32_t align = lvgl_lua_check_i32(L, 2);
    int32_t x = lvgl_lua_opt_coord(L, 3, 0);
    int32_t y = lvgl_lua_opt_coord(L, 4, 0);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj && align_ok(align))
        lv_obj_align(obj, static_cast<lv_align_t>(align), x, y);
    return 0;
}

// Index 2 is the base widget, so the alignment and the offsets sit one place further than in
// m_align. Both handles must resolve, otherwise nothing moves.
int m_align_to(lua_State *L)
{
    int32_t align = lvgl_lua_check_i32(L, 3);
    int32_t x = lvgl_lua_opt_coord(L, 4, 0);
    int32_t y = lvgl_lua_opt_coord(L, 5, 0);
    lv_obj_t *obj = check_lv_obj(L, 1);
    lv_obj_t *base = check_lv_obj(L, 2);
    if (obj && base && align_ok(align))
        lv_obj_align_to(obj, base, static_cast<lv_align_t>(align), x, y);
    return 0;
}

// A null parent is ignored and not passed on, so this method cannot be used to detach a widget
// from the tree.
int m_set_parent(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    lv_obj_t *parent = check_lv_obj(L, 2);
    if (obj && parent)
        lv_obj_set_parent(obj, parent);
    return 0;
}

/* ---- tree and life ---- */

int m_get_parent(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    // The null is passed on to push_lv_obj, so there is one result in every case, for a null
    // handle and for a screen without a parent alike.
    push_lv_obj(L, obj ? lv_obj_get_parent(obj) : nullptr);
    return 1;
}

// The index starts at 0, and the toolkit counts negative ones from the end: 0 is the first child,
// -1 the last. An index out of range yields null, which goes to push_lv_obj like a null handle.
int m_get_child(lua_State *L)
{
    int32_t idx = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    push_lv_obj(L, obj ? lv_obj_get_child(obj, idx) : nullptr);
    return 1;
}

int m_delete(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    /* Handler records go with the widget and its children through their delete hooks. */
    if (obj)
        lv_obj_delete(obj);
    // Done after the deletion, because Lua handlers of EVENT_DELETE run inside lv_obj_delete. It
    // is also done when the handle held no widget, so deleting twice through one handle is
    // harmless to the second call.
    lvgl_lua_clear_obj_handle(L, 1);
    return 0;
}

/* ---- flags and states ---- */

int m_add_flag(lua_State *L)
{
    // Flags are a bit mask and are passed on without a range check, so a script can join several
    // with a bitwise or and set them in one call.
    int32_t f = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_add_flag(obj, static_cast<lv_obj_flag_t>(f));
    return 0;
}

int m_remove_flag(lua_State *L)
{
    int32_t f = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_remove_flag(obj, static_cast<lv_obj_flag_t>(f));
    return 0;
}

// With several bits in the argument, the toolkit answers true only if all of them are set. A null
// widget gives false.
int m_has_flag(lua_State *L)
{
    int32_t f = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    lua_pushboolean(L, obj && lv_obj_has_flag(obj, static_cast<lv_obj_flag_t>(f)));
    return 1;
}

// States are a bit mask as well. Styles whose selector names a state take effect while the widget
// is in it.
int m_add_state(lua_State *L)
{
    int32_t s = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_add_state(obj, static_cast<lv_state_t>(s));
    return 0;
}

int m_remove_state(lua_State *L)
{
    int32_t s = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_remove_state(obj, static_cast<lv_state_t>(s));
    return 0;
}

// Returns one boolean in every case; a null widget counts as not being in the state.
int m_has_state(lua_State *L)
{
    int32_t s = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    lua_pushboolean(L, obj && lv_obj_has_state(obj, static_cast<lv_state_t>(s)));
    return 1;
}

/* ---- layout ---- */

int m_set_flex_flow(lua_State *L)
{
    // The number is cast to the enum as it is, with no check like align_ok.
    int32_t flow = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_set_flex_flow(obj, static_cast<lv_flex_flow_t>(flow));
    return 0;
}

// All three placements are required: along the main axis, across it within a track, and of the
// tracks themselves.
int m_set_flex_align(lua_State *L)
{
    int32_t main_place = lvgl_lua_check_i32(L, 2);
    int32_t cross = lvgl_lua_check_i32(L, 3);
    int32_t track = lvgl_lua_check_i32(L, 4);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_set_flex_align(obj, static_cast<lv_flex_align_t>(main_place), static_cast<lv_flex_align_t>(cross),
                              static_cast<lv_flex_align_t>(track));
    return 0;
}

int m_set_flex_grow(lua_State *L)
{
    int32_t grow = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    // The toolkit stores the factor in a byte, so only the low 8 bits are kept: 1 stays 1, 256
    // becomes 0 and 257 becomes 1. A factor of 0 means the widget does not grow.
    if (obj)
        lv_obj_set_flex_grow(obj, static_cast<uint8_t>(grow & 0xFF));
    return 0;
}

// Undoes set_flex_flow by taking the layout off; children are then placed by their own positions.
int m_clear_layout(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_set_layout(obj, LV_LAYOUT_NONE);
    return 0;
}

int m_set_scrollbar_mode(lua_State *L)
{
    int32_t mode = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_set_scrollbar_mode(obj, static_cast<lv_scrollbar_mode_t>(mode));
    return 0;
}

// Directions are bits too, so horizontal and vertical scrolling can be allowed together or
// separately.
int m_set_scroll_dir(lua_State *L)
{
    int32_t dir = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_set_scroll_dir(obj, static_cast<lv_dir_t>(dir));
    return 0;
}

int m_set_scroll_snap_x(lua_State *L)
{
    int32_t snap = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_set_scroll_snap_x(obj, static_cast<lv_scroll_snap_t>(snap));
    return 0;
}

int m_set_scroll_snap_y(lua_State *L)
{
    int32_t snap = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_set_scroll_snap_y(obj, static_cast<lv_scroll_snap_t>(snap));
    return 0;
}

int m_scroll_to_view(lua_State *L)
{
    // Lua truth rules apply: a missing argument, nil or false scrolls at once, while anything
    // else, the number 0 included, animates.
    bool anim = lua_toboolean(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj)
        lv_obj_scroll_to_view(obj, anim ? LV_ANIM_ON : LV_ANIM_OFF);
    return 0;
}

/* ---- text ---- */

int m_set_text(lua_State *L)
{
    // Numbers are accepted and turned into text, so set_text(42) shows 42. The C string ends at
    // the first zero byte, so a Lua string with one inside is shown only up to it.
    const char *text = luaL_checkstring(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    // A null widget returns quietly before the type tests, so the error at the end is raised only
    // for a living widget of another type.
    if (!obj)
        return 0;
    // lv_obj_check_type compares the exact class and ignores base classes. At most one of the
    // three tests can match, so their order does not matter.
    if (lv_obj_check_type(obj, &lv_checkbox_class)) {
        lv_checkbox_set_text(obj, text);
        return 0;
    }
    if (lv_obj_check_type(obj, &lv_textarea_class)) {
        lv_textarea_set_text(obj, text);
        return 0;
    }
    if (lv_obj_check_type(obj, &lv_label_class)) {
        lv_label_set_text(obj, text);
        return 0;
    }
    (void)text;
    // Unlike most methods here, an unfit widget type raises a Lua error, so a wrong call shows up
    // in the script. luaL_error does not return; the return only satisfies the compiler.
    return luaL_error(L, "set_text is not supported for this LVGL object type");
}

// Mirrors m_set_text for the same three types but raises no error: another type or a null widget
// gives an empty string.
int m_get_text(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    const char *text = nullptr;
    if (obj) {
        if (lv_obj_check_type(obj, &lv_textarea_class))
            text = lv_textarea_get_text(obj);
        if (lv_obj_check_type(obj, &lv_checkbox_class))
            text = lv_checkbox_get_text(obj);
        if (lv_obj_check_type(obj, &lv_label_class))
            text = lv_label_get_text(obj);
    }
    // Lua makes its own copy, so the result stays valid after the widget changes its text or is
    // deleted. Replacing null matters because lua_pushstring would push nil for it.
    lua_pushstring(L, text ? text : "");
    return 1;
}

/* ---- Lua event callbacks ---- */

int m_add_event_cb(lua_State *L)
{
    // Lua call: obj:add_event_cb(function, code). The function is checked before anything is
    // allocated, so a wrong argument leaves nothing behind.
    luaL_checktype(L, 2, LUA_TFUNCTION);
    int32_t code = lvgl_lua_check_i32(L, 3);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (!obj)
        return 0;
    LuaHandler *h = static_cast<LuaHandler *>(malloc(sizeof(LuaHandler)));
    if (!h)
        return 0;
    // Set up before the record is linked, so that orphan_handlers is in place by the time a record
    // refers to this state.
    lvgl_lua_ensure_close_guard(L, &g_close_guard_key, orphan_handlers);
    // The main thread is stored because the caller may be a coroutine that is collected long
    // before the event fires. orphan_handlers also compares against it.
    h->L = main_thread(L);
    // luaL_ref pops the value it stores, so a copy is pushed and the argument at index 2 stays in
    // place.
    lua_pushvalue(L, 2);
    h->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    h->prev = nullptr;
    h->next = g_handlers;
    if (g_handlers)
        g_handlers->prev = h;
    // The record is linked before the callback is attached, because free_handler on the failure
    // path below expects it to be in the list.
    g_handlers = h;
    // The record travels as user data of the descriptor; that is how lua_event_cb and
    // release_handlers find it again. If the toolkit cannot add the callback, reference, link and
    // memory are all given back.
    if (!lv_obj_add_event_cb(obj, lua_event_cb, static_cast<lv_event_code_t>(code), h)) {
        free_handler(h);
        return 0;
    }
    /* Keep the release hook after every Lua handler, so Lua handlers of EVENT_DELETE still run. */
    lv_obj_remove_event_cb_with_user_data(obj, release_on_delete_cb, nullptr);
    // Removing and adding again moves the hook to the end and keeps it single. With one handler
    // the list is A, hook; adding B gives A, B, hook. If the hook ran before B, B's record would
    // be gone and B would be skipped.
    lv_obj_add_event_cb(obj, release_on_delete_cb, LV_EVENT_DELETE, nullptr);
    return 0;
}

// Takes no function or code: every Lua handler of the widget goes at once, while callbacks added
// by C or C++ stay. A handler may call this on its own widget, which is one more way its record
// can vanish during lua_event_cb.
int m_remove_event_cb(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj) {
        release_handlers(obj, true);
        // With no records left the hook has nothing to release; the next add_event_cb puts it
        // back.
        lv_obj_remove_event_cb_with_user_data(obj, release_on_delete_cb, nullptr);
    }
    return 0;
}

/* ---- arc and keyboard ---- */

int m_set_arc_width(lua_State *L)
{
    int32_t w = lvgl_lua_check_coord(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj) {
        // Selector 0 is the background arc and LV_PART_INDICATOR the value arc on top of it. Both
        // get the same width, so they cover each other.
        lv_obj_set_style_arc_width(obj, w, 0);
        lv_obj_set_style_arc_width(obj, w, LV_PART_INDICATOR);
    }
    return 0;
}

int m_set_arc_rotation(lua_State *L)
{
    int32_t angle = lvgl_lua_check_i32(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    // The exact class is tested first because lv_arc_set_rotation works on arc data that other
    // widgets do not have. Other types are ignored without an error.
    if (obj && lv_obj_check_type(obj, &lv_arc_class))
        lv_arc_set_rotation(obj, angle);
    return 0;
}

// Joins a keyboard to the text area it types into. The first handle must be exactly a keyboard; a
// null text area is ignored, so this does not unlink the current one.
int m_keyboard_set_textarea(lua_State *L)
{
    lv_obj_t *kb = check_lv_obj(L, 1);
    lv_obj_t *ta = check_lv_obj(L, 2);
    if (kb && ta && lv_obj_check_type(kb, &lv_keyboard_class))
        lv_keyboard_set_textarea(kb, ta);
    return 0;
}

/* ---- style setters ---- */

#define STYLE_COLOR(prop)                                                                                              \
    int s_##prop(lua_State *L)                                                                                         \
    {                                                                                                                  \
        lv_color_t v = arg_color(L, 2);                                                                                \
        lv_style_selector_t sel = arg_selector(L, 3);                                                                  \
        lv_obj_t *obj = check_lv_obj(L, 1);                                                                            \
        if (obj)                                                                                                       \
            lv_obj_set_style_##prop(obj, v, sel);                                                                      \
        return 0;                                                                                                      \
    }

// Opacity goes through arg_opa, so it wraps at a byte instead of clamping.
#define STYLE_OPA(prop)                                                                                                \
    int s_##prop(lua_State *L)                                                                                         \
    {                                                                                                                  \
        lv_opa_t v = arg_opa(L, 2);                                                                                    \
        lv_style_selector_t sel = arg_selector(L, 3);                                                                  \
        lv_obj_t *obj = check_lv_obj(L, 1);                                                                            \
        if (obj)                                                                                                       \
            lv_obj_set_style_##prop(obj, v, sel);                                                                      \
        return 0;                                                                                                      \
    }

// The value follows Lua truth rules: nil, false or nothing turns the property off, and the number
// 0 turns it on.
#define STYLE_BOOL(prop)                                                                                               \
    int s_##prop(lua_State *L)                                                                                         \
    {                                                                                                                  \
        bool v = lua_toboolean(L, 2);                                                                                  \
        lv_style_selector_t sel = arg_selector(L, 3);                                                                  \
        lv_obj_t *obj = check_lv_obj(L, 1);                                                                            \
        if (obj)                                                                                                       \
            lv_obj_set_style_##prop(obj, v, sel);                                                                      \
        return 0;                                                                                                      \
    }

/* Widths, paddings, offsets and spaces: coordinates, clamped to the toolkit's range. */
#define STYLE_INT(prop, type)                                                                                          \
    int s_##prop(lua_State *L)                                                                                         \
    {                                                                                                                  \
        int32_t v = lvgl_lua_check_coord(L, 2);                                                                        \
        lv_style_selector_t sel = arg_selector(L, 3);                                                                  \
        lv_obj_t *obj = check_lv_obj(L, 1);                                                                            \
        if (obj)                                                                                                       \
            lv_obj_set_style_##prop(obj, static_cast<type>(v), sel);                                                   \
        return 0;                                                                                                      \
    }

/* Letter and line spacing: the toolkit multiplies them by the number of glyphs and lines, so they
 * are held to a span no panel needs more of (the coordinate range would overflow those products). */
const int32_t kMaxTextSpacing = 1024;

// Values beyond the limit are cut to it, not refused: 5000 becomes 1024, -5000 becomes -1024 and 3
// stays 3. Negative spacing is allowed and moves glyphs or lines closer together.
#define STYLE_SPACING(prop)                                                                                            \
    int s_##prop(lua_State *L)                                                                                         \
    {                                                                                                                  \
        int32_t v = LV_CLAMP(-kMaxTextSpacing, lvgl_lua_check_coord(L, 2), kMaxTextSpacing);                           \
        lv_style_selector_t sel = arg_selector(L, 3);                                                                  \
        lv_obj_t *obj = check_lv_obj(L, 1);                                                                            \
        if (obj)                                                                                                       \
            lv_obj_set_style_##prop(obj, v, sel);                                                                      \
        return 0;                                                                                                      \
    }

/* Enumerated styles: a value outside [0, max] (a bit set for masks) is ignored, never stored. */
#define STYLE_ENUM(prop, type, valid)                                                                                  \
    int s_##prop(lua_State *L)                                                                                         \
    {                                                                                                                  \
        int32_t v = lvgl_lua_check_i32(L, 2);                                                                          \
        lv_style_selector_t sel = arg_selector(L, 3);                                                                  \
        lv_obj_t *obj = check_lv_obj(L, 1);                                                                            \
        if (obj && (valid))                                                                                            \
            lv_obj_set_style_##prop(obj, static_cast<type>(v), sel);                                                   \
        return 0;                                                                                                      \
    }

// The property name is pasted into both names: STYLE_COLOR(bg_color) defines s_bg_color, which
// calls lv_obj_set_style_bg_color. It must therefore be spelled as in the toolkit. The condition
// given to STYLE_ENUM is placed inside the function and refers to its local v. For border_side,
// one foreign bit is enough to drop the whole value: 3 is two known sides and is stored, 32 lies
// outside the mask and is ignored.
STYLE_COLOR(bg_color)
STYLE_COLOR(line_color)
STYLE_COLOR(text_color)
STYLE_COLOR(border_color)
STYLE_COLOR(shadow_color)
STYLE_COLOR(outline_color)
STYLE_COLOR(arc_color)
STYLE_OPA(bg_opa)
STYLE_OPA(line_opa)
STYLE_OPA(text_opa)
STYLE_OPA(border_opa)
STYLE_OPA(shadow_opa)
STYLE_OPA(outline_opa)
STYLE_OPA(opa)
STYLE_BOOL(line_rounded)
STYLE_BOOL(arc_rounded)
STYLE_INT(line_width, int32_t)
STYLE_INT(width, int32_t)
STYLE_INT(height, int32_t)
STYLE_INT(length, int32_t)
STYLE_INT(border_width, int32_t)
STYLE_INT(radius, int32_t)
STYLE_INT(shadow_width, int32_t)
STYLE_INT(shadow_offset_x, int32_t)
STYLE_INT(shadow_offset_y, int32_t)
STYLE_INT(shadow_spread, int32_t)
STYLE_INT(outline_width, int32_t)
STYLE_INT(outline_pad, int32_t)
STYLE_INT(pad_top, int32_t)
STYLE_INT(pad_bottom, int32_t)
STYLE_INT(pad_left, int32_t)
STYLE_INT(pad_right, int32_t)
STYLE_INT(pad_row, int32_t)
STYLE_INT(pad_column, int32_t)
STYLE_SPACING(text_line_space)
STYLE_SPACING(text_letter_space)
STYLE_INT(transform_pivot_x, int32_t)
STYLE_INT(transform_pivot_y, int32_t)
STYLE_INT(transform_rotation, int32_t)
STYLE_ENUM(text_align, lv_text_align_t, v >= LV_TEXT_ALIGN_AUTO && v <= LV_TEXT_ALIGN_RIGHT)
STYLE_ENUM(border_side, lv_border_side_t, (v & ~(LV_BORDER_SIDE_FULL | LV_BORDER_SIDE_INTERNAL)) == 0)

int s_pad_all(lua_State *L)
{
    // One value for the four sides, all under the same selector. The gaps between children,
    // pad_row and pad_column, are not changed.
    int32_t v = lvgl_lua_check_coord(L, 2);
    lv_style_selector_t sel = arg_selector(L, 3);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj) {
        lv_obj_set_style_pad_left(obj, v, sel);
        lv_obj_set_style_pad_right(obj, v, sel);
        lv_obj_set_style_pad_top(obj, v, sel);
        lv_obj_set_style_pad_bottom(obj, v, sel);
    }
    return 0;
}

// Accepts a font handle or a number that lvgl_lua_font_get turns into a font. The Lua type is
// tested with lua_type, so a numeric string such as "16" is refused with a type error, as is nil.
int s_text_font(lua_State *L)
{
    const lv_font_t *font = nullptr;
    int type = lua_type(L, 2);
    if (type == LUA_TUSERDATA || type == LUA_TLIGHTUSERDATA)
        font = lvgl_lua_check_font(L, 2); /* an empty handle or another userdata sets nothing */
    else if (type == LUA_TNUMBER)
        font = lvgl_lua_font_get(nullptr, static_cast<int>(lvgl_lua_check_i32(L, 2)));
    else
        return luaL_typeerror(L, 2, "lv_font or integer");
    lv_style_selector_t sel = arg_selector(L, 3);
    lv_obj_t *obj = check_lv_obj(L, 1);
    // A null font leaves the current style value in place, so a lookup that finds nothing does not
    // reset the text font.
    if (obj && font)
        lv_obj_set_style_text_font(obj, font, sel);
    return 0;
}

// Builds one table row from a property name: STYLE_ENTRY(bg_color) gives the Lua name
// set_style_bg_color and the function s_bg_color. The function must be defined above the table, by
// a STYLE_ macro or by hand like s_pad_all.
#define STYLE_ENTRY(prop)                                                                                              \
    {                                                                                                                  \
        "set_style_" #prop, s_##prop                                                                                   \
    }

// Maps Lua method names to functions. Some functions have two names: delete and del, remove_flag
// and clear_flag, remove_state and clear_state. The null pair at the end marks the end of the
// array for code that walks it, so new rows go before it.
const luaL_Reg lv_obj_methods[] = {
    {"set_pos", m_set_pos},
    {"set_x", m_set_x},
    {"set_y", m_set_y},
    {"set_size", m_set_size},
    {"set_width", m_set_width},
    {"set_height", m_set_height},
    {"set_content_width", m_set_content_width},
    {"set_content_height", m_set_content_height},
    {"get_x", m_get_x},
    {"get_y", m_get_y},
    {"get_width", m_get_width},
    {"get_height", m_get_height},
    {"get_coords", m_get_coords},
    {"align", m_align},
    {"align_to", m_align_to},
    {"center", m_center},
    {"set_parent", m_set_parent},
    {"get_parent", m_get_parent},
    {"get_child", m_get_child},
    {"get_child_count", m_get_child_count},
    {"move_foreground", m_move_foreground},
    {"move_background", m_move_background},
    {"delete", m_delete},
    {"del", m_delete},
    {"invalidate", m_invalidate},
    {"add_flag", m_add_flag},
    {"remove_flag", m_remove_flag},
    {"clear_flag", m_remove_flag},
    {"has_flag", m_has_flag},
    {"add_state", m_add_state},
    {"remove_state", m_remove_state},
    {"clear_state", m_remove_state},
    {"has_state", m_has_state},
    {"set_flex_flow", m_set_flex_flow},
    {"set_flex_align", m_set_flex_align},
    {"set_flex_grow", m_set_flex_grow},
    {"clear_layout", m_clear_layout},
    {"set_scrollbar_mode", m_set_scrollbar_mode},
    {"set_scroll_dir", m_set_scroll_dir},
    {"set_scroll_snap_x", m_set_scroll_snap_x},
    {"set_scroll_snap_y", m_set_scroll_snap_y},
    {"scroll_to_view", m_scroll_to_view},
    {"set_text", m_set_text},
    {"get_text", m_get_text},
    {"add_event_cb", m_add_event_cb},
    {"remove_event_cb", m_remove_event_cb},
    {"set_arc_width", m_set_arc_width},
    {"set_arc_rotation", m_set_arc_rotation},
    {"keyboard_set_textarea", m_keyboard_set_textarea},
    STYLE_ENTRY(bg_color),
    STYLE_ENTRY(line_color),
    STYLE_ENTRY(text_color),
    STYLE_ENTRY(border_color),
    STYLE_ENTRY(shadow_color),
    STYLE_ENTRY(outline_color),
    STYLE_ENTRY(arc_color),
    STYLE_ENTRY(bg_opa),
    STYLE_ENTRY(line_opa),
    STYLE_ENTRY(text_opa),
    STYLE_ENTRY(border_opa),
    STYLE_ENTRY(shadow_opa),
    STYLE_ENTRY(outline_opa),
    STYLE_ENTRY(opa),
    STYLE_ENTRY(line_rounded),
    STYLE_ENTRY(arc_rounded),
    STYLE_ENTRY(line_width),
    STYLE_ENTRY(width),
    STYLE_ENTRY(height),
    STYLE_ENTRY(length),
    STYLE_ENTRY(border_width),
    STYLE_ENTRY(radius),
    STYLE_ENTRY(shadow_width),
    STYLE_ENTRY(shadow_offset_x),
    STYLE_ENTRY(shadow_offset_y),
    STYLE_ENTRY(shadow_spread),
    STYLE_ENTRY(outline_width),
    STYLE_ENTRY(outline_pad),
    STYLE_ENTRY(pad_top),
    STYLE_ENTRY(pad_bottom),
    STYLE_ENTRY(pad_left),
    STYLE_ENTRY(pad_right),
    STYLE_ENTRY(pad_row),
    STYLE_ENTRY(pad_column),
    STYLE_ENTRY(text_line_space),
    STYLE_ENTRY(text_letter_space),
    STYLE_ENTRY(transform_pivot_x),
    STYLE_ENTRY(transform_pivot_y),
    STYLE_ENTRY(transform_rotation),
    STYLE_ENTRY(text_align),
    STYLE_ENTRY(border_side),
    STYLE_ENTRY(pad_all),
    STYLE_ENTRY(text_font),
    {nullptr, nullptr},
};

} // namespace

// Hands out the table itself, not a copy. It has static storage, so the pointer stays valid for
// the whole run and the caller must not free it.
const luaL_Reg *lvgl_get_obj_methods(void)
{
    return lv_obj_methods;
}

// Counts by walking the list, so the cost grows with the number of records. Records orphaned by a
// closed state are counted too until their widget is deleted or its handlers are removed.
size_t lvgl_lua_live_handler_count(void)
{
    size_t n = 0;
    for (LuaHandler *h = g_handlers; h; h = h->next)
        n++;
    return n;
}
