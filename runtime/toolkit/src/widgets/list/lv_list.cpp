/**
 * @file lv_list.cpp
 * List widget: a flex column of list texts (labels) and list buttons (icon and label in a row).
 */
#include "lv_list.h"
#include "../lv_widgets_private.h"
#include "../label/lv_label_private.h"
#include "../button/lv_button.h"
#include "../image/lv_image.h"
#include "../../layouts/flex/lv_flex.h"

namespace
{

// Builds list rows as ordinary child objects arranged by flex layout. The list stacks its children
// in a column, and the add functions check the list, create a row of the matching class and fill
// in its content. A button row keeps no pointer to its label: the text functions search its
// children for one each time. Text given later to a button without a label creates the label then.
void list_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN);
}

void list_button_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    // Set here because the class below gives no default width; the height is left to the button
    // class.
    lv_obj_set_width(obj, LV_PCT(100));
}

void list_text_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_set_width(obj, LV_PCT(100));
    // Works on the new object because base constructors run first, so the label part is already
    // set up.
    lv_label_set_long_mode(obj, LV_LABEL_LONG_MODE_SCROLL_CIRCULAR);
}

// Static storage, so the returned pointer stays valid and must not be freed.
char g_empty[1] = {0};

} // namespace

extern "C" const lv_obj_class_t lv_list_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = list_constructor,
    .name = "lv_list",
    .width_def = LV_DPI_DEF * 2,
    .height_def = LV_DPI_DEF * 2,
    .editable = LV_OBJ_CLASS_EDITABLE_INHERIT,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    .instance_size = sizeof(lv_obj_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

extern "C" const lv_obj_class_t lv_list_button_class = {
    .base_class = &lv_button_class,
    .constructor_cb = list_button_constructor,
    .name = "lv_list_button",
    .editable = LV_OBJ_CLASS_EDITABLE_INHERIT,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    .instance_size = sizeof(lv_obj_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

// The instance size must be that of lv_label_t, since the label functions use the object as one.
extern "C" const lv_obj_class_t lv_list_text_class = {
    .base_class = &lv_label_class,
    .constructor_cb = list_text_constructor,
    .name = "lv_list_text",
    .editable = LV_OBJ_CLASS_EDITABLE_INHERIT,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    .instance_size = sizeof(lv_label_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

bool is_list(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_list_class);
}

// Returns the first child whose class is exactly lv_label_class, or null. The icon is an image, so
// it is passed over.
lv_obj_t *button_label(lv_obj_t *btn)
{
    uint32_t n = lv_obj_get_child_count(btn);
    for (uint32_t i = 0; i < n; i++) {
        lv_obj_t *c = lv_obj_get_child(btn, (int32_t)i);
        if (lv_obj_check_type(c, &lv_label_class))
            return c;
    }
    return nullptr;
}

lv_obj_t *make_text_label(lv_obj_t *btn, const char *txt)
{
    lv_obj_t *label = lv_label_create(btn);
    if (!label)
        return nullptr;
    lv_label_set_text(label, txt);
    lv_label_set_long_mode(label, LV_LABEL_LONG_MODE_SCROLL_CIRCULAR);
    // The label takes the row width left beside the icon, and longer text scrolls within it.
    lv_obj_set_flex_grow(label, 1);
    return label;
}

} // namespace

extern "C" {

lv_obj_t *lv_list_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_list_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

lv_obj_t *lv_list_add_text(lv_obj_t *list, const char *txt)
{
    if (!is_list(list))
        return nullptr;
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_list_text_class, list);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    // A null text becomes an empty row, not a failure.
    lv_label_set_text(obj, txt ? txt : "");
    return obj;
}

lv_obj_t *lv_list_add_button(lv_obj_t *list, const void *icon, const char *txt)
{
    if (!is_list(list))
        return nullptr;
    lv_obj_t *btn = lv_obj_class_create_obj(&lv_list_button_class, list);
    if (!btn)
        return nullptr;
    lv_obj_class_init_obj(btn);
    // The icon is created before the label because the flex row places children in creation order.
    if (icon) {
        lv_obj_t *img = lv_image_create(btn);
        lv_image_set_src(img, icon);
    }
    if (txt)
        make_text_label(btn, txt);
    return btn;
}

const char *lv_list_get_button_text(lv_obj_t *list, lv_obj_t *btn)
{
    LV_UNUSED(list);
    // The button's class is what is checked; the list argument plays no part.
    if (!LV_WIDGET_IS(btn, &lv_list_button_class))
        return g_empty;
    lv_obj_t *label = button_label(btn);
    return label ? lv_label_get_text(label) : g_empty;
}

void lv_list_set_button_text(lv_obj_t *list, lv_obj_t *btn, const char *txt)
{
    LV_UNUSED(list);
    if (!LV_WIDGET_IS(btn, &lv_list_button_class))
        return;
    lv_obj_t *label = button_label(btn);
    // A null text empties an existing label, but creates none when the button has no label.
    if (label)
        lv_label_set_text(label, txt ? txt : "");
    else if (txt)
        make_text_label(btn, txt);
}

} /* extern "C" */
