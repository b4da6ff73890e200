/**
 * @file lv_buttonmatrix.cpp
 * Button matrix: rows of buttons laid out from a text map, drawn as the ITEMS part in the state of
 * each button (DISABLED, CHECKED, PRESSED), pressed through hit testing of the pointer.
 */
#include "lv_buttonmatrix_private.h"
#include "../../draw/lv_draw.h"
#include "../../font/lv_text.h"
#include "../../stdlib/lv_mem.h"

#include <cstring>

// Turns a flat text map into a grid of buttons held in one object, with a control word and a
// cached area per button instead of child objects. Setting a map sizes those arrays and resets the
// control words; layout is then computed lazily, when drawing, hit testing or a partial redraw
// first needs it. Pointer and key events move a single selected index, and releases toggle the
// checked bits. Public setters check the class, change the control bits and request a redraw. Maps
// are kept by pointer, so their strings must outlive their use here.
#define MY_CLASS (&lv_buttonmatrix_class)

namespace
{

// Gives five buttons in two rows: the break separates rows and the empty string ends the map, and
// neither counts as a button.
const char *const g_default_map[] = {"Btn1", "Btn2", "Btn3", "\n", "Btn4", "Btn5", ""};

// Gives null for a null object or one of another class, which lets the public functions turn such
// calls into no-ops. The cast needs the base object to sit at the start of lv_buttonmatrix_t.
lv_buttonmatrix_t *bm_of(const lv_obj_t *obj)
{
    if (!obj || !lv_obj_has_class(obj, MY_CLASS))
        return nullptr;
    return (lv_buttonmatrix_t *)obj;
}

// Only a lone newline breaks a row; a longer text that starts with a newline is still a button.
bool is_row_break(const char *s)
{
    return s[0] == '\n' && s[1] == '\0';
}

// Zeroed control words have no width set and count as one unit, so a row with buttons never has a
// unit total of zero to divide by.
uint32_t ctrl_width(lv_buttonmatrix_ctrl_t c)
{
    uint32_t w = c & LV_BUTTONMATRIX_CTRL_WIDTH_MASK;
    return w ? w : 1;
}

// Hidden and disabled buttons are both passed over by presses and key navigation, though they
// still take up room in the layout.
bool is_inactive(lv_buttonmatrix_ctrl_t c)
{
    return (c & (LV_BUTTONMATRIX_CTRL_HIDDEN | LV_BUTTONMATRIX_CTRL_DISABLED)) != 0;
}

/* Lay the buttons out in the content area: rows of equal height, widths by the width units of each
 * row. Positions come from cumulative sums so rounding never leaves a gap at the right edge. */
void compute_areas(lv_buttonmatrix_t *bm)
{
    // Areas are stored relative to the object's top left corner, so moving the object leaves them
    // valid; abs_area adds the position.
    lv_obj_t *obj = &bm->obj;
    if (bm->btn_cnt == 0 || !bm->map_p)
        return;
    int32_t pl = lv_obj_get_style_pad_left(obj, LV_PART_MAIN);
    int32_t pr = lv_obj_get_style_pad_right(obj, LV_PART_MAIN);
    int32_t pt = lv_obj_get_style_pad_top(obj, LV_PART_MAIN);
    int32_t pb = lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN);
    int32_t bw = lv_obj_get_style_border_width(obj, LV_PART_MAIN);
    int32_t prow = lv_obj_get_style_pad_row(obj, LV_PART_MAIN);
    int32_t pcol = lv_obj_get_style_pad_column(obj, LV_PART_MAIN);
    int32_t w = lv_area_get_width(&obj->coords);
    int32_t h = lv_area_get_height(&obj->coords);
    /* Unsigned: wide paddings shift past the sign bit. */
    uint32_t key = (uint32_t)pl ^ ((uint32_t)pr << 5) ^ ((uint32_t)pt << 10) ^ ((uint32_t)pb << 15) ^
                   ((uint32_t)bw << 20) ^ ((uint32_t)prow << 24) ^ ((uint32_t)pcol << 28);
    // Styles are read on each call, and the layout is reused while the size and the key packed
    // from them match. Changes to the map or the widths touch neither, so those paths must clear
    // areas_valid themselves.
    if (bm->areas_valid && bm->areas_w == w && bm->areas_h == h && bm->areas_key == key)
        return;
    int32_t left = bw + pl;
    int32_t top = bw + pt;
    int32_t max_w = w - 2 * bw - pl - pr;
    int32_t max_h = h - 2 * bw - pt - pb;
    uint32_t rows = bm->row_cnt ? bm->row_cnt : 1;
    int32_t avail_h = max_h - (int32_t)(rows - 1) * prow;
    if (avail_h < 0)
        avail_h = 0;

