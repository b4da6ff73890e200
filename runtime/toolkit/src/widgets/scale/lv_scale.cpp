/**
 * @file lv_scale.cpp
 * Scale widget.
 */
#include "lv_scale.h"

#include <cstddef>
#include <cstdint>
#include "../lv_widgets_private.h"
#include "../line/lv_line.h"
#include "../image/lv_image.h"

#include <cmath>
#include <cstdio>

namespace
{

/* Points of a needle line; the line refers to them, so they live as long as the pairing. */
struct Needle {
    lv_obj_t *line;
    // Relative to the scale's top left corner, which the line object is placed to share.
    lv_point_precise_t pts[2];
};

// Settings are plain fields that the setters write before asking for a redraw; ticks, labels and
// the main line are worked out from them on each drawing. Needles are separate line or image
// objects. For lines the scale keeps the end points in an array the line objects read directly, so
// moving, shrinking or freeing that array has to be followed by updating the lines.
struct lv_scale_t {
    lv_obj_t obj;
    // Borrowed from the caller, not copied; NULL means numeric labels.
    const char **txt_src;
    // Owned array that may move when it grows.
    Needle *needles;
    uint32_t needle_cnt;
    // The minimum may be above the maximum, which makes the scale run backwards.
    int32_t range_min, range_max;
    uint32_t total_tick_count;
    // 0 means no major ticks, and therefore no labels.
    uint32_t major_tick_every;
    // Degrees covered by a round scale, starting at rotation.
    uint32_t angle_range;
    int32_t rotation;
    lv_scale_mode_t mode;
    uint8_t label_enabled : 1;
    uint8_t post_draw : 1;
    uint8_t ticks_on_top : 1;
};

void scale_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void scale_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void scale_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

extern "C" const lv_obj_class_t lv_scale_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = scale_constructor,
    .destructor_cb = scale_destructor,
    .event_cb = scale_event,
    .name = "lv_scale",
    .width_def = 200,
    .height_def = 50,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_scale_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

lv_scale_t *as_scale(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_scale_class) ? (lv_scale_t *)obj : nullptr;
}

void needle_deleted_cb(lv_event_t *e);

/* A needle line reads its two points from the scale's needle array: when an entry moves, the line
 * that still shows the old place follows it. */
void follow_moved_needle(const Needle &nd, uintptr_t old_pts)
{
    // The comparison leaves a line alone if it has meanwhile been given other points. The old
    // address is compared as a number and never read through.
    if ((uintptr_t)lv_line_get_points(nd.line) == old_pts)
        lv_line_set_points(nd.line, nd.pts, 2);
}

void drop_needle(lv_scale_t *s, uint32_t i)
{
    // Closes the gap in order: dropping entry 0 of three moves entry 1 to 0 and entry 2 to 1. Each
    // entry is copied before its line is redirected, so the line finds valid points at the new
    // place. The array keeps its size until the next needle is added.
    for (uint32_t j = i; j + 1 < s->needle_cnt; j++) {
        s->needles[j] = s->needles[j + 1];
        follow_moved_needle(s->needles[j], (uintptr_t)s->needles[j + 1].pts);
    }
    s->needle_cnt--;
}

void scale_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_scale_t *s = (lv_scale_t *)obj;
    s->range_min = 0;
    s->range_max = 100;
    s->total_tick_count = LV_SCALE_TOTAL_TICK_COUNT_DEFAULT;
    s->major_tick_every = LV_SCALE_MAJOR_TICK_EVERY_DEFAULT;
    s->angle_range = 270;
    s->rotation = 135;
    s->mode = LV_SCALE_MODE_HORIZONTAL_BOTTOM;
    s->label_enabled = LV_SCALE_LABEL_ENABLED_DEFAULT;
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
}

void scale_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_scale_t *s = (lv_scale_t *)obj;
    /* Lines that outlive the scale must not keep pointing into its memory. */
    for (uint32_t i = 0; i < s->needle_cnt; i++) {
        lv_obj_t *line = s->needles[i].line;
        // Without this, deleting the line later would call needle_deleted_cb with a scale that no
        // longer exists.
        lv_obj_remove_event_cb_with_user_data(line, needle_deleted_cb, s);
        if (!line->is_deleting)
            lv_line_set_points(line, nullptr, 0);
    }
    lv_free(s->needles);
    s->needles = nullptr;
    s->needle_cnt = 0;
}

