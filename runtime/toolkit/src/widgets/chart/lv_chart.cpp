/**
 * @file lv_chart.cpp
 * Chart widget. Series and cursors are kept in arrays of pointers owned by the chart, so a
 * pointer from another chart, or one already removed, is recognised by lookup and never used.
 */
#include "lv_chart.h"
#include "../lv_widgets_private.h"

#include <climits>

namespace
{

// Chart instance. obj has to stay the first member, because the same pointer is cast between
// lv_obj_t and lv_chart_t throughout the widget.
struct lv_chart_t {
    lv_obj_t obj;
    // Pointer array in drawing order. The chart owns both the array and the series it points to;
    // add_series grows it and remove_series closes the gap.
    lv_chart_series_t **series;
    uint32_t series_cnt;
    lv_chart_cursor_t **cursors;
    uint32_t cursor_cnt;
    // Value ranges, indexed by axis: 0 is the primary axis and 1 the secondary, picked by
    // y_axis_sec and x_axis_sec of a series. lv_chart_set_axis_range keeps max above min.
    int32_t ymin[2], ymax[2], xmin[2], xmax[2];
    uint32_t pressed_point_id;
    // Length of the y array, and of the x array if present, of every series. It stays at 1 or more
    // (the constructor sets 10, the setter raises 0 to 1), which slot_of needs for its modulo.
    uint32_t point_cnt;
    uint8_t hdiv_cnt, vdiv_cnt;
    lv_chart_type_t type;
    lv_chart_update_mode_t update_mode;
};

// Declared ahead because the class descriptor below takes their addresses, while their bodies need
// helpers that in turn refer to the descriptor.
void chart_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void chart_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void chart_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

// Class descriptor. instance_size must cover the whole lv_chart_t, since the constructor writes
// fields beyond the lv_obj_t part. A plain const object would have internal linkage in C++; the
// extern "C" on this declaration gives it external linkage.
extern "C" const lv_obj_class_t lv_chart_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = chart_constructor,
    .destructor_cb = chart_destructor,
    .event_cb = chart_event,
    .name = "lv_chart",
    .width_def = 200,
    .height_def = 150,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_chart_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

// Checked downcast used at the start of the setters and getters: an object of another type gives
// null, and the caller then does nothing or returns a default. It also drops const, so getters
// must take care not to write through the result.
lv_chart_t *as_chart(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_chart_class) ? (lv_chart_t *)obj : nullptr;
}

// Compares addresses only and does not read through s, so a pointer to a removed series can be
// looked up. A null chart gives false, which lets callers pass the result of as_chart without
// testing it first.
bool owns_series(const lv_chart_t *c, const lv_chart_series_t *s)
{
    if (!c || !s)
        return false;
    for (uint32_t i = 0; i < c->series_cnt; i++)
        if (c->series[i] == s)
            return true;
    return false;
}

bool owns_cursor(const lv_chart_t *c, const lv_chart_cursor_t *k)
{
    if (!c || !k)
        return false;
    for (uint32_t i = 0; i < c->cursor_cnt; i++)
        if (c->cursors[i] == k)
            return true;
    return false;
}

// Frees a series with both of its arrays. The caller must already have taken it out of the chart's
// array and out of any cursor that refers to it, or be tearing down the whole chart.
void free_series(lv_chart_series_t *s)
{
    lv_free(s->x_points);
    lv_free(s->y_points);
    lv_free(s);
}

void chart_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_chart_t *c = (lv_chart_t *)obj;
    // All four axes start with the range 0..100, so a new series can be shown before any range is
    // set.
    c->ymin[0] = c->ymin[1] = c->xmin[0] = c->xmin[1] = 0;
    c->ymax[0] = c->ymax[1] = c->xmax[0] = c->xmax[1] = 100;
    c->point_cnt = 10;
    c->hdiv_cnt = 3;
    c->vdiv_cnt = 5;
    c->type = LV_CHART_TYPE_LINE;
    c->update_mode = LV_CHART_UPDATE_MODE_SHIFT;
    c->pressed_point_id = LV_CHART_POINT_NONE;
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
}

void chart_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_chart_t *c = (lv_chart_t *)obj;
    for (uint32_t i = 0; i < c->series_cnt; i++)
        free_series(c->series[i]);
    lv_free(c->series);
    for (uint32_t i = 0; i < c->cursor_cnt; i++)
        lv_free(c->cursors[i]);
    lv_free(c->cursors);
    // With null arrays and zero counts, a later lookup on this object finds no series or cursor
    // instead of walking freed memory.
    c->series = nullptr;
    c->cursors = nullptr;
    c->series_cnt = c->cursor_cnt = 0;
}

/* Array slot of the id-th shown point. */
uint32_t slot_of(const lv_chart_t *c, const lv_chart_series_t *s, uint32_t id)
{
    // In shift mode start_point is the oldest value, so it is shown first: with 10 points and
    // start_point 7, id 0 is slot 7 and id 5 is slot 12 % 10 = 2. In circular mode the shown order
    // is the array order.
    uint32_t start = c->update_mode == LV_CHART_UPDATE_MODE_SHIFT ? s->start_point : 0;
    return (start + id) % c->point_cnt;
}

