/**
 * @file lv_roller.cpp
 * Roller widget. The drum's turn is the roller's own offset (px of rows above the middle), moved
 * by dragging and by an animation that snaps it to a row.
 */
#include "lv_roller.h"
#include "../lv_widgets_private.h"
#include "../../indev/lv_indev.h"

#include <cstring>

namespace
{

// The drum is held as two values that can differ: offset is where the rows are drawn, sel_opt_id
// is the option reported to callers. A drag moves offset alone; snap() then derives sel_opt_id
// from it. Keys and the setters go the other way: they choose sel_opt_id and let
// turn_to_selected() bring offset to sel_opt_id * row height. The animation writes offset too, so
// code that sets offset directly stops the animation first.
struct lv_roller_t {
    lv_obj_t obj;
    // Heap copy owned by the roller; NULL until the first successful lv_roller_set_options.
    char *options;
    uint32_t option_cnt;
    uint32_t sel_opt_id;
    int32_t offset; /* drum turn: the row at the middle is offset / row height */
    uint32_t visible_rows;
    int32_t drag_sum; /* movement of the current press, to tell a drag from a click */
    lv_roller_mode_t mode;
    uint8_t dragging : 1;
};

void roller_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void roller_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void roller_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

extern "C" const lv_obj_class_t lv_roller_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = roller_constructor,
    .destructor_cb = roller_destructor,
    .event_cb = roller_event,
    .name = "lv_roller",
    .width_def = LV_SIZE_CONTENT,
    .editable = LV_OBJ_CLASS_EDITABLE_TRUE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_roller_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

lv_roller_t *as_roller(const lv_obj_t *obj)
{
    // Gives NULL for an object of another class, which turns the public functions below into
    // no-ops or default results.
    return LV_WIDGET_IS(obj, &lv_roller_class) ? (lv_roller_t *)obj : nullptr;
}

// Distance between the tops of two rows: line height plus line space. It is a divisor in snap(),
// draw() and the click code, so it is held at 1 or more even when a negative line space would
// cancel the line height.
int32_t row_h(const lv_obj_t *obj)
{
    const lv_font_t *f = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
    return LV_MAX(1, (f ? lv_font_get_line_height(f) : 16) + lv_obj_get_style_text_line_space(obj, LV_PART_MAIN));
}

// Animation step. The pair (roller, offset_exec) also identifies the animation for lv_anim_delete,
// so the same two values have to be used when starting and when stopping it.
void offset_exec(void *var, int32_t v)
{
    lv_roller_t *r = (lv_roller_t *)var;
    r->offset = v;
    lv_obj_invalidate(&r->obj);
}

void roller_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_roller_t *r = (lv_roller_t *)obj;
    r->visible_rows = 3;
    r->mode = LV_ROLLER_MODE_NORMAL;
    lv_obj_add_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    // The drum handles dragging itself through offset; the object's own scrolling would compete
    // for the same movement.
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_GESTURE_BUBBLE);
}

void roller_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_roller_t *r = (lv_roller_t *)obj;
    // The animation holds a pointer to this roller, so it has to go before the memory does.
    lv_anim_delete(r, offset_exec);
    lv_free(r->options);
    r->options = nullptr;
}

void refresh_height(lv_roller_t *r)
{
    lv_obj_t *obj = &r->obj;
    /* The rows fill the inside of the border; the padding only narrows the content area whose middle
     * holds the selected row, and the rows run on over it. */
    int32_t h = row_h(obj) * (int32_t)r->visible_rows + 2 * lv_obj_get_style_border_width(obj, LV_PART_MAIN);
    lv_obj_set_height(obj, h);
}

/* Turn the drum to the selected row, animated or at once. */
void turn_to_selected(lv_roller_t *r, bool anim)
{
    // With rows of 20 px, option 4 is in the middle at offset 80.
    int32_t target = (int32_t)r->sel_opt_id * row_h(&r->obj);
    // A turn still running would keep writing its own offsets against the new target.
    lv_anim_delete(r, offset_exec);
    uint32_t t = lv_obj_get_style_anim_duration(&r->obj, LV_PART_MAIN);
    if (!anim || t == 0 || target == r->offset) {
        r->offset = target;
        lv_obj_invalidate(&r->obj);
        return;
    }
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, r);
    lv_anim_set_exec_cb(&a, offset_exec);
    lv_anim_set_values(&a, r->offset, target);
    lv_anim_set_duration(&a, t);
    lv_anim_set_path_cb(&a, lv_anim_path_ease_out);
    lv_anim_start(&a);
}

