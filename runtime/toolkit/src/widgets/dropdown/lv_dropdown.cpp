/**
 * @file lv_dropdown.cpp
 * Drop-down widget and its option list. The list lives on the top layer of the drop-down's
 * display from creation on, hidden while closed; either side tells the other when it goes.
 */
#include "lv_dropdown.h"
#include "../lv_widgets_private.h"
#include "../../display/lv_display.h"
#include "../../indev/lv_indev.h"
#include "../../image/lv_image.h"

#include <cstring>

namespace
{

// Instance data of a drop-down. The lv_obj_t comes first because the code casts freely between
// lv_obj_t pointers and this struct. sel_opt_id is the chosen option and what the button shows;
// pr_opt_id is the row under the finger or moved to with the keys, and is LV_DROPDOWN_POS_LAST
// when there is none. It becomes the choice only through a click.
struct lv_dropdown_t {
    lv_obj_t obj;
    // Paired with the list's dropdown field. Whichever object is destroyed first clears the
    // other's pointer, so this can be null at any time and is tested before use.
    lv_obj_t *list;
    const char *text;
    const void *symbol;
    // Owned by the widget while static_txt is 0, and then released with lv_free; with static_txt
    // set it is the caller's string and must not be freed. It is null until options are first set,
    // so readers go through opts.
    char *options;
    uint32_t option_cnt;
    uint32_t sel_opt_id;
    uint32_t pr_opt_id;
    lv_dir_t dir;
    uint8_t static_txt : 1;
    uint8_t selected_highlight : 1;
};

// Instance data of the list. It holds no options of its own: drawing and hit testing read them
// from the drop-down through the back-pointer, and list_event does nothing more than the base
// handling once that pointer is null.
struct lv_dropdown_list_t {
    lv_obj_t obj;
    lv_obj_t *dropdown;
    int32_t scroll; /* rows scrolled off the top, in px */
};

void dd_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void dd_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void dd_event(const lv_obj_class_t *, lv_event_t *e);
void list_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void list_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

// Both callbacks and instance_size rely on lv_dropdown_t starting with its lv_obj_t, so the struct
// can grow at its end but not at its front.
extern "C" const lv_obj_class_t lv_dropdown_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = dd_constructor,
    .destructor_cb = dd_destructor,
    .event_cb = dd_event,
    .name = "lv_dropdown",
    .width_def = LV_DPI_DEF,
    .height_def = LV_SIZE_CONTENT,
    .editable = LV_OBJ_CLASS_EDITABLE_TRUE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_dropdown_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

// There is no constructor here: make_list fills in the back-pointer itself, between creating and
// initialising the object.
extern "C" const lv_obj_class_t lv_dropdownlist_class = {
    .base_class = &lv_obj_class,
    .destructor_cb = list_destructor,
    .event_cb = list_event,
    .name = "lv_dropdown_list",
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_dropdown_list_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

// Gatekeeper of the public functions: they return early or give a default when this yields null.
// The cast also drops const, so the getters that take a const object must not write through the
// result.
lv_dropdown_t *as_dd(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_dropdown_class) ? (lv_dropdown_t *)obj : nullptr;
}

const char *opts(const lv_dropdown_t *d)
{
    return d->options ? d->options : "";
}

// Height of one option row, line height plus line space, for example 16 + 4 = 20 px. Sizing,
// drawing, hit testing and scrolling share this value; if one of them computed it differently, a
// click would land on another row than the one seen.
int32_t row_height(lv_obj_t *list)
{
    const lv_font_t *f = lv_obj_get_style_text_font(list, LV_PART_MAIN);
    int32_t lh = f ? lv_font_get_line_height(f) : 16;
    return lh + lv_obj_get_style_text_line_space(list, LV_PART_MAIN);
}

/* Where the closed list waits: the drop-down's screen; it goes up to the top layer only while
 * open, so a closed list is deleted and cleaned with the screen it belongs to. */
lv_obj_t *list_home(lv_obj_t *obj)
{
    // An object that is itself the screen cannot host the list as a sibling, so the top layer is
    // used in that case too.
    lv_obj_t *scr = lv_obj_get_screen(obj);
    return scr && scr != obj ? scr : lv_display_get_layer_top(lv_obj_get_display(obj));
}

/* The option list, hidden until opened. */
void make_list(lv_dropdown_t *d)
{
    // On failure d->list stays as it was, null for both callers, and the drop-down works on
    // without a list; lv_dropdown_open tries again.
    lv_obj_t *obj = &d->obj;
    lv_obj_t *home = list_home(obj);
    if (!home)
        return;
    lv_obj_t *list = lv_obj_class_create_obj(&lv_dropdownlist_class, home);
    if (!list)
        return;
    ((lv_dropdown_list_t *)list)->dropdown = obj;
    // The back-pointer is already set at this point, so an event sent to the list during
    // initialisation finds its drop-down.
    lv_obj_class_init_obj(list);
    lv_obj_add_flag(list, LV_OBJ_FLAG_HIDDEN);
    lv_obj_add_flag(list, LV_OBJ_FLAG_CLICKABLE);
    /* Choosing in the list keeps the focus on the drop-down (losing it closes the list). */
    lv_obj_remove_flag(list, (lv_obj_flag_t)(LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICK_FOCUSABLE));
    d->list = list;
}

// Sets the fields whose default is not zero. The list is made last and starts hidden; if that
// fails the drop-down is still usable, as d->list is tested wherever it is needed.
void dd_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_dropdown_t *d = (lv_dropdown_t *)obj;
    d->symbol = LV_SYMBOL_DOWN;
    d->dir = LV_DIR_BOTTOM;
    d->selected_highlight = 1;
    d->pr_opt_id = LV_DROPDOWN_POS_LAST;
    lv_obj_add_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    make_list(d);
}