// Scales v from min..max to 0..len, for example 25 in 0..100 with len 200 gives 50. Nothing is
// clamped: 150 gives 300, so values outside the range land outside the plot area.
int32_t map_value(int32_t v, int32_t min, int32_t max, int32_t len)
{
    // 64 bits are needed because the span of two int32_t limits, and the product below, can exceed
    // 32 bits. The test that follows prevents a division by zero.
    int64_t span = (int64_t)max - min;
    if (span <= 0)
        return 0;
    return (int32_t)(((int64_t)v - min) * len / span);
}

/* Screen position of the id-th shown point of s (line and scatter charts). */
bool point_pos(const lv_chart_t *c, const lv_chart_series_t *s, uint32_t id, lv_point_t *p)
{
    const lv_obj_t *obj = &c->obj;
    lv_area_t a;
    lv_obj_get_content_coords(obj, &a);
    // One less than the size, so that the last point falls on the last pixel column or row rather
    // than just past it.
    int32_t w = lv_area_get_width(&a) - 1, h = lv_area_get_height(&a) - 1;
    uint32_t slot = slot_of(c, s, id);
    int32_t yv = s->y_points[slot];
    if (c->type == LV_CHART_TYPE_SCATTER && s->x_points) {
        int32_t xv = s->x_points[slot];
        if (xv == LV_CHART_POINT_NONE)
            return false;
        p->x = a.x1 + map_value(xv, c->xmin[s->x_axis_sec], c->xmax[s->x_axis_sec], w);
    } else if (c->type == LV_CHART_TYPE_BAR) {
        // The whole series count is used, hidden ones included, so hiding a series does not move
        // the positions of the others.
        uint32_t n = LV_MAX(1u, c->series_cnt);
        int32_t block = (lv_area_get_width(&a)) / (int32_t)c->point_cnt;
        int32_t bar_w = block / (int32_t)n;
        uint32_t si = 0;
        for (uint32_t i = 0; i < c->series_cnt; i++)
            if (c->series[i] == s)
                si = i;
        p->x = a.x1 + block * (int32_t)id + bar_w * (int32_t)si + bar_w / 2;
    } else {
        // Points are spread evenly from edge to edge: with w = 90 and 10 points, id 4 is at 90 * 4
        // / 9 = 40. A single point sits at the left edge, which also avoids dividing by zero.
        p->x = a.x1 + (c->point_cnt > 1 ? (int32_t)((int64_t)w * id / (c->point_cnt - 1)) : 0);
    }
    // A missing y still leaves a usable position, with the point's x and the bottom edge, while
    // false tells the drawing code to skip it.
    if (yv == LV_CHART_POINT_NONE) {
        p->y = a.y2;
        return false;
    }
    // Screen y grows downwards, so the scaled value is subtracted from the bottom: with h = 100
    // and range 0..100, the value 30 lies 70 pixels below the top.
    p->y = a.y1 + h - map_value(yv, c->ymin[s->y_axis_sec], c->ymax[s->y_axis_sec], h);
    return true;
}

void draw_div_lines(lv_chart_t *c, lv_layer_t *layer)
{
    lv_obj_t *obj = &c->obj;
    lv_draw_line_dsc_t d;
    lv_widgets_line_dsc(obj, LV_PART_MAIN, &d);
    if (d.width <= 0 || d.opa < LV_OPA_MIN)
        return;
    lv_area_t a;
    lv_obj_get_content_coords(obj, &a);
    int32_t h = lv_area_get_height(&a) - 1, w = lv_area_get_width(&a) - 1;
    for (int32_t i = 0; i < c->hdiv_cnt; i++) {
        // The first and last lines lie on the edges of the content area: 3 lines over h = 100 are
        // at 0, 50 and 100. A lone line goes in the middle, because the divisor would otherwise be
        // zero.
        int32_t y = c->hdiv_cnt > 1 ? a.y1 + (int32_t)((int64_t)h * i / (c->hdiv_cnt - 1)) : a.y1 + h / 2;
        d.p1 = {a.x1, y};
        d.p2 = {a.x2, y};
        lv_draw_line(layer, &d);
    }
    for (int32_t i = 0; i < c->vdiv_cnt; i++) {
        int32_t x = c->vdiv_cnt > 1 ? a.x1 + (int32_t)((int64_t)w * i / (c->vdiv_cnt - 1)) : a.x1 + w / 2;
        d.p1 = {x, a.y1};
        d.p2 = {x, a.y2};
        lv_draw_line(layer, &d);
    }
}

