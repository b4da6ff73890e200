/**
 * @file lv_obj_class.h
 * Widget classes. Every class names its base class; its event handler calls
 * lv_obj_event_base(MY_CLASS, e) first and returns when that does not give LV_RESULT_OK.
 *
 * A widget's create function is:
 *     lv_obj_t * obj = lv_obj_class_create_obj(&my_class, parent);
 *     lv_obj_class_init_obj(obj);
 *     return obj;
 * and its instance struct begins with the instance struct of its base class (lv_obj_t first;
 * its layout is in lv_obj_private.h).
 *
 * Events a class handles after the base:
 * - LV_EVENT_DRAW_MAIN (and _BEGIN/_END, LV_EVENT_DRAW_POST*): draw on lv_event_get_layer(e), in
 *   screen coordinates, clipped to the layer's clip area; children are drawn between MAIN and POST.
 * - LV_EVENT_REFR_EXT_DRAW_SIZE: lv_event_set_ext_draw_size(e, n) when drawing reaches n px beyond
 *   the coordinates (knobs, shadows); call lv_obj_refresh_ext_draw_size when that changes.
 * - LV_EVENT_GET_SELF_SIZE: raise the x/y of lv_event_get_self_size_info(e) to the content's size
 *   (used for LV_SIZE_CONTENT); call lv_obj_mark_layout_as_dirty when the content changes.
 * - LV_EVENT_HIT_TEST (objects with LV_OBJ_FLAG_ADV_HITTEST): set lv_event_get_hit_test_info(e)->res.
 * - LV_EVENT_COVER_CHECK: lv_event_set_cover_res(e, LV_COVER_RES_NOT_COVER) when drawing leaves
 *   parts of the coordinates see-through that the base would call covered.
 * The default theme gives a class its styles in themes/default/lv_theme_default.cpp.
 */
#ifndef LV_OBJ_CLASS_H
#define LV_OBJ_CLASS_H

#include "../misc/lv_types.h"
#include "../misc/lv_event.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_EDITABLE_TRUE,
    LV_OBJ_CLASS_EDITABLE_FALSE,
} lv_obj_class_editable_t;

typedef enum {
    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_TRUE,
    LV_OBJ_CLASS_GROUP_DEF_FALSE,
} lv_obj_class_group_def_t;

typedef enum {
    LV_OBJ_CLASS_THEME_INHERITABLE_FALSE,
    LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
} lv_obj_class_theme_inheritable_t;

typedef void (*lv_obj_class_cb_t)(const lv_obj_class_t *class_p, lv_obj_t *obj);
typedef void (*lv_obj_class_event_cb_t)(const lv_obj_class_t *class_p, lv_event_t *e);

struct _lv_obj_class_t {
    const lv_obj_class_t *base_class;
    /** Runs after the base class's constructor. */
    lv_obj_class_cb_t constructor_cb;
    /** Runs before the base class's destructor. */
    lv_obj_class_cb_t destructor_cb;
    /** Gets every event sent to objects of the class; calls lv_obj_event_base first. */
    lv_obj_class_event_cb_t event_cb;
    const char *name;
    int32_t width_def;  /**< default width, 0: the base class's */
    int32_t height_def; /**< default height, 0: the base class's */
    uint32_t editable : 2;
    uint32_t group_def : 2;
    uint32_t instance_size : 16; /**< sizeof the instance struct */
    uint32_t theme_inheritable : 1;
};

/** Allocate an object of class_p (zeroed, instance_size bytes) under parent (NULL: a screen). */
lv_obj_t *lv_obj_class_create_obj(const lv_obj_class_t *class_p, lv_obj_t *parent);
/** Run the constructors (base first), apply the theme and announce the object to its parent. */
void lv_obj_class_init_obj(lv_obj_t *obj);
/** Call the event handler of class_p's base class (NULL: of the target's class). Returns
 *  LV_RESULT_INVALID when the target was deleted meanwhile. */
lv_result_t lv_obj_event_base(const lv_obj_class_t *class_p, lv_event_t *e);
bool lv_obj_is_editable(lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_OBJ_CLASS_H */