void dd_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_dropdown_t *d = (lv_dropdown_t *)obj;
    // Both links are cut before the list is deleted. Otherwise list_destructor would follow its
    // back-pointer and change the state of a drop-down that is being destroyed.
    if (d->list) {
        lv_obj_t *list = d->list;
        ((lv_dropdown_list_t *)list)->dropdown = nullptr;
        d->list = nullptr;
        // The list may already be on its way out, for instance when the screen holding both is
        // deleted; a second delete must not be started then.
        if (!list->is_deleting)
            lv_obj_delete(list);
    }
    if (!d->static_txt)
        lv_free(d->options);
    d->options = nullptr;
}

// Runs with a live back-pointer when the list goes before its drop-down. The drop-down then
// forgets the list and loses LV_STATE_CHECKED, so it does not look open without one, and the next
// open makes a new list.
void list_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_dropdown_list_t *l = (lv_dropdown_list_t *)obj;
    if (l->dropdown) {
        lv_dropdown_t *d = (lv_dropdown_t *)l->dropdown;
        d->list = nullptr;
        lv_obj_remove_state(l->dropdown, LV_STATE_CHECKED);
    }
    l->dropdown = nullptr;
}

/* Place and size the list next to the drop-down for its direction. */
void position_list(lv_dropdown_t *d)
{
    lv_obj_t *obj = &d->obj;
    lv_obj_t *list = d->list;
    // The coordinates read below must be current, as the drop-down may have been moved or resized
    // since the last layout pass.
    lv_obj_update_layout(obj);
    lv_display_t *disp = lv_obj_get_display(obj);
    int32_t sh = lv_display_get_vertical_resolution(disp);
    int32_t pad = lv_obj_get_style_space_top(list, LV_PART_MAIN) + lv_obj_get_style_space_bottom(list, LV_PART_MAIN);
    // An empty drop-down still gets the height of one row. With 5 options of 20 px and 10 px of
    // padding and border, want is 5 * 20 + 10 = 110.
    int32_t want = row_height(list) * (int32_t)LV_MAX(1u, d->option_cnt) + pad;
    int32_t w = lv_obj_get_width(obj);
    const lv_area_t &c = obj->coords;
    int32_t x = c.x1, y = c.y2 + 1, h = want;
    switch (d->dir) {
    case LV_DIR_TOP:
        // The list ends on the pixel above the button: with c.y1 = 80 and want = 110, h is cut to
        // 80 and y becomes 0.
        h = LV_MIN(want, c.y1);
        y = c.y1 - h;
        break;
    case LV_DIR_LEFT:
        x = c.x1 - w;
        y = c.y1;
        h = LV_MIN(want, sh - c.y1);
        break;
    case LV_DIR_RIGHT:
        x = c.x2 + 1;
        y = c.y1;
        h = LV_MIN(want, sh - c.y1);
        break;
    default:
        // The list is cut at the lower display edge: with y = 201 and a display 240 px high, 39 px
        // are left of the 110 wanted, and the remaining options are reached by scrolling.
        h = LV_MIN(want, sh - y);
        break;
    }
    lv_obj_set_pos(list, x, y);
    // However little room there is, the list keeps the height of one row plus its padding. The
    // scroll offset is reset next, so a caller that wants another offset must set it after this
    // function, as lv_dropdown_open does.
    lv_obj_set_size(list, w, LV_MAX(h, row_height(list) + pad));
    ((lv_dropdown_list_t *)list)->scroll = 0;
}