    uint32_t map_i = 0;
    uint32_t btn_i = 0;
    for (uint32_t row = 0; row < rows; row++) {
        /* the row's buttons and width units */
        uint32_t first_map = map_i;
        uint32_t first_btn = btn_i;
        uint32_t cnt = 0;
        uint32_t units = 0;
        // The first pass over a row counts its buttons and sums their units, because the second
        // pass needs the total before it can place the first button.
        while (bm->map_p[map_i][0] != '\0' && !is_row_break(bm->map_p[map_i])) {
            units += ctrl_width(bm->ctrl_bits[first_btn + cnt]);
            cnt++;
            map_i++;
        }
        // The products are widened to 64 bits so they can't overflow. With 110 pixels of height,
        // two rows and a row gap of 10, avail_h is 100: the rows span 0 to 49 and 60 to 109.
        int32_t y1 = top + (int32_t)((int64_t)avail_h * row / rows) + (int32_t)row * prow;
        int32_t y2 = top + (int32_t)((int64_t)avail_h * (row + 1) / rows) + (int32_t)row * prow - 1;
        int32_t avail_w = max_w - (cnt > 0 ? (int32_t)(cnt - 1) * pcol : 0);
        if (avail_w < 0)
            avail_w = 0;
        uint32_t done = 0;
        for (uint32_t i = 0; i < cnt; i++) {
            uint32_t u = ctrl_width(bm->ctrl_bits[first_btn + i]);
            lv_area_t *a = &bm->button_areas[first_btn + i];
            // Each edge is scaled from the units before it, and the gaps are added afterwards.
            // With max_w 120, a gap of 10 and three one-unit buttons, avail_w is 100 and the spans
            // are 0 to 32, 43 to 75 and 86 to 119, ending on the last pixel.
            a->x1 = left + (int32_t)((int64_t)avail_w * done / units) + (int32_t)i * pcol;
            a->x2 = left + (int32_t)((int64_t)avail_w * (done + u) / units) + (int32_t)i * pcol - 1;
            a->y1 = y1;
            a->y2 = y2;
            done += u;
        }
        btn_i += cnt;
        (void)first_map;
        // Stops on the terminator without stepping over it; advancing map_i here would read past
        // the end of the map.
        if (bm->map_p[map_i][0] == '\0')
            break;
        map_i++; /* past the row break */
    }
    bm->areas_w = w;
    bm->areas_h = h;
    bm->areas_key = key;
    bm->areas_valid = 1;
}

// Does not compute the layout itself: callers run compute_areas first and pass an id below
// btn_cnt.
void abs_area(lv_buttonmatrix_t *bm, uint32_t id, lv_area_t *out)
{
    *out = bm->button_areas[id];
    lv_area_move(out, bm->obj.coords.x1, bm->obj.coords.y1);
}

void invalidate_button(lv_buttonmatrix_t *bm, uint32_t id)
{
    // Ids beyond the last button are ignored, so select_pressed can hand over the old and new
    // selection without checking either.
    if (id >= bm->btn_cnt)
        return;
    compute_areas(bm);
    lv_area_t a;
    abs_area(bm, id, &a);
    /* outline and shadow of the ITEMS part reach beyond the area */
    int32_t ext = lv_obj_get_style_outline_width(&bm->obj, LV_PART_ITEMS) +
                  lv_obj_get_style_outline_pad(&bm->obj, LV_PART_ITEMS) +
                  lv_obj_get_style_shadow_width(&bm->obj, LV_PART_ITEMS);
    lv_area_increase(&a, ext, ext);
    lv_obj_invalidate_area(&bm->obj, &a);
}