// Draws a marker centred on each point that has a value. pts and ok are the arrays filled by
// draw_series_lines, with point_cnt entries each.
void draw_points(lv_chart_t *c, lv_layer_t *layer, lv_chart_series_t *s, const lv_point_t *pts, const bool *ok)
{
    lv_obj_t *obj = &c->obj;
    // Half sizes: a marker reaches this far to each side of its point, so a style width of 8
    // covers 4 + 1 + 4 = 9 pixels.
    int32_t pw = lv_obj_get_style_width(obj, LV_PART_INDICATOR) / 2;
    int32_t ph = lv_obj_get_style_height(obj, LV_PART_INDICATOR) / 2;
    if (pw <= 0 && ph <= 0)
        return;
    /* A line with a point for every column (or more) is crowded: it goes without markers. */
    lv_area_t a;
    lv_obj_get_content_coords(obj, &a);
    if ((int64_t)c->point_cnt >= (int64_t)lv_area_get_width(&a))
        return;
    lv_draw_rect_dsc_t r;
    lv_obj_init_draw_rect_dsc(obj, LV_PART_INDICATOR, &r);
    // The indicator style supplies the shape, such as the radius, but the colour comes from the
    // series and the fill is opaque whatever the style says.
    r.bg_color = s->color;
    r.bg_opa = LV_OPA_COVER;
    for (uint32_t i = 0; i < c->point_cnt; i++) {
        if (!ok[i])
            continue;
        lv_area_t p = {pts[i].x - pw, pts[i].y - ph, pts[i].x + pw, pts[i].y + ph};
        lv_draw_rect(layer, &r, &p);
    }
}

void draw_series_lines(lv_chart_t *c, lv_layer_t *layer)
{
    lv_obj_t *obj = &c->obj;
    if (c->point_cnt == 0)
        return;
    // Positions are computed once per series and used for both lines and markers. The two buffers
    // are sized for point_cnt and reused from one series to the next.
    lv_point_t *pts = (lv_point_t *)lv_malloc(sizeof(lv_point_t) * c->point_cnt);
    bool *ok = (bool *)lv_malloc(sizeof(bool) * c->point_cnt);
    if (!pts || !ok) {
        lv_free(pts);
        lv_free(ok);
        return;
    }
    lv_draw_line_dsc_t d;
    lv_widgets_line_dsc(obj, LV_PART_ITEMS, &d);
    for (uint32_t si = 0; si < c->series_cnt; si++) {
        lv_chart_series_t *s = c->series[si];
        if (s->hidden)
            continue;
        for (uint32_t i = 0; i < c->point_cnt; i++)
            ok[i] = point_pos(c, s, i, &pts[i]);
        d.color = s->color;
        // Only the lines depend on the line style; with a zero width or a transparent line the
        // markers further down are still drawn.
        if (d.width > 0 && d.opa >= LV_OPA_MIN) {
            for (uint32_t i = 0; i + 1 < c->point_cnt; i++) {
                // A missing value breaks the line on both sides. A point whose neighbours are both
                // missing therefore shows up only as a marker.
                if (!ok[i] || !ok[i + 1])
                    continue;
                d.p1 = {pts[i].x, pts[i].y};
                d.p2 = {pts[i + 1].x, pts[i + 1].y};
                lv_draw_line(layer, &d);
            }
        }
        draw_points(c, layer, s, pts, ok);
    }
    lv_free(pts);
    lv_free(ok);
}

void draw_series_bars(lv_chart_t *c, lv_layer_t *layer)
{
    lv_obj_t *obj = &c->obj;
    lv_area_t a;
    lv_obj_get_content_coords(obj, &a);
    int32_t h = lv_area_get_height(&a) - 1;
    uint32_t n = c->series_cnt;
    if (n == 0 || c->point_cnt == 0)
        return;
    // Each point gets a block, and the series share it side by side. With a width of 200, 10
    // points, 2 series, a block gap of 4 and a series gap of 2, a block is 20, inner is 16 and
    // bar_w is (16 - 2) / 2 = 7.
    int32_t block = lv_area_get_width(&a) / (int32_t)c->point_cnt;
    int32_t block_gap = lv_obj_get_style_pad_column(obj, LV_PART_MAIN);
    int32_t ser_gap = lv_obj_get_style_pad_column(obj, LV_PART_ITEMS);
    // The lower limit of 1 here and for bar_w keeps bars at least one pixel wide when gaps use up
    // the block.
    int32_t inner = LV_MAX(1, block - block_gap);
    int32_t bar_w = LV_MAX(1, (inner - ser_gap * ((int32_t)n - 1)) / (int32_t)n);
    lv_draw_rect_dsc_t r;
    lv_obj_init_draw_rect_dsc(obj, LV_PART_ITEMS, &r);
    r.bg_opa = LV_OPA_COVER;
    for (uint32_t si = 0; si < n; si++) {
        lv_chart_series_t *s = c->series[si];
        // Skipped without changing si for the rest, so a hidden series leaves its space empty and
        // the other bars stay in place.
        if (s->hidden)
            continue;
        r.bg_color = s->color;
        for (uint32_t i = 0; i < c->point_cnt; i++) {
            int32_t v = s->y_points[slot_of(c, s, i)];
            if (v == LV_CHART_POINT_NONE)
                continue;
            int32_t y = a.y1 + h - map_value(v, c->ymin[s->y_axis_sec], c->ymax[s->y_axis_sec], h);
            // Half the block gap goes before the first bar. With the numbers above, point 1 of the
            // second series starts at 20 + 2 + 9 = 31 and ends at 37.
            int32_t x = a.x1 + block * (int32_t)i + block_gap / 2 + (bar_w + ser_gap) * (int32_t)si;
            // Bars stand on the bottom edge. Limiting the top to a.y2 turns a value below the axis
            // minimum into a bar one pixel high instead of an inverted area.
            lv_area_t bar = {x, LV_MIN(y, a.y2), x + bar_w - 1, a.y2};
            lv_draw_rect(layer, &r, &bar);
        }
    }
}

