/**
 * @file lv_sdl.cpp
 * SDL2 windows. A timer polls SDL's events on the toolkit thread; mouse and key changes are
 * queued and handed to the devices one per read (continue_reading), so a click or a key typed
 * between two reads is not lost.
 */
#include "lv_sdl_private.h"
#include "../../display/lv_display.h"
#include "../../stdlib/lv_mem.h"
#include "../../misc/lv_log.h"

#include <SDL2/SDL.h>
#include <deque>
#include <new>
#include <vector>

namespace
{

// Shows displays in SDL windows and feeds SDL's mouse and keyboard input to two shared input
// devices. Drawing goes from the display's buffer through flush_cb into a texture, which present
// puts on screen after the last area of a frame. Input goes the other way: the timer calls
// lv_sdl_pump_events, which queues samples that mouse_read and keyboard_read hand out later. The
// windows, queues and flags are globals without locks, so everything here has to run on the
// toolkit's thread.
constexpr uint32_t kPumpPeriod = 10;
constexpr size_t kMaxQueued = 64;

// One display with its SDL objects. buf holds the whole frame at two bytes per pixel and belongs
// to this structure, not to the display. The SDL pointers become null after lv_sdl_quit while the
// entry itself stays.
struct Window {
    lv_display_t *disp = nullptr;
    SDL_Window *win = nullptr;
    SDL_Renderer *ren = nullptr;
    SDL_Texture *tex = nullptr;
    uint8_t *buf = nullptr;
    int32_t w = 0, h = 0;
};

struct MouseSample {
    int32_t x, y;
    bool pressed;
};

struct KeySample {
    uint32_t key;
    bool pressed;
};

std::vector<Window *> g_windows;
lv_timer_t *g_pump = nullptr;
bool g_video_started = false;
// Set by a quit event or by closing any window. It stays set until video is started afresh.
bool g_quit = false;
lv_indev_t *g_mouse = nullptr;
lv_indev_t *g_keyboard = nullptr;
std::deque<MouseSample> g_mouse_q;
// The sample handed out last. It is repeated while the queue is empty and is the starting point
// for events that carry only part of the state.
MouseSample g_mouse_last = {0, 0, false};
std::deque<KeySample> g_key_q;
KeySample g_key_last = {0, false};

// Gives null for a null or unknown display, which the callers take as nothing to do.
Window *find(lv_display_t *disp)
{
    for (Window *w : g_windows)
        if (w->disp == disp && disp)
            return w;
    return nullptr;
}

// Goes from texture to renderer to window, because destroying a renderer also frees its textures.
// The pointers are cleared so that a second call, when the display is deleted after lv_sdl_quit,
// does nothing.
void destroy_sdl(Window *w)
{
    if (w->tex)
        SDL_DestroyTexture(w->tex);
    if (w->ren)
        SDL_DestroyRenderer(w->ren);
    if (w->win)
        SDL_DestroyWindow(w->win);
    w->tex = nullptr;
    w->ren = nullptr;
    w->win = nullptr;
}

// Draws the whole texture, which keeps the full picture, so an exposed window can be repainted
// without the toolkit rendering again.
void present(Window *w)
{
    if (!w->ren || !w->tex)
        return;
    SDL_RenderClear(w->ren);
    SDL_RenderCopy(w->ren, w->tex, nullptr, nullptr);
    SDL_RenderPresent(w->ren);
}

// Copies one changed area into the texture and presents only after the frame's last area, so a
// half-updated frame is not shown.
void flush_cb(lv_display_t *disp, const lv_area_t *area, uint8_t *px_map)
{
    Window *w = find(disp);
    if (w && w->tex) {
        SDL_Rect r = {area->x1, area->y1, area->x2 - area->x1 + 1, area->y2 - area->y1 + 1};
        // In direct mode px_map is the start of the whole frame, so the area's first pixel has to
        // be located: for x1 = 10, y1 = 2 and a width of 480 that is (2 * 480 + 10) * 2 = 1940
        // bytes in. The pitch is likewise the full row.
        const uint8_t *first = px_map + ((size_t)area->y1 * w->w + area->x1) * 2;
        SDL_UpdateTexture(w->tex, &r, first, w->w * 2);
        if (lv_display_flush_is_last(disp))
            present(w);
    }
    // Reported even without a window or texture, since the display would otherwise go on waiting
    // for this flush.
    lv_display_flush_ready(disp);
}

// Compares with the newest queued sample, or with the one handed out last if none waits. With
// nothing queued even an unchanged state is added, so a move is never merged into a sample that
// was already read.
void queue_mouse(MouseSample s)
{
    const MouseSample &prev = g_mouse_q.empty() ? g_mouse_last : g_mouse_q.back();
    if (prev.pressed == s.pressed && !g_mouse_q.empty()) {
        g_mouse_q.back() = s; /* moves coalesce; presses and releases are all kept */
        return;
    }
    // A full queue gives up its oldest sample, so the latest position and button state survive.
    if (g_mouse_q.size() >= kMaxQueued)
        g_mouse_q.pop_front();
    g_mouse_q.push_back(s);
}

void queue_key(uint32_t key, bool pressed)
{
    if (g_key_q.size() >= kMaxQueued)
        return; /* nobody reads the keyboard: drop what it types */
    g_key_q.push_back({key, pressed});
}

// Covers only keys that produce no text. Returning 0 for the others matters: a letter also arrives
// as SDL_TEXTINPUT and would be typed twice.
uint32_t map_sym(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_UP:
        return LV_KEY_UP;
    case SDLK_DOWN:
        return LV_KEY_DOWN;
    case SDLK_LEFT:
        return LV_KEY_LEFT;
    case SDLK_RIGHT:
        return LV_KEY_RIGHT;
    case SDLK_ESCAPE:
        return LV_KEY_ESC;
    case SDLK_DELETE:
        return LV_KEY_DEL;
    case SDLK_BACKSPACE:
        return LV_KEY_BACKSPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return LV_KEY_ENTER;
    case SDLK_TAB:
        return (SDL_GetModState() & KMOD_SHIFT) ? LV_KEY_PREV : LV_KEY_NEXT;
    case SDLK_HOME:
        return LV_KEY_HOME;
    case SDLK_END:
        return LV_KEY_END;
    default:
        return 0; /* characters arrive as text */
    }
}

