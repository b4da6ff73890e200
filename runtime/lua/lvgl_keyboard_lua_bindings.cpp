/**
 * @file lvgl_keyboard_lua_bindings.cpp
 * The industrial numeric keypad: a toolkit keyboard with a 4 x 4 number map, a dark scheme and its
 * own handling of the clear, cancel and confirm keys; and the keyboard styling methods.
 */
#include "lvgl_keyboard_lua_bindings.h"

#include <cstring>

#include "src/widgets/keyboard/lv_keyboard.h"
#include "src/widgets/textarea/lv_textarea.h"

namespace
{

// Builds a numeric keypad on top of the toolkit's keyboard widget and lets scripts restyle it. The
// creator installs the map, swaps the default event handler for keypad_event_cb and applies the
// colours. That handler recognises clear, confirm and cancel by comparing the button text with
// these strings, which are therefore both label and command, and leaves other keys to the default
// handler. The styling methods write local styles under selectors for the panel, the keys and
// their pressed or checked state; of the methods, m_set_textarea is the one that checks the
// widget's type.
const char kKeyClear[] = "\xE6\xB8\x85\xE7\xA9\xBA";   /* 清空 */
const char kKeyCancel[] = "\xE5\x8F\x96\xE6\xB6\x88";  /* 取消 */
const char kKeyConfirm[] = "\xE7\xA1\xAE\xE8\xAE\xA4"; /* 确认 */

// "\n" ends a row and the empty string ends the map. The toolkit keeps a pointer to the array
// instead of copying it, so it needs static lifetime.
const char *const kNumericMap[] = {
    "7", "8", "9", LV_SYMBOL_BACKSPACE, "\n", //
    "4", "5", "6", kKeyClear,           "\n", //
    "1", "2", "3", kKeyCancel,          "\n", //
    "-", "0", ".", kKeyConfirm,         "",
};

// One entry per button in map order, not counting "\n" and the end marker: 16 entries for the 20
// strings. The last one marks the confirm key as checked, which is what gives it the kKeysChecked
// colours. Reordering the map means reordering this array too.
const lv_buttonmatrix_ctrl_t kNumericCtrl[] = {
    0, 0, 0, LV_BUTTONMATRIX_CTRL_NO_REPEAT, //
    0, 0, 0, LV_BUTTONMATRIX_CTRL_NO_REPEAT, //
    0, 0, 0, LV_BUTTONMATRIX_CTRL_NO_REPEAT, //
    0, 0, 0, LV_BUTTONMATRIX_CTRL_NO_REPEAT | LV_BUTTONMATRIX_CTRL_CHECKED,
};

const lv_style_selector_t kKeys = LV_PART_ITEMS;
const lv_style_selector_t kKeysPressed = LV_PART_ITEMS | LV_STATE_PRESSED;
const lv_style_selector_t kKeysChecked = LV_PART_ITEMS | LV_STATE_CHECKED;

lv_color_t arg_color(lua_State *L, int idx)
{
    return lv_color_hex(static_cast<uint32_t>(luaL_checkinteger(L, idx)) & 0xFFFFFFu);
}

/* The default font at size; glyphs a TrueType font lacks come from a built-in one. */
const lv_font_t *key_font(int32_t size)
{
    const lv_font_t *font = lvgl_lua_font_get(nullptr, size);
    if (!font)
        return &lv_font_montserrat_14;
    // Built-in fonts are constants and must not be written to. A cached TrueType font is shared by
    // its users, so a fallback set here applies to all of them.
    if (!lv_font_is_builtin(font) && !font->fallback)
        const_cast<lv_font_t *>(font)->fallback = &lv_font_montserrat_14;
    return font;
}

/* Set when the watched widget is deleted, so the handler never sends to a freed one. */
struct DeleteWatch {
    // Lives on the stack of send_command, so the hook that writes it must be gone before that
    // function returns.
    bool gone;
};

void watch_delete_cb(lv_event_t *e)
{
    static_cast<DeleteWatch *>(lv_event_get_user_data(e))->gone = true;
}

/* Send code to the text area (when linked), then to the keypad unless a handler deleted it. */
void send_command(lv_obj_t *kb, lv_obj_t *ta, lv_event_code_t code)
{
    DeleteWatch kb_watch = {false};
    // Without the hook there would be no way to learn whether a handler deleted the keypad, so
    // nothing is sent at all.
    if (!lv_obj_add_event_cb(kb, watch_delete_cb, LV_EVENT_DELETE, &kb_watch))
        return;
    if (ta)
        lv_obj_send_event(ta, code, nullptr);
    // The hook went away together with the keypad, so there is nothing to remove, and kb must not
    // be touched any more.
    if (kb_watch.gone)
        return;
    // Removed before the second event: a hook left in place would write to a dead stack frame when
    // the keypad is deleted later.
    lv_obj_remove_event_cb_with_user_data(kb, watch_delete_cb, &kb_watch);
    lv_obj_send_event(kb, code, nullptr);
}

// Runs when a key is activated. After send_command the keypad may no longer exist, so those
// branches end without using kb again.
void keypad_event_cb(lv_event_t *e)
{
    lv_obj_t *kb = static_cast<lv_obj_t *>(lv_event_get_current_target(e));
    uint32_t id = lv_buttonmatrix_get_selected_button(kb);
    if (id == LV_BUTTONMATRIX_BUTTON_NONE)
        return;
    const char *txt = lv_buttonmatrix_get_button_text(kb, id);
    if (!txt)
        return;
    lv_obj_t *ta = lv_keyboard_get_textarea(kb);
    if (strcmp(txt, kKeyClear) == 0) {
        if (ta)
            lv_textarea_set_text(ta, "");
    } else if (strcmp(txt, kKeyConfirm) == 0) {
        send_command(kb, ta, LV_EVENT_READY);
    } else if (strcmp(txt, kKeyCancel) == 0) {
        send_command(kb, ta, LV_EVENT_CANCEL);
    } else {
        // Digits, minus, point and backspace take the toolkit's normal path. The three word keys
        // must not get here, since the default handler would insert their labels as text.
        lv_keyboard_def_event_cb(e);
    }
}

// Takes the parent and an optional text area (nil or absent: none). A parent that is no live
// widget raises a Lua error instead of returning nil.
int l_keyboard_create_industrial_numeric(lua_State *L)
{
    lv_obj_t *parent = check_lv_obj(L, 1);
    lv_obj_t *ta = lua_gettop(L) >= 2 && !lua_isnil(L, 2) ? check_lv_obj(L, 2) : nullptr;
    lv_obj_t *kb = parent ? lv_keyboard_create(parent) : nullptr;
    if (!kb)
        return luaL_error(L, "failed to create industrial keyboard");

    lv_keyboard_set_map(kb, LV_KEYBOARD_MODE_USER_1, kNumericMap, kNumericCtrl);
    lv_keyboard_set_mode(kb, LV_KEYBOARD_MODE_USER_1);
    lv_keyboard_set_textarea(kb, ta);
    lv_keyboard_set_popovers(kb, false);
    // The keyboard registers this handler on creation. Since keypad_event_cb calls it as well,
    // leaving it in place would enter a pressed 7 as 77.
    lv_obj_remove_event_cb(kb, lv_keyboard_def_event_cb);
    lv_obj_add_event_cb(kb, keypad_event_cb, LV_EVENT_VALUE_CHANGED, nullptr);

    lv_obj_set_style_bg_color(kb, lv_color_hex(0x17212E), 0);
    lv_obj_set_style_bg_opa(kb, LV_OPA_COVER, 0);
    lv_obj_set_style_border_color(kb, lv_color_hex(0x35475A), 0);
    lv_obj_set_style_border_width(kb, 1, 0);
    lv_obj_set_style_radius(kb, 10, 0);
    lv_obj_set_style_pad_left(kb, 8, 0);
    lv_obj_set_style_pad_right(kb, 8, 0);
    lv_obj_set_style_pad_top(kb, 8, 0);
    lv_obj_set_style_pad_bottom(kb, 8, 0);
    lv_obj_set_style_pad_row(kb, 7, 0);
    lv_obj_set_style_pad_column(kb, 7, 0);
    lv_obj_set_style_bg_color(kb, lv_color_hex(0x34465A), kKeys);
    lv_obj_set_style_bg_opa(kb, LV_OPA_COVER, kKeys);
    lv_obj_set_style_text_color(kb, lv_color_hex(0xF2F6FA), kKeys);
    lv_obj_set_style_text_font(kb, key_font(28), kKeys);
    lv_obj_set_style_radius(kb, 6, kKeys);
    lv_obj_set_style_border_width(kb, 1, kKeys);
    lv_obj_set_style_border_color(kb, lv_color_hex(0x50657A), kKeys);
    lv_obj_set_style_bg_color(kb, lv_color_hex(0x1687C9), kKeysPressed);
    lv_obj_set_style_border_color(kb, lv_color_hex(0x65C8FF), kKeysPressed);
    // Just the confirm key carries the checked flag, so these three styles colour that key alone.
    lv_obj_set_style_bg_color(kb, lv_color_hex(0x147D62), kKeysChecked);
    lv_obj_set_style_border_color(kb, lv_color_hex(0x2FB38C), kKeysChecked);
    lv_obj_set_style_text_color(kb, lv_color_hex(0xFFFFFF), kKeysChecked);

    push_lv_obj(L, kb);
    return 1;
}

// The gap is row and column padding of the panel itself (selector 0), not a style of the keys.
int m_set_key_gap(lua_State *L)
{
    int32_t gap = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *obj = check_lv_obj(L, 1)) {
        lv_obj_set_style_pad_row(obj, gap, 0);
        lv_obj_set_style_pad_column(obj, gap, 0);
    }
    return 0;
}