void draw_cursors(lv_chart_t *c, lv_layer_t *layer)
{
    lv_obj_t *obj = &c->obj;
    lv_area_t a;
    lv_obj_get_content_coords(obj, &a);
    lv_draw_line_dsc_t d;
    lv_widgets_line_dsc(obj, LV_PART_CURSOR, &d);
    // Keeps a cursor visible even when the style gives its part no line width.
    if (d.width <= 0)
        d.width = 1;
    for (uint32_t i = 0; i < c->cursor_cnt; i++) {
        lv_chart_cursor_t *k = c->cursors[i];
        lv_point_t p;
        // A cursor bound to a point is placed anew at each draw, so it follows the data as values
        // scroll or the range changes. Ownership and range are checked again here before the
        // series is read.
        if (k->ser && owns_series(c, k->ser) && k->point_id >= 0 && (uint32_t)k->point_id < c->point_cnt) {
            if (!point_pos(c, k->ser, (uint32_t)k->point_id, &p))
                continue;
        } else if (k->pos_set) {
            // The stored position is relative to the chart's top-left corner, so the cursor moves
            // along with the chart.
            p = {obj->coords.x1 + k->pos.x, obj->coords.y1 + k->pos.y};
        } else {
            continue;
        }
        d.color = k->color;
        if (k->dir & LV_DIR_HOR) {
            // Each direction bit extends the line from the position to that edge; without the bit
            // the line stops at the position. LV_DIR_LEFT alone draws from the left edge up to
            // p.x.
            d.p1 = {(k->dir & LV_DIR_LEFT) ? a.x1 : p.x, p.y};
            d.p2 = {(k->dir & LV_DIR_RIGHT) ? a.x2 : p.x, p.y};
            lv_draw_line(layer, &d);
        }
        if (k->dir & LV_DIR_VER) {
            d.p1 = {p.x, (k->dir & LV_DIR_TOP) ? a.y1 : p.y};
            d.p2 = {p.x, (k->dir & LV_DIR_BOTTOM) ? a.y2 : p.y};
            lv_draw_line(layer, &d);
        }
    }
}

// Finds the shown point closest to pt by its x coordinate alone; y plays no part. An x outside the
// content area counts as the nearest edge.
uint32_t nearest_point(lv_chart_t *c, const lv_point_t *pt)
{
    lv_area_t a;
    lv_obj_get_content_coords(&c->obj, &a);
    if (c->point_cnt == 0)
        return LV_CHART_POINT_NONE;
    int32_t w = lv_area_get_width(&a) - 1;
    int32_t x = LV_CLAMP(0, pt->x - a.x1, w);
    if (c->type == LV_CHART_TYPE_BAR) {
        int32_t block = LV_MAX(1, lv_area_get_width(&a) / (int32_t)c->point_cnt);
        // Bars are hit by block, not by distance. The limit catches the pixels left over by the
        // integer division: with a width of 105 and 10 points, x = 104 gives 10 and becomes 9.
        return (uint32_t)LV_MIN((int32_t)c->point_cnt - 1, x / block);
    }
    if (c->point_cnt == 1 || w <= 0)
        return 0;
    // The inverse of the even spacing in point_pos; adding w / 2 rounds to the nearest point. With
    // w = 90 and 10 points, x = 44 gives 441 / 90 = 4 and x = 45 gives 450 / 90 = 5.
    return (uint32_t)(((int64_t)x * (c->point_cnt - 1) + w / 2) / w);
}

void chart_event(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class handles the event first, and any result other than OK ends the handling here,
    // before the chart is touched.
    if (lv_obj_event_base(&lv_chart_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = (lv_obj_t *)lv_event_get_current_target(e);
    lv_chart_t *c = (lv_chart_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_PRESSED:
    case LV_EVENT_PRESSING: {
        lv_point_t p;
        if (!lv_widgets_get_pointer(&p))
            break;
        uint32_t id = nearest_point(c, &p);
        // Dragging within the reach of one point sends nothing more; the event marks a change of
        // point. The id is stored before sending, so a handler that calls
        // lv_chart_get_pressed_point sees the new one.
        if (id != c->pressed_point_id) {
            c->pressed_point_id = id;
            lv_obj_invalidate(obj);
            lv_obj_send_event(obj, LV_EVENT_VALUE_CHANGED, nullptr);
        }
        break;
    }
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST:
        c->pressed_point_id = LV_CHART_POINT_NONE;
        break;
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        // Markers and lines on edge points reach past the plot area by half their size. An 8 pixel
        // marker with a 3 pixel line asks for 4 + 1 + 1 = 6.
        int32_t s =
            LV_MAX(lv_obj_get_style_width(obj, LV_PART_INDICATOR), lv_obj_get_style_height(obj, LV_PART_INDICATOR));
        lv_event_set_ext_draw_size(e, s / 2 + lv_obj_get_style_line_width(obj, LV_PART_ITEMS) / 2 + 1);
        break;
    }
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (!layer)
            break;
        // The order sets the layering: division lines at the back, then the series, then the
        // cursors on top. Type NONE draws no series but keeps the other two.
        draw_div_lines(c, layer);
        if (c->type == LV_CHART_TYPE_LINE || c->type == LV_CHART_TYPE_SCATTER)
            draw_series_lines(c, layer);
        else if (c->type == LV_CHART_TYPE_BAR || c->type == LV_CHART_TYPE_STACKED)
            draw_series_bars(c, layer);
        draw_cursors(c, layer);
        break;
    }
    default:
        break;
    }
}