/* UTF-8 text of one SDL_TEXTINPUT event as code points; malformed bytes are skipped. */
void queue_text(const char *s)
{
    const unsigned char *p = (const unsigned char *)s;
    while (*p) {
        uint32_t cp;
        int n;
        // The lead byte tells the sequence length and supplies the top bits of the code point.
        if (*p < 0x80) {
            cp = *p;
            n = 1;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            n = 2;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            n = 3;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            n = 4;
        } else {
            p++;
            continue;
        }
        int i = 1;
        // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xE9. The terminating zero is not a continuation byte, so a cut-off sequence
        // cannot run past the end of the string.
        for (; i < n && (p[i] & 0xC0) == 0x80; i++)
            cp = (cp << 6) | (p[i] & 0x3F);
        p += i;
        // An incomplete sequence queues nothing, and decoding goes on at the byte that broke it.
        if (i == n) {
            // Text has no key-up event, so the release is queued along with the press.
            queue_key(cp, true);
            queue_key(cp, false);
        }
    }
}

// Falls back to the first window for an unknown id, and gives null only when there are no windows.
Window *window_of(uint32_t window_id)
{
    for (Window *w : g_windows)
        if (w->win && SDL_GetWindowID(w->win) == window_id)
            return w;
    return g_windows.empty() ? nullptr : g_windows.front();
}

// Adapts the public function to the timer's callback signature.
void pump(lv_timer_t *)
{
    lv_sdl_pump_events();
}

// Hands out one sample per read and asks for another read while more wait. An empty queue repeats
// the last sample, which keeps a held button pressed.
void mouse_read(lv_indev_t *, lv_indev_data_t *data)
{
    if (!g_mouse_q.empty()) {
        g_mouse_last = g_mouse_q.front();
        g_mouse_q.pop_front();
    }
    data->point = {g_mouse_last.x, g_mouse_last.y};
    data->state = g_mouse_last.pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
    data->continue_reading = !g_mouse_q.empty();
}

void keyboard_read(lv_indev_t *, lv_indev_data_t *data)
{
    if (!g_key_q.empty()) {
        g_key_last = g_key_q.front();
        g_key_q.pop_front();
    }
    data->key = g_key_last.key;
    data->state = g_key_last.pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
    data->continue_reading = !g_key_q.empty();
}

// Forgets a deleted device so that the next create call makes a new one, and drops its waiting
// input so that the new device does not receive it.
void indev_deleted_cb(lv_event_t *e)
{
    lv_indev_t *indev = (lv_indev_t *)lv_event_get_current_target(e);
    if (indev == g_mouse) {
        g_mouse = nullptr;
        g_mouse_q.clear();
    }
    if (indev == g_keyboard) {
        g_keyboard = nullptr;
        g_key_q.clear();
    }
}

