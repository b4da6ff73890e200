/**
 * @file lv_win.cpp
 * Window widget: a flex column of a header (flex row) and a content area that takes the rest.
 */
#include "lv_win.h"
#include "../lv_widgets_private.h"
#include "../label/lv_label.h"
#include "../button/lv_button.h"
#include "../image/lv_image.h"
#include "../../layouts/flex/lv_flex.h"

namespace
{

// Builds a window from plain objects: a column whose first child is the header and whose second is
// the content. lv_win_create sets up that order and the getters find both parts by child index, so
// a child moved in front of them changes what they return. Titles and buttons reach the header
// through lv_win_get_header, which gives null for an object of another class.
constexpr int32_t k_header_height = LV_DPI_DEF / 2;

void win_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN);
}

lv_obj_t *header_of(lv_obj_t *win)
{
    return lv_obj_get_child(win, 0);
}

} // namespace

extern "C" const lv_obj_class_t lv_win_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = win_constructor,
    .name = "lv_win",
    .width_def = LV_PCT(100),
    .height_def = LV_PCT(100),
    .editable = LV_OBJ_CLASS_EDITABLE_INHERIT,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    .instance_size = sizeof(lv_obj_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

extern "C" {

lv_obj_t *lv_win_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_win_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);

    lv_obj_t *header = lv_obj_create(obj);
    if (header) {
        lv_obj_set_size(header, LV_PCT(100), k_header_height);
        lv_obj_set_flex_flow(header, LV_FLEX_FLOW_ROW);
        lv_obj_set_flex_align(header, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
        // Without this the header row could be scrolled when its children do not fit.
        lv_obj_remove_flag(header, LV_OBJ_FLAG_SCROLLABLE);
    }
    lv_obj_t *content = lv_obj_create(obj);
    if (content) {
        lv_obj_set_width(content, LV_PCT(100));
        // The content has no fixed height; growing gives it what the header leaves of the column.
        lv_obj_set_flex_grow(content, 1);
    }
    return obj;
}

lv_obj_t *lv_win_add_title(lv_obj_t *win, const char *txt)
{
    lv_obj_t *header = lv_win_get_header(win);
    if (!header)
        return nullptr;
    lv_obj_t *title = lv_label_create(header);
    if (!title)
        return nullptr;
    // The title's width comes from the free space, so a longer text is shortened with dots.
    lv_label_set_long_mode(title, LV_LABEL_LONG_MODE_DOTS);
    lv_label_set_text(title, txt ? txt : "");
    // Taking the free width pushes buttons added after the title to the right edge; those added
    // before it stay on its left.
    lv_obj_set_flex_grow(title, 1);
    return title;
}

lv_obj_t *lv_win_add_button(lv_obj_t *win, const void *icon, int32_t btn_w)
{
    lv_obj_t *header = lv_win_get_header(win);
    if (!header)
        return nullptr;
    lv_obj_t *btn = lv_button_create(header);
    if (!btn)
        return nullptr;
    lv_obj_set_size(btn, btn_w, LV_PCT(100));
    // Without an icon the button stays empty, and the caller can put its own child in it.
    if (icon) {
        lv_obj_t *img = lv_image_create(btn);
        lv_image_set_src(img, icon);
        lv_obj_center(img);
    }
    return btn;
}

lv_obj_t *lv_win_get_header(lv_obj_t *win)
{
    if (!LV_WIDGET_IS(win, &lv_win_class))
        return nullptr;
    return header_of(win);
}

lv_obj_t *lv_win_get_content(lv_obj_t *win)
{
    if (!LV_WIDGET_IS(win, &lv_win_class))
        return nullptr;
    // Index 1 relies on the header having been created first.
    return lv_obj_get_child(win, 1);
}

} /* extern "C" */