// Allocates one array of cnt values. With index_fill the slots hold 0, 1, 2 and so on, as used for
// x values; otherwise each is marked empty. On failure *arr is left as it was.
bool alloc_points(int32_t **arr, uint32_t cnt, bool index_fill)
{
    int32_t *p = (int32_t *)lv_malloc(sizeof(int32_t) * cnt);
    if (!p)
        return false;
    for (uint32_t i = 0; i < cnt; i++)
        p[i] = index_fill ? (int32_t)i : LV_CHART_POINT_NONE;
    *arr = p;
    return true;
}

/* The shown order of old, copied into a new array of cnt slots (NONE beyond). */
int32_t *reorder(const lv_chart_t *c, const lv_chart_series_t *s, const int32_t *old, uint32_t cnt)
{
    // Works with the chart's current point_cnt and start_point, so it has to run before either is
    // changed. From 10 points to 4 with start_point 7 in shift mode, skip is 6 and slots 3, 4, 5
    // and 6 are copied.
    int32_t *p = (int32_t *)lv_malloc(sizeof(int32_t) * cnt);
    if (!p)
        return nullptr;
    uint32_t keep = LV_MIN(cnt, c->point_cnt);
    /* Shrinking keeps the newest values; growing adds empty slots after them. */
    uint32_t skip = c->point_cnt > cnt ? c->point_cnt - cnt : 0;
    for (uint32_t i = 0; i < keep; i++)
        p[i] = old[slot_of(c, s, i + skip)];
    for (uint32_t i = keep; i < cnt; i++)
        p[i] = LV_CHART_POINT_NONE;
    return p;
}

} // namespace