// The display is going away, so its window, pixel buffer and entry are released here. The shared
// timer ends with the last window; SDL's video stays started until lv_sdl_quit.
void display_deleted_cb(lv_event_t *e)
{
    Window *w = find(lv_event_get_display(e));
    if (!w)
        return;
    destroy_sdl(w);
    for (size_t i = 0; i < g_windows.size(); i++)
        if (g_windows[i] == w)
            g_windows.erase(g_windows.begin() + (long)i);
    lv_free(w->buf);
    delete w;
    if (g_windows.empty() && g_pump) {
        lv_timer_delete(g_pump);
        g_pump = nullptr;
    }
}

// Does nothing when video is already running, so every window creation can call it. A real start
// also clears an earlier quit request, which would otherwise end the new session at once.
bool start_video()
{
    if (g_video_started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LV_LOG_ERROR("sdl: cannot start video: %s", SDL_GetError());
        return false;
    }
    g_video_started = true;
    g_quit = false;
    return true;
}

// Ties the device to the first window's display if there is one; one created before any window
// gets no display here.
lv_indev_t *make_indev(lv_indev_type_t type, lv_indev_read_cb_t cb)
{
    lv_indev_t *indev = lv_indev_create();
    if (!indev)
        return nullptr;
    lv_indev_set_type(indev, type);
    lv_indev_set_read_cb(indev, cb);
    if (!g_windows.empty())
        lv_indev_set_display(indev, g_windows.front()->disp);
    lv_indev_add_event_cb(indev, indev_deleted_cb, LV_EVENT_DELETE, nullptr);
    return indev;
}

} // namespace

extern "C" {

lv_display_t *lv_sdl_window_create(int32_t hor_res, int32_t ver_res)
{
    // The upper limit also keeps the buffer size within 32 bits: 16384 * 16384 * 2 is 536870912,
    // which fits the cast made for lv_display_set_buffers.
    if (hor_res < 1 || ver_res < 1 || hor_res > 16384 || ver_res > 16384) {
        LV_LOG_ERROR("sdl: invalid window size %d x %d", (int)hor_res, (int)ver_res);
        return nullptr;
    }
    if (!start_video())
        return nullptr;
    Window *w = new (std::nothrow) Window();
    if (!w)
        return nullptr;
    w->w = hor_res;
    w->h = ver_res;
    w->win = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, hor_res, ver_res, 0);
    if (w->win) {
        // Any renderer SDL offers is tried first, then its software renderer, so a machine without
        // usable acceleration still gets a window.
        w->ren = SDL_CreateRenderer(w->win, -1, 0);
        if (!w->ren)
            w->ren = SDL_CreateRenderer(w->win, -1, SDL_RENDERER_SOFTWARE);
    }
    if (w->ren)
        w->tex = SDL_CreateTexture(w->ren, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, hor_res, ver_res);
    // The cast comes first so that the product is computed as size_t. 800 x 480 needs 768000
    // bytes.
    size_t size = (size_t)hor_res * ver_res * 2;
    w->buf = w->tex ? (uint8_t *)lv_malloc_zeroed(size) : nullptr;
    lv_display_t *disp = w->buf ? lv_display_create(hor_res, ver_res) : nullptr;
    // Each step above runs only if the one before it succeeded, so a missing display stands for
    // any failure and one cleanup path serves them all.
    if (!disp) {
        // SDL's error text fits only when an SDL object is missing; with a texture present, the
        // failure came from the buffer or the display.
        if (!w->tex)
            LV_LOG_ERROR("sdl: cannot create a %dx%d window: %s", (int)hor_res, (int)ver_res, SDL_GetError());
        destroy_sdl(w);
        lv_free(w->buf);
        delete w;
        return nullptr;
    }
    // The entry must be listed before the callbacks can run, because flush_cb and
    // display_deleted_cb look it up by display.
    w->disp = disp;
    g_windows.push_back(w);
    lv_display_set_color_format(disp, LV_COLOR_FORMAT_RGB565);
    // A single full-size buffer in direct mode: areas are drawn in place, which flush_cb's offset
    // calculation relies on.
    lv_display_set_buffers(disp, w->buf, nullptr, (uint32_t)size, LV_DISPLAY_RENDER_MODE_DIRECT);
    lv_display_set_flush_cb(disp, flush_cb);
    lv_display_add_event_cb(disp, display_deleted_cb, LV_EVENT_DELETE, nullptr);
    // One timer serves all windows, since SDL has a single event queue.
    if (!g_pump)
        g_pump = lv_timer_create(pump, kPumpPeriod, nullptr);
    return disp;
}

