/**
 * @file lv_widgets.cpp
 * Helpers shared by the widget classes (declared in lv_widgets_private.h).
 */
#include "lv_widgets_private.h"
#include "../indev/lv_indev.h"

extern "C" {

bool lv_widgets_get_pointer(lv_point_t *p)
{
    lv_indev_t *indev = lv_indev_active();
    if (!indev || !p)
        return false;
    lv_indev_get_point(indev, p);
    return true;
}

uint32_t lv_widgets_anim_duration(const lv_obj_t *obj)
{
    return lv_obj_get_style_anim_duration(obj, LV_PART_MAIN);
}

} /* extern "C" */
