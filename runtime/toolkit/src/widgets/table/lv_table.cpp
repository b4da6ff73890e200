/**
 * @file lv_table.cpp
 * Table widget. Cells are kept row by row as owned texts (NULL: empty).
 */
#include "lv_table.h"
#include "../lv_widgets_private.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// The table keeps its cell texts in one flat array and uses the same column widths and row heights
// to measure, draw and hit-test them. Setters that change or exceed the current size go through
// resize, which swaps the three arrays together so that they match row_cnt and col_cnt. Row
// heights follow from the texts, so the size, press and draw events run refr_row_heights before
// reading them. A press records the cell under the pointer, and the release reports it with
// VALUE_CHANGED. The lv_obj_t must stay the first field, because pointers are cast between the two
// types.
struct lv_table_t {
    lv_obj_t obj;
    // Row by row: cell (r, c) is entry r * col_cnt + c, so with 3 columns cell (2, 1) is entry 7.
    // Changing col_cnt therefore moves the entries, which is why resize copies them one at a time.
    char **cells; /* row_cnt * col_cnt */
    int32_t *col_w;
    // Zero after a resize and stale after a text change, so it holds good only right after
    // refr_row_heights.
    int32_t *row_h; /* computed by the layout */
    uint32_t row_cnt;
    uint32_t col_cnt;
    // row_act and col_act are set and cleared together. LV_TABLE_CELL_NONE (0xFFFF) lies above the
    // largest index the row and column cap allows (0x7FFE), so it cannot be mistaken for a cell.
    uint32_t row_act;
    uint32_t col_act;
};

void table_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void table_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void table_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

extern "C" const lv_obj_class_t lv_table_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = table_constructor,
    .destructor_cb = table_destructor,
    .event_cb = table_event,
    .name = "lv_table",
    .width_def = LV_SIZE_CONTENT,
    .height_def = LV_SIZE_CONTENT,
    .editable = LV_OBJ_CLASS_EDITABLE_TRUE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_table_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

constexpr int32_t DEF_COL_W = 130;

// Gives NULL for an object of another class, which lets the public functions ignore a wrong object
// instead of casting it.
lv_table_t *as_table(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_table_class) ? (lv_table_t *)obj : nullptr;
}

// Starts as a table of one empty cell. The counts are raised only when the three arrays exist;
// otherwise they stay as they were, so that no loop indexes an array that is not there.
void table_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_table_t *t = (lv_table_t *)obj;
    t->row_act = t->col_act = LV_TABLE_CELL_NONE;
    t->cells = (char **)lv_malloc_zeroed(sizeof(char *));
    t->col_w = (int32_t *)lv_malloc(sizeof(int32_t));
    t->row_h = (int32_t *)lv_malloc_zeroed(sizeof(int32_t));
    if (t->cells && t->col_w && t->row_h) {
        t->col_w[0] = DEF_COL_W;
        t->row_cnt = t->col_cnt = 1;
    }
    lv_obj_add_flag(obj, LV_OBJ_FLAG_CLICKABLE);
}

void table_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_table_t *t = (lv_table_t *)obj;
    // The texts go first, since the array that holds their pointers is freed next.
    for (uint32_t i = 0; t->cells && i < t->row_cnt * t->col_cnt; i++)
        lv_free(t->cells[i]);
    lv_free(t->cells);
    lv_free(t->col_w);
    lv_free(t->row_h);
    t->cells = nullptr;
    t->col_w = t->row_h = nullptr;
    t->row_cnt = t->col_cnt = 0;
}

