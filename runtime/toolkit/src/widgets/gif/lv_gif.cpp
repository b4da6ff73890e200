/**
 * @file lv_gif.cpp
 * GIF widget: a subclass of the image widget whose source is a canvas the frames are composed
 * into. All frames are decoded with giflib when the source is set; the canvas is built frame by
 * frame as the animation runs, honouring each frame's disposal.
 */
#include "lv_gif.h"
#include "../lv_widgets_private.h"
#include "../image/lv_image.h"
#include "../../image/lv_image.h"
#include "../../misc/lv_timer.h"
#include "../../image/lv_gif_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace
{

/* Room for the image widget's own instance data, which comes first. */
constexpr size_t IMAGE_ROOM = 256;
/* Larger canvases are refused (memory on small panels). */
constexpr uint32_t MAX_SIDE = 4096;
// Largest file, in bytes, that read_source lets lv_fs_read_file load: 64 * 1024 * 1024 = 67108864,
// which fits a uint32_t.
constexpr uint32_t MAX_FILE = 64u * 1024 * 1024;
/* Pixels of all frames together (one index byte each). */
constexpr uint64_t MAX_PIXELS = 64ull * 1024 * 1024;

using Anim = lv_gif_anim_t;
using Frame = lv_gif_frame_t;

// Animation state of one widget. anim, canvas and backup are set and released together, so a
// non-null anim means both buffers exist. dsc describes the canvas and is handed to the image
// widget by address, so it has to live as long as the widget.
struct GifExt {
    Anim *anim;
    uint32_t *canvas;
    uint32_t *backup; /* canvas before a frame that restores to previous */
    lv_image_dsc_t dsc;
    lv_timer_t *timer;
    int32_t cur;
    // Zero stands for endless, as next_frame_cb ends the animation only for a count above 0.
    int32_t loop_set; /* negative: the file's */
    int32_t loops_done;
    uint8_t paused : 1;
    uint8_t ended : 1;
};

// The base class writes its instance data at the start of the object, so that space is reserved as
// raw bytes and the GIF state follows it. lv_gif_create checks that the reservation is large
// enough.
struct lv_gif_t {
    alignas(16) uint8_t image[IMAGE_ROOM];
    GifExt ext;
};

void gif_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void gif_destructor(const lv_obj_class_t *, lv_obj_t *obj);

} // namespace

extern "C" const lv_obj_class_t lv_gif_class = {
    .base_class = &lv_image_class,
    .constructor_cb = gif_constructor,
    .destructor_cb = gif_destructor,
    .name = "lv_gif",
    .width_def = LV_SIZE_CONTENT,
    .height_def = LV_SIZE_CONTENT,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_gif_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

GifExt *ext_of(lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_gif_class) ? &((lv_gif_t *)obj)->ext : nullptr;
}

// Loads the whole GIF into bytes, from an image descriptor in memory or from a file. On failure it
// returns false and points why at a text for the log.
bool read_source(const void *src, std::vector<uint8_t> &bytes, const char **why)
{
    lv_image_src_t type = lv_image_src_get_type(src);
    if (type == LV_IMAGE_SRC_VARIABLE) {
        const lv_image_dsc_t *dsc = (const lv_image_dsc_t *)src;
        if (!dsc->data || dsc->data_size == 0) {
            *why = "empty descriptor";
            return false;
        }
        bytes.assign(dsc->data, dsc->data + dsc->data_size);
        return true;
    }
    if (type != LV_IMAGE_SRC_FILE) {
        *why = "not a file or a descriptor";
        return false;
    }
    char path[4096];
    if (!lv_fs_path_resolve((const char *)src, path, sizeof(path))) {
        *why = "unknown drive or path too long";
        return false;
    }
    const lv_fs_read_res_t res = lv_fs_read_file(path, MAX_FILE, false, bytes);
    if (res != LV_FS_READ_OK) {
        *why = lv_fs_read_res_text(res);
        return false;
    }
    return true;
}

int32_t loops_in_use(const GifExt *g)
{
    if (g->loop_set >= 0)
        return g->loop_set;
    return g->anim ? g->anim->file_loops : 0;
}

/* Compose frame i over the canvas (after the previous frame's disposal). */
void paint_frame(GifExt *g, int32_t i)
{
    const Anim &a = *g->anim;
    const Frame &f = a.frames[(size_t)i];
    // The copy is taken before painting, so dispose_frame can bring back exactly what lay under
    // this frame.
    if (f.disposal == LV_GIF_DISPOSE_PREVIOUS)
        memcpy(g->backup, g->canvas, (size_t)a.w * a.h * 4);
    lv_gif_paint_frame(f, g->canvas, a.w, a.h);
}