extern "C" {

lv_obj_t *lv_chart_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_chart_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_chart_set_type(lv_obj_t *obj, lv_chart_type_t type)
{
    lv_chart_t *c = as_chart(obj);
    if (!c || c->type == type)
        return;
    if (type != LV_CHART_TYPE_NONE && type != LV_CHART_TYPE_LINE && type != LV_CHART_TYPE_BAR &&
        type != LV_CHART_TYPE_STACKED && type != LV_CHART_TYPE_SCATTER) {
        LV_LOG_WARN("unknown chart type %d", (int)type);
        return;
    }
    // Scatter charts need x values, so they are allocated before the type changes; if memory runs
    // out the type stays as it was. Existing x arrays are kept, also after a switch to another
    // type.
    if (type == LV_CHART_TYPE_SCATTER) {
        for (uint32_t i = 0; i < c->series_cnt; i++)
            if (!c->series[i]->x_points && !alloc_points(&c->series[i]->x_points, c->point_cnt, true))
                return;
    }
    c->type = type;
    lv_obj_refresh_ext_draw_size(obj);
    lv_obj_invalidate(obj);
}

lv_chart_type_t lv_chart_get_type(const lv_obj_t *obj)
{
    lv_chart_t *c = as_chart(obj);
    return c ? c->type : LV_CHART_TYPE_NONE;
}

// Resizes the arrays of all series together, since they share one length. The count is limited to
// 1..0xFFFFFF, which fits the int32_t casts used in the position arithmetic.
void lv_chart_set_point_count(lv_obj_t *obj, uint32_t cnt)
{
    lv_chart_t *c = as_chart(obj);
    if (!c)
        return;
    if (cnt < 1)
        cnt = 1;
    if (cnt > 0xFFFFFF)
        cnt = 0xFFFFFF;
    if (cnt == c->point_cnt)
        return;
    /* Build every new array first so that a failure changes nothing. */
    uint32_t n = c->series_cnt;
    // Zeroed, so that after a failure the entries not reached are null. At least one entry is
    // requested, so a chart without series does not ask for zero bytes.
    int32_t **ny = (int32_t **)lv_malloc_zeroed(sizeof(int32_t *) * (n ? n : 1));
    int32_t **nx = (int32_t **)lv_malloc_zeroed(sizeof(int32_t *) * (n ? n : 1));
    bool ok = ny && nx;
    for (uint32_t i = 0; ok && i < n; i++) {
        lv_chart_series_t *s = c->series[i];
        ny[i] = reorder(c, s, s->y_points, cnt);
        ok = ny[i] != nullptr;
        if (ok && s->x_points) {
            nx[i] = reorder(c, s, s->x_points, cnt);
            ok = nx[i] != nullptr;
        }
    }
    if (!ok) {
        for (uint32_t i = 0; ny && nx && i < n; i++) {
            lv_free(ny[i]);
            lv_free(nx[i]);
        }
        lv_free(ny);
        lv_free(nx);
        LV_LOG_WARN("out of memory for %u chart points", (unsigned)cnt);
        return;
    }
    // From here on nothing is allocated, so the swap cannot stop halfway with series of different
    // lengths.
    for (uint32_t i = 0; i < n; i++) {
        lv_chart_series_t *s = c->series[i];
        lv_free(s->y_points);
        s->y_points = ny[i];
        if (s->x_points) {
            lv_free(s->x_points);
            s->x_points = nx[i];
        }
        // reorder wrote the values in shown order, so the first one is now in slot 0.
        s->start_point = 0;
    }
    lv_free(ny);
    lv_free(nx);
    c->point_cnt = cnt;
    // Cursor ids past the new end move to the last point: id 9 becomes 4 when the count drops to
    // 5.
    for (uint32_t i = 0; i < c->cursor_cnt; i++)
        if (c->cursors[i]->point_id >= (int32_t)cnt)
            c->cursors[i]->point_id = (int32_t)cnt - 1;
    c->pressed_point_id = LV_CHART_POINT_NONE;
    lv_obj_invalidate(obj);
}

uint32_t lv_chart_get_point_count(const lv_obj_t *obj)
{
    lv_chart_t *c = as_chart(obj);
    return c ? c->point_cnt : 0;
}

void lv_chart_set_update_mode(lv_obj_t *obj, lv_chart_update_mode_t mode)
{
    lv_chart_t *c = as_chart(obj);
    if (!c || (mode != LV_CHART_UPDATE_MODE_SHIFT && mode != LV_CHART_UPDATE_MODE_CIRCULAR) || c->update_mode == mode)
        return;
    // Only the reading order changes; the values and start_point stay where they are.
    c->update_mode = mode;
    lv_obj_invalidate(obj);
}

void lv_chart_set_axis_range(lv_obj_t *obj, lv_chart_axis_t axis, int32_t min, int32_t max)
{
    lv_chart_t *c = as_chart(obj);
    if (!c)
        return;
    // An empty or reversed range becomes one unit wide: 50..50 turns into 50..51. At INT32_MAX,
    // where min + 1 would overflow, min is lowered by one instead.
    if (max <= min)
        max = min < INT32_MAX ? min + 1 : min, min = max - 1;
    switch (axis) {
    case LV_CHART_AXIS_PRIMARY_Y:
        c->ymin[0] = min;
        c->ymax[0] = max;
        break;
    case LV_CHART_AXIS_SECONDARY_Y:
        c->ymin[1] = min;
        c->ymax[1] = max;
        break;
    case LV_CHART_AXIS_PRIMARY_X:
        c->xmin[0] = min;
        c->xmax[0] = max;
        break;
    case LV_CHART_AXIS_SECONDARY_X:
        c->xmin[1] = min;
        c->xmax[1] = max;
        break;
    default:
        LV_LOG_WARN("unknown chart axis %d", (int)axis);
        return;
    }
    lv_obj_invalidate(obj);
}

void lv_chart_set_div_line_count(lv_obj_t *obj, uint8_t hdiv, uint8_t vdiv)
{
    lv_chart_t *c = as_chart(obj);
    if (!c || (c->hdiv_cnt == hdiv && c->vdiv_cnt == vdiv))
        return;
    c->hdiv_cnt = hdiv;
    c->vdiv_cnt = vdiv;
    lv_obj_invalidate(obj);
}

lv_chart_series_t *lv_chart_add_series(lv_obj_t *obj, lv_color_t color, lv_chart_axis_t axis)
{
    lv_chart_t *c = as_chart(obj);
    if (!c)
        return nullptr;
    lv_chart_series_t *s = (lv_chart_series_t *)lv_malloc_zeroed(sizeof(lv_chart_series_t));
    lv_chart_series_t **arr =
        s ? (lv_chart_series_t **)lv_realloc(c->series, sizeof(lv_chart_series_t *) * (c->series_cnt + 1)) : nullptr;
    // Stored at once, because a successful realloc may have moved the array and made the old
    // pointer invalid. series_cnt has not grown yet, so the extra slot stays unused if a later
    // step fails.
    if (arr)
        c->series = arr;
    if (!s || !arr || !alloc_points(&s->y_points, c->point_cnt, false) ||
        (c->type == LV_CHART_TYPE_SCATTER && !alloc_points(&s->x_points, c->point_cnt, true))) {
        if (s)
            free_series(s);
        LV_LOG_WARN("out of memory for a chart series");
        return nullptr;
    }
    s->color = color;
    // The Y and X bits are tested separately, so axis may combine one of each; a missing secondary
    // bit means the primary axis.
    s->y_axis_sec = (axis & LV_CHART_AXIS_SECONDARY_Y) ? 1 : 0;
    s->x_axis_sec = (axis & LV_CHART_AXIS_SECONDARY_X) ? 1 : 0;
    c->series[c->series_cnt++] = s;
    lv_obj_invalidate(obj);
    return s;
}

void lv_chart_remove_series(lv_obj_t *obj, lv_chart_series_t *series)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_series(c, series))
        return;
    for (uint32_t i = 0; i < c->series_cnt; i++) {
        if (c->series[i] != series)
            continue;
        // Closing the gap one by one keeps the remaining series in order, on which both the
        // layering and lv_chart_get_series_next depend.
        for (uint32_t j = i; j + 1 < c->series_cnt; j++)
            c->series[j] = c->series[j + 1];
        c->series_cnt--;
        break;
    }
    // Cursors bound to the series are detached before it is freed, as draw_cursors and
    // lv_chart_get_cursor_point would otherwise go on using the pointer.
    for (uint32_t i = 0; i < c->cursor_cnt; i++)
        if (c->cursors[i]->ser == series)
            c->cursors[i]->ser = nullptr;
    free_series(series);
    lv_obj_invalidate(obj);
}