/* Resize to rows x cols, keeping the cells that stay; false (nothing changed) without memory. */
bool resize(lv_table_t *t, uint32_t rows, uint32_t cols)
{
    // A count of 0 becomes 1, so a table cannot be shrunk to nothing through the setters.
    rows = LV_CLAMP(1u, rows, (uint32_t)LV_TABLE_MAX_CELLS);
    cols = LV_CLAMP(1u, cols, (uint32_t)LV_TABLE_MAX_CELLS);
    if (rows == t->row_cnt && cols == t->col_cnt)
        return true;
    // The two caps alone would still allow a huge product. 256 x 256 is exactly 65536 cells and
    // passes; 300 x 300 is 90000 and is refused.
    if ((uint64_t)rows * cols > LV_TABLE_MAX_CELL_COUNT) {
        LV_LOG_WARN("a %u x %u table has more than %u cells; the size stays %u x %u", (unsigned)rows, (unsigned)cols,
                    (unsigned)LV_TABLE_MAX_CELL_COUNT, (unsigned)t->row_cnt, (unsigned)t->col_cnt);
        return false;
    }
    // The new arrays are obtained before the old ones are touched, so a failed allocation can be
    // undone by freeing just these.
    char **nc = (char **)lv_malloc_zeroed(sizeof(char *) * (size_t)rows * cols);
    int32_t *nw = (int32_t *)lv_malloc(sizeof(int32_t) * cols);
    int32_t *nh = (int32_t *)lv_malloc_zeroed(sizeof(int32_t) * rows);
    if (!nc || !nw || !nh) {
        lv_free(nc);
        lv_free(nw);
        lv_free(nh);
        LV_LOG_WARN("out of memory for a %u x %u table", (unsigned)rows, (unsigned)cols);
        return false;
    }
    // Moves the text pointers instead of copying the strings. Going from 2 x 3 to 3 x 2, cell (1,
    // 0) moves from entry 3 to entry 2, while the texts of column 2 are freed.
    for (uint32_t r = 0; r < t->row_cnt; r++)
        for (uint32_t c = 0; c < t->col_cnt; c++) {
            char *&cell = t->cells[r * t->col_cnt + c];
            if (r < rows && c < cols)
                nc[r * cols + c] = cell;
            else
                lv_free(cell);
            // Ownership has passed to nc or the text is gone, so the old entry must not keep the
            // pointer.
            cell = nullptr;
        }
    // Remaining columns keep their width; added ones get the default. Heights are not carried
    // over, as they are computed again from the texts.
    for (uint32_t c = 0; c < cols; c++)
        nw[c] = c < t->col_cnt ? t->col_w[c] : DEF_COL_W;
    lv_free(t->cells);
    lv_free(t->col_w);
    lv_free(t->row_h);
    t->cells = nc;
    t->col_w = nw;
    t->row_h = nh;
    t->row_cnt = rows;
    t->col_cnt = cols;
    // A selection outside the new size is dropped, so that lv_table_get_selected_cell does not
    // name a cell that no longer exists.
    if (t->row_act != LV_TABLE_CELL_NONE && (t->row_act >= rows || t->col_act >= cols))
        t->row_act = t->col_act = LV_TABLE_CELL_NONE;
    lv_obj_mark_layout_as_dirty(&t->obj);
    lv_obj_invalidate(&t->obj);
    return true;
}

// The order of the fields matters: cell_pad fills them by position with left, right, top and
// bottom.
struct CellPad {
    int32_t l, r, t, b;
};

CellPad cell_pad(lv_obj_t *obj)
{
    return {lv_obj_get_style_pad_left(obj, LV_PART_ITEMS), lv_obj_get_style_pad_right(obj, LV_PART_ITEMS),
            lv_obj_get_style_pad_top(obj, LV_PART_ITEMS), lv_obj_get_style_pad_bottom(obj, LV_PART_ITEMS)};
}

