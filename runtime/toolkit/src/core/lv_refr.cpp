/**
 * @file lv_refr.cpp
 * The refresh: dirty areas, layout, rendering into the display buffer with Cairo, flushing.
 *
 * Rendering happens on a Cairo surface over the whole display buffer (or a full-screen scratch
 * buffer when the display's stride does not suit Cairo); each dirty area is drawn with a clip so
 * only its pixels change. A draw handler that deletes an object stops the frame; the screen is
 * then redrawn by the next refresh.
 */
#include "lv_refr.h"
#include "lv_obj_private.h"
#include "../display/lv_display_private.h"
#include "../draw/lv_draw.h"
#include "../draw/lv_draw_raster.h"
#include "../image/lv_image.h"
#include "../misc/lv_log.h"
#include "../misc/lv_anim.h"
#include "../stdlib/lv_mem.h"

#include <cairo.h>
#include <vector>
#include <cmath>

namespace
{
// Turns the areas queued by lv_inv_area into pixels handed to the display's flush callback.
// refresh() updates layouts, merges the queue and passes it to the partial or the direct/full
// path; both draw through render_area, which walks the object trees with lv_obj_redraw, and send
// the result with flush(). The globals here carry the state of the running frame: the display
// being drawn, and whether an object deletion has made the object pointers held by the drawing
// code unusable. Code that has just sent a draw event must check that abort state before it
// touches an object again.
lv_display_t *g_disp_refr = nullptr;
bool g_aborted = false;
// Deletions are found by comparing the global delete counter with this snapshot, taken just before
// rendering starts.
uint32_t g_del_count_at_start = 0;

// Latches g_aborted: once a deletion is seen, the frame stays aborted until refresh() resets the
// flag. The counter does not tell which object went, so a deletion of any object counts.
bool check_abort()
{
    if (lv_obj_get_delete_count() != g_del_count_at_start)
        g_aborted = true;
    return g_aborted;
}

// Returns false when the frame must stop. The object may itself be gone by then, so callers must
// not read obj after a false result.
bool send_draw(lv_obj_t *obj, lv_event_code_t code, lv_layer_t *layer)
{
    lv_obj_send_event(obj, code, layer);
    return !check_abort();
}

// Merges dirty areas in place. A merged entry stays in the array with its joined flag set, and
// refresh() skips it when it collects the areas.
void join_areas(lv_display_t *d)
{
    for (uint32_t in = 0; in < d->inv_p; in++) {
        if (d->inv_area_joined[in])
            continue;
        bool again = true;
        // Scan again after each merge: the larger area may now reach entries that were rejected
        // before.
        while (again) {
            again = false;
            for (uint32_t from = 0; from < d->inv_p; from++) {
                if (from == in || d->inv_area_joined[from])
                    continue;
                lv_area_t grown = d->inv_areas[in];
                lv_area_increase(&grown, 1, 1); /* adjacent areas join as well */
                if (!lv_area_is_on(&grown, &d->inv_areas[from]))
                    continue;
                lv_area_t j;
                lv_area_join(&j, &d->inv_areas[in], &d->inv_areas[from]);
                // Merge only when the bounding box costs no more pixels than drawing both. Two
                // 10x10 areas side by side give 200 <= 100 + 100 and join; two that touch only at
                // a corner give 400 > 200 and stay apart.
                if (lv_area_get_size(&j) <=
                    lv_area_get_size(&d->inv_areas[in]) + lv_area_get_size(&d->inv_areas[from])) {
                    d->inv_areas[in] = j;
                    d->inv_area_joined[from] = 1;
                    again = true;
                }
            }
        }
    }
}

// Finds the object that hides everything beneath it within area, so drawing can start there.
// Returns null when none covers the area or the frame was aborted; callers tell the two apart by
// g_aborted.
lv_obj_t *get_top_obj(const lv_area_t *area, lv_obj_t *obj)
{
    if (obj->flags & LV_OBJ_FLAG_HIDDEN)
        return nullptr;
    if (!lv_area_is_in(area, &obj->coords, 0))
        return nullptr;
    // A translucent or rotated object lets what is behind it show, and so does its whole subtree,
    // so the children are not searched either.
    if (lv_obj_get_style_opa(obj, LV_PART_MAIN) < LV_OPA_MAX ||
        lv_obj_get_style_opa_layered(obj, LV_PART_MAIN) < LV_OPA_MAX ||
        lv_obj_get_style_transform_rotation(obj, LV_PART_MAIN) != 0)
        return nullptr;
    lv_cover_check_info_t info;
    info.res = LV_COVER_RES_COVER;
    info.area = area;
    // Handlers lower info.res from COVER when the object does not fill the area. MASKED also rules
    // out the children, while a plain non-covering result still lets a child be found.
    lv_obj_send_event(obj, LV_EVENT_COVER_CHECK, &info);
    if (check_abort() || info.res == LV_COVER_RES_MASKED)
        return nullptr;
    // Children are drawn in index order, so the search runs from the last, topmost one down.
    for (uint32_t i = lv_obj_get_child_count(obj); i-- > 0;) {
        lv_obj_t *found = get_top_obj(area, obj->spec_attr->children[i]);
        if (g_aborted)
            return nullptr;
        if (found)
            return found;
    }
    return info.res == LV_COVER_RES_COVER ? obj : nullptr;
}

// Draws top, then everything that lies above it. Climbing from top to the screen, it draws at each
// level the siblings after the branch it came from, then the parent's post phase. The parents'
// main phase is left out because top hides it within the clip.
void refr_obj_and_children(lv_layer_t *layer, lv_obj_t *top)
{
    lv_area_t clip = layer->_clip_area;
    lv_obj_redraw(layer, top);
    lv_obj_t *border = top;
    for (lv_obj_t *par = top->parent; par && !g_aborted; border = par, par = par->parent) {
        bool go = false;
        for (uint32_t i = 0; !g_aborted && i < lv_obj_get_child_count(par); i++) {
            lv_obj_t *c = par->spec_attr->children[i];
            // Siblings up to and including the branch already drawn lie beneath it and are
            // skipped.
            if (!go) {
                go = c == border;
                continue;
            }
            layer->_clip_area = clip;
            lv_obj_redraw(layer, c);
        }
        if (g_aborted)
            return;
        layer->_clip_area = clip;
        if (!send_draw(par, LV_EVENT_DRAW_POST_BEGIN, layer) || !send_draw(par, LV_EVENT_DRAW_POST, layer) ||
            !send_draw(par, LV_EVENT_DRAW_POST_END, layer))
            return;
    }
    layer->_clip_area = clip;
}

// With use_cover the drawing starts at the covering object, otherwise at the screen itself. The
// layer's clip is the same on return as on entry, so several screens can be drawn in turn.
void draw_screen(lv_layer_t *layer, lv_obj_t *scr, bool use_cover)
{
    if (!scr || g_aborted)
        return;
    lv_area_t clip = layer->_clip_area;
    lv_obj_t *top = use_cover ? get_top_obj(&clip, scr) : nullptr;
    if (g_aborted)
        return;
    refr_obj_and_children(layer, top ? top : scr);
    layer->_clip_area = clip;
}

// Cairo image surfaces need a stride that is a multiple of 4 bytes.
bool stride_fits_cairo(uint32_t stride)
{
    return stride % 4 == 0;
}

uint32_t px_size(lv_color_format_t cf)
{
    return lv_color_format_get_size(cf);
}

/* Render one area of the screen into target (a full-screen buffer with the given stride). */
void render_area(lv_display_t *d, uint8_t *target, uint32_t stride, const lv_area_t *buf_area, const lv_area_t *area)
{
    lv_layer_t layer;
    lv_memzero(&layer, sizeof(layer));
    if (lv_layer_init_buf(&layer, target, d->color_format, stride, buf_area) != LV_RESULT_OK) {
        LV_LOG_WARN("cannot draw into the display buffer");
        return;
    }
    layer._clip_area = *area;
    cairo_t *cr = layer.cr;
    cairo_save(cr);
    // Areas are in display coordinates while Cairo draws relative to the buffer's origin. A strip
    // with y1 = 40 rendered into a buffer that also starts at y1 = 40 begins at row 0.
    cairo_rectangle(cr, area->x1 - buf_area->x1, area->y1 - buf_area->y1, lv_area_get_width(area),
                    lv_area_get_height(area));
    cairo_clip(cr);

    lv_obj_t *act = d->act_scr;
    bool covered = false;
    // Clearing can be skipped only if the active screen hides the whole area. During a screen
    // change two screens are drawn, and an ARGB8888 buffer must begin transparent, so both cases
    // clear.
    if (act && !d->prev_scr && d->color_format != LV_COLOR_FORMAT_ARGB8888) {
        lv_area_t a = *area;
        covered = get_top_obj(&a, act) != nullptr;
    }
    if (!covered && !g_aborted) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (d->bottom_layer && !g_aborted)
        draw_screen(&layer, d->bottom_layer, false);
    if (d->prev_scr && !d->draw_prev_over_act)
        draw_screen(&layer, d->prev_scr, false);
    // The screens go from back to front: bottom layer, the two screens in the order
    // draw_prev_over_act gives, then the top and system layers. The cover shortcut is used only
    // while there is no previous screen.
    draw_screen(&layer, act, !d->prev_scr);
    if (d->prev_scr && d->draw_prev_over_act)
        draw_screen(&layer, d->prev_scr, false);
    draw_screen(&layer, d->top_layer, false);
    draw_screen(&layer, d->sys_layer, false);

    cairo_restore(cr);
    // Cairo may hold back drawing; the flush makes sure the pixels are in memory before they are
    // read or changed directly below.
    cairo_surface_flush(cairo_get_target(cr));
    lv_layer_deinit(&layer);

    // Cairo leaves colours multiplied by alpha. Only the area just drawn is converted, since
    // converting untouched pixels a second time would change their colours.
    if (d->color_format == LV_COLOR_FORMAT_ARGB8888) {
        uint8_t *p = target + (size_t)(area->y1 - buf_area->y1) * stride + (size_t)(area->x1 - buf_area->x1) * 4;
        lv_draw_buf_unpremultiply(p, stride, lv_area_get_width(area), lv_area_get_height(area));
    }
}

// Both buffers must start at display position 0,0, because the area's coordinates index source and
// destination alike. Only the strides may differ.
void copy_area(uint8_t *dst, uint32_t dst_stride, const uint8_t *src, uint32_t src_stride, const lv_area_t *a,
               uint32_t px)
{
    size_t len = (size_t)lv_area_get_width(a) * px;
    for (int32_t y = a->y1; y <= a->y2; y++)
        lv_memcpy(dst + (size_t)y * dst_stride + (size_t)a->x1 * px, src + (size_t)y * src_stride + (size_t)a->x1 * px,
                  len);
}

// Returns true when the buffer is free. Without a wait callback it does not block: a flush still
// running gives false at once, and the caller has to put its areas back in the queue.
bool wait_flush(lv_display_t *d)
{
    if (!d->flushing)
        return true;
    if (d->flush_wait_cb) {
        lv_display_send_event(d, LV_EVENT_FLUSH_WAIT_START, nullptr);
        d->flush_wait_cb(d);
        lv_display_send_event(d, LV_EVENT_FLUSH_WAIT_FINISH, nullptr);
    }
    return !d->flushing;
}

void flush(lv_display_t *d, const lv_area_t *area, uint8_t *px_map, bool last)
{
    // Set before the callback runs, so that a callback which finishes at once can clear it and
    // have FLUSH_FINISH sent below.
    d->flushing = 1;
    d->flushing_last = last;
    lv_area_t a = *area;
    lv_display_send_event(d, LV_EVENT_FLUSH_START, &a);
    if (d->flush_cb)
        d->flush_cb(d, &a, px_map);
    else
        d->flushing = 0;
    if (!d->flushing)
        lv_display_send_event(d, LV_EVENT_FLUSH_FINISH, &a);
}

// Renders all areas into a full-screen buffer first and flushes them afterwards. The flush
// callback gets the start of the whole buffer, not of the area.
void refr_direct_or_full(lv_display_t *d, std::vector<lv_area_t> &areas)
{
    lv_area_t scr = {0, 0, d->hor_res - 1, d->ver_res - 1};
    if (d->render_mode == LV_DISPLAY_RENDER_MODE_FULL) {
        areas.assign(1, scr);
    }
    uint32_t px = px_size(d->color_format);
    uint32_t stride = (uint32_t)d->hor_res * px;
    uint8_t *target = d->buf_act->data;
    uint32_t tstride = stride;
    if (!stride_fits_cairo(stride)) {
        // Round the stride up to 4 bytes: 101 pixels of 2 bytes make 202, which becomes 204.
        // Drawing goes to the scratch buffer, and each area is then copied back at the display's
        // own stride.
        tstride = (stride + 3) & ~3u;
        if (!d->scratch || d->scratch_stride != tstride) {
            lv_free(d->scratch);
            d->scratch = lv_malloc_zeroed((size_t)tstride * d->ver_res);
            d->scratch_stride = tstride;
        }
        if (!d->scratch) {
            LV_LOG_ERROR("out of memory for the render buffer");
            return;
        }
        target = (uint8_t *)d->scratch;
    }
    lv_display_send_event(d, LV_EVENT_RENDER_START, nullptr);
    for (const lv_area_t &a : areas) {
        render_area(d, target, tstride, &scr, &a);
        if (g_aborted)
            return;
        if (target != d->buf_act->data)
            copy_area(d->buf_act->data, stride, target, tstride, &a, px);
    }
    lv_display_send_event(d, LV_EVENT_RENDER_READY, nullptr);
    for (size_t i = 0; i < areas.size(); i++) {
        // Areas put back here land in an already emptied queue, so the next refresh picks them up.
        // The buffers are not swapped in that case.
        if (!wait_flush(d)) {
            /* The previous flush is still out; the rest goes with the next refresh. */
            for (size_t k = i; k < areas.size(); k++)
                lv_inv_area(d, &areas[k]);
            return;
        }
        flush(d, &areas[i], d->buf_act->data, i + 1 == areas.size());
    }
    if (d->buf_2.data) {
        lv_draw_buf_t *old = d->buf_act;
        d->buf_act = d->buf_act == &d->buf_1 ? &d->buf_2 : &d->buf_1;
        // In direct mode the next frame redraws only its own dirty areas, so the other buffer must
        // first receive what changed in this one. Full mode redraws everything and needs no copy.
        if (d->render_mode == LV_DISPLAY_RENDER_MODE_DIRECT)
            for (const lv_area_t &a : areas)
                copy_area(d->buf_act->data, stride, old->data, stride, &a, px);
    }
}

// Draws each area in strips that fit the draw buffer, flushing each strip before the next is
// rendered. A strip is packed at the start of the buffer with the area's width as its stride.
void refr_partial(lv_display_t *d, std::vector<lv_area_t> &areas)
{
    uint32_t px = px_size(d->color_format);
    for (size_t i = 0; i < areas.size(); i++) {
        const lv_area_t &a = areas[i];
        int32_t w = lv_area_get_width(&a);
        uint32_t stride = (uint32_t)w * px;
        // As many rows as the buffer holds at this width: 9600 bytes at 240 pixels of 2 bytes (480
        // per row) give strips of 20 rows.
        int32_t rows = (int32_t)(d->buf_act->data_size / stride);
        if (rows < 1)
            rows = 1;
        uint32_t tstride = (stride + 3) & ~3u;
        uint8_t *scratch = nullptr;
        if (tstride != stride) {
            scratch = (uint8_t *)lv_malloc((size_t)tstride * LV_MIN(rows, lv_area_get_height(&a)));
            if (!scratch)
                return;
        }
        for (int32_t y = a.y1; y <= a.y2; y += rows) {
            lv_area_t s = {a.x1, y, a.x2, LV_MIN(a.y2, y + rows - 1)};
            // Wait before rendering, because with a single buffer the next strip would overwrite
            // pixels still being sent. If the flush is not done, the undrawn rows of this area and
            // all later areas are queued again.
            if (!wait_flush(d)) {
                lv_area_t rest = {a.x1, y, a.x2, a.y2};
                lv_inv_area(d, &rest);
                for (size_t k = i + 1; k < areas.size(); k++)
                    lv_inv_area(d, &areas[k]);
                lv_free(scratch);
                return;
            }
            uint8_t *buf = d->buf_act->data;
            render_area(d, scratch ? scratch : buf, scratch ? tstride : stride, &s, &s);
            if (g_aborted) {
                lv_free(scratch);
                return;
            }
            if (scratch)
                for (int32_t r = 0; r < lv_area_get_height(&s); r++)
                    lv_memcpy(buf + (size_t)r * stride, scratch + (size_t)r * tstride, stride);
            // Only the final strip of the final area is marked last, so a driver can tell when the
            // frame is complete.
            flush(d, &s, buf, i + 1 == areas.size() && s.y2 == a.y2);
            if (d->buf_2.data)
                d->buf_act = d->buf_act == &d->buf_1 ? &d->buf_2 : &d->buf_1;
        }
        lv_free(scratch);
    }
}

void layout_all(lv_display_t *d)
{
    lv_obj_t *scrs[] = {d->bottom_layer, d->prev_scr, d->act_scr, d->top_layer, d->sys_layer};
    for (lv_obj_t *s : scrs)
        if (s)
            lv_obj_update_layout(s);
}

void refresh(lv_display_t *d)
{
    // A handler that asks for a refresh while this display is rendering must not start a second
    // frame within the first.
    if (d->rendering_in_progress)
        return;
    // The queue is left untouched here, so the dirty areas wait for the next refresh.
    if (d->flushing && !wait_flush(d))
        return;
    lv_display_send_event(d, LV_EVENT_REFR_START, nullptr);
    // Layout runs before the queue is tested, because moving or resizing objects adds dirty areas
    // that belong in this frame.
    layout_all(d);
    if (d->inv_p == 0 || !d->buf_act) {
        lv_display_send_event(d, LV_EVENT_REFR_READY, nullptr);
        return;
    }
    join_areas(d);
    std::vector<lv_area_t> areas;
    for (uint32_t i = 0; i < d->inv_p; i++)
        if (!d->inv_area_joined[i])
            areas.push_back(d->inv_areas[i]);
    // Emptied before drawing starts, so areas invalidated by handlers during the frame are kept
    // for the next one.
    d->inv_p = 0;
    lv_memzero(d->inv_area_joined, sizeof(d->inv_area_joined));
    d->last_area_cnt = (uint32_t)LV_MIN(areas.size(), (size_t)LV_INV_BUF_SIZE);
    for (uint32_t i = 0; i < d->last_area_cnt; i++)
        d->last_areas[i] = areas[i];

    lv_display_t *prev = g_disp_refr;
    g_disp_refr = d;
    d->rendering_in_progress = 1;
    lv_image_cache_frame_begin();
    g_aborted = false;
    g_del_count_at_start = lv_obj_get_delete_count();
    if (d->render_mode == LV_DISPLAY_RENDER_MODE_PARTIAL)
        refr_partial(d, areas);
    else
        refr_direct_or_full(d, areas);
    d->rendering_in_progress = 0;
    g_disp_refr = prev;
    // Part of the frame was not drawn and its queue entries are already gone, so the whole display
    // is marked dirty.
    if (g_aborted) {
        g_aborted = false;
        lv_inv_area(d, nullptr);
    }
    lv_display_send_event(d, LV_EVENT_REFR_READY, nullptr);
}
} // namespace

