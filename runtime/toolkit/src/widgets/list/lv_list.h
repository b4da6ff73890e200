/**
 * @file lv_list.h
 * List: a scrolling column of buttons (icon and text) and text rows.
 */
#ifndef LV_LIST_H
#define LV_LIST_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_obj_class_t lv_list_class;
extern const lv_obj_class_t lv_list_text_class;
extern const lv_obj_class_t lv_list_button_class;

lv_obj_t *lv_list_create(lv_obj_t *parent);
/** A text row (a label spanning the list's width); NULL for a NULL or foreign list. */
lv_obj_t *lv_list_add_text(lv_obj_t *list, const char *txt);
/** A button row with an icon (image source or NULL) and a text (or NULL). */
lv_obj_t *lv_list_add_button(lv_obj_t *list, const void *icon, const char *txt);
/** Text of a button made by lv_list_add_button ("" when it has none). */
const char *lv_list_get_button_text(lv_obj_t *list, lv_obj_t *btn);
/** Change the text of such a button (adds a label when it had none). */
void lv_list_set_button_text(lv_obj_t *list, lv_obj_t *btn, const char *txt);

#ifdef __cplusplus
}
#endif

#endif /* LV_LIST_H */
