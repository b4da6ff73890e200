/**
 * @file lv_buttonmatrix.h
 * A grid of buttons drawn from one text map: cheap (the buttons are not objects) and the base of
 * the keyboard.
 *
 * The map is an array of texts: "\n" starts a new row, "" ends the map. The widget keeps the
 * caller's pointer and reads it whenever it draws or reports a text, so the map (and its texts)
 * must stay valid and unchanged while the widget uses it; call lv_buttonmatrix_set_map again
 * after changing it. The control map is copied.
 */
#ifndef LV_BUTTONMATRIX_H
#define LV_BUTTONMATRIX_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

/** No button (selected button, hit test). */
#define LV_BUTTONMATRIX_BUTTON_NONE 0xFFFF

/**
 * Control bits of one button. The low 4 bits hold the button's relative width (1..15; 0 counts as 1)
 * within its row. An integer type so that control maps can be written as plain numbers in C and C++.
 */
typedef uint32_t lv_buttonmatrix_ctrl_t;
enum {
    LV_BUTTONMATRIX_CTRL_NONE = 0x0000,
    LV_BUTTONMATRIX_CTRL_WIDTH_MASK = 0x000F,
    LV_BUTTONMATRIX_CTRL_HIDDEN = 0x0010,     /**< not drawn, not pressable; still takes its space */
    LV_BUTTONMATRIX_CTRL_NO_REPEAT = 0x0020,  /**< no VALUE_CHANGED on long-press repeat */
    LV_BUTTONMATRIX_CTRL_DISABLED = 0x0040,   /**< drawn disabled, not pressable */
    LV_BUTTONMATRIX_CTRL_CHECKABLE = 0x0080,  /**< toggles CHECKED on release */
    LV_BUTTONMATRIX_CTRL_CHECKED = 0x0100,    /**< drawn with the CHECKED styles */
    LV_BUTTONMATRIX_CTRL_CLICK_TRIG = 0x0200, /**< VALUE_CHANGED on release instead of on press */
    LV_BUTTONMATRIX_CTRL_POPOVER = 0x0400,    /**< keyboard: show the key above itself while pressed */
    LV_BUTTONMATRIX_CTRL_RECOLOR = 0x0800,    /**< "#RRGGBB text#" recolouring in the text */
    LV_BUTTONMATRIX_CTRL_RESERVED_1 = 0x1000,
    LV_BUTTONMATRIX_CTRL_RESERVED_2 = 0x2000,
    LV_BUTTONMATRIX_CTRL_CUSTOM_1 = 0x4000, /**< free for the application */
    LV_BUTTONMATRIX_CTRL_CUSTOM_2 = 0x8000,
};

extern const lv_obj_class_t lv_buttonmatrix_class;

/** A button matrix with a small default map of five buttons. */
lv_obj_t *lv_buttonmatrix_create(lv_obj_t *parent);
/** Set the map (see the file comment for its lifetime). Resets every control bit to width 1 and the
 *  selection to none. NULL does nothing. */
void lv_buttonmatrix_set_map(lv_obj_t *obj, const char *const map[]);
/** Copy one control word per button (map order, row breaks not counted). */
void lv_buttonmatrix_set_ctrl_map(lv_obj_t *obj, const lv_buttonmatrix_ctrl_t ctrl_map[]);
/** Select a button (LV_BUTTONMATRIX_BUTTON_NONE: none); out-of-range ids select none. */
void lv_buttonmatrix_set_selected_button(lv_obj_t *obj, uint32_t btn_id);
/** Add control bits to a button (the width bits are left alone; use set_button_width). */
void lv_buttonmatrix_set_button_ctrl(lv_obj_t *obj, uint32_t btn_id, lv_buttonmatrix_ctrl_t ctrl);
void lv_buttonmatrix_clear_button_ctrl(lv_obj_t *obj, uint32_t btn_id, lv_buttonmatrix_ctrl_t ctrl);
void lv_buttonmatrix_set_button_ctrl_all(lv_obj_t *obj, lv_buttonmatrix_ctrl_t ctrl);
void lv_buttonmatrix_clear_button_ctrl_all(lv_obj_t *obj, lv_buttonmatrix_ctrl_t ctrl);
/** Relative width 1..15 of a button in its row (clamped). */
void lv_buttonmatrix_set_button_width(lv_obj_t *obj, uint32_t btn_id, uint32_t width);
/** At most one CHECKED button: checking one unchecks the others. */
void lv_buttonmatrix_set_one_checked(lv_obj_t *obj, bool en);

const char *const *lv_buttonmatrix_get_map(const lv_obj_t *obj);
/** The pressed button or the last one pressed / selected; LV_BUTTONMATRIX_BUTTON_NONE when none. */
uint32_t lv_buttonmatrix_get_selected_button(const lv_obj_t *obj);
/** Text of a button, NULL for an invalid id. */
const char *lv_buttonmatrix_get_button_text(const lv_obj_t *obj, uint32_t btn_id);
/** True when the button has any of the bits of ctrl. */
bool lv_buttonmatrix_has_button_ctrl(const lv_obj_t *obj, uint32_t btn_id, lv_buttonmatrix_ctrl_t ctrl);
bool lv_buttonmatrix_get_one_checked(const lv_obj_t *obj);
/** Number of buttons of the map. */
uint32_t lv_buttonmatrix_get_button_count(const lv_obj_t *obj);
/** The button at an absolute point, LV_BUTTONMATRIX_BUTTON_NONE when none (hidden ones count as none). */
uint32_t lv_buttonmatrix_get_button_at(lv_obj_t *obj, const lv_point_t *p);
/** Absolute area of a button; false for an invalid id. */
bool lv_buttonmatrix_get_button_area(lv_obj_t *obj, uint32_t btn_id, lv_area_t *area);

#ifdef __cplusplus
}
#endif

#endif /* LV_BUTTONMATRIX_H */