// Adopts a map, counting its buttons and rows and giving every button a zeroed control word.
// Earlier control settings are lost even when the new map has as many buttons, so they must be
// applied after the map. The default map yields 5 buttons and 2 rows.
void allocate(lv_buttonmatrix_t *bm, const char *const *map)
{
    uint32_t btn_cnt = 0;
    uint32_t rows = 1;
    for (uint32_t i = 0; map[i][0] != '\0'; i++) {
        if (is_row_break(map[i]))
            rows++;
        else
            btn_cnt++;
    }
    // The arrays are sized by button count alone, so a map with the same count reuses them even if
    // its rows differ.
    if (btn_cnt != bm->btn_cnt) {
        lv_free(bm->button_areas);
        lv_free(bm->ctrl_bits);
        bm->button_areas = nullptr;
        bm->ctrl_bits = nullptr;
        if (btn_cnt) {
            bm->button_areas = (lv_area_t *)lv_malloc_zeroed(sizeof(lv_area_t) * btn_cnt);
            bm->ctrl_bits = (lv_buttonmatrix_ctrl_t *)lv_malloc_zeroed(sizeof(lv_buttonmatrix_ctrl_t) * btn_cnt);
            // When either allocation fails both are dropped and the matrix becomes empty, with no
            // map and no rows, so btn_cnt never promises entries that don't exist.
            if (!bm->button_areas || !bm->ctrl_bits) {
                lv_free(bm->button_areas);
                lv_free(bm->ctrl_bits);
                bm->button_areas = nullptr;
                bm->ctrl_bits = nullptr;
                btn_cnt = 0;
                map = nullptr;
            }
        }
    } else if (btn_cnt) {
        memset(bm->ctrl_bits, 0, sizeof(lv_buttonmatrix_ctrl_t) * btn_cnt);
    }
    bm->btn_cnt = btn_cnt;
    bm->row_cnt = map ? rows : 0;
    bm->map_p = map;
    bm->areas_valid = 0;
}

/* Uncheck every button but keep. */
void uncheck_others(lv_buttonmatrix_t *bm, uint32_t keep)
{
    for (uint32_t i = 0; i < bm->btn_cnt; i++) {
        if (i != keep && (bm->ctrl_bits[i] & LV_BUTTONMATRIX_CTRL_CHECKED)) {
            bm->ctrl_bits[i] &= ~LV_BUTTONMATRIX_CTRL_CHECKED;
            invalidate_button(bm, i);
        }
    }
}

// Finds the button under an absolute point. A disabled button is still returned, so event code
// checks is_inactive itself.
uint32_t button_at(lv_buttonmatrix_t *bm, const lv_point_t *p)
{
    compute_areas(bm);
    /* the gaps between buttons belong to their neighbours, half each */
    int32_t hc = lv_obj_get_style_pad_column(&bm->obj, LV_PART_MAIN) / 2 + 1;
    int32_t hr = lv_obj_get_style_pad_row(&bm->obj, LV_PART_MAIN) / 2 + 1;
    for (uint32_t i = 0; i < bm->btn_cnt; i++) {
        lv_area_t a;
        abs_area(bm, i, &a);
        lv_area_increase(&a, hc, hr);
        // A hidden button ends the search with no hit instead of letting a neighbour's enlarged
        // area claim the point.
        if (lv_area_is_point_on(&a, p, 0))
            return (bm->ctrl_bits[i] & LV_BUTTONMATRIX_CTRL_HIDDEN) ? LV_BUTTONMATRIX_BUTTON_NONE : i;
    }
    return LV_BUTTONMATRIX_BUTTON_NONE;
}

// The event parameter points at a local copy of the id, so handlers may read it only while the
// event is being sent.
lv_result_t send_value_changed(lv_buttonmatrix_t *bm, uint32_t id)
{
    uint32_t b = id;
    return lv_obj_send_event(&bm->obj, LV_EVENT_VALUE_CHANGED, &b);
}

void select_pressed(lv_buttonmatrix_t *bm, uint32_t id)
{
    // An unchanged selection returns without a redraw; a caller that needs one for the same button
    // must invalidate it itself.
    if (id == bm->btn_id_sel)
        return;
    invalidate_button(bm, bm->btn_id_sel);
    bm->btn_id_sel = id;
    invalidate_button(bm, id);
}