bool lv_chart_has_series(const lv_obj_t *obj, const lv_chart_series_t *series)
{
    return owns_series(as_chart(obj), series);
}

// Steps through the series: null gives the first one, and the last one gives null. A pointer the
// chart does not own also gives null, so a loop ends there.
lv_chart_series_t *lv_chart_get_series_next(const lv_obj_t *obj, const lv_chart_series_t *ser)
{
    lv_chart_t *c = as_chart(obj);
    if (!c)
        return nullptr;
    if (!ser)
        return c->series_cnt ? c->series[0] : nullptr;
    for (uint32_t i = 0; i < c->series_cnt; i++)
        if (c->series[i] == ser)
            return i + 1 < c->series_cnt ? c->series[i + 1] : nullptr;
    return nullptr;
}

void lv_chart_hide_series(lv_obj_t *obj, lv_chart_series_t *series, bool hide)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_series(c, series))
        return;
    series->hidden = hide;
    lv_obj_invalidate(obj);
}

void lv_chart_set_series_color(lv_obj_t *obj, lv_chart_series_t *series, lv_color_t color)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_series(c, series))
        return;
    series->color = color;
    lv_obj_invalidate(obj);
}

lv_color_t lv_chart_get_series_color(lv_obj_t *obj, const lv_chart_series_t *series)
{
    lv_chart_t *c = as_chart(obj);
    return owns_series(c, series) ? series->color : lv_color_hex(0);
}

void lv_chart_set_all_value(lv_obj_t *obj, lv_chart_series_t *ser, int32_t value)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_series(c, ser))
        return;
    for (uint32_t i = 0; i < c->point_cnt; i++)
        ser->y_points[i] = value;
    ser->start_point = 0;
    lv_obj_invalidate(obj);
}

void lv_chart_set_next_value(lv_obj_t *obj, lv_chart_series_t *ser, int32_t value)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_series(c, ser))
        return;
    // start_point is the next slot to write in both modes. In shift mode that slot holds the
    // oldest value, and advancing start_point makes the new one the last shown, so the graph
    // scrolls without moving any data.
    ser->y_points[ser->start_point] = value;
    if (ser->x_points)
        ser->x_points[ser->start_point] = (int32_t)ser->start_point;
    ser->start_point = (ser->start_point + 1) % c->point_cnt;
    lv_obj_invalidate(obj);
}

void lv_chart_set_next_value2(lv_obj_t *obj, lv_chart_series_t *ser, int32_t x_value, int32_t y_value)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_series(c, ser))
        return;
    // The x value is dropped when the series has no x array, which is the case until the chart has
    // been a scatter chart.
    if (ser->x_points)
        ser->x_points[ser->start_point] = x_value;
    ser->y_points[ser->start_point] = y_value;
    ser->start_point = (ser->start_point + 1) % c->point_cnt;
    lv_obj_invalidate(obj);
}

void lv_chart_set_series_values(lv_obj_t *obj, lv_chart_series_t *ser, const int32_t values[], size_t values_cnt)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_series(c, ser) || !values)
        return;
    size_t n = LV_MIN(values_cnt, (size_t)c->point_cnt);
    // values[0] goes to the first shown point, whatever start_point is. Surplus values are
    // ignored, and with too few the remaining points keep their old values.
    for (size_t i = 0; i < n; i++)
        ser->y_points[slot_of(c, ser, (uint32_t)i)] = values[i];
    lv_obj_invalidate(obj);
}

void lv_chart_set_series_value_by_id(lv_obj_t *obj, lv_chart_series_t *ser, uint32_t id, int32_t value)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_series(c, ser) || id >= c->point_cnt)
        return;
    // Here id is the array slot, not the shown position: in shift mode with start_point 7, id 7
    // changes the leftmost point.
    ser->y_points[id] = value;
    lv_obj_invalidate(obj);
}

