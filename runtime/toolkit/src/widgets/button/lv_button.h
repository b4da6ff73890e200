/**
 * @file lv_button.h
 * Button: a clickable container styled by the theme (pressed and checked looks).
 */
#ifndef LV_BUTTON_H
#define LV_BUTTON_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_obj_class_t lv_button_class;

/** A button sized to its content; add LV_OBJ_FLAG_CHECKABLE to make clicks toggle it. */
lv_obj_t *lv_button_create(lv_obj_t *parent);

#ifdef __cplusplus
}
#endif

#endif /* LV_BUTTON_H */