/* Keypad navigation: the next usable button in a direction. */
uint32_t neighbour(lv_buttonmatrix_t *bm, uint32_t from, uint32_t key)
{
    if (bm->btn_cnt == 0)
        return LV_BUTTONMATRIX_BUTTON_NONE;
    // With nothing selected, any direction key lands on the first usable button.
    if (from >= bm->btn_cnt) {
        for (uint32_t i = 0; i < bm->btn_cnt; i++)
            if (!is_inactive(bm->ctrl_bits[i]))
                return i;
        return LV_BUTTONMATRIX_BUTTON_NONE;
    }
    // Left and right follow map order, so they cross row ends, and they stay put instead of
    // wrapping when no usable button remains.
    if (key == LV_TEXTINPUT_KEY_RIGHT) {
        for (uint32_t i = from + 1; i < bm->btn_cnt; i++)
            if (!is_inactive(bm->ctrl_bits[i]))
                return i;
        return from;
    }
    if (key == LV_TEXTINPUT_KEY_LEFT) {
        // Testing before decrementing keeps the unsigned index from wrapping: from 0 the loop does
        // not run, and from 3 it visits 2, 1 and 0.
        for (uint32_t i = from; i-- > 0;)
            if (!is_inactive(bm->ctrl_bits[i]))
                return i;
        return from;
    }
    compute_areas(bm);
    const lv_area_t *cur = &bm->button_areas[from];
    int32_t cx = (cur->x1 + cur->x2) / 2;
    uint32_t best = from;
    int32_t best_row_dist = INT32_MAX;
    int32_t best_dx = INT32_MAX;
    for (uint32_t i = 0; i < bm->btn_cnt; i++) {
        if (is_inactive(bm->ctrl_bits[i]))
            continue;
        const lv_area_t *a = &bm->button_areas[i];
        // Any key other than DOWN is treated as UP here, which is why the event code filters keys
        // first. For rows at 0 to 49 and 60 to 109, going down gives 60 - 49 = 11, while a button
        // in the same row gives -49 and is skipped.
        int32_t dy = key == LV_TEXTINPUT_KEY_DOWN ? a->y1 - cur->y2 : cur->y1 - a->y2;
        if (dy <= 0)
            continue;
        int32_t dx = LV_ABS((a->x1 + a->x2) / 2 - cx);
        // The nearest row wins, and the horizontal distance between centres decides only within
        // that row. With no candidate the starting button is returned.
        if (dy < best_row_dist || (dy == best_row_dist && dx < best_dx)) {
            best = i;
            best_row_dist = dy;
            best_dx = dx;
        }
    }
    return best;
}

