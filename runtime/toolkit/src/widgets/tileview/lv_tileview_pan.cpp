/**
 * @file lv_tileview_pan.cpp
 * Paging by dragging (see lv_tileview_pan.h). A drag moves the pages with the finger along one axis;
 * on release the pages settle on the neighbour when the drag went past a quarter page, else
 * back on the page they started from.
 */
#include "lv_tileview_pan.h"
#include "../../indev/lv_indev.h"

namespace
{

// Scrolls a container one page at a time under a finger or an animation. A press adds up its
// movement in the pan record until it passes the scroll limit and locks one axis; from then on the
// drag writes the offset, and on release lv_tileview_pan_go animates from there to a page. Both
// write the same offset, so the running animation is deleted before either takes over. The
// animation is keyed by the record's address, so the record must outlive it.
void pan_exec(void *var, int32_t v)
{
    lv_tileview_pan_t *p = (lv_tileview_pan_t *)var;
    // v runs from 0 to 1024: from sx 0 to tx 320, v 512 gives 160. The 64-bit product keeps long
    // distances from overflowing.
    int32_t x = p->sx + (int32_t)(((int64_t)p->tx - p->sx) * v / 1024);
    int32_t y = p->sy + (int32_t)(((int64_t)p->ty - p->sy) * v / 1024);
    lv_obj_set_scroll_offset(p->cont, x, y);
    lv_obj_invalidate(p->cont);
}

void page_size(lv_tileview_pan_t *p, int32_t *w, int32_t *h)
{
    // A pending layout would leave the old size in place, and each page offset is a multiple of
    // this size.
    lv_obj_update_layout(p->cont);
    *w = lv_obj_get_content_width(p->cont);
    *h = lv_obj_get_content_height(p->cont);
}

} // namespace

extern "C" {

void lv_tileview_pan_stop(lv_tileview_pan_t *pan)
{
    lv_anim_delete(pan, pan_exec);
}

void lv_tileview_pan_go(lv_tileview_pan_t *pan, int32_t col, int32_t row, bool anim)
{
    if (!pan->cont)
        return;
    lv_tileview_pan_stop(pan);
    int32_t w, h;
    page_size(pan, &w, &h);
    // The page changes when the settle starts, not when it ends, so a drag that interrupts the
    // animation measures from the target page.
    pan->col = col;
    pan->row = row;
    pan->sx = lv_obj_get_scroll_x(pan->cont);
    pan->sy = lv_obj_get_scroll_y(pan->cont);
    pan->tx = col * w;
    pan->ty = row * h;
    uint32_t t = lv_obj_get_style_anim_duration(pan->owner, LV_PART_MAIN);
    if (t == 0)
        t = 300;
    if (!anim || (pan->sx == pan->tx && pan->sy == pan->ty)) {
        pan_exec(pan, 1024);
        return;
    }
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, pan);
    lv_anim_set_exec_cb(&a, pan_exec);
    lv_anim_set_values(&a, 0, 1024);
    lv_anim_set_duration(&a, t);
    lv_anim_set_path_cb(&a, lv_anim_path_ease_out);
    lv_anim_start(&a);
}

void lv_tileview_pan_refresh(lv_tileview_pan_t *pan)
{
    // During a drag the next PRESSING event reads the new size itself.
    if (!pan->dragging)
        lv_tileview_pan_go(pan, pan->col, pan->row, false);
}

void lv_tileview_pan_event(lv_tileview_pan_t *pan, lv_event_t *e)
{
    lv_event_code_t code = lv_event_get_code(e);
    if (code == LV_EVENT_PRESSED) {
        pan->drag = {0, 0};
        pan->dragging = 0;
        pan->drag_dir = 0;
        return;
    }
    if (code == LV_EVENT_PRESSING) {
        lv_indev_t *indev = lv_indev_active();
        if (!indev)
            return;
        lv_point_t v;
        lv_indev_get_vect(indev, &v);
        pan->drag.x += v.x;
        pan->drag.y += v.y;
        if (!pan->dragging) {
            if (LV_ABS(pan->drag.x) <= LV_INDEV_DEF_SCROLL_LIMIT && LV_ABS(pan->drag.y) <= LV_INDEV_DEF_SCROLL_LIMIT)
                return;
            bool hor = LV_ABS(pan->drag.x) >= LV_ABS(pan->drag.y);
            // Pages move with the finger: dragging left (negative x) uncovers the page on the
            // right.
            lv_dir_t towards =
                hor ? (pan->drag.x < 0 ? LV_DIR_RIGHT : LV_DIR_LEFT) : (pan->drag.y < 0 ? LV_DIR_BOTTOM : LV_DIR_TOP);
            // A refusal leaves dragging at 0, so later movement of the same press may still lock
            // in another direction.
            if (pan->allowed_cb && !pan->allowed_cb(pan, pan->col, pan->row, towards))
                return;
            lv_tileview_pan_stop(pan);
            pan->dragging = 1;
            pan->drag_dir = hor ? 1 : 2;
        }
        int32_t w, h;
        page_size(pan, &w, &h);
        /* The pages follow the finger, at most one page either way. */
        int32_t x = pan->col * w, y = pan->row * h;
        // On page 1 with w 320, a drag of -50 gives offset 370.
        if (pan->drag_dir == 1)
            x -= LV_CLAMP(-w, pan->drag.x, w);
        else
            y -= LV_CLAMP(-h, pan->drag.y, h);
        lv_obj_set_scroll_offset(pan->cont, x, y);
        lv_obj_invalidate(pan->cont);
        return;
    }
    if (code == LV_EVENT_RELEASED || code == LV_EVENT_PRESS_LOST) {
        if (!pan->dragging)
            return;
        pan->dragging = 0;
        int32_t w, h;
        page_size(pan, &w, &h);
        int32_t col = pan->col, row = pan->row;
        lv_dir_t towards = LV_DIR_NONE;
        if (pan->drag_dir == 1 && LV_ABS(pan->drag.x) > w / 4)
            towards = pan->drag.x < 0 ? LV_DIR_RIGHT : LV_DIR_LEFT;
        else if (pan->drag_dir == 2 && LV_ABS(pan->drag.y) > h / 4)
            towards = pan->drag.y < 0 ? LV_DIR_BOTTOM : LV_DIR_TOP;
        // Each comparison counts as 0 or 1, so at most one of the two indices moves, by one.
        int32_t nc = col + (towards == LV_DIR_RIGHT) - (towards == LV_DIR_LEFT);
        int32_t nr = row + (towards == LV_DIR_BOTTOM) - (towards == LV_DIR_TOP);
        // Permission is asked again because the finger may have turned back past its start and now
        // point the other way.
        if (towards == LV_DIR_NONE || (pan->allowed_cb && !pan->allowed_cb(pan, col, row, towards)) || nc < 0 ||
            nr < 0) {
            nc = col;
            nr = row;
        }
        lv_tileview_pan_go(pan, nc, nr, true);
        // Called once the animation has been started, not when it has finished.
        if ((nc != col || nr != row) && pan->settled_cb)
            pan->settled_cb(pan, nc, nr);
    }
}

} /* extern "C" */