/* Option row under a screen point, LV_DROPDOWN_POS_LAST when none. */
uint32_t option_at(lv_dropdown_t *d, const lv_point_t *p)
{
    lv_obj_t *list = d->list;
    lv_area_t a;
    lv_obj_get_content_coords(list, &a);
    if (p->y < a.y1 || p->y > a.y2)
        return LV_DROPDOWN_POS_LAST;
    // Inverse of the row position used when drawing. With the content starting at y = 100, 20 px
    // rows and scroll = 30, a point at y = 115 gives (15 + 30) / 20 = row 2, which is drawn from
    // 110 to 129.
    int32_t row = (p->y - a.y1 + ((lv_dropdown_list_t *)list)->scroll) / row_height(list);
    // Space below the last option belongs to no row, so a click there selects nothing and leaves
    // the list open.
    return row >= 0 && (uint32_t)row < d->option_cnt ? (uint32_t)row : LV_DROPDOWN_POS_LAST;
}

// Draws the rows and turns pointer input into a choice. Pressing marks a row in pr_opt_id,
// dragging scrolls, and a click stores the row in the drop-down, closes the list and reports the
// change on the drop-down, not on the list.
void list_event(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&lv_dropdownlist_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *list = (lv_obj_t *)lv_event_get_current_target(e);
    lv_dropdown_list_t *l = (lv_dropdown_list_t *)list;
    lv_dropdown_t *d = (lv_dropdown_t *)l->dropdown;
    if (!d)
        return;
    lv_event_code_t code = lv_event_get_code(e);
    if (code == LV_EVENT_DRAW_MAIN) {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (!layer)
            return;
        lv_area_t a;
        lv_obj_get_content_coords(list, &a);
        int32_t rh = row_height(list);
        lv_draw_label_dsc_t ld;
        lv_widgets_label_dsc(list, LV_PART_MAIN, &ld);
        lv_draw_label_dsc_t sd;
        lv_widgets_label_dsc(list, LV_PART_SELECTED, &sd);
        lv_area_t saved = layer->_clip_area;
        lv_area_t clip;
        // Leaving here is harmless to the layer because its clip area has not been replaced yet.
        // Past this point each way out has to restore it.
        if (!lv_area_intersect(&clip, &saved, &a))
            return;
        layer->_clip_area = clip;
        char buf[256];
        for (uint32_t i = 0; i < d->option_cnt; i++) {
            // With a.y1 = 100, rh = 20 and scroll = 50, row 1 starts at 70 and is skipped, while
            // row 2 starts at 90 and is drawn with its upper half clipped. Rows go downwards, so
            // the first one below the area ends the loop.
            int32_t y = a.y1 + (int32_t)i * rh - l->scroll;
            if (y > a.y2)
                break;
            if (y + rh < a.y1)
                continue;
            // With the highlight turned off the chosen row is drawn like the others, but it can
            // still show as pressed.
            bool sel = i == d->sel_opt_id && d->selected_highlight;
            bool pr = i == d->pr_opt_id;
            lv_area_t row = {list->coords.x1, y, list->coords.x2, y + rh - 1};
            if (sel || pr) {
                lv_draw_rect_dsc_t r;
                lv_obj_init_draw_rect_dsc(list, LV_PART_SELECTED, &r);
                if (pr && !sel)
                    r.bg_opa = (lv_opa_t)(r.bg_opa / 3); /* a pressed row shows lighter than the chosen one */
                lv_draw_rect(layer, &r, &row);
            }
            lv_widgets_option_copy(opts(d), i, buf, sizeof(buf));
            lv_area_t ta = {a.x1, y, a.x2, y + rh - 1};
            lv_draw_label_dsc_t *use = sel ? &sd : &ld;
            use->text = buf;
            lv_draw_label(layer, use, &ta);
        }
        layer->_clip_area = saved;
        return;
    }
    lv_point_t p;
    if (code == LV_EVENT_PRESSED || code == LV_EVENT_PRESSING) {
        if (code == LV_EVENT_PRESSING) {
            lv_indev_t *indev = lv_indev_active();
            lv_point_t v = {0, 0};
            if (indev)
                lv_indev_get_vect(indev, &v);
            if (v.y) {
                /* Long lists scroll by dragging. */
                lv_area_t a;
                lv_obj_get_content_coords(list, &a);
                // Furthest offset that still fills the view: 10 rows of 20 px in a 60 px content
                // area give 200 - 60 = 140. When the options fit, it is 0 and the list cannot
                // move.
                int32_t max = LV_MAX(0, row_height(list) * (int32_t)d->option_cnt - lv_area_get_height(&a));
                // The content follows the finger: moving up by 15 px gives v.y = -15 and raises
                // scroll by 15, within 0 and max.
                l->scroll = LV_CLAMP(0, l->scroll - v.y, max);
                // A drag is not a choice, so the row marked at the press loses its mark, and the
                // return keeps the code below from marking another one during this step.
                d->pr_opt_id = LV_DROPDOWN_POS_LAST;
                lv_obj_invalidate(list);
                return;
            }
        }
        if (lv_widgets_get_pointer(&p)) {
            uint32_t id = option_at(d, &p);
            // Redraws only when the pointer has reached another row, as PRESSING repeats for as
            // long as the press is held.
            if (id != d->pr_opt_id) {
                d->pr_opt_id = id;
                lv_obj_invalidate(list);
            }
        }
    } else if (code == LV_EVENT_PRESS_LOST) {
        d->pr_opt_id = LV_DROPDOWN_POS_LAST;
        lv_obj_invalidate(list);
    } else if (code == LV_EVENT_CLICKED) {
        uint32_t id = lv_widgets_get_pointer(&p) ? option_at(d, &p) : LV_DROPDOWN_POS_LAST;
        d->pr_opt_id = LV_DROPDOWN_POS_LAST;
        if (id == LV_DROPDOWN_POS_LAST)
            return;
        lv_obj_t *ddobj = &d->obj;
        bool changed = id != d->sel_opt_id;
        // The selection is stored and the list closed before the event goes out, so a handler
        // reads the new value and finds the drop-down closed. Nothing of d is used after the
        // event, which matters if the handler deletes the drop-down. Choosing the current option
        // again closes the list without an event.
        d->sel_opt_id = id;
        lv_dropdown_close(ddobj);
        lv_obj_invalidate(ddobj);
        if (changed)
            lv_obj_send_event(ddobj, LV_EVENT_VALUE_CHANGED, nullptr);
    }
}

