/**
 * @file lv_display.cpp
 * Displays, their screens and layers, buffers and events.
 */
#include "lv_display_private.h"
#include "../core/lv_obj_private.h"
#include "../core/lv_refr.h"
#include "../themes/default/lv_theme_default.h"
#include "../font/lv_font.h"
#include "../stdlib/lv_mem.h"
#include "../misc/lv_log.h"
#include "../misc/lv_anim.h"

namespace
{
// Singly linked list of the living displays, chained through next in creation order.
// lv_display_create appends to it, lv_display_delete unlinks from it, and lv_event_get_display
// uses it to tell a display from other event targets.
lv_display_t *g_disp_head = nullptr;
// Stands in wherever a function resolves its display argument through disp_or_default, so NULL
// means this display there. It stays nullptr until the first display is created, and such calls
// then do nothing or return a neutral value.
lv_display_t *g_disp_default = nullptr;

lv_display_t *disp_or_default(lv_display_t *d)
{
    return d ? d : g_disp_default;
}

// Moves a whole screen so that its top left corner lands on (x, y). Coordinates are absolute, so
// the children are shifted by the same delta: a screen at x1 = 320 sent to x = 300 moves itself
// and its children by -20. Nothing is redrawn if the position is unchanged.
void set_screen_x_y(lv_obj_t *scr, int32_t x, int32_t y)
{
    int32_t dx = x - scr->coords.x1, dy = y - scr->coords.y1;
    if (!dx && !dy)
        return;
    // Invalidated before and after the move: the first call covers the place being left, the
    // second the place being entered. Without the first, the old pixels would stay on the display.
    lv_obj_invalidate(scr);
    lv_area_move(&scr->coords, dx, dy);
    lv_obj_move_children_by(scr, dx, dy, false);
    lv_obj_invalidate(scr);
}

void scr_anim_x(void *var, int32_t v)
{
    lv_obj_t *scr = (lv_obj_t *)var;
    set_screen_x_y(scr, v, scr->coords.y1);
}

void scr_anim_y(void *var, int32_t v)
{
    lv_obj_t *scr = (lv_obj_t *)var;
    set_screen_x_y(scr, scr->coords.x1, v);
}

// Sets the opacity as a local style of the screen, which is why load_anim_completed and
// lv_display_remove_screen remove that property once the fade is over or abandoned.
void scr_anim_opa(void *var, int32_t v)
{
    lv_obj_set_style_opa((lv_obj_t *)var, (lv_opa_t)v, 0);
}

// Sends the closing events of a load, the unloaded screen first. A handler of that first event may
// delete the new screen, so its validity is checked again before the second event.
void finish_load(lv_display_t *d, lv_obj_t *old_scr, lv_obj_t *new_scr)
{
    if (old_scr)
        lv_obj_send_event(old_scr, LV_EVENT_SCREEN_UNLOADED, nullptr);
    if (new_scr && lv_obj_is_valid(new_scr))
        lv_obj_send_event(new_scr, LV_EVENT_SCREEN_LOADED, nullptr);
    LV_UNUSED(d);
}

// Ends an animated load. It runs as the completion callback of the new screen's animation, and
// lv_screen_load_anim also calls it directly to cut short a load that is still running. Only
// a->var is read from the animation, so a copy of a deleted one will do.
void load_anim_completed(lv_anim_t *a)
{
    lv_obj_t *new_scr = (lv_obj_t *)a->var;
    lv_display_t *d = lv_obj_get_display(new_scr);
    if (!d)
        return;
    // The load state is cleared before any event goes out, so a handler sees a finished load and
    // can start another one without its state being wiped afterwards.
    lv_obj_t *old = d->prev_scr;
    d->prev_scr = nullptr;
    d->draw_prev_over_act = 0;
    d->scr_to_load = nullptr;
    // After a slide that ran to its end this changes nothing for the new screen. It matters when
    // the load is cut short halfway, and for the old screen, which a slide leaves outside the
    // display and which may be loaded again later.
    set_screen_x_y(new_scr, 0, 0);
    lv_obj_remove_local_style_prop(new_scr, LV_STYLE_OPA, 0);
    if (old) {
        set_screen_x_y(old, 0, 0);
        lv_obj_remove_local_style_prop(old, LV_STYLE_OPA, 0);
    }
    lv_inv_area(d, nullptr);
    // Taken into a local and reset before the events, because a handler may start a new load that
    // stores its own del_prev.
    bool del = d->del_prev;
    d->del_prev = 0;
    finish_load(d, old, new_scr);
    // The old screen is deleted last, after its unloaded event, and only if no handler has deleted
    // it already.
    if (del && old && lv_obj_is_valid(old))
        lv_obj_delete(old);
}
} // namespace

