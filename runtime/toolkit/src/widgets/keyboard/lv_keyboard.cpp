/**
 * @file lv_keyboard.cpp
 * Keyboard: a button matrix subclass with one map per mode and a standard handler that types into
 * the linked text area.
 */
#include "lv_keyboard.h"
#include "../buttonmatrix/lv_buttonmatrix_private.h"
#include "../textarea/lv_textarea.h"
#include "../../font/lv_symbol_def.h"
#include "../../font/lv_text.h"

#include <cstring>

// Shows one of eight key maps on a button matrix and turns key presses into edits of a linked text
// area. The constructor fills the map tables and registers lv_keyboard_def_event_cb for
// LV_EVENT_VALUE_CHANGED; that handler reads the selected key's label and either switches mode,
// sends READY or CANCEL, or edits the text. Mode and map changes reach the button matrix through
// update_map. The text area is not owned: a delete callback on it clears the link, and the
// keyboard removes that callback when it unlinks or is destroyed. Pop-overs are painted after the
// keys and need extra drawing room above the widget.
#define MY_CLASS (&lv_keyboard_class)
// Sizes the per-instance tables and the default tables, and bounds the mode checks in the setters.
// Raising it without adding defaults would leave null maps at the end.
#define MODE_COUNT 8

namespace
{

// The button matrix has to stay the first member, because the same pointer is used as lv_obj_t, as
// lv_buttonmatrix_t and as this type.
typedef struct {
    lv_buttonmatrix_t btnm;
    // Linked text area, null when there is none. It is borrowed, and ta_deleted_cb clears it when
    // the text area goes away.
    lv_obj_t *ta;
    // Borrowed pointers indexed by mode. lv_keyboard_set_map stores them without copying, so an
    // application's arrays must outlive their use by the keyboard.
    const char *const *maps[MODE_COUNT];
    // Goes with the map of the same index. A null entry means no control flags are applied for
    // that map.
    const lv_buttonmatrix_ctrl_t *ctrls[MODE_COUNT];
    lv_keyboard_mode_t mode;
    uint8_t popovers : 1;
} lv_keyboard_t;

// clang-format off
const lv_buttonmatrix_ctrl_t POP = LV_BUTTONMATRIX_CTRL_POPOVER;
// These flags are combined with a number that gives the key's relative width in its row. In the
// bottom row 2, 2, 6, 2 and 2 add up to 14, so the space bar gets 6/14 of the width.
const lv_buttonmatrix_ctrl_t CMD = LV_KEYBOARD_CTRL_BUTTON_FLAGS;
const lv_buttonmatrix_ctrl_t CHK = LV_BUTTONMATRIX_CTRL_CHECKED;

// A "\n" entry ends a row and the empty string ends the map. Neither is a button, so neither has
// an entry in the control table.
const char *const g_map_lc[] = {
    "1#", "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", LV_SYMBOL_BACKSPACE, "\n",
    "ABC", "a", "s", "d", "f", "g", "h", "j", "k", "l", LV_SYMBOL_NEW_LINE, "\n",
    "_", "-", "z", "x", "c", "v", "b", "n", "m", ".", ",", ":", "\n",
    LV_SYMBOL_KEYBOARD, LV_SYMBOL_LEFT, " ", LV_SYMBOL_RIGHT, LV_SYMBOL_OK, ""};
// One entry per button in map order: rows of 12, 11, 12 and 5 make 40. Adding or removing a key in
// the map without doing the same here would shift the flags of the keys after it.
const lv_buttonmatrix_ctrl_t g_ctrl_lc[] = {
    CMD | 5, POP | 4, POP | 4, POP | 4, POP | 4, POP | 4, POP | 4, POP | 4, POP | 4, POP | 4, POP | 4, CHK | 7,
    CMD | 6, POP | 3, POP | 3, POP | 3, POP | 3, POP | 3, POP | 3, POP | 3, POP | 3, POP | 3, CHK | 7,
    POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1,
    CMD | 2, CHK | 2, 6, CHK | 2, CMD | 2};

const char *const g_map_uc[] = {
    "1#", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", LV_SYMBOL_BACKSPACE, "\n",
    "abc", "A", "S", "D", "F", "G", "H", "J", "K", "L", LV_SYMBOL_NEW_LINE, "\n",
    "_", "-", "Z", "X", "C", "V", "B", "N", "M", ".", ",", ":", "\n",
    LV_SYMBOL_KEYBOARD, LV_SYMBOL_LEFT, " ", LV_SYMBOL_RIGHT, LV_SYMBOL_OK, ""};
// Sharing works because both letter maps have the same number of keys in the same order. A layout
// change in one has to be made in the other too.
const lv_buttonmatrix_ctrl_t *const g_ctrl_uc = g_ctrl_lc; /* same layout */

const char *const g_map_spec[] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", LV_SYMBOL_BACKSPACE, "\n",
    "abc", "+", "&", "/", "*", "=", "%", "!", "?", "#", "<", ">", "\n",
    "\\", "@", "$", "(", ")", "{", "}", "[", "]", ";", "\"", "'", "\n",
    LV_SYMBOL_KEYBOARD, LV_SYMBOL_LEFT, " ", LV_SYMBOL_RIGHT, LV_SYMBOL_OK, ""};