void draw_buttons(lv_buttonmatrix_t *bm, lv_layer_t *layer)
{
    lv_obj_t *obj = &bm->obj;
    if (bm->btn_cnt == 0)
        return;
    compute_areas(bm);
    // Style lookups depend on the object's state, so each button borrows that field for its
    // lookups and puts it back before drawing.
    lv_state_t state_ori = obj->state;
    uint32_t txt_i = 0;
    uint32_t btn_i = 0;
    for (; btn_i < bm->btn_cnt; btn_i++, txt_i++) {
        // Two indexes run side by side: btn_i counts buttons and txt_i counts map entries, which
        // also include the row breaks. The loop skips several breaks in a row.
        while (is_row_break(bm->map_p[txt_i]))
            txt_i++;
        lv_buttonmatrix_ctrl_t c = bm->ctrl_bits[btn_i];
        if (c & LV_BUTTONMATRIX_CTRL_HIDDEN)
            continue;
        // The object's disabled state reaches every button, while pressed, focus and edited states
        // go only to the selected one.
        lv_state_t st = state_ori & LV_STATE_DISABLED;
        if (c & LV_BUTTONMATRIX_CTRL_DISABLED)
            st |= LV_STATE_DISABLED;
        if (c & LV_BUTTONMATRIX_CTRL_CHECKED)
            st |= LV_STATE_CHECKED;
        if (btn_i == bm->btn_id_sel)
            st |= state_ori & (LV_STATE_PRESSED | LV_STATE_FOCUSED | LV_STATE_FOCUS_KEY | LV_STATE_EDITED);
        /* resolve the ITEMS styles for this button's state */
        obj->state = st;
        lv_draw_rect_dsc_t rd;
        lv_draw_rect_dsc_init(&rd);
        rd.base.obj = obj;
        rd.base.part = LV_PART_ITEMS;
        // The id travels with the draw descriptors, so a draw task event handler can tell which
        // button is being drawn.
        rd.base.id1 = btn_i;
        lv_obj_init_draw_rect_dsc(obj, LV_PART_ITEMS, &rd);
        lv_draw_label_dsc_t ld;
        lv_draw_label_dsc_init(&ld);
        ld.base.obj = obj;
        ld.base.part = LV_PART_ITEMS;
        ld.base.id1 = btn_i;
        ld.font = lv_obj_get_style_text_font(obj, LV_PART_ITEMS);
        ld.color = lv_obj_get_style_text_color(obj, LV_PART_ITEMS);
        ld.opa = lv_obj_get_style_text_opa(obj, LV_PART_ITEMS);
        ld.letter_space = lv_obj_get_style_text_letter_space(obj, LV_PART_ITEMS);
        ld.line_space = lv_obj_get_style_text_line_space(obj, LV_PART_ITEMS);
        lv_opa_t opa = lv_obj_get_style_opa(obj, LV_PART_ITEMS);
        // Must come before the early exits below, or a skipped button would leave its state on the
        // whole object.
        obj->state = state_ori;

        lv_area_t a;
        abs_area(bm, btn_i, &a);
        if (opa < LV_OPA_MIN)
            continue;
        rd.base.opa = opa;
        ld.base.opa = opa;
        lv_draw_rect(layer, &rd, &a);

        const char *txt = bm->map_p[txt_i];
        if (!ld.font || txt[0] == '\0')
            continue;
        ld.align = LV_TEXT_ALIGN_CENTER;
        ld.text = txt;
        if (c & LV_BUTTONMATRIX_CTRL_RECOLOR) {
            ld.flag = (lv_text_flag_t)(ld.flag | LV_TEXT_FLAG_RECOLOR);
            ld.recolor = 1;
        }
        lv_point_t sz;
        lv_text_get_size(&sz, txt, ld.font, ld.letter_space, ld.line_space, lv_area_get_width(&a), ld.flag);
        lv_area_t ta = a;
        // The label area is as wide as the button and as high as the measured text. In a button 50
        // high, text 16 high starts 17 pixels down and ends at 32.
        ta.y1 = a.y1 + (lv_area_get_height(&a) - sz.y) / 2;
        ta.y2 = ta.y1 + sz.y - 1;
        lv_draw_label(layer, &ld, &ta);
    }
}

void bm_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_buttonmatrix_t *bm = (lv_buttonmatrix_t *)obj;
    // Zero is a valid button id, so having no selection must be set explicitly.
    bm->btn_id_sel = LV_BUTTONMATRIX_BUTTON_NONE;
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_flag(obj, LV_OBJ_FLAG_SEND_DRAW_TASK_EVENTS);
    // allocate compares the old count and may free the old arrays, so these fields must already be
    // zero when the constructor runs.
    allocate(bm, g_default_map);
}

void bm_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_buttonmatrix_t *bm = (lv_buttonmatrix_t *)obj;
    lv_free(bm->button_areas);
    lv_free(bm->ctrl_bits);
    bm->button_areas = nullptr;
    bm->ctrl_bits = nullptr;
    bm->btn_cnt = 0;
}