void needle_deleted_cb(lv_event_t *e)
{
    lv_scale_t *s = (lv_scale_t *)lv_event_get_user_data(e);
    lv_obj_t *line = (lv_obj_t *)lv_event_get_current_target(e);
    // A line has at most one entry, because lv_scale_set_line_needle_value looks for an existing
    // one before adding, so the search can stop at the first match.
    for (uint32_t i = 0; i < s->needle_cnt; i++)
        if (s->needles[i].line == line) {
            drop_needle(s, i);
            break;
        }
}

bool is_round(const lv_scale_t *s)
{
    return s->mode == LV_SCALE_MODE_ROUND_INNER || s->mode == LV_SCALE_MODE_ROUND_OUTER;
}

/* Angle in degrees of a value on a round scale. */
double value_angle(const lv_scale_t *s, int32_t v)
{
    // 64 bits, since the difference of two int32_t values may not fit in 32.
    int64_t span = (int64_t)s->range_max - s->range_min;
    // Works for reversed ranges as both differences change sign: from 100 down to 0, value 25
    // gives -75 / -100 = 0.75. An empty range puts all values at the start angle. With the
    // defaults (0 to 100, rotation 135, 270 degrees) value 50 gives 135 + 135 = 270, which is
    // straight up.
    double f = span == 0 ? 0.0 : (double)((int64_t)v - s->range_min) / (double)span;
    return s->rotation + f * s->angle_range;
}

struct Geo {
    lv_area_t a; /* content area */
    int32_t cx, cy, r;
};

// The centre comes from the whole widget and the radius from the content area, so uneven padding
// changes the size of the circle but does not move its centre.
Geo geometry(const lv_scale_t *s)
{
    Geo g;
    lv_obj_get_content_coords(&s->obj, &g.a);
    g.cx = (s->obj.coords.x1 + s->obj.coords.x2) / 2;
    g.cy = (s->obj.coords.y1 + s->obj.coords.y2) / 2;
    g.r = LV_MIN(lv_area_get_width(&g.a), lv_area_get_height(&g.a)) / 2;
    return g;
}

// Returns the text of a major tick, or NULL for no label. The result may be buf itself, so it
// holds until the next call with that buffer.
const char *label_text(lv_scale_t *s, uint32_t major_idx, int32_t value, char *buf, size_t n)
{
    if (s->txt_src) {
        // The list's length is unknown, so it is walked from the start: a NULL entry ends it, and
        // reading straight at major_idx could go past the end. Major ticks beyond the end get no
        // label.
        for (uint32_t i = 0; i <= major_idx; i++)
            if (!s->txt_src[i])
                return nullptr;
        return s->txt_src[major_idx];
    }
    snprintf(buf, n, "%d", (int)value);
    return buf;
}