const lv_buttonmatrix_ctrl_t g_ctrl_spec[] = {
    POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, CHK | 2,
    CMD | 2, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1,
    POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1, POP | 1,
    CMD | 2, CHK | 2, 6, CHK | 2, CMD | 2};

// This map has no "abc", "ABC" or "1#" key, so the standard handler offers no way out of number
// mode; the application changes it with lv_keyboard_set_mode.
const char *const g_map_num[] = {
    "1", "2", "3", LV_SYMBOL_KEYBOARD, "\n",
    "4", "5", "6", LV_SYMBOL_OK, "\n",
    "7", "8", "9", LV_SYMBOL_BACKSPACE, "\n",
    "+/-", "0", ".", LV_SYMBOL_LEFT, LV_SYMBOL_RIGHT, ""};
// The digit rows add up to 5 units with a side key of 2, and the last row has five keys of 1, so
// its two arrow keys line up under the side keys.
const lv_buttonmatrix_ctrl_t g_ctrl_num[] = {
    1, 1, 1, CMD | 2,
    1, 1, 1, CMD | 2,
    1, 1, 1, CHK | 2,
    1, 1, 1, CHK | 1, CHK | 1};

/* User modes start as the lower-case map until the application sets theirs. */
const char *const *const g_def_maps[MODE_COUNT] = {g_map_lc, g_map_uc, g_map_spec, g_map_num,
                                                   g_map_lc, g_map_lc, g_map_lc,   g_map_lc};
// Indexed by mode in step with g_def_maps, so both tables must be kept in the same order.
const lv_buttonmatrix_ctrl_t *const g_def_ctrls[MODE_COUNT] = {g_ctrl_lc, g_ctrl_uc, g_ctrl_spec, g_ctrl_num,
                                                               g_ctrl_lc, g_ctrl_lc, g_ctrl_lc,   g_ctrl_lc};
// clang-format on

lv_keyboard_t *kb_of(const lv_obj_t *obj)
{
    if (!obj || !lv_obj_has_class(obj, MY_CLASS))
        return nullptr;
    return (lv_keyboard_t *)obj;
}

// Hands the current mode's tables to the button matrix. The map goes first because the control
// flags are applied to the buttons it creates.
void update_map(lv_keyboard_t *kb)
{
    lv_obj_t *obj = &kb->btnm.obj;
    lv_buttonmatrix_set_map(obj, kb->maps[kb->mode]);
    if (kb->ctrls[kb->mode]) {
        lv_buttonmatrix_set_ctrl_map(obj, kb->ctrls[kb->mode]);
    }
    lv_obj_invalidate(obj);
}

/* A linked text area that goes away unlinks itself, so the keyboard never types into freed memory. */
void ta_deleted_cb(lv_event_t *e)
{
    lv_keyboard_t *kb = (lv_keyboard_t *)lv_event_get_user_data(e);
    // The comparison makes sure that only the deletion of the area linked at this moment clears
    // the link.
    if (kb && kb->ta == lv_event_get_current_target(e))
        kb->ta = nullptr;
}

// Matching on the user data removes this keyboard's callback and leaves those of other keyboards
// linked to the same text area. Without the removal, a text area outliving the keyboard would call
// back with a freed pointer.
void unlink_ta(lv_keyboard_t *kb)
{
    if (!kb->ta)
        return;
    lv_obj_remove_event_cb_with_user_data(kb->ta, ta_deleted_cb, kb);
    kb->ta = nullptr;
}