void lv_sdl_window_set_title(lv_display_t *disp, const char *title)
{
    Window *w = find(disp);
    if (w && w->win)
        SDL_SetWindowTitle(w->win, title ? title : "");
}

// There is one mouse for all windows, so further calls return the same device until it is deleted.
lv_indev_t *lv_sdl_mouse_create(void)
{
    if (!g_mouse)
        g_mouse = make_indev(LV_INDEV_TYPE_POINTER, mouse_read);
    return g_mouse;
}

lv_indev_t *lv_sdl_keyboard_create(void)
{
    if (!g_keyboard) {
        g_keyboard = make_indev(LV_INDEV_TYPE_KEYPAD, keyboard_read);
        // SDL sends SDL_TEXTINPUT, the source of typed characters, only while text input is
        // active.
        if (g_keyboard && g_video_started)
            SDL_StartTextInput();
    }
    return g_keyboard;
}

bool lv_sdl_quit_requested(void)
{
    return g_quit;
}

// Releases SDL's objects but keeps the window entries and their buffers, because the displays
// still draw into them. Flushes then skip the texture and still report ready, and each entry is
// freed when its display is deleted.
void lv_sdl_quit(void)
{
    for (Window *w : g_windows)
        destroy_sdl(w);
    if (g_pump) {
        lv_timer_delete(g_pump);
        g_pump = nullptr;
    }
    if (g_video_started) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_video_started = false;
    }
}

void lv_sdl_pump_events(void)
{
    if (!g_video_started)
        return;
    SDL_Event e;
    // Takes all waiting events in one go; the queues spread them over later reads.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            g_quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                g_quit = true;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                if (Window *w = window_of(e.window.windowID))
                    present(w);
            } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                /* A drag that leaves the window ends there. */
                if (g_mouse_last.pressed || (!g_mouse_q.empty() && g_mouse_q.back().pressed)) {
                    // Built from the newest known sample, so the release happens at the last
                    // position seen inside the window.
                    MouseSample s = g_mouse_q.empty() ? g_mouse_last : g_mouse_q.back();
                    s.pressed = false;
                    queue_mouse(s);
                }
            }
            break;
        case SDL_MOUSEMOTION: {
            // Only the position is replaced; the button state comes from the newest sample, so
            // motion during a drag stays pressed even if the press has not been read yet.
            MouseSample s = g_mouse_q.empty() ? g_mouse_last : g_mouse_q.back();
            s.x = e.motion.x;
            s.y = e.motion.y;
            queue_mouse(s);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                queue_mouse({e.button.x, e.button.y, e.type == SDL_MOUSEBUTTONDOWN});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat)
                break; /* the keypad repeats held keys by itself */
            uint32_t k = map_sym(e.key.keysym.sym);
            if (k)
                queue_key(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            queue_text(e.text.text);
            break;
        default:
            break;
        }
    }
}

// The handle is an SDL_Window pointer that stays owned by the window entry. It is null for an
// unknown display and after lv_sdl_quit.
void *lv_sdl_window_get_handle(lv_display_t *disp)
{
    Window *w = find(disp);
    return w ? w->win : nullptr;
}

// Gives the pixel as 0xRRGGBB. It returns false for a point outside the window or when the SDL
// objects are gone, and leaves *rgb alone then.
bool lv_sdl_window_read_pixel(lv_display_t *disp, int32_t x, int32_t y, uint32_t *rgb)
{
    Window *w = find(disp);
    if (!w || !w->ren || !w->tex || !rgb || x < 0 || y < 0 || x >= w->w || y >= w->h)
        return false;
    // Drawn again before reading because SDL does not keep the back buffer's content after a
    // present. Nothing is presented here, so the screen does not change.
    SDL_RenderCopy(w->ren, w->tex, nullptr, nullptr);
    SDL_Rect r = {x, y, 1, 1};
    uint32_t px = 0;
    // The format takes four bytes per pixel with the top one unused, hence the pitch of 4 and the
    // mask applied afterwards.
    if (SDL_RenderReadPixels(w->ren, &r, SDL_PIXELFORMAT_RGB888, &px, 4) != 0)
        return false;
    *rgb = px & 0xFFFFFF;
    return true;
}

} /* extern "C" */