void dd_event(const lv_obj_class_t *, lv_event_t *e)
{
    // A result other than OK means the event must not be handled further; the object may have been
    // deleted by then.
    if (lv_obj_event_base(&lv_dropdown_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = (lv_obj_t *)lv_event_get_current_target(e);
    lv_dropdown_t *d = (lv_dropdown_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_CLICKED: {
        lv_indev_t *indev = lv_indev_active();
        bool keypad = indev && lv_indev_get_type(indev) == LV_INDEV_TYPE_KEYPAD;
        if (!lv_dropdown_is_open(obj)) {
            lv_dropdown_open(obj);
            break;
        }
        /* Enter on a keypad chooses the row the arrow keys moved to. */
        uint32_t id = d->pr_opt_id;
        lv_dropdown_close(obj);
        if (keypad && id != LV_DROPDOWN_POS_LAST && id != d->sel_opt_id) {
            d->sel_opt_id = id;
            lv_obj_invalidate(obj);
            lv_obj_send_event(obj, LV_EVENT_VALUE_CHANGED, nullptr);
        }
        break;
    }
    // Gives the content-sized height at least one text line. A larger height already reported by
    // the base class is kept.
    case LV_EVENT_GET_SELF_SIZE: {
        lv_point_t *p = lv_event_get_self_size_info(e);
        const lv_font_t *f = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
        if (p && f)
            p->y = LV_MAX(p->y, lv_font_get_line_height(f));
        break;
    }
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (!layer)
            break;
        lv_area_t a;
        lv_obj_get_content_coords(obj, &a);
        lv_draw_label_dsc_t ld;
        lv_widgets_label_dsc(obj, LV_PART_MAIN, &ld);
        int32_t sym_w = 0;
        /* A list that opens to the left has its arrow on the left. */
        const bool sym_left = d->dir == LV_DIR_LEFT;
        if (d->symbol && lv_image_src_get_type(d->symbol) == LV_IMAGE_SRC_SYMBOL) {
            lv_point_t sz;
            lv_text_get_size(&sz, (const char *)d->symbol, ld.font, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
            // Stays 0 when no symbol is drawn, and the text then gets the full width.
            sym_w = sz.x;
            lv_area_t sa =
                sym_left ? lv_area_t{a.x1, a.y1, a.x1 + sz.x - 1, a.y2} : lv_area_t{a.x2 - sz.x + 1, a.y1, a.x2, a.y2};
            ld.text = (const char *)d->symbol;
            lv_draw_label(layer, &ld, &sa);
        }
        char buf[256];
        const char *txt = d->text;
        // A fixed text wins over the selected option; the selection still changes underneath it.
        if (!txt) {
            lv_widgets_option_copy(opts(d), d->sel_opt_id, buf, sizeof(buf));
            txt = buf;
        }
        // Keeps 4 px between text and symbol. With content from x = 10 to 109 and a 12 px symbol,
        // the symbol takes 98 to 109 and the text 10 to 93; with the symbol on the left it takes
        // 10 to 21 and the text starts at 26.
        const int32_t sym_room = sym_w ? sym_w + 4 : 0;
        lv_area_t ta = {a.x1 + (sym_left ? sym_room : 0), a.y1, a.x2 - (sym_left ? 0 : sym_room), a.y2};
        ld.text = txt;
        // Keeps a long text on one line instead of wrapping it at the width of the area; the
        // narrowed clip area then cuts it before it reaches the symbol.
        ld.flag = LV_TEXT_FLAG_EXPAND;
        lv_area_t saved = layer->_clip_area;
        lv_area_t clip;
        if (lv_area_intersect(&clip, &saved, &ta)) {
            layer->_clip_area = clip;
            lv_draw_label(layer, &ld, &ta);
            layer->_clip_area = saved;
        }
        break;
    }
    case LV_EVENT_DEFOCUSED:
        lv_dropdown_close(obj);
        break;
    case LV_EVENT_KEY: {
        /* Down/up open the list and move in it (Enter, a click, chooses); Esc closes. */
        uint32_t key = lv_event_get_key(e);
        if (key == LV_KEY_DOWN || key == LV_KEY_RIGHT || key == LV_KEY_UP || key == LV_KEY_LEFT) {
            if (!lv_dropdown_is_open(obj)) {
                lv_dropdown_open(obj);
                // Must follow the open call, which resets pr_opt_id. The first key press therefore
                // shows the current selection, and moving starts with the second.
                d->pr_opt_id = d->sel_opt_id;
            } else if (d->option_cnt) {
                uint32_t cur = d->pr_opt_id == LV_DROPDOWN_POS_LAST ? d->sel_opt_id : d->pr_opt_id;
                bool down = key == LV_KEY_DOWN || key == LV_KEY_RIGHT;
                // Stops at both ends without wrapping: with 3 options, down from row 2 gives
                // min(3, 2) = 2 and up from row 0 stays at 0. The option_cnt test above keeps the
                // subtraction from going below zero.
                d->pr_opt_id = down ? LV_MIN(cur + 1, d->option_cnt - 1) : (cur ? cur - 1 : 0);
            }
            if (d->list)
                lv_obj_invalidate(d->list);
        } else if (key == LV_KEY_ESC) {
            lv_dropdown_close(obj);
        }
        break;
    }
    default:
        break;
    }
}

// Shared by the setters and by clearing. Selects option 0 without sending an event, and places an
// open list anew because its height depends on the option count. options must not be null.
void set_options_impl(lv_dropdown_t *d, const char *options, bool is_static)
{
    char *copy = nullptr;
    if (!is_static) {
        size_t n = strlen(options);
        // The copy is made before the old text is released, so running out of memory leaves the
        // old options and selection intact, and the new text may even be part of the old one.
        copy = (char *)lv_malloc(n + 1);
        if (!copy) {
            LV_LOG_WARN("out of memory for drop-down options");
            return;
        }
        memcpy(copy, options, n + 1);
    }
    // Tests the flag of the old text, so it has to come before static_txt is overwritten for the
    // new one.
    if (!d->static_txt)
        lv_free(d->options);
    d->options = is_static ? (char *)options : copy;
    d->static_txt = is_static;
    d->option_cnt = lv_widgets_option_count(d->options);
    d->sel_opt_id = 0;
    if (lv_dropdown_is_open(&d->obj))
        position_list(d);
    if (d->list)
        lv_obj_invalidate(d->list);
    lv_obj_invalidate(&d->obj);
}

} // namespace

extern "C" {

lv_obj_t *lv_dropdown_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_dropdown_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_dropdown_set_text(lv_obj_t *obj, const char *txt)
{
    lv_dropdown_t *d = as_dd(obj);
    if (!d)
        return;
    d->text = txt;
    lv_obj_invalidate(obj);
}

void lv_dropdown_set_options(lv_obj_t *obj, const char *options)
{
    lv_dropdown_t *d = as_dd(obj);
    if (d)
        set_options_impl(d, options ? options : "", false);
}

void lv_dropdown_set_options_static(lv_obj_t *obj, const char *options)
{
    lv_dropdown_t *d = as_dd(obj);
    // Unlike the copying setter, a null pointer is ignored here and the old options stay.
    if (d && options)
        set_options_impl(d, options, true);
}

// Builds a new string with the option inserted before index pos, or appended when pos is not below
// the count. Inserting "B" at 1 into "A\nC" gives "A\nB\nC". The result is owned by the widget
// even when the old options were static.
void lv_dropdown_add_option(lv_obj_t *obj, const char *option, uint32_t pos)
{
    lv_dropdown_t *d = as_dd(obj);
    if (!d || !option)
        return;
    const char *old = opts(d);
    size_t ol = strlen(old), nl = strlen(option);
    // Room for both texts, one separator and the terminator: 3 + 1 + 2 = 6 bytes for "A\nC" and
    // "B".
    char *buf = (char *)lv_malloc(ol + nl + 2);
    if (!buf)
        return;
    size_t at = ol;
    if (pos < d->option_cnt) {
        const char *s = old;
        uint32_t len = 0;
        lv_widgets_option_get(old, pos, &s, &len);
        // s points into old, so the difference is the byte offset where the option at pos starts,
        // 2 for option 1 of "A\nC".
        at = (size_t)(s - old);
    }
    size_t k = 0;
    memcpy(buf, old, at);
    k = at;
    // When appending, the separator goes before the new option, and the very first option gets
    // none.
    if (at == ol && ol > 0)
        buf[k++] = '\n';
    memcpy(buf + k, option, nl);
    k += nl;
    if (at < ol) {
        buf[k++] = '\n';
        memcpy(buf + k, old + at, ol - at);
        k += ol - at;
    }
    buf[k] = '\0';
    uint32_t sel = d->sel_opt_id;
    // The old text can go only now, as it was the source of the copies above.
    if (!d->static_txt)
        lv_free(d->options);
    d->options = buf;
    d->static_txt = 0;
    d->option_cnt = lv_widgets_option_count(buf);
    // An insertion at or before the selected option moves that option down by one, so the index
    // follows it: with "C" selected at 1, inserting at 1 makes it 2.
    if (pos <= sel && pos < d->option_cnt - 1)
        sel++;
    d->sel_opt_id = LV_MIN(sel, d->option_cnt - 1);
    lv_obj_invalidate(obj);
}

void lv_dropdown_clear_options(lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    if (d)
        set_options_impl(d, "", false);
}

void lv_dropdown_set_selected(lv_obj_t *obj, uint32_t sel_opt)
{
    lv_dropdown_t *d = as_dd(obj);
    if (!d)
        return;
    // With 3 options a request for 7 selects 2; without options the index is 0.
    d->sel_opt_id = d->option_cnt ? LV_MIN(sel_opt, d->option_cnt - 1) : 0;
    lv_obj_invalidate(obj);
    if (d->list)
        lv_obj_invalidate(d->list);
}

void lv_dropdown_set_dir(lv_obj_t *obj, lv_dir_t dir)
{
    lv_dropdown_t *d = as_dd(obj);
    // Accepts exactly one direction; combined direction flags are ignored and the old value stays.
    if (!d || (dir != LV_DIR_BOTTOM && dir != LV_DIR_TOP && dir != LV_DIR_LEFT && dir != LV_DIR_RIGHT))
        return;
    d->dir = dir;
    if (lv_dropdown_is_open(obj))
        position_list(d);
}

void lv_dropdown_set_symbol(lv_obj_t *obj, const void *symbol)
{
    lv_dropdown_t *d = as_dd(obj);
    if (!d)
        return;
    d->symbol = symbol;
    lv_obj_invalidate(obj);
}

void lv_dropdown_set_selected_highlight(lv_obj_t *obj, bool en)
{
    lv_dropdown_t *d = as_dd(obj);
    if (!d)
        return;
    d->selected_highlight = en;
    if (d->list)
        lv_obj_invalidate(d->list);
}

lv_obj_t *lv_dropdown_get_list(lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    return d ? d->list : nullptr;
}

const char *lv_dropdown_get_text(lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    return d ? d->text : nullptr;
}

const char *lv_dropdown_get_options(const lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    return d ? opts(d) : "";
}

uint32_t lv_dropdown_get_selected(const lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    return d ? d->sel_opt_id : 0;
}

uint32_t lv_dropdown_get_option_count(const lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    return d ? d->option_cnt : 0;
}

void lv_dropdown_get_selected_str(const lv_obj_t *obj, char *buf, uint32_t buf_size)
{
    lv_dropdown_t *d = as_dd(obj);
    if (!buf || buf_size == 0)
        return;
    // Terminated first, so an object that is not a drop-down yields an empty string.
    buf[0] = '\0';
    if (d)
        lv_widgets_option_copy(opts(d), d->sel_opt_id, buf, buf_size);
}

// Compares length and bytes, since the options inside the string have no terminator of their own:
// "On" does not match "One". Of equal options the first index is returned.
int32_t lv_dropdown_get_option_index(lv_obj_t *obj, const char *option)
{
    lv_dropdown_t *d = as_dd(obj);
    if (!d || !option)
        return -1;
    size_t n = strlen(option);
    for (uint32_t i = 0; i < d->option_cnt; i++) {
        const char *s;
        uint32_t len;
        if (lv_widgets_option_get(opts(d), i, &s, &len) && len == n && memcmp(s, option, n) == 0)
            return (int32_t)i;
    }
    return -1;
}

const char *lv_dropdown_get_symbol(lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    return d ? (const char *)d->symbol : nullptr;
}

lv_dir_t lv_dropdown_get_dir(const lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    return d ? d->dir : LV_DIR_BOTTOM;
}

void lv_dropdown_open(lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    if (!d)
        return;
    if (!d->list) {
        /* The list went with its layer's children (a cleaned top layer): make a new one. */
        make_list(d);
        if (!d->list)
            return;
    }
    // An open list has to lie above the screen's widgets and outside the clipping of the
    // drop-down's parents, hence the move to the top layer.
    lv_obj_t *top = lv_display_get_layer_top(lv_obj_get_display(obj));
    if (top && lv_obj_get_parent(d->list) != top)
        lv_obj_set_parent(d->list, top);
    // Needed at each opening, as the drop-down may have moved since the last one. It also zeroes
    // the scroll offset, which is set again below.
    position_list(d);
    d->pr_opt_id = LV_DROPDOWN_POS_LAST;
    lv_obj_remove_flag(d->list, LV_OBJ_FLAG_HIDDEN);
    lv_obj_move_foreground(d->list);
    lv_obj_add_state(obj, LV_STATE_CHECKED);
    /* Show the selected option when the list is shorter than the options. */
    lv_obj_update_layout(d->list);
    lv_area_t a;
    lv_obj_get_content_coords(d->list, &a);
    int32_t rh = row_height(d->list);
    int32_t max = LV_MAX(0, rh * (int32_t)d->option_cnt - lv_area_get_height(&a));
    ((lv_dropdown_list_t *)d->list)->scroll = LV_CLAMP(0, rh * (int32_t)d->sel_opt_id, max);
    lv_obj_invalidate(d->list);
}

// May be called on a closed drop-down, as losing the focus does; the list is then left alone.
void lv_dropdown_close(lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    if (!d)
        return;
    lv_obj_remove_state(obj, LV_STATE_CHECKED);
    if (d->list && !lv_obj_has_flag(d->list, LV_OBJ_FLAG_HIDDEN)) {
        // Invalidated while still visible, because hiding comes next and a hidden object no longer
        // marks its area for redrawing.
        lv_obj_invalidate(d->list);
        lv_obj_add_flag(d->list, LV_OBJ_FLAG_HIDDEN);
        lv_obj_t *home = list_home(obj);
        if (home && lv_obj_get_parent(d->list) != home)
            lv_obj_set_parent(d->list, home);
    }
}

bool lv_dropdown_is_open(lv_obj_t *obj)
{
    lv_dropdown_t *d = as_dd(obj);
    return d && d->list && !lv_obj_has_flag(d->list, LV_OBJ_FLAG_HIDDEN);
}

} /* extern "C" */
