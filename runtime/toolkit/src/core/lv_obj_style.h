/**
 * @file lv_obj_style.h
 * Styles of objects. Resolution of a property for a part: among the object's styles for that part
 * whose state bits are all present in the object's state, the one with the highest state wins;
 * at equal state local styles beat added styles, later added beat earlier, and theme styles come
 * last. Inherited properties (text) fall back to the parent; others to the property's default.
 */
#ifndef LV_OBJ_STYLE_H
#define LV_OBJ_STYLE_H

#include "../misc/lv_types.h"
#include "../misc/lv_style.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Attach a shared style (the caller keeps it alive while attached; after changing a style that is in use,
 *  call lv_obj_report_style_change). */
void lv_obj_add_style(lv_obj_t *obj, const lv_style_t *style, lv_style_selector_t selector);
/** Remove style (NULL: any) at selector (LV_PART_ANY | LV_STATE_ANY: any selector). */
void lv_obj_remove_style(lv_obj_t *obj, const lv_style_t *style, lv_style_selector_t selector);
/** Remove every style, local and theme styles included. */
void lv_obj_remove_style_all(lv_obj_t *obj);
/** Tell every object using style (NULL: all objects) that it changed. */
void lv_obj_report_style_change(lv_style_t *style);
void lv_obj_refresh_style(lv_obj_t *obj, lv_style_selector_t selector, lv_style_prop_t prop);
void lv_obj_set_local_style_prop(lv_obj_t *obj, lv_style_prop_t prop, lv_style_value_t value,
                                 lv_style_selector_t selector);
lv_style_res_t lv_obj_get_local_style_prop(const lv_obj_t *obj, lv_style_prop_t prop, lv_style_value_t *value,
                                           lv_style_selector_t selector);
bool lv_obj_remove_local_style_prop(lv_obj_t *obj, lv_style_prop_t prop, lv_style_selector_t selector);
/** Resolved value of prop for part in the object's current state. */
lv_style_value_t lv_obj_get_style_prop(const lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop);
/** Whether any style of obj's part sets prop (inheritance not followed). */
bool lv_obj_has_style_prop(const lv_obj_t *obj, lv_style_selector_t selector, lv_style_prop_t prop);
/** Opacity of obj including the opa of its parents. */
lv_opa_t lv_obj_get_style_opa_recursive(const lv_obj_t *obj, lv_part_t part);
/** color through the part's colour filter (color_filter_dsc at color_filter_opa); as it is without one. */
lv_color_t lv_obj_style_apply_color_filter(const lv_obj_t *obj, lv_part_t part, lv_color_t color);

static inline lv_state_t lv_obj_style_get_selector_state(lv_style_selector_t selector)
{
    return selector & 0xFFFF;
}
static inline lv_part_t lv_obj_style_get_selector_part(lv_style_selector_t selector)
{
    return selector & 0xFF0000;
}

void lv_obj_set_style_pad_all(lv_obj_t *obj, int32_t value, lv_style_selector_t selector);
void lv_obj_set_style_pad_hor(lv_obj_t *obj, int32_t value, lv_style_selector_t selector);
void lv_obj_set_style_pad_ver(lv_obj_t *obj, int32_t value, lv_style_selector_t selector);
void lv_obj_set_style_pad_gap(lv_obj_t *obj, int32_t value, lv_style_selector_t selector);
void lv_obj_set_style_size(lv_obj_t *obj, int32_t width, int32_t height, lv_style_selector_t selector);
int32_t lv_obj_get_style_space_left(const lv_obj_t *obj, lv_part_t part);
int32_t lv_obj_get_style_space_right(const lv_obj_t *obj, lv_part_t part);
int32_t lv_obj_get_style_space_top(const lv_obj_t *obj, lv_part_t part);
int32_t lv_obj_get_style_space_bottom(const lv_obj_t *obj, lv_part_t part);

#ifdef __cplusplus
}
#endif

#include "lv_obj_style_gen.h"

#endif /* LV_OBJ_STYLE_H */