/* After a drag: the row nearest the middle becomes the selection. */
void snap(lv_roller_t *r)
{
    // Without options there is nothing to select, and the modulo below would divide by zero.
    if (r->option_cnt == 0)
        return;
    int32_t rh = row_h(&r->obj);
    // Rounds to the nearest row, halves going to the higher one, for negative offsets too. With rh
    // = 20: 29 gives 1, 30 gives 2, -10 gives 0, -11 gives -1.
    int32_t row = (r->offset >= 0 ? r->offset + rh / 2 : r->offset - rh / 2 + 1) / rh;
    int32_t cnt = (int32_t)r->option_cnt;
    uint32_t old = r->sel_opt_id;
    if (r->mode == LV_ROLLER_MODE_INFINITE) {
        // C++ remainders keep the sign, hence the second step: row -1 of 5 options gives (-1 + 5)
        // % 5 = 4. With rh = 20 and offset -18, the offset then becomes -18 + 100 = 82, so the
        // drum settles 2 px to 80 instead of running back through all the options.
        int32_t sel = ((row % cnt) + cnt) % cnt;
        /* Keep the drum where it is: move the offset by whole turns. */
        r->offset -= (row - sel) * rh;
        r->sel_opt_id = (uint32_t)sel;
    } else {
        r->sel_opt_id = (uint32_t)LV_CLAMP(0, row, cnt - 1);
    }
    turn_to_selected(r, true);
    // Sent last, when the selection is already updated; the roller is not touched afterwards, as a
    // handler may delete it.
    if (r->sel_opt_id != old)
        lv_obj_send_event(&r->obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

void draw(lv_roller_t *r, lv_layer_t *layer)
{
    lv_obj_t *obj = &r->obj;
    if (r->option_cnt == 0)
        return;
    lv_area_t a;
    lv_obj_get_content_coords(obj, &a);
    int32_t rh = row_h(obj);
    // For content from y 0 to 59 and rh = 20 this is 30 - 10 = 20. The click code in roller_event
    // uses the same formula and has to stay in step with it, or clicks would hit the wrong row.
    int32_t mid_y = (a.y1 + a.y2 + 1) / 2 - rh / 2; /* top of the middle row */
    // Spans the full width of the widget, while the texts keep to the content area.
    lv_area_t sel_row = {obj->coords.x1, mid_y, obj->coords.x2, mid_y + rh - 1};
    lv_draw_rect_dsc_t rd;
    lv_obj_init_draw_rect_dsc(obj, LV_PART_SELECTED, &rd);
    lv_draw_rect(layer, &rd, &sel_row);

    lv_draw_label_dsc_t ld, sd;
    lv_widgets_label_dsc(obj, LV_PART_MAIN, &ld);
    lv_widgets_label_dsc(obj, LV_PART_SELECTED, &sd);
    if (ld.align == LV_TEXT_ALIGN_AUTO)
        ld.align = LV_TEXT_ALIGN_CENTER;
    if (sd.align == LV_TEXT_ALIGN_AUTO)
        sd.align = ld.align;
    // The layer's clip is narrowed to the roller while rows are drawn and put back at the end;
    // leaving early is fine here because nothing has been changed yet.
    lv_area_t saved = layer->_clip_area, clip;
    if (!lv_area_intersect(&clip, &saved, &obj->coords))
        return;
    layer->_clip_area = clip;
    /* Rows cut by the edges are drawn too, so the range is rounded outwards (floor division). */
    auto floor_div = [](int32_t v, int32_t d) { return v >= 0 ? v / d : -((-v + d - 1) / d); };
    // With offset 30, mid_y 20, rh 20 and a clip from 0 to 59, first is floor(10 / 20) = 0 and
    // last is floor(69 / 20) = 3; rows 0 and 3 are each half visible.
    int32_t first = floor_div(r->offset - (mid_y - clip.y1), rh);
    int32_t last = floor_div(r->offset + (clip.y2 - mid_y), rh);
    /* A row's text is centred in its row: half the line space above it, half below. */
    int32_t text_ofs = lv_obj_get_style_text_line_space(obj, LV_PART_MAIN) / 2;
    char buf[256];
    for (int32_t i = first; i <= last; i++) {
        int32_t idx = i;
        int32_t cnt = (int32_t)r->option_cnt;
        // In the infinite mode i may lie outside the options and is wrapped onto them, so short
        // lists repeat; in the normal mode such rows stay blank.
        if (r->mode == LV_ROLLER_MODE_INFINITE)
            idx = ((i % cnt) + cnt) % cnt;
        else if (i < 0 || i >= cnt)
            continue;
        int32_t y = mid_y + i * rh - r->offset;
        lv_widgets_option_copy(r->options, (uint32_t)idx, buf, sizeof(buf));
        lv_area_t row = {a.x1, y, a.x2, y + rh - 1};
        lv_area_t ta = {a.x1, y + text_ofs, a.x2, y + rh - 1};
        lv_area_t in_sel;
        bool over_sel = lv_area_intersect(&in_sel, &row, &sel_row);
        ld.text = buf;
        // The whole row is drawn in the main look first; a row lying across the edge of the middle
        // band thus shows both looks, split at that edge.
        lv_draw_label(layer, &ld, &ta);
        if (over_sel) {
            /* The part inside the middle row takes the selected look. */
            lv_area_t c2;
            if (lv_area_intersect(&c2, &clip, &in_sel)) {
                layer->_clip_area = c2;
                sd.text = buf;
                lv_draw_label(layer, &sd, &ta);
                layer->_clip_area = clip;
            }
        }
    }
    layer->_clip_area = saved;
}

void roller_event(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class goes first; any result other than OK, such as when a handler deleted the
    // object, means it must not be used further.
    if (lv_obj_event_base(&lv_roller_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = (lv_obj_t *)lv_event_get_current_target(e);
    lv_roller_t *r = (lv_roller_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_PRESSED:
        r->drag_sum = 0;
        r->dragging = 0;
        // Pressing stops a turning drum where it is, so the drag starts from the offset on screen.
        lv_anim_delete(r, offset_exec);
        break;
    case LV_EVENT_PRESSING: {
        lv_indev_t *indev = lv_indev_active();
        if (!indev)
            break;
        lv_point_t v;
        lv_indev_get_vect(indev, &v);
        // Adds up absolute movement, so going back and forth counts as a drag even when the
        // pointer ends where it started.
        r->drag_sum += LV_ABS(v.y);
        if (!r->dragging && r->drag_sum > LV_INDEV_DEF_SCROLL_LIMIT)
            r->dragging = 1;
        if (r->dragging && v.y) {
            // Moving the pointer down lowers the offset, which brings earlier rows to the middle.
            r->offset -= v.y;
            if (r->mode == LV_ROLLER_MODE_NORMAL) {
                int32_t rh = row_h(obj);
                // Allows half a row beyond either end: with 5 options of 20 px, -10 to 90. snap()
                // brings both limits back to the first or the last row. The infinite mode needs no
                // limit, as snap() removes whole turns.
                r->offset = LV_CLAMP(-rh / 2, r->offset, ((int32_t)r->option_cnt - 1) * rh + rh / 2);
            }
            lv_obj_invalidate(obj);
        }
        break;
    }
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST: {
        if (r->dragging) {
            r->dragging = 0;
            snap(r);
            break;
        }
        // A lost press ends a drag like a release does, but it does not count as a click.
        if (lv_event_get_code(e) == LV_EVENT_PRESS_LOST)
            break;
        /* A click turns the clicked row to the middle. */
        lv_point_t p;
        if (!lv_widgets_get_pointer(&p))
            break;
        lv_area_t a;
        lv_obj_get_content_coords(obj, &a);
        int32_t rh = row_h(obj);
        int32_t mid_y = (a.y1 + a.y2 + 1) / 2 - rh / 2;
        int32_t d = p.y - mid_y;
        // Rounds down, so that a point 1 px above the middle row gives -1 and not 0. With rh = 20,
        // 25 px below mid_y gives row 1.
        int32_t rows = d >= 0 ? d / rh : -((-d + rh - 1) / rh);
        if (rows != 0) {
            // Shifts by whole rows and leaves it to snap() to wrap or clamp the result, so a click
            // on the blank space past the last option selects the last one.
            r->offset += rows * rh;
            snap(r);
        }
        break;
    }
    case LV_EVENT_KEY: {
        /* Arrow keys turn the drum one row; the infinite roller wraps round. */
        uint32_t key = lv_event_get_key(e);
        int32_t step = (key == LV_KEY_DOWN || key == LV_KEY_RIGHT) ? 1
                       : (key == LV_KEY_UP || key == LV_KEY_LEFT)  ? -1
                                                                   : 0;
        if (step == 0 || r->option_cnt == 0)
            break;
        int32_t cnt = (int32_t)r->option_cnt, sel = (int32_t)r->sel_opt_id + step;
        // Adding cnt first keeps the dividend positive: up from option 0 of 5 gives (-1 + 5) % 5 =
        // 4. The clamp below then changes nothing in this mode.
        if (r->mode == LV_ROLLER_MODE_INFINITE)
            sel = (sel + cnt) % cnt;
        sel = LV_CLAMP(0, sel, cnt - 1);
        // At an end of the normal roller the key has no effect and sends no event.
        if ((uint32_t)sel == r->sel_opt_id)
            break;
        r->sel_opt_id = (uint32_t)sel;
        turn_to_selected(r, true);
        lv_obj_send_event(obj, LV_EVENT_VALUE_CHANGED, nullptr);
        break;
    }
    case LV_EVENT_GET_SELF_SIZE: {
        lv_point_t *p = lv_event_get_self_size_info(e);
        if (!p || !r->options)
            break;
        const lv_font_t *f = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
        lv_point_t sz;
        // The options are separated by line breaks, so the text's width is that of the widest
        // option. The height is left alone because refresh_height() sets it from the row count.
        lv_text_get_size(&sz, r->options, f, lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN), 0, LV_COORD_MAX,
                         LV_TEXT_FLAG_EXPAND);
        p->x = LV_MAX(p->x, sz.x);
        break;
    }
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw(r, layer);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" {

lv_obj_t *lv_roller_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_roller_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    // Has to follow the initialisation, which runs the constructor that sets visible_rows.
    refresh_height((lv_roller_t *)obj);
    return obj;
}

void lv_roller_set_options(lv_obj_t *obj, const char *options, lv_roller_mode_t mode)
{
    lv_roller_t *r = as_roller(obj);
    if (!r)
        return;
    if (!options)
        options = "";
    size_t n = strlen(options);
    // The copy is made before the old string is freed, so options may be the pointer returned by
    // lv_roller_get_options. If memory runs out, the old options and selection stay.
    char *copy = (char *)lv_malloc(n + 1);
    if (!copy) {
        LV_LOG_WARN("out of memory for roller options");
        return;
    }
    memcpy(copy, options, n + 1);
    lv_free(r->options);
    r->options = copy;
    r->option_cnt = lv_widgets_option_count(copy);
    r->mode = mode == LV_ROLLER_MODE_INFINITE ? LV_ROLLER_MODE_INFINITE : LV_ROLLER_MODE_NORMAL;
    r->sel_opt_id = 0;
    // A turn still under way would overwrite the offset set next.
    lv_anim_delete(r, offset_exec);
    r->offset = 0;
    // The content width depends on the widest option, so it has to be worked out again.
    lv_obj_mark_layout_as_dirty(obj);
    lv_obj_invalidate(obj);
}

void lv_roller_set_selected(lv_obj_t *obj, uint32_t sel_opt, lv_anim_enable_t anim)
{
    lv_roller_t *r = as_roller(obj);
    if (!r)
        return;
    // The check for no options keeps option_cnt - 1 from wrapping round to a huge number.
    r->sel_opt_id = r->option_cnt ? LV_MIN(sel_opt, r->option_cnt - 1) : 0;
    // No LV_EVENT_VALUE_CHANGED is sent for a selection made by code.
    turn_to_selected(r, anim == LV_ANIM_ON);
}

void lv_roller_set_visible_row_count(lv_obj_t *obj, uint32_t row_cnt)
{
    lv_roller_t *r = as_roller(obj);
    if (!r)
        return;
    r->visible_rows = LV_CLAMP(1u, row_cnt, 100u);
    refresh_height(r);
}

uint32_t lv_roller_get_selected(const lv_obj_t *obj)
{
    lv_roller_t *r = as_roller(obj);
    // During a drag this is still the option from before it; the value changes on release.
    return r ? r->sel_opt_id : 0;
}

void lv_roller_get_selected_str(const lv_obj_t *obj, char *buf, uint32_t buf_size)
{
    lv_roller_t *r = as_roller(obj);
    if (!buf || buf_size == 0)
        return;
    // Done before the roller is looked at, so that buf holds a valid empty string even when obj is
    // no roller.
    buf[0] = '\0';
    if (r)
        lv_widgets_option_copy(r->options, r->sel_opt_id, buf, buf_size);
}

const char *lv_roller_get_options(const lv_obj_t *obj)
{
    lv_roller_t *r = as_roller(obj);
    // The roller's own string, valid until the next successful lv_roller_set_options or the
    // roller's deletion.
    return r && r->options ? r->options : "";
}

uint32_t lv_roller_get_option_count(const lv_obj_t *obj)
{
    lv_roller_t *r = as_roller(obj);
    return r ? r->option_cnt : 0;
}

} /* extern "C" */