void draw_label_at(lv_layer_t *layer, lv_draw_label_dsc_t *ld, const char *txt, int32_t x, int32_t y, int align)
{
    /* align: 0 centre on (x,y); 1 right edge at x; 2 left edge at x; 3 bottom at y; 4 top at y */
    lv_point_t sz;
    lv_text_get_size(&sz, txt, ld->font, ld->letter_space, ld->line_space, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    lv_area_t a;
    // Starts out centred both ways; align then replaces one axis and the other stays centred. A
    // text 30 px wide at x = 100 covers 85 to 114 when centred and 70 to 99 with align 1.
    a.x1 = x - sz.x / 2;
    a.y1 = y - sz.y / 2;
    if (align == 1)
        a.x1 = x - sz.x;
    else if (align == 2)
        a.x1 = x;
    else if (align == 3)
        a.y1 = y - sz.y;
    else if (align == 4)
        a.y1 = y;
    a.x2 = a.x1 + sz.x - 1;
    a.y2 = a.y1 + sz.y - 1;
    ld->text = txt;
    lv_draw_label(layer, ld, &a);
}

void draw_ticks(lv_scale_t *s, lv_layer_t *layer)
{
    lv_obj_t *obj = &s->obj;
    uint32_t n = s->total_tick_count;
    // n is unsigned, so n - 1 would wrap round for 0.
    if (n == 0)
        return;
    Geo g = geometry(s);
    lv_draw_line_dsc_t major, minor;
    lv_widgets_line_dsc(obj, LV_PART_INDICATOR, &major);
    lv_widgets_line_dsc(obj, LV_PART_ITEMS, &minor);
    int32_t major_len = lv_obj_get_style_length(obj, LV_PART_INDICATOR);
    int32_t minor_len = lv_obj_get_style_length(obj, LV_PART_ITEMS);
    int32_t gap = lv_obj_get_style_pad_row(obj, LV_PART_MAIN);
    lv_draw_label_dsc_t ld;
    lv_widgets_label_dsc(obj, LV_PART_INDICATOR, &ld);
    uint32_t major_idx = 0;
    char buf[16];
    for (uint32_t i = 0; i < n; i++) {
        // The zero test comes first to keep the modulo from dividing by zero. 11 ticks with a
        // major one every 5 gives majors at 0, 5 and 10.
        bool is_major = s->major_tick_every && i % s->major_tick_every == 0;
        // Multiplies before dividing, in 64 bits, so the last tick gets exactly range_max: 4 ticks
        // over 0 to 100 give 0, 33, 66 and 100. A single tick stands for range_min.
        int32_t value =
            n > 1 ? (int32_t)(s->range_min + ((int64_t)s->range_max - s->range_min) * i / (n - 1)) : s->range_min;
        lv_draw_line_dsc_t *d = is_major ? &major : &minor;
        int32_t len = is_major ? major_len : minor_len;
        const char *txt = nullptr;
        if (is_major && s->label_enabled)
            txt = label_text(s, major_idx, value, buf, sizeof(buf));
        // Comes after the label lookup, which needs the index of this tick and not of the next
        // one.
        if (is_major)
            major_idx++;
        if (is_round(s)) {
            // Screen y grows downwards, so growing angles run clockwise: 0 is right, 90 is down.
            double ang = value_angle(s, value) * M_PI / 180.0;
            double c = std::cos(ang), sn = std::sin(ang);
            int32_t r_out, r_in, r_lab;
            if (s->mode == LV_SCALE_MODE_ROUND_INNER) {
                r_out = g.r;
                r_in = g.r - len;
                // Uses major_len for the label circle. With radius 100, length 10 and gap 5,
                // labels are centred at radius 77 here and at 123 in the outer mode.
                r_lab = g.r - major_len - gap - 8;
            } else {
                r_in = g.r;
                r_out = g.r + len;
                r_lab = g.r + major_len + gap + 8;
            }
            d->p1 = {g.cx + (int32_t)lround(c * r_in), g.cy + (int32_t)lround(sn * r_in)};
            d->p2 = {g.cx + (int32_t)lround(c * r_out), g.cy + (int32_t)lround(sn * r_out)};
            // A tick without length or width is skipped, but its label is still drawn.
            if (len > 0 && d->width > 0)
                lv_draw_line(layer, d);
            if (txt)
                draw_label_at(layer, &ld, txt, g.cx + (int32_t)lround(c * r_lab), g.cy + (int32_t)lround(sn * r_lab),
                              0);
            continue;
        }
        bool hor = s->mode == LV_SCALE_MODE_HORIZONTAL_TOP || s->mode == LV_SCALE_MODE_HORIZONTAL_BOTTOM;
        if (hor) {
            // One less than the width, so that the last tick falls on the last pixel: 201 px and
            // 11 ticks give steps of 20 and end at x1 + 200, which is x2.
            int32_t w = lv_area_get_width(&g.a) - 1;
            int32_t x = g.a.x1 + (n > 1 ? (int32_t)((int64_t)w * i / (n - 1)) : w / 2);
            bool bottom = s->mode == LV_SCALE_MODE_HORIZONTAL_BOTTOM; /* ticks point down from the top */
            int32_t y0 = bottom ? g.a.y1 : g.a.y2;
            int32_t y1 = bottom ? y0 + len : y0 - len;
            d->p1 = {x, y0};
            d->p2 = {x, y1};
            if (len > 0 && d->width > 0)
                lv_draw_line(layer, d);
            // Labels start after the major tick's length plus the gap, on the side the ticks point
            // to.
            if (txt)
                draw_label_at(layer, &ld, txt, x, bottom ? y0 + major_len + gap : y0 - major_len - gap, bottom ? 4 : 3);
        } else {
            int32_t h = lv_area_get_height(&g.a) - 1;
            // Counted upwards from the bottom edge, so range_min is at the bottom.
            int32_t y = g.a.y2 - (n > 1 ? (int32_t)((int64_t)h * i / (n - 1)) : h / 2);
            bool left = s->mode == LV_SCALE_MODE_VERTICAL_LEFT; /* ticks point left from the right edge */
            int32_t x0 = left ? g.a.x2 : g.a.x1;
            int32_t x1 = left ? x0 - len : x0 + len;
            d->p1 = {x0, y};
            d->p2 = {x1, y};
            if (len > 0 && d->width > 0)
                lv_draw_line(layer, d);
            if (txt)
                draw_label_at(layer, &ld, txt, left ? x0 - major_len - gap : x0 + major_len + gap, y, left ? 1 : 2);
        }
    }
}

void draw_main_line(lv_scale_t *s, lv_layer_t *layer)
{
    lv_obj_t *obj = &s->obj;
    Geo g = geometry(s);
    if (is_round(s)) {
        lv_draw_arc_dsc_t ad;
        lv_draw_arc_dsc_init(&ad);
        ad.base.obj = obj;
        ad.color = lv_obj_get_style_arc_color(obj, LV_PART_MAIN);
        ad.width = lv_obj_get_style_arc_width(obj, LV_PART_MAIN);
        ad.opa = lv_obj_get_style_arc_opa(obj, LV_PART_MAIN);
        ad.rounded = lv_obj_get_style_arc_rounded(obj, LV_PART_MAIN);
        // Has to stay ahead of the arc: with an angle range of 0 the start and end angles would be
        // equal, and there is no arc to show.
        if (ad.width <= 0 || s->angle_range == 0)
            return;
        ad.center = {g.cx, g.cy};
        ad.radius = (uint16_t)LV_MAX(0, g.r);
        ad.start_angle = s->rotation;
        ad.end_angle = s->rotation + (int32_t)s->angle_range;
        lv_draw_arc(layer, &ad);
        return;
    }
    lv_draw_line_dsc_t d;
    lv_widgets_line_dsc(obj, LV_PART_MAIN, &d);
    if (d.width <= 0)
        return;
    // The line runs along the edge the ticks start from in draw_ticks; both have to change
    // together. Round modes have returned above, which leaves the right-hand vertical mode for the
    // default case.
    switch (s->mode) {
    case LV_SCALE_MODE_HORIZONTAL_BOTTOM:
        d.p1 = {g.a.x1, g.a.y1};
        d.p2 = {g.a.x2, g.a.y1};
        break;
    case LV_SCALE_MODE_HORIZONTAL_TOP:
        d.p1 = {g.a.x1, g.a.y2};
        d.p2 = {g.a.x2, g.a.y2};
        break;
    case LV_SCALE_MODE_VERTICAL_LEFT:
        d.p1 = {g.a.x2, g.a.y1};
        d.p2 = {g.a.x2, g.a.y2};
        break;
    default:
        d.p1 = {g.a.x1, g.a.y1};
        d.p2 = {g.a.x1, g.a.y2};
        break;
    }
    lv_draw_line(layer, &d);
}

// What is drawn later covers what came before, so the order alone decides whether ticks or main
// line are on top.
void draw_all(lv_scale_t *s, lv_layer_t *layer)
{
    if (s->ticks_on_top) {
        draw_main_line(s, layer);
        draw_ticks(s, layer);
    } else {
        draw_ticks(s, layer);
        draw_main_line(s, layer);
    }
}

void scale_event(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&lv_scale_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = (lv_obj_t *)lv_event_get_current_target(e);
    lv_scale_t *s = (lv_scale_t *)obj;
    lv_event_code_t code = lv_event_get_code(e);
    if (code == LV_EVENT_REFR_EXT_DRAW_SIZE) {
        /* Labels and outer ticks reach beyond the widget. */
        const lv_font_t *f = lv_obj_get_style_text_font(obj, LV_PART_INDICATOR);
        int32_t lh = f ? lv_font_get_line_height(f) : 16;
        // With a length of 10, a gap of 5 and a line height of 16 this reserves 10 + 5 + 64 = 79
        // px around the widget. The four line heights are an allowance for the label text.
        lv_event_set_ext_draw_size(e, lv_obj_get_style_length(obj, LV_PART_INDICATOR) +
                                          lv_obj_get_style_pad_row(obj, LV_PART_MAIN) + 4 * lh);
    } else if ((code == LV_EVENT_DRAW_MAIN && !s->post_draw) || (code == LV_EVENT_DRAW_POST && s->post_draw)) {
        // post_draw picks one of the two events, so the scale is painted either before its
        // children or after them, not twice.
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_all(s, layer);
    }
}

void changed(lv_obj_t *obj)
{
    // Refreshed before the redraw request, so that the area marked already has room for the new
    // labels and ticks.
    lv_obj_refresh_ext_draw_size(obj);
    lv_obj_invalidate(obj);
}

/* The needle's end for value: on the arc (length < 0) or length px from the centre. */
void needle_end(lv_scale_t *s, int32_t value, int32_t length, lv_point_t *c, lv_point_t *end)
{
    Geo g = geometry(s);
    *c = {g.cx, g.cy};
    // The radius is that of the content area, the same circle the ticks of a round scale are set
    // on.
    if (length < 0)
        length = g.r;
    // The limits are swapped for a reversed range, as a clamp needs the lower one first. Values
    // outside the range stop at its ends.
    int32_t v = s->range_min <= s->range_max ? LV_CLAMP(s->range_min, value, s->range_max)
                                             : LV_CLAMP(s->range_max, value, s->range_min);
    // With the centre at (100, 100), length 80 and an angle of 270 degrees, the end is (100, 20).
    double ang = value_angle(s, v) * M_PI / 180.0;
    *end = {g.cx + (int32_t)lround(std::cos(ang) * length), g.cy + (int32_t)lround(std::sin(ang) * length)};
}

} // namespace

