/**
 * @file lv_checkbox.h
 * Checkbox: a box (the INDICATOR part) with a check mark when checked, and a text beside it.
 */
#ifndef LV_CHECKBOX_H
#define LV_CHECKBOX_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_obj_class_t lv_checkbox_class;

/** A checkbox with the text "Check box"; clicking it toggles LV_STATE_CHECKED. */
lv_obj_t *lv_checkbox_create(lv_obj_t *parent);
/** Copy txt (NULL: empty text). */
void lv_checkbox_set_text(lv_obj_t *obj, const char *txt);
/** Use txt without copying; it must outlive the checkbox or the next set_text. */
void lv_checkbox_set_text_static(lv_obj_t *obj, const char *txt);
/** The text ("" for a NULL or foreign object). */
const char *lv_checkbox_get_text(const lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_CHECKBOX_H */