/* Undo frame i as its disposal asks, before the next one is painted. */
void dispose_frame(GifExt *g, int32_t i)
{
    const Anim &a = *g->anim;
    const Frame &f = a.frames[(size_t)i];
    if (f.disposal == LV_GIF_DISPOSE_BACKGROUND) {
        // The frame's rectangle is cut to the canvas before it is cleared to transparent: on a
        // canvas 100 px wide, a frame at x = 90 with width 20 clears columns 90 to 99.
        for (int32_t y = LV_MAX(0, f.y); y < f.y + f.h && (uint32_t)y < a.h; y++)
            for (int32_t x = LV_MAX(0, f.x); x < f.x + f.w && (uint32_t)x < a.w; x++)
                g->canvas[(size_t)y * a.w + x] = 0;
    } else if (f.disposal == LV_GIF_DISPOSE_PREVIOUS) {
        memcpy(g->canvas, g->backup, (size_t)a.w * a.h * 4);
    }
}

// Starts the animation over from an empty canvas. It needs a loaded animation with at least one
// frame; callers clear paused beforehand, so the timer runs again even after an ended animation.
void show_first(lv_obj_t *obj, GifExt *g)
{
    memset(g->canvas, 0, (size_t)g->anim->w * g->anim->h * 4);
    g->cur = 0;
    g->loops_done = 0;
    g->ended = 0;
    paint_frame(g, 0);
    lv_timer_set_period(g->timer, g->anim->frames[0].delay_ms);
    lv_timer_reset(g->timer);
    if (!g->paused)
        lv_timer_resume(g->timer);
    lv_obj_invalidate(obj);
}

// One timer tick: moves to the next frame, or counts a finished loop. With 3 frames and 2 loops,
// tick 3 returns to frame 0 and tick 6 ends the animation with frame 2 still showing.
void next_frame_cb(lv_timer_t *t)
{
    lv_obj_t *obj = (lv_obj_t *)lv_timer_get_user_data(t);
    GifExt *g = ext_of(obj);
    if (!g || !g->anim || g->ended)
        return;
    int32_t n = (int32_t)g->anim->frames.size();
    if (g->cur + 1 >= n) {
        g->loops_done++;
        int32_t loops = loops_in_use(g);
        if (loops > 0 && g->loops_done >= loops) {
            /* The last loop ends on its last frame. */
            g->ended = 1;
            // State and timer are settled before LV_EVENT_READY goes out, and the function returns
            // right after it, so a handler can restart the animation without its work being undone
            // here.
            lv_timer_pause(t);
            lv_obj_send_event(obj, LV_EVENT_READY, nullptr);
            return;
        }
        int32_t done = g->loops_done;
        // A new loop starts from an empty canvas, which makes the last frame's disposal
        // unnecessary.
        memset(g->canvas, 0, (size_t)g->anim->w * g->anim->h * 4);
        g->cur = 0;
        paint_frame(g, 0);
        g->loops_done = done;
    } else {
        // The old frame has to be undone while cur still names it, and before the next one is
        // painted over it.
        dispose_frame(g, g->cur);
        g->cur++;
        paint_frame(g, g->cur);
    }
    // The period is the time until the next tick, so it takes the delay of the frame just painted.
    lv_timer_set_period(t, g->anim->frames[(size_t)g->cur].delay_ms);
    lv_obj_invalidate(obj);
}

void free_anim(GifExt *g)
{
    delete g->anim;
    lv_free(g->canvas);
    lv_free(g->backup);
    // The pointers are cleared so that the other functions see that nothing is loaded.
    g->anim = nullptr;
    g->canvas = g->backup = nullptr;
}

void gif_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    GifExt *g = &((lv_gif_t *)obj)->ext;
    g->loop_set = -1;
    g->cur = -1;
    // Created paused, as there is nothing to play yet; show_first replaces the 100 ms with the
    // first frame's delay.
    g->timer = lv_timer_create(next_frame_cb, 100, obj);
    if (g->timer)
        lv_timer_pause(g->timer);
}

void gif_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    GifExt *g = &((lv_gif_t *)obj)->ext;
    // The timer goes first, as its callback works on the object and the buffers released below.
    if (g->timer)
        lv_timer_delete(g->timer);
    g->timer = nullptr;
    free_anim(g);
}

} // namespace

