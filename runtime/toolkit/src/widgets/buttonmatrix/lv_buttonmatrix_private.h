/**
 * @file lv_buttonmatrix_private.h
 * Instance layout of the button matrix, for its subclasses (keyboard), and helpers the text input
 * widgets share.
 */
#ifndef LV_BUTTONMATRIX_PRIVATE_H
#define LV_BUTTONMATRIX_PRIVATE_H

#include "lv_buttonmatrix.h"
#include "../../core/lv_obj_private.h"

#if defined(__has_include)
#if __has_include("../../indev/lv_indev.h")
#include "../../indev/lv_indev.h"
#define LV_TEXTINPUT_HAS_INDEV 1
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    lv_obj_t obj;
    const char *const *map_p;
    lv_area_t *button_areas; /**< relative to the object's top-left corner */
    lv_buttonmatrix_ctrl_t *ctrl_bits;
    uint32_t btn_cnt;
    uint32_t row_cnt;
    uint32_t btn_id_sel;
    int32_t areas_w; /**< size and paddings the areas were computed for */
    int32_t areas_h;
    uint32_t areas_key;
    uint8_t one_check : 1;
    uint8_t areas_valid : 1;
} lv_buttonmatrix_t;

/** Key codes the text input widgets react to (the keypad's values). */
enum {
    LV_TEXTINPUT_KEY_UP = 17,
    LV_TEXTINPUT_KEY_DOWN = 18,
    LV_TEXTINPUT_KEY_RIGHT = 19,
    LV_TEXTINPUT_KEY_LEFT = 20,
    LV_TEXTINPUT_KEY_ESC = 27,
    LV_TEXTINPUT_KEY_DEL = 127,
    LV_TEXTINPUT_KEY_BACKSPACE = 8,
    LV_TEXTINPUT_KEY_ENTER = 10,
    LV_TEXTINPUT_KEY_NEXT = 9,
    LV_TEXTINPUT_KEY_PREV = 11,
    LV_TEXTINPUT_KEY_HOME = 2,
    LV_TEXTINPUT_KEY_END = 3,
};

/** The point of the active pointer input device, false when the event did not come from a pointer
 *  (a keypad, or an event sent by code). */
bool lv_textinput_get_pointer_point(lv_point_t *p);

#ifdef __cplusplus
}
#endif

#endif /* LV_BUTTONMATRIX_PRIVATE_H */
