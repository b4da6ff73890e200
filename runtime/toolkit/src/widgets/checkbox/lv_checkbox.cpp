/**
 * @file lv_checkbox.cpp
 * Checkbox widget.
 */
#include "lv_checkbox.h"
#include "../lv_widgets_private.h"
#include "../../font/lv_symbol_def.h"
#include "../../image/lv_image.h"

#include <cstring>

namespace
{

// Implements a checkbox as a single object that draws its own box, mark and label instead of using
// child objects. The instance stores only the text and whether it is borrowed; the checked state
// lives in the base object and reaches the drawing through the indicator's styles. The setters
// replace the text and then request a new layout and a redraw, which come back as the self-size
// and draw events. Both handlers use the same two measuring helpers, so the reported size and the
// drawn picture agree. The base object must stay the first member, because pointers are cast
// between the two types.
struct lv_checkbox_t {
    lv_obj_t obj;
    char *txt;
    uint8_t static_txt : 1;
};

void checkbox_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void checkbox_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void checkbox_event(const lv_obj_class_t *, lv_event_t *e);

// Fallback for lv_checkbox_get_text(), so that callers get a valid string even when there is no
// text or the object is of another class.
char g_empty[1] = {0};

} // namespace

// Both default sizes follow the content, so the checkbox takes its size from the answer to the
// self-size event below.
extern "C" const lv_obj_class_t lv_checkbox_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = checkbox_constructor,
    .destructor_cb = checkbox_destructor,
    .event_cb = checkbox_event,
    .name = "lv_checkbox",
    .width_def = LV_SIZE_CONTENT,
    .height_def = LV_SIZE_CONTENT,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_checkbox_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

// Gate for the public functions: an object that fails the class test gives null and the call has
// no effect. The cast also drops const, so the getter can share it with the setters.
lv_checkbox_t *as_checkbox(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_checkbox_class) ? (lv_checkbox_t *)obj : nullptr;
}

// Frees only an owned copy; a borrowed string is just forgotten. Both fields are reset, leaving
// the object in the owned, no-text state for the next setter.
void free_text(lv_checkbox_t *cb)
{
    if (!cb->static_txt)
        lv_free(cb->txt);
    cb->txt = nullptr;
    cb->static_txt = 0;
}

const lv_font_t *text_font(const lv_obj_t *obj)
{
    return lv_obj_get_style_text_font(obj, LV_PART_MAIN);
}

/* Side of the box: a line of text plus the indicator's paddings. */
void box_size(const lv_obj_t *obj, int32_t *w, int32_t *h)
{
    // With a line height of 16 and paddings of 3 on each side, the box is 22 by 22. Unequal
    // paddings make it oblong.
    int32_t line_h = lv_font_get_line_height(text_font(obj));
    *w =
        line_h + lv_obj_get_style_pad_left(obj, LV_PART_INDICATOR) + lv_obj_get_style_pad_right(obj, LV_PART_INDICATOR);
    *h =
        line_h + lv_obj_get_style_pad_top(obj, LV_PART_INDICATOR) + lv_obj_get_style_pad_bottom(obj, LV_PART_INDICATOR);
}

// Measures without a width limit, so lines break only where the text itself breaks them and the
// width is that of the longest line.
void text_size(const lv_checkbox_t *cb, lv_point_t *size)
{
    const lv_obj_t *obj = &cb->obj;
    lv_text_get_size(size, cb->txt ? cb->txt : "", lv_obj_get_style_text_font(obj, LV_PART_MAIN),
                     lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN),
                     lv_obj_get_style_text_line_space(obj, LV_PART_MAIN), LV_COORD_MAX, LV_TEXT_FLAG_NONE);
}

void draw_main(lv_checkbox_t *cb, lv_layer_t *layer)
{
    lv_obj_t *obj = &cb->obj;
    lv_area_t content;
    lv_obj_get_content_coords(obj, &content);
    int32_t bw, bh;
    box_size(obj, &bw, &bh);
    // Area ends are inclusive, hence the minus one: a 22 px box starting at 10 ends at 31.
    lv_area_t box = {content.x1, content.y1, content.x1 + bw - 1, content.y1 + bh - 1};
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_INDICATOR, &d);
    /* The indicator's background image is the mark: the theme's check mark is drawn as two
     * strokes, any other image as it is, and none (a radio button's look) leaves the box plain. */
    const bool check_mark = d.bg_image_src && lv_image_src_get_type(d.bg_image_src) == LV_IMAGE_SRC_SYMBOL &&
                            std::strcmp((const char *)d.bg_image_src, LV_SYMBOL_OK) == 0;
    // Cleared before the rectangle is drawn, otherwise the symbol would appear beneath the strokes
    // as well.
    if (check_mark)
        d.bg_image_src = nullptr;
    lv_draw_rect(layer, &d, &box);

    if (check_mark) {
        /* The check mark: two strokes in the indicator's text colour. */
        lv_draw_line_dsc_t ld;
        lv_draw_line_dsc_init(&ld);
        ld.base.obj = obj;
        ld.base.part = LV_PART_INDICATOR;
        ld.color = lv_obj_get_style_text_color(obj, LV_PART_INDICATOR);
        ld.opa = lv_obj_get_style_text_opa(obj, LV_PART_INDICATOR);
        // An eighth of the box width but at least 2 px, so the mark stays visible in small boxes:
        // 22 gives 2, 40 gives 5.
        ld.width = LV_MAX(2, bw / 8);
        ld.round_start = 1;
        ld.round_end = 1;
        int32_t x = box.x1, y = box.y1;
        // Points are percentages of the box, rounded down. In a 22 px box the mark runs from (5,
        // 11) to (9, 15) and then up to (16, 7).
        ld.p1.x = x + bw * 25 / 100;
        ld.p1.y = y + bh * 52 / 100;
        ld.p2.x = x + bw * 43 / 100;
        ld.p2.y = y + bh * 70 / 100;
        lv_draw_line(layer, &ld);
        // The second stroke starts exactly where the first ended, and the round ends close the
        // corner.
        ld.p1 = ld.p2;
        ld.p2.x = x + bw * 76 / 100;
        ld.p2.y = y + bh * 32 / 100;
        lv_draw_line(layer, &ld);
    }

    if (!cb->txt || !cb->txt[0])
        return;
    lv_point_t ts;
    text_size(cb, &ts);
    int32_t gap = lv_obj_get_style_pad_column(obj, LV_PART_MAIN);
    /* The first line is centred on the box; more lines go on below it. */
    int32_t line_h = lv_font_get_line_height(text_font(obj));
    int32_t ty = content.y1 + (bh - line_h) / 2;
    // With the box ending at 31, a gap of 8 and a text 60 px wide, the label spans 40 to 99, again
    // 60 px with inclusive ends.
    lv_area_t ta = {box.x2 + 1 + gap, ty, box.x2 + gap + ts.x, ty + ts.y - 1};
    lv_draw_label_dsc_t ldsc;
    lv_draw_label_dsc_init(&ldsc);
    ldsc.base.obj = obj;
    ldsc.text = cb->txt;
    ldsc.font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
    ldsc.color = lv_obj_get_style_text_color(obj, LV_PART_MAIN);
    ldsc.opa = lv_obj_get_style_text_opa(obj, LV_PART_MAIN);
    ldsc.letter_space = lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN);
    ldsc.line_space = lv_obj_get_style_text_line_space(obj, LV_PART_MAIN);
    // Keeps the label from wrapping at the area's width, matching the unlimited width used in
    // text_size().
    ldsc.flag = LV_TEXT_FLAG_EXPAND;
    lv_draw_label(layer, &ldsc, &ta);
}