extern "C" {

// Queues an area for the next refresh. A null disp means the default display, a null area the
// whole screen. Nothing is queued while invalidation is disabled (inv_en_cnt <= 0).
void lv_inv_area(lv_display_t *disp, const lv_area_t *area_p)
{
    if (!disp)
        disp = lv_display_get_default();
    if (!disp || disp->inv_en_cnt <= 0)
        return;
    lv_area_t scr = {0, 0, disp->hor_res - 1, disp->ver_res - 1};
    lv_area_t a;
    if (!area_p) {
        disp->inv_p = 0;
        a = scr;
    } else {
        a = *area_p;
        // Handlers get a writable copy and may change the area, for example to align it for the
        // panel. Clipping comes afterwards so the result still fits the screen.
        lv_display_send_event(disp, LV_EVENT_INVALIDATE_AREA, &a);
        if (!lv_area_intersect(&a, &a, &scr))
            return;
        // A full-screen area includes all the queued ones, so they are dropped.
        if (lv_area_is_equal(&a, &scr))
            disp->inv_p = 0;
    }
    if (disp->render_mode == LV_DISPLAY_RENDER_MODE_FULL && disp->inv_p > 0)
        return; /* the whole screen is drawn anyway */
    for (uint32_t i = 0; i < disp->inv_p; i++)
        if (lv_area_is_in(&a, &disp->inv_areas[i], 0))
            return;
    if (disp->inv_p < LV_INV_BUF_SIZE) {
        disp->inv_areas[disp->inv_p++] = a;
    } else {
        // When the queue is full, one full-screen entry replaces it: more pixels are drawn, but no
        // dirty area is lost.
        disp->inv_p = 0;
        disp->inv_areas[disp->inv_p++] = scr;
    }
    // The slot may have been used before; a stale joined flag would make refresh() skip the new
    // area.
    disp->inv_area_joined[disp->inv_p - 1] = 0;
}

// Null when no display is being rendered.
lv_display_t *lv_refr_get_disp_refreshing(void)
{
    return g_disp_refr;
}

/* The children of obj, in their order, into clip. */
static void draw_children(lv_layer_t *layer, lv_obj_t *obj, const lv_area_t &clip)
{
    for (uint32_t i = 0; !g_aborted && i < lv_obj_get_child_count(obj); i++) {
        // Set for each child so that every one starts from the same clip, whatever the one before
        // left in the layer.
        layer->_clip_area = clip;
        lv_obj_redraw(layer, obj->spec_attr->children[i]);
    }
}

// Draws obj and its subtree in the order main phase, children, post phase. Hidden objects, those
// outside the clip and those almost fully transparent are skipped with their children. The
// caller's clip is restored at the end.
void lv_obj_redraw(lv_layer_t *layer, lv_obj_t *obj)
{
    if (!layer || !obj || g_aborted || (obj->flags & LV_OBJ_FLAG_HIDDEN))
        return;
    lv_area_t clip_ori = layer->_clip_area;
    lv_area_t obj_area = obj->coords;
    int32_t ext = lv_obj_get_ext_draw_size(obj);
    // Shadows, outlines and the like may reach beyond the coordinates, so the visibility test uses
    // the enlarged area.
    lv_area_increase(&obj_area, ext, ext);
    int32_t rot = lv_obj_get_style_transform_rotation(obj, LV_PART_MAIN);
    lv_area_t vis = obj_area;
    if (rot)
        lv_obj_get_transformed_area(obj, &vis, false, false);
    lv_area_t clip;
    if (!lv_area_intersect(&clip, &clip_ori, &vis))
        return;
    lv_opa_t opa = lv_obj_get_style_opa(obj, LV_PART_MAIN);
    lv_opa_t opa_l = lv_obj_get_style_opa_layered(obj, LV_PART_MAIN);
    // Both opacities scale the finished result: 128 and 128 give 128 * 128 / 255 = 64.
    opa = (lv_opa_t)((uint32_t)opa * opa_l / 255);
    if (opa < LV_OPA_MIN)
        return;
    // A translucent object is drawn opaque into a group and blended once as a whole. Blending each
    // part by itself would let the background show through overlapping children.
    bool grouped = opa < LV_OPA_MAX || rot != 0;
    cairo_t *cr = layer->cr;
    if (grouped) {
        cairo_save(cr);
        if (rot) {
            /* The unrotated widget is drawn whole into the group, then painted rotated. */
            clip = obj_area;
            // Pixels outside the dirty area can rotate into it, so the area's clip is lifted while
            // the group is drawn. It returns with the cairo_restore after the group is popped.
            cairo_reset_clip(cr);
            cairo_rectangle(cr, obj_area.x1 - layer->buf_area.x1, obj_area.y1 - layer->buf_area.y1,
                            lv_area_get_width(&obj_area), lv_area_get_height(&obj_area));
            cairo_clip(cr);
        }
        cairo_push_group(cr);
    }
    /* Inside a group the drawing must go through Cairo, not straight into the display buffer. */
    lv_layer_t sub;
    lv_layer_t *L = layer;
    if (grouped) {
        sub = *layer;
        sub.buf = nullptr;
        sub._surface = nullptr;
        L = &sub;
    }
    L->_clip_area = clip;
    if (send_draw(obj, LV_EVENT_DRAW_MAIN_BEGIN, L) && send_draw(obj, LV_EVENT_DRAW_MAIN, L) &&
        send_draw(obj, LV_EVENT_DRAW_MAIN_END, L)) {
        // Children are cut at the object's coordinates, or at the enlarged area when overflow is
        // visible.
        lv_area_t child_clip = obj->coords;
        if (obj->flags & LV_OBJ_FLAG_OVERFLOW_VISIBLE)
            child_clip = obj_area;
        lv_area_t cc;
        if (lv_area_intersect(&cc, &clip, &child_clip) && lv_obj_get_child_count(obj)) {
            // Zero means that no rounded corner is reached, which allows the cheaper path without
            // masks.
            int32_t r = lv_obj_get_clip_corner_radius(obj, &cc);
            if (!r) {
                draw_children(L, obj, cc);
            } else {
                /* Only the corner squares need the rounded mask: the rest of the area is drawn as
                 * usual (in up to three bands), each reached corner through a masked group. */
                const lv_area_t &o = obj->coords;
                // For an object at 0,0 to 99,59 with r = 10 the bands are 10..89 by 0..9, 0..99 by
                // 10..49 and 10..89 by 50..59. With the four 10x10 corners they tile the object
                // without overlap, so no pixel is blended twice.
                const lv_area_t bands[3] = {{o.x1 + r, o.y1, o.x2 - r, o.y1 + r - 1},
                                            {o.x1, o.y1 + r, o.x2, o.y2 - r},
                                            {o.x1 + r, o.y2 - r + 1, o.x2 - r, o.y2}};
                const lv_area_t corners[4] = {{o.x1, o.y1, o.x1 + r - 1, o.y1 + r - 1},
                                              {o.x2 - r + 1, o.y1, o.x2, o.y1 + r - 1},
                                              {o.x1, o.y2 - r + 1, o.x1 + r - 1, o.y2},
                                              {o.x2 - r + 1, o.y2 - r + 1, o.x2, o.y2}};
                lv_area_t part;
                for (const lv_area_t &b : bands)
                    if (!g_aborted && lv_area_intersect(&part, &cc, &b))
                        draw_children(L, obj, part);
                for (const lv_area_t &k : corners) {
                    if (g_aborted || !lv_area_intersect(&part, &cc, &k))
                        continue;
                    double ox = -layer->buf_area.x1, oy = -layer->buf_area.y1;
                    cairo_save(cr);
                    /* the group is only as large as the corner square */
                    cairo_new_path(cr);
                    cairo_rectangle(cr, part.x1 + ox, part.y1 + oy, lv_area_get_width(&part),
                                    lv_area_get_height(&part));
                    cairo_clip(cr);
                    cairo_push_group(cr);
                    lv_layer_t masked = *L;
                    masked.buf = nullptr;
                    masked._surface = nullptr;
                    draw_children(&masked, obj, part);
                    cairo_pop_group_to_source(cr);
                    // Drop any path the children left behind, or it would become part of the
                    // rounded clip.
                    cairo_new_path(cr);
                    tk_draw::rrect_path(cr, o.x1 + ox, o.y1 + oy, o.x2 + ox, o.y2 + oy, r);
                    cairo_clip(cr);
                    cairo_paint(cr);
                    cairo_restore(cr);
                }
            }
        }
        if (!g_aborted) {
            // Drawing the children narrowed the clip; the post phase paints over them and needs
            // the object's own clip again.
            L->_clip_area = clip;
            if (send_draw(obj, LV_EVENT_DRAW_POST_BEGIN, L) && send_draw(obj, LV_EVENT_DRAW_POST, L))
                send_draw(obj, LV_EVENT_DRAW_POST_END, L);
        }
    }
    // Runs for aborted frames too, since each pushed group and saved state must be undone. From
    // here on obj may be gone.
    if (grouped) {
        cairo_pop_group_to_source(cr);
        cairo_pattern_t *pat = cairo_get_source(cr);
        // Restoring the state drops the current source, so a reference keeps the group's pattern
        // alive until it has been painted.
        cairo_pattern_reference(pat);
        cairo_restore(cr); /* back to the area's clip */
        cairo_save(cr);
        if (rot) {
            int32_t px, py;
            // The pivot is read from the object, which may no longer exist after an abort. Angle
            // and opacity were copied earlier.
            if (!g_aborted) {
                lv_obj_get_transform_pivot(obj, &px, &py);
                double cx = px - layer->buf_area.x1, cy = py - layer->buf_area.y1;
                cairo_translate(cr, cx, cy);
                // The angle is in tenths of a degree: 450 gives 450 * pi / 1800, or 45 degrees.
                // Moving the pivot to the origin and back makes it the centre of rotation.
                cairo_rotate(cr, rot * M_PI / 1800.0);
                cairo_translate(cr, -cx, -cy);
            }
        }
        // Must follow the rotation: Cairo ties a pattern to the coordinate system in force when it
        // is set as the source.
        cairo_set_source(cr, pat);
        cairo_paint_with_alpha(cr, opa / 255.0);
        cairo_restore(cr);
        cairo_pattern_destroy(pat);
    }
    layer->_clip_area = clip_ori;
}

// Returns the clamped radius if area reaches a corner square of obj, otherwise 0. On an object at
// 0,0 to 99,59 with radius 10, an area of x 0..20, y 20..30 touches only the left edge and gives
// 0; starting at y 5 it gives 10.
int32_t lv_obj_get_clip_corner_radius(lv_obj_t *obj, const lv_area_t *area)
{
    if (!lv_obj_get_style_clip_corner(obj, LV_PART_MAIN))
        return 0;
    int32_t r = tk_draw::clamp_radius(lv_obj_get_style_radius(obj, LV_PART_MAIN), &obj->coords);
    if (r <= 0)
        return 0;
    const lv_area_t &c = obj->coords;
    bool left = area->x1 < c.x1 + r, right = area->x2 > c.x2 - r;
    bool top = area->y1 < c.y1 + r, bottom = area->y2 > c.y2 - r;
    return (left || right) && (top || bottom) ? r : 0;
}

// The timer's user data holds the display to refresh; without one the call does nothing.
void lv_display_refr_timer(lv_timer_t *timer)
{
    lv_display_t *d = (lv_display_t *)lv_timer_get_user_data(timer);
    if (d)
        refresh(d);
}

void lv_refr_now(lv_display_t *disp)
{
    // Animations advance first, so the frame shows their current values.
    lv_anim_refr_now();
    if (disp) {
        refresh(disp);
        return;
    }
    for (lv_display_t *d = lv_display_get_first(); d; d = d->next)
        refresh(d);
}

} /* extern "C" */
