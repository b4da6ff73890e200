/**
 * @file lv_line.cpp
 * Line widget.
 */
#include "lv_line.h"
#include "../lv_widgets_private.h"

namespace
{

// Draws connected straight segments through a point array that the caller keeps. The setters store
// the pointer, count and y direction in the object and invalidate it. The event handler later
// reads those fields to report a content size and to draw, so the array is read long after
// lv_line_set_points returns. Percentage coordinates are resolved at draw time against the current
// widget size.
struct lv_line_t {
    lv_obj_t obj;
    const lv_point_precise_t *points;
    // Is 0 whenever points is null, because lv_line_set_points forces it.
    uint32_t point_num;
    uint8_t y_inv : 1;
};

void line_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void line_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

extern "C" const lv_obj_class_t lv_line_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = line_constructor,
    .event_cb = line_event,
    .name = "lv_line",
    .width_def = LV_SIZE_CONTENT,
    .height_def = LV_SIZE_CONTENT,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_line_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

// Gives null for a null object or one of another class, which the setters and getters turn into a
// no-op or an empty result.
lv_line_t *as_line(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_line_class) ? (lv_line_t *)obj : nullptr;
}

/* A point coordinate may be a percentage of the widget's size. */
int32_t resolve(lv_value_precise_t v, int32_t base)
{
    // Fractions are cut off before the percentage test. With a base of 200, a coordinate of 50 %
    // gives 100 and a plain 30 stays 30.
    int32_t i = (int32_t)v;
    return LV_COORD_IS_PCT(i) ? lv_pct_to_px(i, base) : i;
}

void line_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_remove_flag(obj, (lv_obj_flag_t)(LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE));
}

void line_event(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class handles the event first; any result other than OK ends the handling here.
    if (lv_obj_event_base(&lv_line_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = lv_event_get_current_target_obj(e);
    lv_line_t *line = (lv_line_t *)obj;
    switch (lv_event_get_code(e)) {
    // Half the width plus one covers odd widths: a width of 5 asks for 3 pixels.
    case LV_EVENT_REFR_EXT_DRAW_SIZE:
        /* Wide and round ends reach past the points. */
        lv_event_set_ext_draw_size(e, lv_obj_get_style_line_width(obj, LV_PART_MAIN) / 2 + 1);
        break;
    case LV_EVENT_GET_SELF_SIZE: {
        lv_point_t *p = lv_event_get_self_size_info(e);
        if (!p || !line->points)
            break;
        // Starting from 0 means negative coordinates do not enlarge the content size.
        int32_t w = 0, h = 0;
        for (uint32_t i = 0; i < line->point_num; i++) {
            int32_t x = (int32_t)line->points[i].x, y = (int32_t)line->points[i].y;
            // A percentage depends on the widget's size, so it cannot help to determine that size.
            if (!LV_COORD_IS_PCT(x))
                w = LV_MAX(w, x);
            if (!LV_COORD_IS_PCT(y))
                h = LV_MAX(h, y);
        }
        int32_t lw = lv_obj_get_style_line_width(obj, LV_PART_MAIN);
        // Points (0,0) and (100,40) with a line width of 4 ask for 104 x 44. The maximum keeps a
        // larger size already in p.
        p->x = LV_MAX(p->x, w + lw);
        p->y = LV_MAX(p->y, h + lw);
        break;
    }
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (!layer || !line->points || line->point_num < 2)
            break;
        lv_draw_line_dsc_t d;
        lv_draw_line_dsc_init(&d);
        d.base.obj = obj;
        d.color = lv_obj_get_style_line_color(obj, LV_PART_MAIN);
        d.width = lv_obj_get_style_line_width(obj, LV_PART_MAIN);
        d.opa = lv_obj_get_style_line_opa(obj, LV_PART_MAIN);
        d.dash_width = lv_obj_get_style_line_dash_width(obj, LV_PART_MAIN);
        d.dash_gap = lv_obj_get_style_line_dash_gap(obj, LV_PART_MAIN);
        bool rounded = lv_obj_get_style_line_rounded(obj, LV_PART_MAIN);
        d.round_start = rounded;
        d.round_end = rounded;
        if (d.width <= 0 || d.opa < LV_OPA_MIN)
            break;
        int32_t w = lv_obj_get_width(obj), h = lv_obj_get_height(obj);
        // Writing i + 1 on the left avoids unsigned wrap-around; five points give four segments.
        for (uint32_t i = 0; i + 1 < line->point_num; i++) {
            int32_t x1 = resolve(line->points[i].x, w), y1 = resolve(line->points[i].y, h);
            int32_t x2 = resolve(line->points[i + 1].x, w), y2 = resolve(line->points[i + 1].y, h);
            // Mirrored after percentages are resolved: in a height of 50, y = 10 becomes 40.
            if (line->y_inv) {
                y1 = h - y1;
                y2 = h - y2;
            }
            d.p1.x = obj->coords.x1 + x1;
            d.p1.y = obj->coords.y1 + y1;
            d.p2.x = obj->coords.x1 + x2;
            d.p2.y = obj->coords.y1 + y2;
            lv_draw_line(layer, &d);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" {

lv_obj_t *lv_line_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_line_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_line_set_points(lv_obj_t *obj, const lv_point_precise_t points[], uint32_t point_num)
{
    lv_line_t *line = as_line(obj);
    if (!line)
        return;
    // Invalidated before and after the change, so that both the old and the new line areas are
    // redrawn.
    lv_obj_invalidate(obj);
    line->points = points;
    line->point_num = points ? point_num : 0;
    lv_obj_refresh_ext_draw_size(obj);
    lv_obj_mark_layout_as_dirty(obj);
    lv_obj_invalidate(obj);
}

void lv_line_set_y_invert(lv_obj_t *obj, bool en)
{
    lv_line_t *line = as_line(obj);
    if (!line || line->y_inv == (uint8_t)en)
        return;
    // The content size ignores y_inv, so a redraw is enough and no layout update is needed.
    line->y_inv = en;
    lv_obj_invalidate(obj);
}

const lv_point_precise_t *lv_line_get_points(lv_obj_t *obj)
{
    lv_line_t *line = as_line(obj);
    return line ? line->points : nullptr;
}

uint32_t lv_line_get_point_count(lv_obj_t *obj)
{
    lv_line_t *line = as_line(obj);
    return line ? line->point_num : 0;
}

bool lv_line_get_y_invert(const lv_obj_t *obj)
{
    lv_line_t *line = as_line(obj);
    return line && line->y_inv;
}

} /* extern "C" */