// Sets each row to the height of its tallest wrapped text plus the vertical paddings. An empty
// cell adds nothing, so a row of empty cells is still one line high. With a line height of 20, a
// text wrapped to 40 and paddings of 8 and 8, the row is 56 high.
void refr_row_heights(lv_table_t *t)
{
    lv_obj_t *obj = &t->obj;
    const lv_font_t *f = lv_obj_get_style_text_font(obj, LV_PART_ITEMS);
    int32_t ls = lv_obj_get_style_text_letter_space(obj, LV_PART_ITEMS);
    int32_t lsp = lv_obj_get_style_text_line_space(obj, LV_PART_ITEMS);
    CellPad p = cell_pad(obj);
    int32_t lh = f ? lv_font_get_line_height(f) : 16;
    for (uint32_t r = 0; r < t->row_cnt; r++) {
        int32_t h = lh;
        for (uint32_t c = 0; c < t->col_cnt; c++) {
            const char *txt = t->cells[r * t->col_cnt + c];
            if (!txt || !txt[0])
                continue;
            lv_point_t sz;
            // Texts wrap at the column width less the side paddings: 130 with 10 on each side
            // leaves 110. The lower limit of 1 keeps the width positive when the paddings are
            // wider than the column.
            lv_text_get_size(&sz, txt, f, ls, lsp, LV_MAX(1, t->col_w[c] - p.l - p.r), LV_TEXT_FLAG_NONE);
            h = LV_MAX(h, sz.y);
        }
        t->row_h[r] = h + p.t + p.b;
    }
}

// Finds the cell under an absolute point by walking the widths and then the heights from the
// scrolled origin. Needs fresh row heights. On false, *row and *col are left unset.
bool cell_at(lv_table_t *t, const lv_point_t *pt, uint32_t *row, uint32_t *col)
{
    lv_area_t a;
    lv_obj_get_content_coords(&t->obj, &a);
    int32_t x = a.x1 - lv_obj_get_scroll_x(&t->obj), y = a.y1 - lv_obj_get_scroll_y(&t->obj);
    if (pt->x < x || pt->y < y)
        return false;
    uint32_t c = 0, r = 0;
    for (; c < t->col_cnt; c++) {
        // The right edge belongs to the next column: with widths of 130, offset 129 is column 0
        // and offset 130 is column 1. This matches the cell areas in draw.
        if (pt->x < x + t->col_w[c])
            break;
        x += t->col_w[c];
    }
    for (; r < t->row_cnt; r++) {
        if (pt->y < y + t->row_h[r])
            break;
        y += t->row_h[r];
    }
    // The point lies to the right of the last column or below the last row.
    if (c >= t->col_cnt || r >= t->row_cnt)
        return false;
    *row = r;
    *col = c;
    return true;
}

void draw(lv_table_t *t, lv_layer_t *layer)
{
    lv_obj_t *obj = &t->obj;
    lv_area_t a;
    lv_obj_get_content_coords(obj, &a);
    lv_draw_rect_dsc_t base;
    lv_obj_init_draw_rect_dsc(obj, LV_PART_ITEMS, &base);
    lv_draw_label_dsc_t ld;
    lv_widgets_label_dsc(obj, LV_PART_ITEMS, &ld);
    CellPad p = cell_pad(obj);
    lv_border_side_t side = base.border_side;
    bool internal = (side & LV_BORDER_SIDE_INTERNAL) != 0;
    // Kept because the layer's clip area is narrowed for each text and has to be put back
    // afterwards.
    lv_area_t saved = layer->_clip_area;
    int32_t y = a.y1 - lv_obj_get_scroll_y(obj);
    for (uint32_t r = 0; r < t->row_cnt; r++) {
        int32_t x = a.x1 - lv_obj_get_scroll_x(obj);
        int32_t h = t->row_h[r];
        // Rows run downwards, so once one starts below the clip area the rest do too.
        if (y > saved.y2)
            break;
        for (uint32_t c = 0; c < t->col_cnt; c++) {
            // Area ends are inclusive, hence the - 1: a column of 130 starting at x 0 covers 0 to
            // 129.
            lv_area_t cell = {x, y, x + t->col_w[c] - 1, y + h - 1};
            // Advanced before the visibility test, so that skipping a cell still moves on to the
            // next column.
            x += t->col_w[c];
            if (cell.y2 < saved.y1 || cell.x1 > saved.x2 || cell.x2 < saved.x1)
                continue;
            lv_draw_rect_dsc_t rd = base;
            if (internal) {
                /* Neighbouring cells share one line: each draws only its top and left ones. */
                int s = 0;
                if (r > 0)
                    s |= LV_BORDER_SIDE_TOP;
                if (c > 0)
                    s |= LV_BORDER_SIDE_LEFT;
                rd.border_side = (lv_border_side_t)s;
                // Only cell (0, 0) gets here, as it has no neighbour above or to the left.
                if (s == 0)
                    rd.border_width = 0;
            }
            lv_draw_rect(layer, &rd, &cell);
            const char *txt = t->cells[r * t->col_cnt + c];
            if (!txt || !txt[0])
                continue;
            lv_area_t ta = {cell.x1 + p.l, cell.y1 + p.t, cell.x2 - p.r, cell.y2 - p.b};
            lv_area_t clip;
            // Limits the text to its own cell, so that a long word does not run into the next
            // column.
            if (!lv_area_intersect(&clip, &saved, &cell))
                continue;
            layer->_clip_area = clip;
            ld.text = txt;
            lv_draw_label(layer, &ld, &ta);
            layer->_clip_area = saved;
        }
        y += h;
    }
}

