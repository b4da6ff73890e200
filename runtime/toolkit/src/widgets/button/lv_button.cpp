/**
 * @file lv_button.cpp
 * Button widget: the base object with a button's flags and the theme's button look.
 */
#include "lv_button.h"
#include "../lv_widgets_private.h"

namespace
{
// Builds a button as a base object with no data or event handler of its own: the create function
// instantiates the class, whose constructor turns off scrolling of its content and has it scrolled
// into view on focus.
void button_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_flag(obj, LV_OBJ_FLAG_SCROLL_ON_FOCUS);
}
} // namespace

// The instance size is that of lv_obj_t, so a subclass adding fields needs its own.
extern "C" const lv_obj_class_t lv_button_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = button_constructor,
    .name = "lv_button",
    .width_def = LV_SIZE_CONTENT,
    .height_def = LV_SIZE_CONTENT,
    .editable = LV_OBJ_CLASS_EDITABLE_INHERIT,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_obj_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

extern "C" lv_obj_t *lv_button_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_button_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}
