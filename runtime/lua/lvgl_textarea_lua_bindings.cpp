/**
 * @file lvgl_textarea_lua_bindings.cpp
 * Text area methods and textarea_get_text. Positions count characters of the UTF-8 text; the
 * selection is the internal label's range, end exclusive, 0xFFFF at both ends when none.
 */
#include "lvgl_textarea_lua_bindings.h"

#include "src/widgets/label/lv_label.h"
#include "src/widgets/textarea/lv_textarea.h"

namespace
{

// Gives Lua scripts editing, cursor and selection control over text areas. Methods resolve
// argument 1 through arg_textarea, which yields null for any object whose class is not exactly
// lv_textarea_class; setters then do nothing and getters push a fallback. Selection ends are read
// from the inner label in characters, then turned into byte offsets when text is extracted, or
// into a count of single deletions when it is removed. Removal runs under a DeleteWatch on the
// stack, because the widget may vanish midway.
lv_obj_t *arg_textarea(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    return obj && lv_obj_check_type(obj, &lv_textarea_class) ? obj : nullptr;
}

/* Set when the watched widget is deleted: text edits send events whose handlers may delete the
 * text area, so loops over edits stop as soon as it is gone. */
struct DeleteWatch {
    // Once true, the widget pointer must not be used again, not even to remove the callback.
    bool gone;
};

void watch_delete_cb(lv_event_t *e)
{
    static_cast<DeleteWatch *>(lv_event_get_user_data(e))->gone = true;
}

// The event keeps a pointer to w, so w must outlive the registration: call watch_end before w
// leaves scope.
void watch_begin(lv_obj_t *obj, DeleteWatch *w)
{
    w->gone = false;
    lv_obj_add_event_cb(obj, watch_delete_cb, LV_EVENT_DELETE, w);
}

void watch_end(lv_obj_t *obj, DeleteWatch *w)
{
    // A deleted widget took its event list with it, so there is nothing left to unregister and obj
    // is dangling.
    if (!w->gone)
        lv_obj_remove_event_cb_with_user_data(obj, watch_delete_cb, w);
}

bool has_selection(lv_obj_t *ta)
{
    return lv_textarea_text_is_selected(ta);
}

/* Byte length of the UTF-8 character that starts with c. */
size_t utf8_len(unsigned char c)
{
    // The high bits of the lead byte give the length: 0xC3 masked with 0xE0 is 0xC0, hence 2
    // bytes.
    if ((c & 0x80) == 0)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    // Continuation bytes and invalid leads count as one byte, so callers advance on malformed text
    // too.
    return 1;
}

/* Byte offset after stepping over n characters of text, stopping at its end. */
size_t utf8_offset(const char *text, uint32_t n)
{
    size_t at = 0;
    // With n = 2 and text made of a one-byte, a two-byte and a one-byte character, the result is 1
    // + 2 = 3.
    for (uint32_t i = 0; i < n && text[at]; i++) {
        size_t len = utf8_len(static_cast<unsigned char>(text[at]));
        // Testing each byte for the terminator keeps a sequence cut short at the end from carrying
        // the offset past it.
        for (size_t k = 0; k < len && text[at]; k++)
            at++;
    }
    return at;
}

/* Number of characters of text. */
uint32_t utf8_count(const char *text)
{
    uint32_t n = 0;
    // Null text counts as 0 characters. The stepping matches utf8_offset, so both agree on where
    // characters begin, malformed bytes included.
    for (size_t at = 0; text && text[at]; n++) {
        size_t len = utf8_len(static_cast<unsigned char>(text[at]));
        for (size_t k = 0; k < len && text[at]; k++)
            at++;
    }
    return n;
}

/* Clear the selection, put the cursor at its end and delete back to its start. Ends past the
 * text count as its end, so a stale range never deletes text before its start. */
void delete_selected(lv_obj_t *ta)
{
    lv_obj_t *label = lv_textarea_get_label(ta);
    // Both ends must be read before the selection is cleared below, which discards them.
    uint32_t s = lv_label_get_text_selection_start(label);
    uint32_t e = lv_label_get_text_selection_end(label);
    uint32_t count = utf8_count(lv_textarea_get_text(ta));
    // The ends may come in either order. With s = 7, e = 3 and 5 characters of text, lo = 3 and hi
    // = 7 before clamping, then hi = 5, so two characters are deleted.
    uint32_t lo = s < e ? s : e;
    uint32_t hi = s < e ? e : s;
    lo = lo < count ? lo : count;
    hi = hi < count ? hi : count;
    DeleteWatch w;
    watch_begin(ta, &w);
    lv_textarea_clear_selection(ta);
    if (!w.gone)
        lv_textarea_set_cursor_pos(ta, static_cast<int32_t>(hi));
    // Each call removes the character before the cursor, so starting at hi and repeating hi - lo
    // times leaves the cursor at lo. The flag is tested before every call because the previous one
    // may have destroyed the widget.
    for (uint32_t i = lo; i < hi && !w.gone; i++)
        lv_textarea_delete_char(ta);
    watch_end(ta, &w);
}

int m_set_placeholder_text(lua_State *L)
{
    // Raises a Lua error for anything but a string or number, and does so before the widget is
    // looked up, so a bad argument is reported even when the handle is unusable.
    const char *text = luaL_checkstring(L, 2);
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_set_placeholder_text(ta, text);
    return 0;
}

int m_set_one_line(lua_State *L)
{
    // Lua truthiness applies: a missing argument or nil switches the mode off, while the number 0
    // switches it on.
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_set_one_line(ta, lua_toboolean(L, 2));
    return 0;
}

int m_set_password_mode(lua_State *L)
{
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_set_password_mode(ta, lua_toboolean(L, 2));
    return 0;
}

int m_set_accepted_chars(lua_State *L)
{
    const char *chars = luaL_checkstring(L, 2);
    /* The text area copies the list, so a collected Lua string leaves no dangling pointer. */
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_set_accepted_chars(ta, chars);
    return 0;
}

int m_set_max_length(lua_State *L)
{
    int32_t n = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_set_max_length(ta, static_cast<uint32_t>(n));
    return 0;
}

int m_add_char(lua_State *L)
{
    int32_t c = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_add_char(ta, static_cast<uint32_t>(c));
    return 0;
}

int m_delete_char(lua_State *L)
{
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_delete_char(ta);
    return 0;
}

int m_get_cursor_pos(lua_State *L)
{
    lv_obj_t *ta = arg_textarea(L);
    lua_pushinteger(L, ta ? lv_textarea_get_cursor_pos(ta) : 0);
    return 1;
}

int m_set_cursor_click_pos(lua_State *L)
{
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_set_cursor_click_pos(ta, lua_toboolean(L, 2));
    return 0;
}

int m_set_text_selection(lua_State *L)
{
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_set_text_selection(ta, lua_toboolean(L, 2));
    return 0;
}

int m_get_text_selection(lua_State *L)
{
    lv_obj_t *ta = arg_textarea(L);
    lua_pushboolean(L, ta && lv_textarea_get_text_selection(ta));
    return 1;
}

int m_text_is_selected(lua_State *L)
{
    lv_obj_t *ta = arg_textarea(L);
    lua_pushboolean(L, ta && has_selection(ta));
    return 1;
}

int m_get_label(lua_State *L)
{
    lv_obj_t *ta = arg_textarea(L);
    push_lv_obj(L, ta ? lv_textarea_get_label(ta) : nullptr);
    return 1;
}

int m_get_selection_start(lua_State *L)
{
    lv_obj_t *ta = arg_textarea(L);
    // -1 marks a handle that is no text area and stays distinct from the no-selection value, which
    // is positive.
    lua_pushinteger(L,
                    ta ? static_cast<lua_Integer>(lv_label_get_text_selection_start(lv_textarea_get_label(ta))) : -1);
    return 1;
}

int m_get_selection_end(lua_State *L)
{
    lv_obj_t *ta = arg_textarea(L);
    lua_pushinteger(L, ta ? static_cast<lua_Integer>(lv_label_get_text_selection_end(lv_textarea_get_label(ta))) : -1);
    return 1;
}

int m_get_selected_text(lua_State *L)
{
    lv_obj_t *ta = arg_textarea(L);
    const char *text = ta ? lv_textarea_get_text(ta) : nullptr;
    if (!ta || !text || !has_selection(ta)) {
        lua_pushnil(L);
        return 1;
    }
    lv_obj_t *label = lv_textarea_get_label(ta);
    uint32_t s = lv_label_get_text_selection_start(label);
    uint32_t e = lv_label_get_text_selection_end(label);
    // Ordering the ends keeps to - from from wrapping below zero. For characters of 1, 2 and 1
    // bytes, a selection from 1 to 3 gives from = 1 and to = 4, so 3 bytes are pushed.
    size_t from = utf8_offset(text, s < e ? s : e);
    size_t to = utf8_offset(text, s < e ? e : s);
    // Lua makes its own copy of the bytes, so later edits of the text area do not affect the
    // result.
    lua_pushlstring(L, text + from, to - from);
    return 1;
}

int m_delete_selection(lua_State *L)
{
    lv_obj_t *ta = arg_textarea(L);
    if (!ta || !has_selection(ta)) {
        lua_pushboolean(L, false);
        return 1;
    }
    // The widget may be gone when this returns, so ta is not used afterwards.
    delete_selected(ta);
    lua_pushboolean(L, true);
    return 1;
}

// A selection replaces the single-character delete rather than adding to it, so one call removes
// either the range or one neighbour of the cursor. The result true means a text area was found,
// not that text changed: it is also pushed when the cursor has nothing to delete on that side.
int smart_delete(lua_State *L, bool forward)
{
    lv_obj_t *ta = arg_textarea(L);
    if (!ta) {
        lua_pushboolean(L, false);
        return 1;
    }
    if (has_selection(ta))
        delete_selected(ta);
    else if (forward)
        lv_textarea_delete_char_forward(ta);
    else
        lv_textarea_delete_char(ta);
    lua_pushboolean(L, true);
    return 1;
}

int m_smart_delete_char(lua_State *L)
{
    return smart_delete(L, false);
}

int m_smart_delete_char_forward(lua_State *L)
{
    return smart_delete(L, true);
}

// Looks the object up directly instead of through arg_textarea because labels are accepted too.
// Other objects give an empty string, so scripts can use the result as a string without a nil
// test.
int l_textarea_get_text(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    const char *text = nullptr;
    if (obj && lv_obj_check_type(obj, &lv_textarea_class))
        text = lv_textarea_get_text(obj);
    else if (obj && lv_obj_check_type(obj, &lv_label_class))
        text = lv_label_get_text(obj);
    lua_pushstring(L, text ? text : "");
    return 1;
}

// add_text and set_cursor_pos point to the functions with external linkage further down, so this
// table and the other callers run the same code.
const luaL_Reg lv_textarea_methods[] = {
    {"set_placeholder_text", m_set_placeholder_text},
    {"set_one_line", m_set_one_line},
    {"set_password_mode", m_set_password_mode},
    {"set_accepted_chars", m_set_accepted_chars},
    {"set_max_length", m_set_max_length},
    {"add_char", m_add_char},
    {"add_text", lvgl_lua_textarea_add_text},
    {"delete_char", m_delete_char},
    {"set_cursor_pos", lvgl_lua_textarea_set_cursor_pos},
    {"get_cursor_pos", m_get_cursor_pos},
    {"set_cursor_click_pos", m_set_cursor_click_pos},
    {"set_text_selection", m_set_text_selection},
    {"get_text_selection", m_get_text_selection},
    {"text_is_selected", m_text_is_selected},
    {"get_label", m_get_label},
    {"get_selection_start", m_get_selection_start},
    {"get_selection_end", m_get_selection_end},
    {"get_selected_text", m_get_selected_text},
    {"delete_selection", m_delete_selection},
    {"smart_delete_char", m_smart_delete_char},
    {"smart_delete_char_forward", m_smart_delete_char_forward},
    {nullptr, nullptr},
};

const luaL_Reg textarea_funcs[] = {
    {"textarea_get_text", l_textarea_get_text},
    {nullptr, nullptr},
};

} // namespace

// The toolkit takes a negative position as counted back from the end of the text.
int lvgl_lua_textarea_set_cursor_pos(lua_State *L)
{
    int32_t pos = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_set_cursor_pos(ta, pos);
    return 0;
}

int lvgl_lua_textarea_add_text(lua_State *L)
{
    // The text is handed on as a C string, so a Lua string with an embedded zero byte is inserted
    // only up to that byte.
    const char *text = luaL_checkstring(L, 2);
    if (lv_obj_t *ta = arg_textarea(L))
        lv_textarea_add_text(ta, text);
    return 0;
}

// The table has static storage, so the returned pointer stays valid for the life of the program
// and must not be freed.
const luaL_Reg *lvgl_get_textarea_methods(void)
{
    return lv_textarea_methods;
}

const luaL_Reg *lvgl_get_textarea_funcs(void)
{
    return textarea_funcs;
}