void kb_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_keyboard_t *kb = (lv_keyboard_t *)obj;
    // A click on a key should not move the focus to the keyboard and away from the field being
    // typed into.
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_CLICK_FOCUSABLE);
    for (int i = 0; i < MODE_COUNT; i++) {
        kb->maps[i] = g_def_maps[i];
        kb->ctrls[i] = g_def_ctrls[i];
    }
    kb->mode = LV_KEYBOARD_MODE_TEXT_LOWER;
    kb->popovers = 0;
    lv_obj_set_size(obj, lv_pct(100), lv_pct(50));
    lv_obj_align(obj, LV_ALIGN_BOTTOM_MID, 0, 0);
    // Registered as an ordinary callback rather than built into kb_event, so an application can
    // remove it and handle the keys itself.
    lv_obj_add_event_cb(obj, lv_keyboard_def_event_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    // Runs last because it reads the mode and the tables filled in above.
    update_map(kb);
}

void kb_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    unlink_ta((lv_keyboard_t *)obj);
}

/* The pressed key with a pop-over, grown one key height upwards, in its pressed look. */
void draw_popover(lv_keyboard_t *kb, lv_layer_t *layer)
{
    lv_obj_t *obj = &kb->btnm.obj;
    uint32_t id = kb->btnm.btn_id_sel;
    // The index is checked against the button count before ctrl_bits is read, so a missing or
    // outdated selection does not read outside the array.
    if (!kb->popovers || !lv_obj_has_state(obj, LV_STATE_PRESSED) || id >= kb->btnm.btn_cnt ||
        !(kb->btnm.ctrl_bits[id] & LV_BUTTONMATRIX_CTRL_POPOVER))
        return;
    lv_area_t a;
    if (!lv_buttonmatrix_get_button_area(obj, id, &a))
        return;
    int32_t h = lv_area_get_height(&a);
    lv_area_t pop = a;
    // Extends the key upwards by its own height: a key from y 100 to 139 is 40 high and gives a
    // box from 60 to 139.
    pop.y1 = a.y1 - h;
    lv_state_t ori = obj->state;
    lv_state_t st = LV_STATE_PRESSED;
    if (kb->btnm.ctrl_bits[id] & LV_BUTTONMATRIX_CTRL_CHECKED)
        st |= LV_STATE_CHECKED;
    // Style lookups depend on the object's state, so it is swapped briefly to fetch the look of a
    // pressed key, and of a checked one where that applies. Writing the field directly avoids the
    // side effects of a real state change during drawing. It must be restored before any return.
    obj->state = st;
    lv_draw_rect_dsc_t rd;
    lv_draw_rect_dsc_init(&rd);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_ITEMS, &rd);
    lv_draw_label_dsc_t ld;
    lv_draw_label_dsc_init(&ld);
    ld.font = lv_obj_get_style_text_font(obj, LV_PART_ITEMS);
    ld.color = lv_obj_get_style_text_color(obj, LV_PART_ITEMS);
    obj->state = ori;
    lv_draw_rect(layer, &rd, &pop);
    const char *txt = lv_buttonmatrix_get_button_text(obj, id);
    if (!txt || !ld.font)
        return;
    ld.text = txt;
    ld.align = LV_TEXT_ALIGN_CENTER;
    lv_area_t t = pop;
    int32_t lh = lv_font_get_line_height(ld.font);
    // Centres the text in the added upper part, not in the whole box. With the box starting at 60,
    // a key height of 40 and a line height of 20, the text runs from 70 to 89.
    t.y1 = pop.y1 + (h - lh) / 2;
    t.y2 = t.y1 + lh - 1;
    lv_draw_label(layer, &ld, &t);
}

void kb_event(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(MY_CLASS, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = (lv_obj_t *)lv_event_get_current_target(e);
    lv_keyboard_t *kb = (lv_keyboard_t *)obj;
    lv_event_code_t code = lv_event_get_code(e);
    if (code == LV_EVENT_REFR_EXT_DRAW_SIZE && kb->popovers) {
        /* room above the top row for a pop-over */
        uint32_t rows = kb->btnm.row_cnt ? kb->btnm.row_cnt : 1;
        // One average row height plus 4 pixels: a keyboard 200 high with 4 rows asks for 54. An
        // empty map counts as one row to avoid dividing by zero.
        lv_event_set_ext_draw_size(e, lv_obj_get_height(obj) / (int32_t)rows + 4);
    } else if (code == LV_EVENT_SIZE_CHANGED && kb->popovers) {
        lv_obj_refresh_ext_draw_size(obj); /* the pop-over room follows the key height */
    } else if (code == LV_EVENT_DRAW_POST) {
        // Drawn in the post phase so that the pop-over lies on top of the keys in the row above.
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_popover(kb, layer);
    } else if (code == LV_EVENT_PRESSED || code == LV_EVENT_RELEASED || code == LV_EVENT_PRESSING ||
               code == LV_EVENT_PRESS_LOST) {
        // The whole widget is repainted because the pop-over reaches beyond its own key, and a
        // repaint of that key alone would leave parts of it behind.
        if (kb->popovers)
            lv_obj_invalidate(obj);
    }
}

} // namespace