extern "C" {

lv_display_t *lv_display_get_first(void)
{
    return g_disp_head;
}

// Appends scr to the display's screen list, growing the array by one pointer. If the allocation
// fails the old array stays in use and scr is simply not listed, so screen_display would later
// refuse to load it.
void lv_display_add_screen(lv_display_t *disp, lv_obj_t *scr)
{
    if (!disp || !scr)
        return;
    lv_obj_t **arr = (lv_obj_t **)lv_realloc(disp->screens, sizeof(lv_obj_t *) * (disp->screen_cnt + 1));
    if (!arr)
        return;
    disp->screens = arr;
    disp->screens[disp->screen_cnt++] = scr;
}

// Takes scr out of every role it has on the display: list entry, active, previous or loading
// screen, and layer. The object itself is not deleted. The roles are checked independently because
// a layer is normally not in the list, and a screen being loaded is both act_scr and scr_to_load.
void lv_display_remove_screen(lv_display_t *disp, lv_obj_t *scr)
{
    if (!disp || !scr)
        return;
    for (uint32_t i = 0; i < disp->screen_cnt; i++) {
        if (disp->screens[i] == scr) {
            // Closes the gap by shifting the later entries down, so the order of the screens is
            // kept. The array is not shrunk; the next lv_display_add_screen resizes it from the
            // new count.
            for (uint32_t j = i; j + 1 < disp->screen_cnt; j++)
                disp->screens[j] = disp->screens[j + 1];
            disp->screen_cnt--;
            break;
        }
    }
    if (disp->act_scr == scr) {
        /* The screen being loaded went away: the one it was replacing stays, back in place. */
        lv_obj_t *back = disp->prev_scr;
        // With no load running prev_scr is nullptr, so removing the active screen leaves the
        // display without one.
        disp->act_scr = back;
        disp->prev_scr = nullptr;
        disp->scr_to_load = nullptr;
        disp->draw_prev_over_act = 0;
        disp->del_prev = 0;
        if (back) {
            // The animation of the returning screen has to stop first, or its next step would move
            // or fade the screen again after the reset below.
            lv_anim_delete(back, nullptr);
            set_screen_x_y(back, 0, 0);
            lv_obj_remove_local_style_prop(back, LV_STYLE_OPA, 0);
        }
        lv_inv_area(disp, nullptr);
    }
    // The screen being replaced went away during a load. The new screen's animation goes on, and
    // load_anim_completed then finds no old screen to reset or delete.
    if (disp->prev_scr == scr) {
        disp->prev_scr = nullptr;
        lv_inv_area(disp, nullptr);
    }
    if (disp->scr_to_load == scr)
        disp->scr_to_load = nullptr;
    if (disp->top_layer == scr)
        disp->top_layer = nullptr;
    if (disp->sys_layer == scr)
        disp->sys_layer = nullptr;
    if (disp->bottom_layer == scr)
        disp->bottom_layer = nullptr;
}

// Builds a display with its theme, one active screen and three layers, and returns nullptr for a
// resolution outside 1..LV_COORD_MAX or when the display or its timer cannot be allocated. No
// buffers or flush callback are set here; the caller supplies them afterwards.
lv_display_t *lv_display_create(int32_t hor_res, int32_t ver_res)
{
    if (hor_res < 1 || ver_res < 1 || hor_res > LV_COORD_MAX || ver_res > LV_COORD_MAX) {
        LV_LOG_WARN("invalid resolution %d x %d", (int)hor_res, (int)ver_res);
        return nullptr;
    }
    lv_display_t *d = (lv_display_t *)lv_malloc_zeroed(sizeof(lv_display_t));
    if (!d)
        return nullptr;
    d->hor_res = hor_res;
    d->ver_res = ver_res;
    d->dpi = LV_DPI_DEF;
    d->color_format = LV_COLOR_FORMAT_RGB565;
    d->render_mode = LV_DISPLAY_RENDER_MODE_DIRECT;
    // Invalidation is a counter and counts as enabled above 0, so it starts at 1.
    d->inv_en_cnt = 1;
    // Created before the display is linked into the list, so a failure needs nothing undone but
    // the allocation.
    d->refr_timer = lv_timer_create(lv_display_refr_timer, LV_DEF_REFR_PERIOD, d);
    if (!d->refr_timer) {
        lv_free(d);
        return nullptr;
    }
    /* Append, so the first display stays first. */
    lv_display_t **pp = &g_disp_head;
    while (*pp)
        pp = &(*pp)->next;
    *pp = d;
    // The new display is the default only while its own objects are created. The former default is
    // restored below; if there was none, the new display keeps the role, so the first display
    // becomes the default.
    lv_display_t *prev_default = g_disp_default;
    g_disp_default = d; /* screens are created on the default display */

    // The theme is set before the screens are created, so that it is already in place when they
    // are.
    d->theme = lv_theme_default_init(d, lv_color_hex(LV_THEME_DEFAULT_COLOR_PRIMARY),
                                     lv_color_hex(LV_THEME_DEFAULT_COLOR_SECONDARY), false, lv_font_get_default());

    d->bottom_layer = lv_obj_create(nullptr);
    d->act_scr = lv_obj_create(nullptr);
    d->top_layer = lv_obj_create(nullptr);
    d->sys_layer = lv_obj_create(nullptr);
    /* Layers are see-through and let clicks pass to the screen. */
    lv_obj_t *layers[] = {d->bottom_layer, d->top_layer, d->sys_layer};
    for (lv_obj_t *l : layers) {
        if (!l)
            continue;
        lv_obj_remove_style_all(l);
        lv_obj_remove_flag(l, (lv_obj_flag_t)(LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE));
        // A layer is created like a screen and gets listed like one. Taking it out keeps it from
        // being counted, returned by lv_display_get_screen or accepted by lv_screen_load.
        lv_display_remove_screen(d, l); /* layers are not in the screen list */
    }
    /* remove_screen cleared the layer pointers; set them again */
    d->bottom_layer = layers[0];
    d->top_layer = layers[1];
    d->sys_layer = layers[2];
    if (prev_default)
        g_disp_default = prev_default;
    lv_inv_area(d, nullptr);
    return d;
}

// Tears a display down in a fixed order: delete event, objects, timer, list entry, events, memory.
// The display stays in the list while its screens are deleted, so code run by those deletions can
// still find it.
void lv_display_delete(lv_display_t *disp)
{
    if (!disp)
        return;
    // The pointer is only compared with the list and not dereferenced, so NULL or a display that
    // is already gone is ignored.
    bool found = false;
    for (lv_display_t *d = g_disp_head; d; d = d->next)
        found |= d == disp;
    if (!found)
        return;
    lv_display_send_event(disp, LV_EVENT_DELETE, nullptr);
    lv_obj_t *layers[] = {disp->sys_layer, disp->top_layer, disp->bottom_layer};
    disp->sys_layer = disp->top_layer = disp->bottom_layer = nullptr;
    /* Deleting keeps the layers findable as long as they live: put them among the screens. */
    for (lv_obj_t *l : layers)
        if (l)
            lv_display_add_screen(disp, l);
    // Works from the end of the list. The loop relies on each deletion taking its screen off the
    // list, which lowers screen_cnt; otherwise it would not end.
    while (disp->screen_cnt)
        lv_obj_delete(disp->screens[disp->screen_cnt - 1]);
    lv_timer_delete(disp->refr_timer);
    lv_display_t **pp = &g_disp_head;
    while (*pp && *pp != disp)
        pp = &(*pp)->next;
    if (*pp)
        *pp = disp->next;
    // The oldest remaining display takes over as the default, or nullptr if this was the last one.
    if (g_disp_default == disp)
        g_disp_default = g_disp_head;
    disp->event_list.is_traversing = 0;
    lv_event_remove_all(&disp->event_list);
    // Flags events of this display that are still being sent. When the deletion comes from inside
    // a handler, lv_display_send_event sees e.deleted and does not touch the freed display again.
    lv_event_mark_deleted(disp);
    lv_free(disp->screens);
    lv_free(disp->scratch);
    lv_free(disp);
}

// Takes the pointer as it is, NULL included. With NULL, functions that fall back to the default
// display have none to work on.
void lv_display_set_default(lv_display_t *disp)
{
    g_disp_default = disp;
}

lv_display_t *lv_display_get_default(void)
{
    return g_disp_default;
}

// NULL returns the first display, so a loop can start from NULL and run until NULL comes back.
lv_display_t *lv_display_get_next(lv_display_t *disp)
{
    return disp ? disp->next : g_disp_head;
}

// Resizes every screen and layer to the new resolution and asks for a new layout and a full
// redraw. Setting the current resolution again does nothing and sends no event.
void lv_display_set_resolution(lv_display_t *disp, int32_t hor_res, int32_t ver_res)
{
    disp = disp_or_default(disp);
    if (!disp || hor_res < 1 || ver_res < 1)
        return;
    if (disp->hor_res == hor_res && disp->ver_res == ver_res)
        return;
    disp->hor_res = hor_res;
    disp->ver_res = ver_res;
    lv_free(disp->scratch);
    disp->scratch = nullptr;
    for (uint32_t i = 0; i < disp->screen_cnt; i++) {
        // Area ends are inclusive, so a width of 320 gives x2 = 319.
        lv_area_set(&disp->screens[i]->coords, 0, 0, hor_res - 1, ver_res - 1);
        lv_obj_mark_layout_as_dirty(disp->screens[i]);
    }
    // The layers are not in the screen list, so the loop above does not reach them.
    lv_obj_t *layers[] = {disp->bottom_layer, disp->top_layer, disp->sys_layer};
    for (lv_obj_t *l : layers)
        if (l) {
            lv_area_set(&l->coords, 0, 0, hor_res - 1, ver_res - 1);
            lv_obj_mark_layout_as_dirty(l);
        }
    // Restarts the collection of dirty areas, since those gathered so far refer to the old size;
    // the whole screen is marked instead.
    disp->inv_p = 0;
    lv_inv_area(disp, nullptr);
    lv_display_send_event(disp, LV_EVENT_RESOLUTION_CHANGED, nullptr);
}

int32_t lv_display_get_horizontal_resolution(const lv_display_t *disp)
{
    const lv_display_t *d = disp ? disp : g_disp_default;
    return d ? d->hor_res : 0;
}

int32_t lv_display_get_vertical_resolution(const lv_display_t *disp)
{
    const lv_display_t *d = disp ? disp : g_disp_default;
    return d ? d->ver_res : 0;
}

void lv_display_set_dpi(lv_display_t *disp, int32_t dpi)
{
    disp = disp_or_default(disp);
    if (disp && dpi > 0)
        disp->dpi = dpi;
}

// Falls back to LV_DPI_DEF without a display, so lv_dpx gives usable sizes before one exists.
int32_t lv_display_get_dpi(const lv_display_t *disp)
{
    const lv_display_t *d = disp ? disp : g_disp_default;
    return d ? d->dpi : LV_DPI_DEF;
}

static bool format_supported(lv_color_format_t cf)
{
    return cf == LV_COLOR_FORMAT_RGB565 || cf == LV_COLOR_FORMAT_ARGB8888 || cf == LV_COLOR_FORMAT_XRGB8888;
}

// Describes caller-owned memory as a draw buffer in the display's current width and colour format.
// Without data the header stays zeroed, and a null data pointer is how the other functions
// recognise an unset buffer. No pixels are copied or cleared.
static void fill_buf_header(lv_display_t *d, lv_draw_buf_t *b, void *data, uint32_t size)
{
    lv_memzero(b, sizeof(*b));
    if (!data)
        return;
    b->data = (uint8_t *)data;
    b->unaligned_data = data;
    b->data_size = size;
    b->header.magic = LV_IMAGE_HEADER_MAGIC;
    b->header.cf = d->color_format;
    b->header.w = (uint32_t)d->hor_res & 0xFFFF;
    uint32_t stride = (uint32_t)d->hor_res * lv_color_format_get_size(d->color_format);
    // A stride that does not fit in 16 bits is stored as 0 rather than cut off to a wrong value.
    b->header.stride = stride <= 0xFFFF ? stride : 0;
    /* The rows the buffer really holds: a partial buffer is a stripe, not the screen. */
    uint32_t rows = (uint32_t)d->ver_res;
    // For example, a 320 x 240 display in RGB565 has a stride of 640 bytes, so a buffer of 6400
    // bytes is described as 10 rows instead of 240.
    if (stride && size / stride < rows)
        rows = size / stride;
    b->header.h = rows & 0xFFFF;
}

// Switches the pixel format. Buffers already set keep their memory and size, but their stride and
// row count depend on the bytes per pixel, so both headers are filled in again. An unsupported
// format is logged and leaves everything as it was.
void lv_display_set_color_format(lv_display_t *disp, lv_color_format_t color_format)
{
    disp = disp_or_default(disp);
    if (!disp)
        return;
    if (!format_supported(color_format)) {
        LV_LOG_WARN("unsupported colour format %d", (int)color_format);
        return;
    }
    disp->color_format = color_format;
    lv_free(disp->scratch);
    disp->scratch = nullptr;
    if (disp->buf_1.data)
        fill_buf_header(disp, &disp->buf_1, disp->buf_1.data, disp->buf_1.data_size);
    if (disp->buf_2.data)
        fill_buf_header(disp, &disp->buf_2, disp->buf_2.data, disp->buf_2.data_size);
    lv_inv_area(disp, nullptr);
    lv_display_send_event(disp, LV_EVENT_COLOR_FORMAT_CHANGED, nullptr);
}

lv_color_format_t lv_display_get_color_format(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? disp->color_format : LV_COLOR_FORMAT_UNKNOWN;
}

// Registers one or two buffers of buf_size bytes each; the memory stays the caller's and must
// outlive its use by the display. All checks come before the first assignment, so a refused call
// keeps the previous buffers and mode.
void lv_display_set_buffers(lv_display_t *disp, void *buf1, void *buf2, uint32_t buf_size,
                            lv_display_render_mode_t render_mode)
{
    disp = disp_or_default(disp);
    if (!disp)
        return;
    if (!buf1) {
        LV_LOG_WARN("buf1 is NULL");
        return;
    }
    uint32_t px = lv_color_format_get_size(disp->color_format);
    // Computed in 64 bits so that a large resolution cannot wrap around and make a small buffer
    // look sufficient. A 320 x 240 display with 2 bytes per pixel needs 153600 bytes.
    uint64_t full = (uint64_t)disp->hor_res * disp->ver_res * px;
    if (render_mode != LV_DISPLAY_RENDER_MODE_PARTIAL && buf_size < full) {
        LV_LOG_WARN("buffer of %u bytes is too small for the whole screen (%u)", (unsigned)buf_size, (unsigned)full);
        return;
    }
    // Partial mode draws in stripes, and the smallest stripe is one full line: 640 bytes for 320
    // pixels of 2 bytes.
    if (render_mode == LV_DISPLAY_RENDER_MODE_PARTIAL && buf_size < (uint64_t)disp->hor_res * px) {
        LV_LOG_WARN("buffer of %u bytes holds less than one line", (unsigned)buf_size);
        return;
    }
    fill_buf_header(disp, &disp->buf_1, buf1, buf_size);
    // buf2 is optional. Given as NULL its data pointer stays null, which
    // lv_display_is_double_buffered reports as single buffering.
    fill_buf_header(disp, &disp->buf_2, buf2, buf2 ? buf_size : 0);
    disp->buf_act = &disp->buf_1;
    disp->render_mode = render_mode;
    lv_inv_area(disp, nullptr);
}

// Partial mode is always accepted; the other modes need a first buffer that holds the whole
// screen. As long as no buffer is set any mode is stored, and lv_display_set_buffers does its own
// check with the mode passed to it.
void lv_display_set_render_mode(lv_display_t *disp, lv_display_render_mode_t render_mode)
{
    disp = disp_or_default(disp);
    if (!disp)
        return;
    if (disp->buf_1.data && render_mode != LV_DISPLAY_RENDER_MODE_PARTIAL &&
        disp->buf_1.data_size <
            (uint64_t)disp->hor_res * disp->ver_res * lv_color_format_get_size(disp->color_format)) {
        LV_LOG_WARN("the buffer is too small for this mode");
        return;
    }
    disp->render_mode = render_mode;
    lv_inv_area(disp, nullptr);
}

void lv_display_set_flush_cb(lv_display_t *disp, lv_display_flush_cb_t flush_cb)
{
    disp = disp_or_default(disp);
    if (disp)
        disp->flush_cb = flush_cb;
}

void lv_display_set_flush_wait_cb(lv_display_t *disp, lv_display_flush_wait_cb_t wait_cb)
{
    disp = disp_or_default(disp);
    if (disp)
        disp->flush_wait_cb = wait_cb;
}

void lv_display_flush_ready(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    if (disp)
        disp->flushing = 0;
}

bool lv_display_flush_is_last(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? disp->flushing_last : false;
}

bool lv_display_is_double_buffered(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp && disp->buf_2.data;
}

lv_draw_buf_t *lv_display_get_buf_active(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? disp->buf_act : nullptr;
}

// Unlike most setters here, this one and the driver data functions do not fall back to the default
// display: with NULL nothing is stored, and the getters return nullptr.
void lv_display_set_user_data(lv_display_t *disp, void *user_data)
{
    if (disp)
        disp->user_data = user_data;
}

void *lv_display_get_user_data(lv_display_t *disp)
{
    return disp ? disp->user_data : nullptr;
}

void lv_display_set_driver_data(lv_display_t *disp, void *driver_data)
{
    if (disp)
        disp->driver_data = driver_data;
}

void *lv_display_get_driver_data(lv_display_t *disp)
{
    return disp ? disp->driver_data : nullptr;
}

lv_timer_t *lv_display_get_refr_timer(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? disp->refr_timer : nullptr;
}

// Calls nest, as each one moves the counter by one. From the initial 1, two disables give -1, and
// it takes two enables to get back above 0.
void lv_display_enable_invalidation(lv_display_t *disp, bool en)
{
    disp = disp_or_default(disp);
    if (disp)
        disp->inv_en_cnt += en ? 1 : -1;
}

bool lv_display_is_invalidation_enabled(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp && disp->inv_en_cnt > 0;
}

lv_event_dsc_t *lv_display_add_event_cb(lv_display_t *disp, lv_event_cb_t event_cb, lv_event_code_t filter,
                                        void *user_data)
{
    disp = disp_or_default(disp);
    return disp ? lv_event_add(&disp->event_list, event_cb, filter, user_data) : nullptr;
}

uint32_t lv_display_get_event_count(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? lv_event_get_count(&disp->event_list) : 0;
}

lv_event_dsc_t *lv_display_get_event_dsc(lv_display_t *disp, uint32_t index)
{
    disp = disp_or_default(disp);
    return disp ? lv_event_get_dsc(&disp->event_list, index) : nullptr;
}

bool lv_display_delete_event(lv_display_t *disp, uint32_t index)
{
    disp = disp_or_default(disp);
    return disp ? lv_event_remove(&disp->event_list, index) : false;
}

bool lv_display_remove_event_cb_with_user_data(lv_display_t *disp, lv_event_cb_t event_cb, void *user_data)
{
    disp = disp_or_default(disp);
    return disp ? lv_event_remove_cb_with_user_data(&disp->event_list, event_cb, user_data) > 0 : false;
}

// Sends the event in two passes over the same list, the flag being true in the first and false in
// the second. The second pass is skipped if the first did not return LV_RESULT_OK or if a handler
// deleted the display. A deleted display gives LV_RESULT_INVALID, telling the caller not to use
// the pointer any more.
lv_result_t lv_display_send_event(lv_display_t *disp, lv_event_code_t code, void *param)
{
    if (!disp)
        return LV_RESULT_INVALID;
    lv_event_t e = {};
    e.code = code;
    e.current_target = disp;
    e.original_target = disp;
    e.param = param;
    // While pushed, the event can be found by lv_event_mark_deleted, which is how a deletion
    // during the send reaches e.deleted. It lives on this stack frame, so it must be popped before
    // returning.
    lv_event_push(&e);
    lv_result_t res = lv_event_send(&disp->event_list, &e, true);
    if (res == LV_RESULT_OK && !e.deleted)
        res = lv_event_send(&disp->event_list, &e, false);
    lv_event_pop(&e);
    return e.deleted ? LV_RESULT_INVALID : res;
}

// Event targets can also be objects. The target is therefore compared with the known displays
// instead of being cast, and nullptr is returned if none matches.
lv_display_t *lv_event_get_display(lv_event_t *e)
{
    if (!e)
        return nullptr;
    for (lv_display_t *d = g_disp_head; d; d = d->next)
        if (d == e->current_target)
            return d;
    return nullptr;
}

lv_obj_t *lv_display_get_screen_active(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? disp->act_scr : nullptr;
}

lv_obj_t *lv_display_get_screen_prev(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? disp->prev_scr : nullptr;
}

lv_obj_t *lv_display_get_layer_top(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? disp->top_layer : nullptr;
}

lv_obj_t *lv_display_get_layer_sys(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? disp->sys_layer : nullptr;
}

lv_obj_t *lv_display_get_layer_bottom(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? disp->bottom_layer : nullptr;
}

uint32_t lv_display_get_screen_count(lv_display_t *disp)
{
    disp = disp_or_default(disp);
    return disp ? disp->screen_cnt : 0;
}

lv_obj_t *lv_display_get_screen(lv_display_t *disp, uint32_t index)
{
    disp = disp_or_default(disp);
    return (disp && index < disp->screen_cnt) ? disp->screens[index] : nullptr;
}

// Checks that scr can be loaded and returns its display. It must have no parent, belong to a
// display and be in that display's screen list; the last condition shuts out the layers, which
// have no parent either.
static lv_display_t *screen_display(lv_obj_t *scr)
{
    if (!scr || scr->parent) {
        LV_LOG_WARN("not a screen");
        return nullptr;
    }
    lv_display_t *d = lv_obj_get_display(scr);
    if (!d) {
        LV_LOG_WARN("the screen belongs to no display");
        return nullptr;
    }
    for (uint32_t i = 0; i < d->screen_cnt; i++)
        if (d->screens[i] == scr)
            return d;
    LV_LOG_WARN("a layer cannot be loaded");
    return nullptr;
}

void lv_screen_load(lv_obj_t *scr)
{
    lv_screen_load_anim(scr, LV_SCREEN_LOAD_ANIM_NONE, 0, 0, false);
}

// Makes scr the active screen, at once or with an animation. act_scr changes at the start of the
// load, not at its end; until load_anim_completed runs, prev_scr holds the screen being replaced.
// auto_del deletes that screen when the load is finished.
void lv_screen_load_anim(lv_obj_t *scr, lv_screen_load_anim_t anim_type, uint32_t time, uint32_t delay, bool auto_del)
{
    lv_display_t *d = screen_display(scr);
    if (!d || scr->is_deleting)
        return;
    /* A load animation still running ends now. */
    if (d->scr_to_load && d->scr_to_load != scr) {
        lv_anim_t *a = lv_anim_get(d->scr_to_load, nullptr);
        lv_anim_t copy;
        if (a) {
            // Copied because lv_anim_delete releases the animation that a points to, while
            // load_anim_completed still needs its var.
            copy = *a;
            lv_anim_delete(d->scr_to_load, nullptr);
            if (d->prev_scr)
                lv_anim_delete(d->prev_scr, nullptr);
            load_anim_completed(&copy);
        }
    }
    // Read after the running load has been ended, since ending it can change the display's
    // screens. Loading the screen that is already active does nothing, and a load of the same
    // screen still running just goes on.
    lv_obj_t *old = d->act_scr;
    if (old == scr)
        return;
    // The range check relies on LV_SCREEN_LOAD_ANIM_OUT_BOTTOM being the last animation in the
    // enum. A time of 0 with a delay still takes the animated path, so the switch waits for the
    // delay.
    if (anim_type == LV_SCREEN_LOAD_ANIM_NONE || anim_type > LV_SCREEN_LOAD_ANIM_OUT_BOTTOM ||
        (time == 0 && delay == 0)) {
        if (old)
            lv_obj_send_event(old, LV_EVENT_SCREEN_UNLOAD_START, nullptr);
        // A handler may delete either screen. The load is given up if the new one is gone, while a
        // missing old one only means there is nothing to unload.
        if (!lv_obj_is_valid(scr))
            return;
        lv_obj_send_event(scr, LV_EVENT_SCREEN_LOAD_START, nullptr);
        if (!lv_obj_is_valid(scr))
            return;
        d->act_scr = scr;
        d->prev_scr = nullptr;
        lv_obj_mark_layout_as_dirty(scr);
        lv_inv_area(d, nullptr);
        finish_load(d, old && lv_obj_is_valid(old) ? old : nullptr, scr);
        if (auto_del && old && lv_obj_is_valid(old))
            lv_obj_delete(old);
        return;
    }

    if (old)
        lv_obj_send_event(old, LV_EVENT_SCREEN_UNLOAD_START, nullptr);
    if (!lv_obj_is_valid(scr))
        return;
    lv_obj_send_event(scr, LV_EVENT_SCREEN_LOAD_START, nullptr);
    if (!lv_obj_is_valid(scr))
        return;
    d->prev_scr = old && lv_obj_is_valid(old) ? old : nullptr;
    d->act_scr = scr;
    d->scr_to_load = scr;
    d->del_prev = auto_del;
    // The fade out and the OUT animations move or fade the old screen away, so it has to be drawn
    // above the new one. The >= relies on the OUT values being at the end of the enum.
    d->draw_prev_over_act = anim_type == LV_SCREEN_LOAD_ANIM_FADE_OUT || anim_type >= LV_SCREEN_LOAD_ANIM_OUT_LEFT;
    lv_obj_mark_layout_as_dirty(scr);
    // Laid out before the animation starts, because each step only shifts the children by a delta
    // from the positions they have.
    lv_obj_update_layout(scr);

    int32_t w = d->hor_res, h = d->ver_res;
    lv_anim_t a_new, a_old;
    lv_anim_init(&a_new);
    lv_anim_set_var(&a_new, scr);
    lv_anim_set_duration(&a_new, time);
    lv_anim_set_delay(&a_new, delay);
    // Only the new screen's animation gets a completion callback, so the load is closed once, and
    // a_new is started for every type even where the new screen does not move.
    lv_anim_set_completed_cb(&a_new, load_anim_completed);
    lv_anim_init(&a_old);
    lv_anim_set_var(&a_old, d->prev_scr);
    lv_anim_set_duration(&a_old, time);
    lv_anim_set_delay(&a_old, delay);
    bool move_old = false;
    switch (anim_type) {
    case LV_SCREEN_LOAD_ANIM_OVER_LEFT:
    case LV_SCREEN_LOAD_ANIM_MOVE_LEFT:
        lv_anim_set_exec_cb(&a_new, scr_anim_x);
        // With w = 320 the new screen slides from x = 320 to 0. For MOVE_LEFT the old one slides
        // from 0 to -320 alongside it; for OVER_LEFT a_old is prepared but not started, so the old
        // screen stays put and gets covered.
        lv_anim_set_values(&a_new, w, 0);
        lv_anim_set_exec_cb(&a_old, scr_anim_x);
        lv_anim_set_values(&a_old, 0, -w);
        move_old = anim_type == LV_SCREEN_LOAD_ANIM_MOVE_LEFT;
        break;
    case LV_SCREEN_LOAD_ANIM_OVER_RIGHT:
    case LV_SCREEN_LOAD_ANIM_MOVE_RIGHT:
        lv_anim_set_exec_cb(&a_new, scr_anim_x);
        lv_anim_set_values(&a_new, -w, 0);
        lv_anim_set_exec_cb(&a_old, scr_anim_x);
        lv_anim_set_values(&a_old, 0, w);
        move_old = anim_type == LV_SCREEN_LOAD_ANIM_MOVE_RIGHT;
        break;
    case LV_SCREEN_LOAD_ANIM_OVER_TOP:
    case LV_SCREEN_LOAD_ANIM_MOVE_TOP:
        lv_anim_set_exec_cb(&a_new, scr_anim_y);
        lv_anim_set_values(&a_new, h, 0);
        lv_anim_set_exec_cb(&a_old, scr_anim_y);
        lv_anim_set_values(&a_old, 0, -h);
        move_old = anim_type == LV_SCREEN_LOAD_ANIM_MOVE_TOP;
        break;
    case LV_SCREEN_LOAD_ANIM_OVER_BOTTOM:
    case LV_SCREEN_LOAD_ANIM_MOVE_BOTTOM:
        lv_anim_set_exec_cb(&a_new, scr_anim_y);
        lv_anim_set_values(&a_new, -h, 0);
        lv_anim_set_exec_cb(&a_old, scr_anim_y);
        lv_anim_set_values(&a_old, 0, h);
        move_old = anim_type == LV_SCREEN_LOAD_ANIM_MOVE_BOTTOM;
        break;
    case LV_SCREEN_LOAD_ANIM_FADE_IN:
        // Only the new screen changes, from transparent to opaque above the old one, so a_old gets
        // no callback and is not started.
        lv_anim_set_exec_cb(&a_new, scr_anim_opa);
        lv_anim_set_values(&a_new, LV_OPA_TRANSP, LV_OPA_COVER);
        break;
    case LV_SCREEN_LOAD_ANIM_FADE_OUT:
        /* The old screen fades away over the new one; the new one just waits. */
        lv_anim_set_exec_cb(&a_new, scr_anim_opa);
        lv_anim_set_values(&a_new, LV_OPA_COVER, LV_OPA_COVER);
        lv_anim_set_exec_cb(&a_old, scr_anim_opa);
        lv_anim_set_values(&a_old, LV_OPA_COVER, LV_OPA_TRANSP);
        move_old = true;
        break;
    case LV_SCREEN_LOAD_ANIM_OUT_LEFT:
    case LV_SCREEN_LOAD_ANIM_OUT_RIGHT:
    case LV_SCREEN_LOAD_ANIM_OUT_TOP:
    case LV_SCREEN_LOAD_ANIM_OUT_BOTTOM: {
        bool hor = anim_type == LV_SCREEN_LOAD_ANIM_OUT_LEFT || anim_type == LV_SCREEN_LOAD_ANIM_OUT_RIGHT;
        int32_t end = anim_type == LV_SCREEN_LOAD_ANIM_OUT_LEFT    ? -w
                      : anim_type == LV_SCREEN_LOAD_ANIM_OUT_RIGHT ? w
                      : anim_type == LV_SCREEN_LOAD_ANIM_OUT_TOP   ? -h
                                                                   : h;
        lv_anim_set_exec_cb(&a_new, hor ? scr_anim_x : scr_anim_y);
        // Start and end are equal, so the new screen rests at 0 while this animation measures the
        // time until load_anim_completed. Only the old screen travels, to -320 for OUT_LEFT on a
        // display 320 wide.
        lv_anim_set_values(&a_new, 0, 0);
        lv_anim_set_exec_cb(&a_old, hor ? scr_anim_x : scr_anim_y);
        lv_anim_set_values(&a_old, 0, end);
        move_old = true;
        break;
    }
    default:
        break;
    }
    lv_inv_area(d, nullptr);
    if (move_old && d->prev_scr)
        lv_anim_start(&a_old);
    lv_anim_start(&a_new);
}

lv_obj_t *lv_screen_active(void)
{
    return lv_display_get_screen_active(nullptr);
}

lv_obj_t *lv_layer_top(void)
{
    return lv_display_get_layer_top(nullptr);
}

lv_obj_t *lv_layer_sys(void)
{
    return lv_display_get_layer_sys(nullptr);
}

lv_obj_t *lv_layer_bottom(void)
{
    return lv_display_get_layer_bottom(nullptr);
}

// Scales n from a 160 dpi reference to the display's dpi, with + 80 for rounding to nearest. At
// 240 dpi, n = 5 gives (1200 + 80) / 160 = 8. A nonzero n gives at least 1, so thin lines and
// small gaps do not vanish at low dpi; 0 stays 0.
int32_t lv_display_dpx(const lv_display_t *disp, int32_t n)
{
    int32_t dpi = lv_display_get_dpi(disp);
    return n == 0 ? 0 : LV_MAX((dpi * n + 80) / 160, 1);
}

int32_t lv_dpx(int32_t n)
{
    return lv_display_dpx(nullptr, n);
}

// Each deletion unlinks the head, so the loop ends with an empty list. The default is cleared as
// well, because lv_display_set_default accepts any pointer.
void lv_display_core_deinit(void)
{
    while (g_disp_head)
        lv_display_delete(g_disp_head);
    g_disp_default = nullptr;
}

} /* extern "C" */