// The default text is a heap copy, so free_text() can release it like any other owned text. If the
// copy fails, the text stays null, which the drawing, measuring and getter code accept.
void checkbox_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_checkbox_t *cb = (lv_checkbox_t *)obj;
    cb->txt = lv_strdup("Check box");
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_flag(obj, (lv_obj_flag_t)(LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_CHECKABLE | LV_OBJ_FLAG_SCROLL_ON_FOCUS));
}

void checkbox_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    free_text((lv_checkbox_t *)obj);
}

void checkbox_event(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class handles the event first; any result but OK ends the handling before the
    // object is touched.
    if (lv_obj_event_base(&lv_checkbox_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = lv_event_get_current_target_obj(e);
    lv_checkbox_t *cb = (lv_checkbox_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_GET_SELF_SIZE: {
        lv_point_t *p = lv_event_get_self_size_info(e);
        if (!p)
            break;
        int32_t bw, bh;
        box_size(obj, &bw, &bh);
        lv_point_t ts;
        text_size(cb, &ts);
        int32_t w = bw;
        // The gap counts only when there is text, as in draw_main(). A 22 px box, a gap of 8 and a
        // 60 px text ask for 90 px.
        if (cb->txt && cb->txt[0])
            w += lv_obj_get_style_pad_column(obj, LV_PART_MAIN) + ts.x;
        // Only ever raises the requested size, so a larger one already set by the base class is
        // kept.
        p->x = LV_MAX(p->x, w);
        p->y = LV_MAX(p->y, LV_MAX(bh, ts.y));
        break;
    }
    case LV_EVENT_REFR_EXT_DRAW_SIZE:
        // Reserves room for whatever the indicator's style draws outside the box, such as a shadow
        // or outline.
        lv_event_set_ext_draw_size(e, lv_obj_calculate_ext_draw_size(obj, LV_PART_INDICATOR));
        break;
    case LV_EVENT_STYLE_CHANGED:
        // Fonts, paddings and spacing all feed the self size, so a style change may alter it.
        lv_obj_mark_layout_as_dirty(obj);
        break;
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_main(cb, layer);
        break;
    }
    default:
        break;
    }
}

// Both steps are needed: a new text may change the size, and a text of equal size must still be
// redrawn.
void text_changed(lv_checkbox_t *cb)
{
    lv_obj_mark_layout_as_dirty(&cb->obj);
    lv_obj_invalidate(&cb->obj);
}

} // namespace

extern "C" {

lv_obj_t *lv_checkbox_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_checkbox_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

// Stores a private copy; null is treated as an empty text.
void lv_checkbox_set_text(lv_obj_t *obj, const char *txt)
{
    lv_checkbox_t *cb = as_checkbox(obj);
    if (!cb)
        return;
    char *copy = lv_strdup(txt ? txt : ""); /* first: txt may be the current text */
    // If the allocation fails, the old text stays in place and valid.
    if (!copy)
        return;
    free_text(cb);
    cb->txt = copy;
    text_changed(cb);
}

// Stores the pointer without copying, so the caller must keep the string alive and unchanged for
// as long as the checkbox shows it. Null leaves the checkbox without a label.
void lv_checkbox_set_text_static(lv_obj_t *obj, const char *txt)
{
    lv_checkbox_t *cb = as_checkbox(obj);
    if (!cb)
        return;
    if (cb->txt != txt)
        free_text(cb);
    cb->txt = (char *)txt;
    cb->static_txt = 1;
    text_changed(cb);
}

// The result points at the stored text itself, so an owned copy becomes invalid with the next text
// change or when the object is deleted.
const char *lv_checkbox_get_text(const lv_obj_t *obj)
{
    lv_checkbox_t *cb = as_checkbox(obj);
    return (cb && cb->txt) ? cb->txt : g_empty;
}

} /* extern "C" */
