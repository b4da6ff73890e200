/**
 * @file lv_roller.h
 * Roller: options on a drum; the one in the middle row is selected. Dragging turns the drum and
 * it snaps to a row on release (LV_EVENT_VALUE_CHANGED when the selection changed); a click on a
 * row turns it to the middle.
 */
#ifndef LV_ROLLER_H
#define LV_ROLLER_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    LV_ROLLER_MODE_NORMAL = 0,   /**< stops at the first and the last option */
    LV_ROLLER_MODE_INFINITE = 1, /**< the options repeat round the drum */
} lv_roller_mode_t;

extern const lv_obj_class_t lv_roller_class;

lv_obj_t *lv_roller_create(lv_obj_t *parent);
/** "\n"-separated options (copied); the first one gets selected. */
void lv_roller_set_options(lv_obj_t *obj, const char *options, lv_roller_mode_t mode);
/** Select an option (beyond the last: the last), turning the drum with anim = LV_ANIM_ON. */
void lv_roller_set_selected(lv_obj_t *obj, uint32_t sel_opt, lv_anim_enable_t anim);
/** Height for cnt rows (at least 1). */
void lv_roller_set_visible_row_count(lv_obj_t *obj, uint32_t row_cnt);
uint32_t lv_roller_get_selected(const lv_obj_t *obj);
void lv_roller_get_selected_str(const lv_obj_t *obj, char *buf, uint32_t buf_size);
const char *lv_roller_get_options(const lv_obj_t *obj);
uint32_t lv_roller_get_option_count(const lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_ROLLER_H */