// Gives direct access to point_cnt values in slot order. The chart keeps ownership, and
// lv_chart_set_point_count or removing the series frees the array. Call lv_chart_refresh after
// writing to it.
int32_t *lv_chart_get_series_y_array(const lv_obj_t *obj, lv_chart_series_t *ser)
{
    lv_chart_t *c = as_chart(obj);
    return owns_series(c, ser) ? ser->y_points : nullptr;
}

uint32_t lv_chart_get_x_start_point(const lv_obj_t *obj, lv_chart_series_t *ser)
{
    lv_chart_t *c = as_chart(obj);
    return owns_series(c, ser) ? ser->start_point : 0;
}

lv_chart_cursor_t *lv_chart_add_cursor(lv_obj_t *obj, lv_color_t color, lv_dir_t dir)
{
    lv_chart_t *c = as_chart(obj);
    if (!c)
        return nullptr;
    lv_chart_cursor_t *k = (lv_chart_cursor_t *)lv_malloc_zeroed(sizeof(lv_chart_cursor_t));
    lv_chart_cursor_t **arr =
        k ? (lv_chart_cursor_t **)lv_realloc(c->cursors, sizeof(lv_chart_cursor_t *) * (c->cursor_cnt + 1)) : nullptr;
    if (arr)
        c->cursors = arr;
    if (!k || !arr) {
        lv_free(k);
        return nullptr;
    }
    k->color = color;
    k->dir = dir;
    // Without a point or a position the new cursor is not drawn, so no redraw is requested here.
    k->point_id = LV_CHART_POINT_NONE;
    c->cursors[c->cursor_cnt++] = k;
    return k;
}

bool lv_chart_has_cursor(const lv_obj_t *obj, const lv_chart_cursor_t *cursor)
{
    return owns_cursor(as_chart(obj), cursor);
}

void lv_chart_remove_cursor(lv_obj_t *obj, lv_chart_cursor_t *cursor)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_cursor(c, cursor))
        return;
    for (uint32_t i = 0; i < c->cursor_cnt; i++) {
        if (c->cursors[i] != cursor)
            continue;
        for (uint32_t j = i; j + 1 < c->cursor_cnt; j++)
            c->cursors[j] = c->cursors[j + 1];
        c->cursor_cnt--;
        break;
    }
    lv_free(cursor);
    lv_obj_invalidate(obj);
}

void lv_chart_set_cursor_pos(lv_obj_t *obj, lv_chart_cursor_t *cursor, lv_point_t *pos)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_cursor(c, cursor) || !pos)
        return;
    cursor->pos = *pos;
    cursor->pos_set = 1;
    // A cursor follows either a fixed position or a point. Setting one clears the other, since
    // draw_cursors looks at the series first.
    cursor->ser = nullptr;
    cursor->point_id = LV_CHART_POINT_NONE;
    lv_obj_invalidate(obj);
}

void lv_chart_set_cursor_point(lv_obj_t *obj, lv_chart_cursor_t *cursor, lv_chart_series_t *ser, uint32_t point_id)
{
    lv_chart_t *c = as_chart(obj);
    if (!owns_cursor(c, cursor))
        return;
    // A series of another chart is stored as null, and with pos_set cleared the cursor is then not
    // drawn.
    cursor->ser = owns_series(c, ser) ? ser : nullptr;
    cursor->point_id = point_id < c->point_cnt ? (int32_t)point_id : LV_CHART_POINT_NONE;
    cursor->pos_set = 0;
    lv_obj_invalidate(obj);
}

lv_point_t lv_chart_get_cursor_point(lv_obj_t *obj, lv_chart_cursor_t *cursor)
{
    lv_chart_t *c = as_chart(obj);
    lv_point_t p = {0, 0};
    if (!owns_cursor(c, cursor))
        return p;
    if (cursor->ser && cursor->point_id != LV_CHART_POINT_NONE) {
        lv_chart_get_point_pos_by_id(obj, cursor->ser, (uint32_t)cursor->point_id, &p);
        return p;
    }
    return cursor->pos;
}

void lv_chart_get_point_pos_by_id(lv_obj_t *obj, lv_chart_series_t *ser, uint32_t id, lv_point_t *p_out)
{
    if (!p_out)
        return;
    *p_out = {0, 0};
    lv_chart_t *c = as_chart(obj);
    if (!owns_series(c, ser) || id >= c->point_cnt)
        return;
    // Positions come from the object's coordinates, which may be out of date until a pending
    // layout has been carried out.
    lv_obj_update_layout(obj);
    lv_point_t p;
    point_pos(c, ser, id, &p);
    // Made relative to the chart's top-left corner, the same frame that lv_chart_set_cursor_pos
    // takes.
    p_out->x = p.x - obj->coords.x1;
    p_out->y = p.y - obj->coords.y1;
}

uint32_t lv_chart_get_pressed_point(const lv_obj_t *obj)
{
    lv_chart_t *c = as_chart(obj);
    return c ? c->pressed_point_id : LV_CHART_POINT_NONE;
}

void lv_chart_refresh(lv_obj_t *obj)
{
    if (as_chart(obj))
        lv_obj_invalidate(obj);
}

} /* extern "C" */