int m_set_key_radius(lua_State *L)
{
    int32_t r = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *obj = check_lv_obj(L, 1))
        lv_obj_set_style_radius(obj, r, kKeys);
    return 0;
}

int m_set_panel_color(lua_State *L)
{
    lv_color_t c = arg_color(L, 2);
    if (lv_obj_t *obj = check_lv_obj(L, 1))
        lv_obj_set_style_bg_color(obj, c, 0);
    return 0;
}

int m_set_key_color(lua_State *L)
{
    lv_color_t c = arg_color(L, 2);
    if (lv_obj_t *obj = check_lv_obj(L, 1))
        lv_obj_set_style_bg_color(obj, c, kKeys);
    return 0;
}

int m_set_pressed_color(lua_State *L)
{
    lv_color_t c = arg_color(L, 2);
    if (lv_obj_t *obj = check_lv_obj(L, 1))
        lv_obj_set_style_bg_color(obj, c, kKeysPressed);
    return 0;
}

int m_set_text_color(lua_State *L)
{
    lv_color_t c = arg_color(L, 2);
    if (lv_obj_t *obj = check_lv_obj(L, 1))
        lv_obj_set_style_text_color(obj, c, kKeys);
    return 0;
}

// A size of 0 or less selects the configured default size, through lvgl_lua_font_get.
int m_set_key_font_size(lua_State *L)
{
    int32_t size = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *obj = check_lv_obj(L, 1))
        lv_obj_set_style_text_font(obj, key_font(size), kKeys);
    return 0;
}

