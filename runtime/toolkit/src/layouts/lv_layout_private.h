/**
 * @file lv_layout_private.h
 * What the layout pass (core/lv_obj_pos.cpp) and the layouts (flex/) call of each other.
 */
#ifndef LV_LAYOUT_PRIVATE_H
#define LV_LAYOUT_PRIVATE_H

#include "../misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Size obj and its subtree for a parent content box of pw x ph (-1: not known yet). */
void lv_obj_layout_size(lv_obj_t *obj, int32_t pw, int32_t ph);
/** obj takes part in its parent's layout (not hidden, floating or ignoring the layout). */
bool lv_obj_is_layout_item(const lv_obj_t *obj);
/** Place the items of a flex container whose content box is cw x ch (-1: not known yet). */
void lv_flex_place(lv_obj_t *cont, int32_t cw, int32_t ch);

#ifdef __cplusplus
}
#endif

#endif /* LV_LAYOUT_PRIVATE_H */