extern "C" {

lv_obj_t *lv_scale_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_scale_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_scale_set_mode(lv_obj_t *obj, lv_scale_mode_t mode)
{
    lv_scale_t *s = as_scale(obj);
    if (!s)
        return;
    // Rejects numbers outside the enum and keeps the old mode; the drawing code relies on this,
    // since its last branches take any remaining mode as vertical.
    switch (mode) {
    case LV_SCALE_MODE_HORIZONTAL_TOP:
    case LV_SCALE_MODE_HORIZONTAL_BOTTOM:
    case LV_SCALE_MODE_VERTICAL_LEFT:
    case LV_SCALE_MODE_VERTICAL_RIGHT:
    case LV_SCALE_MODE_ROUND_INNER:
    case LV_SCALE_MODE_ROUND_OUTER:
        break;
    default:
        LV_LOG_WARN("unknown scale mode %d", (int)mode);
        return;
    }
    s->mode = mode;
    changed(obj);
}

lv_scale_mode_t lv_scale_get_mode(lv_obj_t *obj)
{
    lv_scale_t *s = as_scale(obj);
    // For an object that is no scale the getters return a fixed default instead of failing.
    return s ? s->mode : LV_SCALE_MODE_HORIZONTAL_BOTTOM;
}

void lv_scale_set_total_tick_count(lv_obj_t *obj, uint32_t total_tick_count)
{
    lv_scale_t *s = as_scale(obj);
    if (!s)
        return;
    s->total_tick_count = LV_MIN(total_tick_count, 10000u); /* more ticks than pixels draw nothing useful */
    changed(obj);
}

uint32_t lv_scale_get_total_tick_count(lv_obj_t *obj)
{
    lv_scale_t *s = as_scale(obj);
    return s ? s->total_tick_count : 0;
}

void lv_scale_set_major_tick_every(lv_obj_t *obj, uint32_t major_tick_every)
{
    lv_scale_t *s = as_scale(obj);
    if (!s)
        return;
    // Any number is accepted; with one above the tick count just the first tick is major.
    s->major_tick_every = major_tick_every;
    changed(obj);
}

uint32_t lv_scale_get_major_tick_every(lv_obj_t *obj)
{
    lv_scale_t *s = as_scale(obj);
    return s ? s->major_tick_every : 0;
}

void lv_scale_set_label_show(lv_obj_t *obj, bool show_label)
{
    lv_scale_t *s = as_scale(obj);
    if (!s)
        return;
    s->label_enabled = show_label;
    changed(obj);
}

bool lv_scale_get_label_show(lv_obj_t *obj)
{
    lv_scale_t *s = as_scale(obj);
    return s && s->label_enabled;
}

void lv_scale_set_range(lv_obj_t *obj, int32_t min, int32_t max)
{
    lv_scale_t *s = as_scale(obj);
    if (!s)
        return;
    // Order is not checked: min above max reverses the scale, and equal values are handled in
    // value_angle.
    s->range_min = min;
    s->range_max = max;
    changed(obj);
}

int32_t lv_scale_get_range_min_value(lv_obj_t *obj)
{
    lv_scale_t *s = as_scale(obj);
    return s ? s->range_min : 0;
}

int32_t lv_scale_get_range_max_value(lv_obj_t *obj)
{
    lv_scale_t *s = as_scale(obj);
    return s ? s->range_max : 0;
}

void lv_scale_set_angle_range(lv_obj_t *obj, uint32_t angle_range)
{
    lv_scale_t *s = as_scale(obj);
    if (!s)
        return;
    // Limited to one full turn.
    s->angle_range = LV_MIN(angle_range, 360u);
    changed(obj);
}

uint32_t lv_scale_get_angle_range(lv_obj_t *obj)
{
    lv_scale_t *s = as_scale(obj);
    return s ? s->angle_range : 0;
}

void lv_scale_set_rotation(lv_obj_t *obj, int32_t rotation)
{
    lv_scale_t *s = as_scale(obj);
    if (!s)
        return;
    // The remainder keeps the sign, so negative angles are lifted into 0 to 359: -90 becomes 270,
    // and 450 becomes 90.
    rotation %= 360;
    if (rotation < 0)
        rotation += 360;
    s->rotation = rotation;
    changed(obj);
}

int32_t lv_scale_get_rotation(lv_obj_t *obj)
{
    lv_scale_t *s = as_scale(obj);
    return s ? s->rotation : 0;
}

void lv_scale_set_text_src(lv_obj_t *obj, const char *txt_src[])
{
    lv_scale_t *s = as_scale(obj);
    if (!s)
        return;
    // Just the pointer is kept, so the array and its strings have to outlive their use here. The
    // array needs a closing NULL if it has fewer entries than there are major ticks. Passing NULL
    // returns to numbers.
    s->txt_src = txt_src;
    changed(obj);
}

void lv_scale_set_post_draw(lv_obj_t *obj, bool en)
{
    lv_scale_t *s = as_scale(obj);
    if (!s)
        return;
    s->post_draw = en;
    // The drawing order does not alter the space needed, so a redraw is enough.
    lv_obj_invalidate(obj);
}

void lv_scale_set_draw_ticks_on_top(lv_obj_t *obj, bool en)
{
    lv_scale_t *s = as_scale(obj);
    if (!s)
        return;
    s->ticks_on_top = en;
    lv_obj_invalidate(obj);
}

void lv_scale_set_line_needle_value(lv_obj_t *obj, lv_obj_t *needle_line, int32_t needle_length, int32_t value)
{
    lv_scale_t *s = as_scale(obj);
    if (!s || !LV_WIDGET_IS(needle_line, &lv_line_class) || !is_round(s))
        return;
    Needle *nd = nullptr;
    // A line used before keeps its entry, so it is registered, and gets its delete callback, just
    // once.
    for (uint32_t i = 0; i < s->needle_cnt; i++)
        if (s->needles[i].line == needle_line)
            nd = &s->needles[i];
    if (!nd) {
        // Kept as a number because the old pointer may not be used once lv_realloc has moved the
        // block.
        const uintptr_t old_base = (uintptr_t)s->needles;
        Needle *arr = (Needle *)lv_realloc(s->needles, sizeof(Needle) * (s->needle_cnt + 1));
        // On failure the old array is still valid and still held by the scale, so existing needles
        // keep working.
        if (!arr)
            return;
        s->needles = arr;
        // The known lines still refer to the old block. Entry i had its points at old_base + i *
        // sizeof(Needle) plus their offset in the struct; each line found showing that address is
        // given the new one.
        if ((uintptr_t)arr != old_base)
            for (uint32_t i = 0; i < s->needle_cnt; i++)
                follow_moved_needle(arr[i], old_base + i * sizeof(Needle) + offsetof(Needle, pts));
        nd = &s->needles[s->needle_cnt++];
        nd->line = needle_line;
        // Removes the entry when the line is deleted before the scale; scale_destructor covers the
        // opposite order.
        lv_obj_add_event_cb(needle_line, needle_deleted_cb, LV_EVENT_DELETE, s);
    }
    // The coordinates read below are current only after pending layout changes have been applied.
    lv_obj_update_layout(obj);
    /* The line covers the scale so that its points can be given in the scale's frame. */
    lv_obj_t *par = lv_obj_get_parent(needle_line);
    int32_t px = 0, py = 0;
    if (par) {
        // Screen position of the parent's content origin, including scrolling. With the parent at
        // 10, a left space of 5 and no scroll, px is 15; a scale at x 40 gives the line position
        // 25, and 15 + 25 is 40 again.
        px = par->coords.x1 + lv_obj_get_style_space_left(par, LV_PART_MAIN) - lv_obj_get_scroll_x(par);
        py = par->coords.y1 + lv_obj_get_style_space_top(par, LV_PART_MAIN) - lv_obj_get_scroll_y(par);
    }
    // The position counts from the alignment point, so any other alignment would shift the needle.
    lv_obj_set_align(needle_line, LV_ALIGN_TOP_LEFT);
    lv_obj_set_pos(needle_line, obj->coords.x1 - px, obj->coords.y1 - py);
    lv_obj_set_size(needle_line, lv_obj_get_width(obj), lv_obj_get_height(obj));
    lv_point_t c, end;
    needle_end(s, value, needle_length, &c, &end);
    // From screen coordinates to the line's own frame, whose origin is the scale's corner.
    nd->pts[0] = {c.x - obj->coords.x1, c.y - obj->coords.y1};
    nd->pts[1] = {end.x - obj->coords.x1, end.y - obj->coords.y1};
    lv_line_set_points(needle_line, nd->pts, 2);
}

void lv_scale_set_image_needle_value(lv_obj_t *obj, lv_obj_t *needle_img, int32_t value)
{
    lv_scale_t *s = as_scale(obj);
    if (!s || !LV_WIDGET_IS(needle_img, &lv_image_class) || !is_round(s))
        return;
    lv_obj_update_layout(obj);
    lv_point_t c, end;
    // Called for the centre c, on which the length of 1 has no influence.
    needle_end(s, value, 1, &c, &end);
    int32_t v = s->range_min <= s->range_max ? LV_CLAMP(s->range_min, value, s->range_max)
                                             : LV_CLAMP(s->range_max, value, s->range_min);
    lv_point_t pivot;
    lv_image_get_pivot(needle_img, &pivot);
    lv_obj_t *par = lv_obj_get_parent(needle_img);
    int32_t px = 0, py = 0;
    if (par) {
        px = par->coords.x1 + lv_obj_get_style_space_left(par, LV_PART_MAIN) - lv_obj_get_scroll_x(par);
        py = par->coords.y1 + lv_obj_get_style_space_top(par, LV_PART_MAIN) - lv_obj_get_scroll_y(par);
    }
    lv_obj_set_align(needle_img, LV_ALIGN_TOP_LEFT);
    // Puts the image's pivot on the centre of the scale: with c.x 100, px 15 and pivot.x 10 the
    // position is 75, and 15 + 75 + 10 is 100.
    lv_obj_set_pos(needle_img, c.x - px - pivot.x, c.y - py - pivot.y);
    // Image rotation is in tenths of a degree, so 270 degrees becomes 2700. Angle 0 is to the
    // right, so the picture has to point right when not rotated.
    lv_image_set_rotation(needle_img, (int32_t)lround(value_angle(s, v) * 10.0));
}

} /* extern "C" */