extern "C" {

const lv_obj_class_t lv_keyboard_class = {
    .base_class = &lv_buttonmatrix_class,
    .constructor_cb = kb_constructor,
    .destructor_cb = kb_destructor,
    .event_cb = kb_event,
    .name = "lv_keyboard",
    .editable = LV_OBJ_CLASS_EDITABLE_TRUE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_keyboard_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

lv_obj_t *lv_keyboard_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(MY_CLASS, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

// Moves the link, and the focused look with it, from the old text area to the new one. Null
// unlinks, and an object that is not a text area is ignored.
void lv_keyboard_set_textarea(lv_obj_t *obj, lv_obj_t *ta)
{
    lv_keyboard_t *kb = kb_of(obj);
    if (!kb)
        return;
    if (ta && !lv_obj_has_class(ta, &lv_textarea_class))
        return;
    // Linking the same area again stops here, which also prevents a second delete callback on it.
    if (kb->ta == ta)
        return;
    // Has to happen before unlink_ta, which sets the pointer to null.
    if (kb->ta)
        lv_obj_remove_state(kb->ta, LV_STATE_FOCUSED);
    unlink_ta(kb);
    kb->ta = ta;
    if (ta) {
        lv_obj_add_event_cb(ta, ta_deleted_cb, LV_EVENT_DELETE, kb);
        lv_obj_add_state(ta, LV_STATE_FOCUSED);
    }
}

void lv_keyboard_set_mode(lv_obj_t *obj, lv_keyboard_mode_t mode)
{
    lv_keyboard_t *kb = kb_of(obj);
    // The unsigned cast turns a negative mode into a large number, so one comparison rejects both
    // ends of the range.
    if (!kb || (uint32_t)mode >= MODE_COUNT || kb->mode == mode)
        return;
    kb->mode = mode;
    update_map(kb);
}

void lv_keyboard_set_popovers(lv_obj_t *obj, bool en)
{
    lv_keyboard_t *kb = kb_of(obj);
    if (!kb || kb->popovers == (en ? 1u : 0u))
        return;
    kb->popovers = en ? 1 : 0;
    // The drawing room depends on this flag, so it must be recalculated before the repaint;
    // otherwise a pop-over on the top row would be cut off.
    lv_obj_refresh_ext_draw_size(obj);
    lv_obj_invalidate(obj);
}

void lv_keyboard_set_map(lv_obj_t *obj, lv_keyboard_mode_t mode, const char *const map[],
                         const lv_buttonmatrix_ctrl_t ctrl_map[])
{
    lv_keyboard_t *kb = kb_of(obj);
    if (!kb || (uint32_t)mode >= MODE_COUNT || !map)
        return;
    kb->maps[mode] = map;
    kb->ctrls[mode] = ctrl_map;
    // A map for another mode is just stored and takes effect when lv_keyboard_set_mode selects it.
    if (kb->mode == mode)
        update_map(kb);
}

lv_obj_t *lv_keyboard_get_textarea(const lv_obj_t *obj)
{
    lv_keyboard_t *kb = kb_of(obj);
    return kb ? kb->ta : nullptr;
}

lv_keyboard_mode_t lv_keyboard_get_mode(const lv_obj_t *obj)
{
    lv_keyboard_t *kb = kb_of(obj);
    return kb ? kb->mode : LV_KEYBOARD_MODE_TEXT_LOWER;
}

bool lv_keyboard_get_popovers(const lv_obj_t *obj)
{
    lv_keyboard_t *kb = kb_of(obj);
    return kb ? kb->popovers : false;
}

const char *const *lv_keyboard_get_map_array(const lv_obj_t *obj)
{
    return lv_buttonmatrix_get_map(obj);
}

uint32_t lv_keyboard_get_selected_button(const lv_obj_t *obj)
{
    return lv_buttonmatrix_get_selected_button(obj);
}

const char *lv_keyboard_get_button_text(const lv_obj_t *obj, uint32_t btn_id)
{
    return lv_buttonmatrix_get_button_text(obj, btn_id);
}

void lv_keyboard_def_event_cb(lv_event_t *e)
{
    lv_obj_t *obj = (lv_obj_t *)lv_event_get_current_target(e);
    lv_keyboard_t *kb = kb_of(obj);
    if (!kb)
        return;
    uint32_t id = lv_buttonmatrix_get_selected_button(obj);
    if (id == LV_BUTTONMATRIX_BUTTON_NONE)
        return;
    if (lv_buttonmatrix_has_button_ctrl(
            obj, id, (lv_buttonmatrix_ctrl_t)(LV_BUTTONMATRIX_CTRL_HIDDEN | LV_BUTTONMATRIX_CTRL_DISABLED)))
        return;
    const char *txt = lv_buttonmatrix_get_button_text(obj, id);
    if (!txt)
        return;

    // Keys are recognised by their label, so an application's own map gets these functions by
    // using the same texts. The reverse also holds: a key labelled "abc" switches mode and cannot
    // type those letters.
    if (strcmp(txt, "abc") == 0) {
        lv_keyboard_set_mode(obj, LV_KEYBOARD_MODE_TEXT_LOWER);
        return;
    }
    if (strcmp(txt, "ABC") == 0) {
        lv_keyboard_set_mode(obj, LV_KEYBOARD_MODE_TEXT_UPPER);
        return;
    }
    if (strcmp(txt, "1#") == 0) {
        lv_keyboard_set_mode(obj, LV_KEYBOARD_MODE_SPECIAL);
        return;
    }
    if (strcmp(txt, LV_SYMBOL_CLOSE) == 0 || strcmp(txt, LV_SYMBOL_KEYBOARD) == 0 || strcmp(txt, LV_SYMBOL_OK) == 0) {
        lv_event_code_t code = strcmp(txt, LV_SYMBOL_OK) == 0 ? LV_EVENT_READY : LV_EVENT_CANCEL;
        /* a handler may delete the keyboard or the text area: re-check after each send */
        if (lv_obj_send_event(obj, code, nullptr) != LV_RESULT_OK)
            return;
        // The link is read again after the first event, as a handler may have changed or cleared
        // it.
        if (kb->ta)
            lv_obj_send_event(kb->ta, code, nullptr);
        return;
    }

    lv_obj_t *ta = kb->ta;
    // Checked only now, so the mode keys and the closing keys above also work without a linked
    // text area.
    if (!ta)
        return;
    if (strcmp(txt, "Enter") == 0 || strcmp(txt, LV_SYMBOL_NEW_LINE) == 0) {
        // A one-line field cannot hold a line break, so there the key reports that input is
        // finished.
        if (lv_textarea_get_one_line(ta))
            lv_obj_send_event(ta, LV_EVENT_READY, nullptr);
        else
            lv_textarea_add_char(ta, '\n');
    } else if (strcmp(txt, LV_SYMBOL_LEFT) == 0) {
        lv_textarea_cursor_left(ta);
    } else if (strcmp(txt, LV_SYMBOL_RIGHT) == 0) {
        lv_textarea_cursor_right(ta);
    } else if (strcmp(txt, LV_SYMBOL_BACKSPACE) == 0) {
        lv_textarea_delete_char(ta);
    } else if (strcmp(txt, "+/-") == 0) {
        /* the text area's VALUE_CHANGED handlers may delete it: re-check between the steps */
        uint32_t cur = lv_textarea_get_cursor_pos(ta);
        // Toggles a leading minus and keeps the cursor at the same digit. Deletion removes the
        // character before the cursor, hence position 1. "-12" with the cursor at 3 becomes "12"
        // with it at 2; "12" with the cursor at 1 becomes "-12" with it at 2.
        if (lv_textarea_get_text(ta)[0] == '-') {
            lv_textarea_set_cursor_pos(ta, 1);
            lv_textarea_delete_char(ta);
            if (lv_obj_is_valid(ta))
                lv_textarea_set_cursor_pos(ta, cur > 0 ? (int32_t)cur - 1 : 0);
        } else {
            lv_textarea_set_cursor_pos(ta, 0);
            lv_textarea_add_char(ta, '-');
            if (lv_obj_is_valid(ta))
                lv_textarea_set_cursor_pos(ta, (int32_t)cur + 1);
        }
    } else {
        // Any other label is typed in full, so a custom key may insert several characters at once.
        lv_textarea_add_text(ta, txt);
    }
}

} /* extern "C" */