// The border is set along with the background, otherwise the green border given at creation would
// stay around the new colour.
int m_set_confirm_color(lua_State *L)
{
    lv_color_t c = arg_color(L, 2);
    if (lv_obj_t *obj = check_lv_obj(L, 1)) {
        lv_obj_set_style_bg_color(obj, c, kKeysChecked);
        lv_obj_set_style_border_color(obj, c, kKeysChecked);
    }
    return 0;
}

// A nil or a deleted text area resolves to null and unlinks the current one, while a live widget
// of another class leaves the link as it was.
int m_set_textarea(lua_State *L)
{
    lv_obj_t *kb = check_lv_obj(L, 1);
    if (!kb || !lv_obj_check_type(kb, &lv_keyboard_class))
        return 0;
    lv_obj_t *ta = check_lv_obj(L, 2);
    if (ta && !lv_obj_check_type(ta, &lv_textarea_class))
        return 0;
    lv_keyboard_set_textarea(kb, ta);
    return 0;
}

const luaL_Reg lv_keyboard_methods[] = {
    {"set_key_gap", m_set_key_gap},
    {"set_key_radius", m_set_key_radius},
    {"set_panel_color", m_set_panel_color},
    {"set_key_color", m_set_key_color},
    {"set_pressed_color", m_set_pressed_color},
    {"set_text_color", m_set_text_color},
    {"set_key_font_size", m_set_key_font_size},
    {"set_confirm_color", m_set_confirm_color},
    {"set_textarea", m_set_textarea},
    {nullptr, nullptr},
};

// These go into the module table itself, not onto widget handles.
const luaL_Reg keyboard_funcs[] = {
    {"keyboard_create_industrial_numeric", l_keyboard_create_industrial_numeric},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg *lvgl_get_keyboard_methods(void)
{
    return lv_keyboard_methods;
}

const luaL_Reg *lvgl_get_keyboard_funcs(void)
{
    return keyboard_funcs;
}