void bm_event(const lv_obj_class_t *, lv_event_t *e)
{
    // Base class handling goes first, and any result other than OK ends processing before the
    // instance is touched.
    if (lv_obj_event_base(MY_CLASS, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = (lv_obj_t *)lv_event_get_current_target(e);
    lv_buttonmatrix_t *bm = (lv_buttonmatrix_t *)obj;
    lv_event_code_t code = lv_event_get_code(e);
    switch (code) {
    case LV_EVENT_SIZE_CHANGED:
    case LV_EVENT_STYLE_CHANGED:
        bm->areas_valid = 0;
        lv_obj_invalidate(obj);
        break;
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        // Uses the same reach as invalidate_button; the two must agree, or outlines and shadows
        // could be clipped or left behind.
        int32_t ext = lv_obj_get_style_outline_width(obj, LV_PART_ITEMS) +
                      lv_obj_get_style_outline_pad(obj, LV_PART_ITEMS) +
                      lv_obj_get_style_shadow_width(obj, LV_PART_ITEMS);
        lv_event_set_ext_draw_size(e, ext);
        break;
    }
    case LV_EVENT_PRESSED: {
        lv_point_t p;
        uint32_t id = bm->btn_id_sel;
        // Without a pointer, as with a keypad, the button already selected is the one pressed.
        if (lv_textinput_get_pointer_point(&p))
            id = button_at(bm, &p);
        if (id == LV_BUTTONMATRIX_BUTTON_NONE || id >= bm->btn_cnt || is_inactive(bm->ctrl_bits[id])) {
            select_pressed(bm, LV_BUTTONMATRIX_BUTTON_NONE);
            break;
        }
        select_pressed(bm, id);
        // The selection may already be on this button, in which case select_pressed did nothing,
        // yet the pressed look still has to be drawn.
        invalidate_button(bm, id);
        // Buttons without the click trigger report on press, before the release toggles their
        // checked bit; those with it report on release.
        if (!(bm->ctrl_bits[id] & LV_BUTTONMATRIX_CTRL_CLICK_TRIG))
            send_value_changed(bm, id);
        break;
    }
    case LV_EVENT_PRESSING: {
        lv_point_t p;
        if (!lv_textinput_get_pointer_point(&p))
            break;
        uint32_t id = button_at(bm, &p);
        if (id == bm->btn_id_sel)
            break;
        /* slid onto another button: it becomes the pressed one */
        if (id != LV_BUTTONMATRIX_BUTTON_NONE && is_inactive(bm->ctrl_bits[id]))
            id = LV_BUTTONMATRIX_BUTTON_NONE;
        // Sliding into no button or an inactive one clears the selection, so a release there
        // toggles and reports nothing.
        select_pressed(bm, id);
        if (id != LV_BUTTONMATRIX_BUTTON_NONE && !(bm->ctrl_bits[id] & LV_BUTTONMATRIX_CTRL_CLICK_TRIG))
            send_value_changed(bm, id);
        break;
    }
    case LV_EVENT_RELEASED: {
        uint32_t id = bm->btn_id_sel;
        if (id >= bm->btn_cnt || is_inactive(bm->ctrl_bits[id]))
            break;
        lv_buttonmatrix_ctrl_t &c = bm->ctrl_bits[id];
        // In one-check mode, releasing the checked button leaves it checked, so a user can move
        // the check but not remove it.
        if (c & LV_BUTTONMATRIX_CTRL_CHECKABLE) {
            if (!(c & LV_BUTTONMATRIX_CTRL_CHECKED)) {
                c |= LV_BUTTONMATRIX_CTRL_CHECKED;
                if (bm->one_check)
                    uncheck_others(bm, id);
            } else if (!bm->one_check) {
                c &= ~LV_BUTTONMATRIX_CTRL_CHECKED;
            }
        }
        invalidate_button(bm, id);
        // Sent after the toggle, so handlers see the new checked state. The selection is kept
        // after release, giving key navigation its starting point.
        if (c & LV_BUTTONMATRIX_CTRL_CLICK_TRIG)
            send_value_changed(bm, id);
        break;
    }
    case LV_EVENT_LONG_PRESSED_REPEAT: {
        uint32_t id = bm->btn_id_sel;
        if (id >= bm->btn_cnt || !lv_obj_has_state(obj, LV_STATE_PRESSED))
            break;
        lv_buttonmatrix_ctrl_t c = bm->ctrl_bits[id];
        // Click-trigger buttons report once per release, so holding them must not repeat.
        if (is_inactive(c) || (c & (LV_BUTTONMATRIX_CTRL_NO_REPEAT | LV_BUTTONMATRIX_CTRL_CLICK_TRIG)))
            break;
        send_value_changed(bm, id);
        break;
    }
    case LV_EVENT_PRESS_LOST:
        select_pressed(bm, LV_BUTTONMATRIX_BUTTON_NONE);
        break;
    case LV_EVENT_KEY: {
        uint32_t *key = (uint32_t *)lv_event_get_param(e);
        if (!key)
            break;
        if (*key == LV_TEXTINPUT_KEY_LEFT || *key == LV_TEXTINPUT_KEY_RIGHT || *key == LV_TEXTINPUT_KEY_UP ||
            *key == LV_TEXTINPUT_KEY_DOWN)
            select_pressed(bm, neighbour(bm, bm->btn_id_sel, *key));
        break;
    }
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_buttons(bm, layer);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" {

// The instance size must cover lv_buttonmatrix_t, since the callbacks cast the object to it and
// write its extra fields.
const lv_obj_class_t lv_buttonmatrix_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = bm_constructor,
    .destructor_cb = bm_destructor,
    .event_cb = bm_event,
    .name = "lv_buttonmatrix",
    .width_def = LV_DPI_DEF * 2,
    .height_def = LV_DPI_DEF,
    .editable = LV_OBJ_CLASS_EDITABLE_TRUE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_buttonmatrix_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

// Returns true only when the active input device is a pointer; otherwise p is left unwritten and
// callers must not read it.
bool lv_textinput_get_pointer_point(lv_point_t *p)
{
#ifdef LV_TEXTINPUT_HAS_INDEV
    lv_indev_t *indev = lv_indev_active();
    if (indev && lv_indev_get_type(indev) == LV_INDEV_TYPE_POINTER) {
        lv_indev_get_point(indev, p);
        return true;
    }
#else
    LV_UNUSED(p);
#endif
    return false;
}

lv_obj_t *lv_buttonmatrix_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(MY_CLASS, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

// Clears the selection as well, since an old index could name a different button in the new map.
void lv_buttonmatrix_set_map(lv_obj_t *obj, const char *const map[])
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm || !map)
        return;
    allocate(bm, map);
    bm->btn_id_sel = LV_BUTTONMATRIX_BUTTON_NONE;
    lv_obj_invalidate(obj);
}

void lv_buttonmatrix_set_ctrl_map(lv_obj_t *obj, const lv_buttonmatrix_ctrl_t ctrl_map[])
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm || !ctrl_map || bm->btn_cnt == 0)
        return;
    // The array needs one entry per button and none for row breaks; exactly btn_cnt entries are
    // read.
    memcpy(bm->ctrl_bits, ctrl_map, sizeof(lv_buttonmatrix_ctrl_t) * bm->btn_cnt);
    // Copied words may carry several checks; in one-check mode the first in map order stays.
    if (bm->one_check) {
        for (uint32_t i = 0; i < bm->btn_cnt; i++) {
            if (bm->ctrl_bits[i] & LV_BUTTONMATRIX_CTRL_CHECKED) {
                uncheck_others(bm, i);
                break;
            }
        }
    }
    bm->areas_valid = 0;
    lv_obj_invalidate(obj);
}