extern "C" {

lv_obj_t *lv_gif_create(lv_obj_t *parent)
{
    /* The image widget's data must fit the room kept for it. */
    if (lv_image_class.instance_size > IMAGE_ROOM) {
        LV_LOG_ERROR("the image widget outgrew the GIF widget's room (%u bytes)",
                     (unsigned)lv_image_class.instance_size);
        return nullptr;
    }
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_gif_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    // Without a timer nothing could be played, and show_first uses it untested, so creation fails
    // as a whole.
    if (!ext_of(obj)->timer) {
        lv_obj_delete(obj);
        return nullptr;
    }
    return obj;
}

// Loads and decodes the new source completely before touching the old one. On any failure a
// warning may be logged and the previous animation keeps running.
void lv_gif_set_src(lv_obj_t *obj, const void *src)
{
    GifExt *g = ext_of(obj);
    if (!g)
        return;
    std::vector<uint8_t> bytes;
    const char *why = "unknown";
    Anim *a = new (std::nothrow) Anim;
    if (!a)
        return;
    uint32_t cw = 0, ch = 0;
    bool ok = read_source(src, bytes, &why);
    /* The canvas is checked before any frame is decoded: a tiny file can ask for a huge one. */
    if (ok && lv_gif_canvas_size(bytes.data(), bytes.size(), &cw, &ch) &&
        !lv_image_fits_decode_budget(cw, ch, nullptr)) {
        why = "canvas exceeds the decode budget";
        ok = false;
    }
    // If the canvas size could not be read above, ok is still true and the reader gets to reject
    // the data and supply the reason.
    if (!ok || !lv_gif_read(bytes.data(), bytes.size(), lv_gif_limits_t{MAX_SIDE, MAX_PIXELS, 0}, *a, &why)) {
        LV_LOG_WARN("GIF %s: %s", lv_image_src_get_type(src) == LV_IMAGE_SRC_FILE ? (const char *)src : "data", why);
        delete a;
        return;
    }
    // Both buffers hold one 32-bit pixel per canvas position: 320 x 240 gives 76800 pixels and
    // 307200 bytes each.
    size_t px = (size_t)a->w * a->h;
    uint32_t *canvas = (uint32_t *)lv_malloc(px * 4);
    uint32_t *backup = (uint32_t *)lv_malloc(px * 4);
    if (!canvas || !backup) {
        lv_free(canvas);
        lv_free(backup);
        LV_LOG_WARN("GIF: out of memory for a %u x %u canvas", (unsigned)a->w, (unsigned)a->h);
        delete a;
        return;
    }
    // From here on nothing can fail, so the old animation is released and the new one takes over.
    free_anim(g);
    g->anim = a;
    g->canvas = canvas;
    g->backup = backup;
    memset(&g->dsc, 0, sizeof(g->dsc));
    g->dsc.header.magic = LV_IMAGE_HEADER_MAGIC;
    g->dsc.header.cf = LV_COLOR_FORMAT_ARGB8888;
    g->dsc.header.w = a->w;
    g->dsc.header.h = a->h;
    g->dsc.header.stride = a->w * 4;
    g->dsc.data_size = (uint32_t)(px * 4);
    g->dsc.data = (const uint8_t *)canvas;
    g->paused = 0;
    // The first frame is painted before the image widget gets the descriptor, so the widget does
    // not start with uninitialised pixels.
    show_first(obj, g);
    lv_image_set_src(obj, &g->dsc);
}

// Also revives an animation that was paused or has ended, keeping the decoded frames and the loop
// setting.
void lv_gif_restart(lv_obj_t *obj)
{
    GifExt *g = ext_of(obj);
    if (!g || !g->anim)
        return;
    g->paused = 0;
    show_first(obj, g);
}

void lv_gif_pause(lv_obj_t *obj)
{
    GifExt *g = ext_of(obj);
    if (!g || !g->anim)
        return;
    g->paused = 1;
    lv_timer_pause(g->timer);
}

void lv_gif_resume(lv_obj_t *obj)
{
    GifExt *g = ext_of(obj);
    if (!g || !g->anim || !g->paused)
        return;
    g->paused = 0;
    // An ended animation loses its paused flag but stays on its last frame; lv_gif_restart or a
    // new source starts it again.
    if (!g->ended)
        lv_timer_resume(g->timer);
}

bool lv_gif_is_loaded(lv_obj_t *obj)
{
    GifExt *g = ext_of(obj);
    return g && g->anim;
}

// Takes effect at the end of the running loop. Setting 2 after 5 finished loops ends the animation
// there, since 6 >= 2. An animation that has already ended is not started again.
void lv_gif_set_loop_count(lv_obj_t *obj, int32_t count)
{
    GifExt *g = ext_of(obj);
    if (!g)
        return;
    g->loop_set = count < 0 ? -1 : count;
}

// Gives the count in effect, the file's own when none was set, and 0 when nothing is loaded
// either; -1 means the object is not a GIF widget.
int32_t lv_gif_get_loop_count(lv_obj_t *obj)
{
    GifExt *g = ext_of(obj);
    return g ? loops_in_use(g) : -1;
}

int32_t lv_gif_get_current_frame(lv_obj_t *obj)
{
    GifExt *g = ext_of(obj);
    return g && g->anim ? g->cur : -1;
}

uint32_t lv_gif_get_frame_count(lv_obj_t *obj)
{
    GifExt *g = ext_of(obj);
    return g && g->anim ? (uint32_t)g->anim->frames.size() : 0;
}

} /* extern "C" */
