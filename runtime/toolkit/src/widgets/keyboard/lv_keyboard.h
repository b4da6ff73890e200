/**
 * @file lv_keyboard.h
 * On-screen keyboard: a button matrix with letter, symbol and number maps that types into a linked
 * text area through its standard handler (lv_keyboard_def_event_cb, attached for VALUE_CHANGED at
 * creation; remove it with lv_obj_remove_event_cb to handle the keys yourself).
 */
#ifndef LV_KEYBOARD_H
#define LV_KEYBOARD_H

#include "../buttonmatrix/lv_buttonmatrix.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    LV_KEYBOARD_MODE_TEXT_LOWER = 0,
    LV_KEYBOARD_MODE_TEXT_UPPER = 1,
    LV_KEYBOARD_MODE_SPECIAL = 2,
    LV_KEYBOARD_MODE_NUMBER = 3,
    LV_KEYBOARD_MODE_USER_1 = 4,
    LV_KEYBOARD_MODE_USER_2 = 5,
    LV_KEYBOARD_MODE_USER_3 = 6,
    LV_KEYBOARD_MODE_USER_4 = 7,
} lv_keyboard_mode_t;

/** Control bits of the mode and command keys of the default maps. */
#define LV_KEYBOARD_CTRL_BUTTON_FLAGS                                                                                  \
    (LV_BUTTONMATRIX_CTRL_NO_REPEAT | LV_BUTTONMATRIX_CTRL_CLICK_TRIG | LV_BUTTONMATRIX_CTRL_CHECKED)

extern const lv_obj_class_t lv_keyboard_class;

/** A keyboard in lower-case text mode, full width and half the height of parent, at its bottom. */
lv_obj_t *lv_keyboard_create(lv_obj_t *parent);
/** Link a text area (NULL: none). The linked one gets the FOCUSED state (its cursor shows) and the
 *  previous one loses it. A deleted text area unlinks itself. Objects other than text areas are ignored. */
void lv_keyboard_set_textarea(lv_obj_t *kb, lv_obj_t *ta);
void lv_keyboard_set_mode(lv_obj_t *kb, lv_keyboard_mode_t mode);
/** Show pressed keys that have LV_BUTTONMATRIX_CTRL_POPOVER enlarged above themselves. */
void lv_keyboard_set_popovers(lv_obj_t *kb, bool en);
/**
 * Replace the map of one mode of this keyboard (NULL ctrl_map: every key width 1). The keyboard keeps
 * the map pointer as lv_buttonmatrix_set_map does; ctrl_map is read when the mode is shown, so it must
 * live as long too. Maps belong to one keyboard: other keyboards keep theirs.
 */
void lv_keyboard_set_map(lv_obj_t *kb, lv_keyboard_mode_t mode, const char *const map[],
                         const lv_buttonmatrix_ctrl_t ctrl_map[]);
lv_obj_t *lv_keyboard_get_textarea(const lv_obj_t *kb);
lv_keyboard_mode_t lv_keyboard_get_mode(const lv_obj_t *kb);
bool lv_keyboard_get_popovers(const lv_obj_t *kb);
const char *const *lv_keyboard_get_map_array(const lv_obj_t *kb);
uint32_t lv_keyboard_get_selected_button(const lv_obj_t *kb);
const char *lv_keyboard_get_button_text(const lv_obj_t *kb, uint32_t btn_id);

/**
 * The standard key handler (for VALUE_CHANGED): mode keys "abc", "ABC", "1#" switch maps; the OK
 * symbol sends READY and the close/keyboard symbols CANCEL, to the keyboard first and then to the
 * text area; without a text area nothing else happens. Otherwise: backspace deletes before the
 * cursor, left/right move it, the new-line symbol inserts "\n" (READY for a one-line text area),
 * "+/-" toggles a leading minus, and any other key inserts its text at the cursor.
 */
void lv_keyboard_def_event_cb(lv_event_t *e);

#ifdef __cplusplus
}
#endif

#endif /* LV_KEYBOARD_H */