void lv_buttonmatrix_set_selected_button(lv_obj_t *obj, uint32_t btn_id)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm)
        return;
    // An id past the end clears the selection. Hidden or disabled buttons are not refused here,
    // unlike on a press.
    select_pressed(bm, btn_id < bm->btn_cnt ? btn_id : LV_BUTTONMATRIX_BUTTON_NONE);
}

void lv_buttonmatrix_set_button_ctrl(lv_obj_t *obj, uint32_t btn_id, lv_buttonmatrix_ctrl_t ctrl)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm || btn_id >= bm->btn_cnt)
        return;
    // Width is a number, not a set of flags: merging 1 into 2 would give 3, so width bits are
    // dropped here and changed only through the width setter or a control map.
    ctrl = (lv_buttonmatrix_ctrl_t)(ctrl & ~LV_BUTTONMATRIX_CTRL_WIDTH_MASK);
    if (bm->one_check && (ctrl & LV_BUTTONMATRIX_CTRL_CHECKED))
        uncheck_others(bm, btn_id);
    bm->ctrl_bits[btn_id] = (lv_buttonmatrix_ctrl_t)(bm->ctrl_bits[btn_id] | ctrl);
    invalidate_button(bm, btn_id);
}

void lv_buttonmatrix_clear_button_ctrl(lv_obj_t *obj, uint32_t btn_id, lv_buttonmatrix_ctrl_t ctrl)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm || btn_id >= bm->btn_cnt)
        return;
    ctrl = (lv_buttonmatrix_ctrl_t)(ctrl & ~LV_BUTTONMATRIX_CTRL_WIDTH_MASK);
    bm->ctrl_bits[btn_id] = (lv_buttonmatrix_ctrl_t)(bm->ctrl_bits[btn_id] & ~ctrl);
    invalidate_button(bm, btn_id);
}