void table_event(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class handles the event first; with any result but OK the table is not touched any
    // more.
    if (lv_obj_event_base(&lv_table_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = (lv_obj_t *)lv_event_get_current_target(e);
    lv_table_t *t = (lv_table_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_GET_SELF_SIZE: {
        lv_point_t *p = lv_event_get_self_size_info(e);
        if (!p)
            break;
        refr_row_heights(t);
        int32_t w = 0, h = 0;
        for (uint32_t c = 0; c < t->col_cnt; c++)
            w += t->col_w[c];
        for (uint32_t r = 0; r < t->row_cnt; r++)
            h += t->row_h[r];
        // Only ever raises the size already in the event, so a larger value set before is kept.
        p->x = LV_MAX(p->x, w);
        p->y = LV_MAX(p->y, h);
        break;
    }
    case LV_EVENT_STYLE_CHANGED:
        lv_obj_mark_layout_as_dirty(obj);
        break;
    case LV_EVENT_PRESSED:
    case LV_EVENT_PRESSING: {
        lv_point_t pt;
        uint32_t r, c;
        if (!lv_widgets_get_pointer(&pt))
            break;
        // The texts may have changed since the last layout, and after a resize the heights are 0,
        // which would make cell_at miss.
        refr_row_heights(t);
        if (cell_at(t, &pt, &r, &c)) {
            t->row_act = r;
            t->col_act = c;
        } else {
            // Sliding off the cells clears the selection, so the release sends no VALUE_CHANGED.
            t->row_act = t->col_act = LV_TABLE_CELL_NONE;
        }
        break;
    }
    // The selection is kept after the release, so a VALUE_CHANGED handler can read it with
    // lv_table_get_selected_cell.
    case LV_EVENT_RELEASED:
        if (t->row_act != LV_TABLE_CELL_NONE)
            lv_obj_send_event(obj, LV_EVENT_VALUE_CHANGED, nullptr);
        break;
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (!layer)
            break;
        refr_row_heights(t);
        draw(t, layer);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" {

lv_obj_t *lv_table_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_table_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

// Grows the table when needed, then swaps in a copy of the text. NULL or an empty text stores
// NULL. If the growth or the copy fails, the cell's old text stays.
void lv_table_set_cell_value(lv_obj_t *obj, uint32_t row, uint32_t col, const char *txt)
{
    lv_table_t *t = as_table(obj);
    if (!t || !t->cells || row >= LV_TABLE_MAX_CELLS || col >= LV_TABLE_MAX_CELLS)
        return;
    // LV_MAX keeps the dimension that is already large enough: setting cell (5, 1) in a 1 x 1
    // table asks for 6 x 2.
    if ((row >= t->row_cnt || col >= t->col_cnt) &&
        !resize(t, LV_MAX(t->row_cnt, row + 1), LV_MAX(t->col_cnt, col + 1)))
        return;
    char *copy = nullptr;
    if (txt && txt[0]) {
        size_t n = strlen(txt);
        copy = (char *)lv_malloc(n + 1);
        if (!copy)
            return;
        memcpy(copy, txt, n + 1);
    }
    // Looked up only now, because resize may have replaced the array and changed col_cnt.
    char *&cell = t->cells[row * t->col_cnt + col];
    lv_free(cell);
    cell = copy;
    lv_obj_mark_layout_as_dirty(obj);
    lv_obj_invalidate(obj);
}

// Formats into a stack buffer and turns to the heap only for longer texts. The result is copied by
// lv_table_set_cell_value, so both buffers can go afterwards.
void lv_table_set_cell_value_fmt(lv_obj_t *obj, uint32_t row, uint32_t col, const char *fmt, ...)
{
    if (!fmt)
        return;
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    // n leaves out the terminator: 255 characters still fit in buf, 256 do not.
    if ((size_t)n < sizeof(buf)) {
        lv_table_set_cell_value(obj, row, col, buf);
        return;
    }
    char *big = (char *)lv_malloc((size_t)n + 1);
    if (!big)
        return;
    // The first vsnprintf used up the argument list, so it has to be started again.
    va_start(ap, fmt);
    vsnprintf(big, (size_t)n + 1, fmt, ap);
    va_end(ap);
    lv_table_set_cell_value(obj, row, col, big);
    lv_free(big);
}

void lv_table_set_row_count(lv_obj_t *obj, uint32_t row_cnt)
{
    lv_table_t *t = as_table(obj);
    if (t && t->cells)
        resize(t, row_cnt, t->col_cnt);
}

void lv_table_set_column_count(lv_obj_t *obj, uint32_t col_cnt)
{
    lv_table_t *t = as_table(obj);
    if (t && t->cells)
        resize(t, t->row_cnt, col_cnt);
}

void lv_table_set_column_width(lv_obj_t *obj, uint32_t col_id, int32_t w)
{
    lv_table_t *t = as_table(obj);
    if (!t || !t->cells || col_id >= LV_TABLE_MAX_CELLS)
        return;
    // A column beyond the last one grows the table first; without memory for that the width is
    // dropped.
    if (col_id >= t->col_cnt && !resize(t, t->row_cnt, col_id + 1))
        return;
    t->col_w[col_id] = LV_CLAMP(0, w, LV_COORD_MAX / 2);
    lv_obj_mark_layout_as_dirty(obj);
    lv_obj_invalidate(obj);
}

// The pointer belongs to the table and is good until that cell is set again, is cut off by a
// smaller size, or the table is deleted.
const char *lv_table_get_cell_value(lv_obj_t *obj, uint32_t row, uint32_t col)
{
    lv_table_t *t = as_table(obj);
    if (!t || !t->cells || row >= t->row_cnt || col >= t->col_cnt)
        return "";
    const char *c = t->cells[row * t->col_cnt + col];
    return c ? c : "";
}

uint32_t lv_table_get_row_count(lv_obj_t *obj)
{
    lv_table_t *t = as_table(obj);
    return t ? t->row_cnt : 0;
}

uint32_t lv_table_get_column_count(lv_obj_t *obj)
{
    lv_table_t *t = as_table(obj);
    return t ? t->col_cnt : 0;
}

int32_t lv_table_get_column_width(lv_obj_t *obj, uint32_t col)
{
    lv_table_t *t = as_table(obj);
    return t && col < t->col_cnt ? t->col_w[col] : 0;
}

// Either output may be NULL when the caller does not need it.
void lv_table_get_selected_cell(lv_obj_t *obj, uint32_t *row, uint32_t *col)
{
    lv_table_t *t = as_table(obj);
    if (row)
        *row = t ? t->row_act : LV_TABLE_CELL_NONE;
    if (col)
        *col = t ? t->col_act : LV_TABLE_CELL_NONE;
}

} /* extern "C" */