void lv_buttonmatrix_set_button_ctrl_all(lv_obj_t *obj, lv_buttonmatrix_ctrl_t ctrl)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm)
        return;
    // With one-check on and the checked bit given, each pass unchecks the previous button, so the
    // last one ends up checked.
    for (uint32_t i = 0; i < bm->btn_cnt; i++)
        lv_buttonmatrix_set_button_ctrl(obj, i, ctrl);
}

void lv_buttonmatrix_clear_button_ctrl_all(lv_obj_t *obj, lv_buttonmatrix_ctrl_t ctrl)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm)
        return;
    for (uint32_t i = 0; i < bm->btn_cnt; i++)
        lv_buttonmatrix_clear_button_ctrl(obj, i, ctrl);
}

void lv_buttonmatrix_set_button_width(lv_obj_t *obj, uint32_t btn_id, uint32_t width)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm || btn_id >= bm->btn_cnt)
        return;
    width = LV_CLAMP(1u, width, 15u);
    // The old width is cleared before the new one goes in. Giving the first of two one-unit
    // buttons width 3 in 100 free pixels moves the split from 50 to 75, so the whole object is
    // redrawn, not just this button.
    bm->ctrl_bits[btn_id] =
        (lv_buttonmatrix_ctrl_t)((bm->ctrl_bits[btn_id] & ~LV_BUTTONMATRIX_CTRL_WIDTH_MASK) | width);
    bm->areas_valid = 0;
    lv_obj_invalidate(obj);
}

void lv_buttonmatrix_set_one_checked(lv_obj_t *obj, bool en)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm)
        return;
    bm->one_check = en ? 1 : 0;
    if (en) {
        // Turning the mode on keeps the checked button with the lowest index; turning it off
        // leaves the checks alone.
        for (uint32_t i = 0; i < bm->btn_cnt; i++) {
            if (bm->ctrl_bits[i] & LV_BUTTONMATRIX_CTRL_CHECKED) {
                uncheck_others(bm, i);
                break;
            }
        }
    }
}

const char *const *lv_buttonmatrix_get_map(const lv_obj_t *obj)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    return bm ? bm->map_p : nullptr;
}

uint32_t lv_buttonmatrix_get_selected_button(const lv_obj_t *obj)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    return bm ? bm->btn_id_sel : LV_BUTTONMATRIX_BUTTON_NONE;
}

const char *lv_buttonmatrix_get_button_text(const lv_obj_t *obj, uint32_t btn_id)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm || !bm->map_p || btn_id >= bm->btn_cnt)
        return nullptr;
    uint32_t btn_i = 0;
    for (uint32_t i = 0; bm->map_p[i][0] != '\0'; i++) {
        if (is_row_break(bm->map_p[i]))
            continue;
        // Button ids skip row breaks, so they can't index the map directly: in the default map id
        // 3 is entry 4, "Btn4".
        if (btn_i == btn_id)
            return bm->map_p[i];
        btn_i++;
    }
    return nullptr;
}

bool lv_buttonmatrix_has_button_ctrl(const lv_obj_t *obj, uint32_t btn_id, lv_buttonmatrix_ctrl_t ctrl)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm || btn_id >= bm->btn_cnt)
        return false;
    // True if at least one of the given bits is set, so testing a combination does not prove that
    // all are.
    return (bm->ctrl_bits[btn_id] & ctrl) != 0;
}

bool lv_buttonmatrix_get_one_checked(const lv_obj_t *obj)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    return bm ? bm->one_check : false;
}

uint32_t lv_buttonmatrix_get_button_count(const lv_obj_t *obj)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    return bm ? bm->btn_cnt : 0;
}

uint32_t lv_buttonmatrix_get_button_at(lv_obj_t *obj, const lv_point_t *p)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm || !p)
        return LV_BUTTONMATRIX_BUTTON_NONE;
    return button_at(bm, p);
}

bool lv_buttonmatrix_get_button_area(lv_obj_t *obj, uint32_t btn_id, lv_area_t *area)
{
    lv_buttonmatrix_t *bm = bm_of(obj);
    if (!bm || !area || btn_id >= bm->btn_cnt)
        return false;
    // The layout may be stale or not yet computed, so it is brought up to date before the area is
    // copied out in absolute coordinates.
    compute_areas(bm);
    abs_area(bm, btn_id, area);
    return true;
}

} /* extern "C" */
