/* The virtual pointer and the local-press sniffer. */
#include "wm_input.h"

#include <pthread.h>
#include <string.h>

// Turns posted samples into the reads of a virtual LVGL pointer, and wraps the other pointer
// devices to report their presses. wm_input_post stores a sample under the record's mutex and
// wm_indev_read later turns it into a device state. The sniffer swaps a device's read callback for
// wm_sniff_read, which runs the saved callback first and then looks for a new press. The g_live
// and g_sniff tables are outside that mutex, so attach, detach, install and uninstall belong on
// the toolkit thread. Delete events make both parts forget a device that LVGL removes.
struct wm_input_state {
    lv_indev_t *indev;
    pthread_mutex_t mutex;
    int x, y;
    // Kept apart from x and y, so moves posted before the next read do not shift where the press
    // lands.
    int press_x, press_y;
    int pressed;
    // Set by a post and cleared by the read that reports the press.
    int press_latched;
    int release_pending;
    // Tick at which a read first reported the press, not when it was posted; the hold time counts
    // from here.
    uint32_t press_tick;
    int screen_w, screen_h;
};

namespace
{

wm_input_state *g_live[WM_INPUT_MAX_LIVE];

struct SniffSlot {
    lv_indev_t *indev;
    lv_indev_read_cb_t prev;
    lv_indev_state_t last;
};

SniffSlot g_sniff[WM_INPUT_MAX_SNIFF];
int g_sniff_count = 0;
wm_input_press_cb g_sniff_cb = nullptr;
int g_sniff_user = 0;

struct Lock {
    explicit Lock(pthread_mutex_t *m) : m(m) { pthread_mutex_lock(m); }
    ~Lock() { pthread_mutex_unlock(m); }
    pthread_mutex_t *m;
};

// For a size of 800, -5 gives 0 and 800 gives 799; a size of 0 gives 0.
int clamp(int v, int size)
{
    if (size <= 0 || v < 0)
        return 0;
    return v >= size ? size - 1 : v;
}

// Compares addresses without reading through p, so any device's user data can be passed, whatever
// it points to.
bool is_live(const void *p)
{
    for (wm_input_state *s : g_live)
        if (s && s == p)
            return true;
    return false;
}

// Frees only the slot holding st, so a stale record never clears another pointer's slot.
void free_slot(wm_input_state *st)
{
    for (wm_input_state *&s : g_live)
        if (s == st)
            s = nullptr;
}

void wm_indev_read(lv_indev_t *indev, lv_indev_data_t *data)
{
    wm_input_state *st = static_cast<wm_input_state *>(lv_indev_get_user_data(indev));
    if (!st)
        return;
    Lock lock(&st->mutex);
    const uint32_t now = lv_tick_get();
    // A press at (10,10) and a release at (12,10) posted before any read come out as pressed at
    // (10,10), then pressed at (12,10) until 65 ms have passed, then released at (12,10).
    if (st->press_latched) {
        st->pressed = 1;
        st->press_latched = 0;
        st->press_tick = now;
        data->point.x = st->press_x;
        data->point.y = st->press_y;
        // A release already pending cannot be due yet: the press was reported just now.
        data->state = LV_INDEV_STATE_PRESSED;
        return;
    }
    if (st->release_pending) {
        if (st->pressed && lv_tick_diff(now, st->press_tick) <= WM_INPUT_HOLD_MS) {
            data->state = LV_INDEV_STATE_PRESSED;
        } else {
            st->pressed = 0;
            st->release_pending = 0;
            data->state = LV_INDEV_STATE_RELEASED;
        }
    } else {
        data->state = st->pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
    }
    data->point.x = st->x;
    data->point.y = st->y;
}

void wm_live_indev_deleted(lv_event_t *e)
{
    wm_input_state *st = static_cast<wm_input_state *>(lv_event_get_user_data(e));
    if (!st)
        return;
    // The record itself stays allocated; wm_input_detach still has to free it, and the null indev
    // tells it not to delete the device again.
    st->indev = nullptr;
    free_slot(st);
}

SniffSlot *sniff_slot(lv_indev_t *indev)
{
    for (SniffSlot &s : g_sniff)
        if (s.indev && s.indev == indev)
            return &s;
    return nullptr;
}

void wm_sniff_read(lv_indev_t *indev, lv_indev_data_t *data)
{
    SniffSlot *slot = sniff_slot(indev);
    if (!slot)
        return;
    // The device's own callback must run first, since it fills in the state and point examined
    // below.
    if (slot->prev)
        slot->prev(indev, data);
    const bool pressed = data->state == LV_INDEV_STATE_PRESSED;
    // Reports the change to pressed, not the held state: reads of pressed, pressed, released,
    // pressed give two callbacks.
    if (pressed && slot->last != LV_INDEV_STATE_PRESSED) {
        slot->last = LV_INDEV_STATE_PRESSED;
        if (g_sniff_cb)
            g_sniff_cb(g_sniff_user, data->point.x, data->point.y);
    } else {
        slot->last = data->state;
    }
}

void wm_sniff_indev_deleted(lv_event_t *e)
{
    SniffSlot *slot = sniff_slot(static_cast<lv_indev_t *>(lv_event_get_user_data(e)));
    if (!slot)
        return;
    *slot = SniffSlot{};
    if (g_sniff_count > 0)
        --g_sniff_count;
}

} // namespace

extern "C" int wm_input_attach(wm_input_state **out, lv_display_t *disp)
{
    if (!out || !disp)
        return -1;
    wm_input_state *st = static_cast<wm_input_state *>(lv_malloc_zeroed(sizeof(wm_input_state)));
    if (!st)
        return -1;
    st->screen_w = lv_display_get_horizontal_resolution(disp);
    st->screen_h = lv_display_get_vertical_resolution(disp);
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&st->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    // The slot is claimed before the device is created, so a full table fails without having
    // touched LVGL's device list.
    int slot = -1;
    for (int i = 0; i < WM_INPUT_MAX_LIVE && slot < 0; i++)
        if (!g_live[i])
            slot = i;
    if (slot < 0) {
        pthread_mutex_destroy(&st->mutex);
        lv_free(st);
        return -1;
    }
    g_live[slot] = st;
    lv_indev_t *indev = lv_indev_create();
    if (!indev) {
        g_live[slot] = nullptr;
        pthread_mutex_destroy(&st->mutex);
        lv_free(st);
        return -1;
    }
    st->indev = indev;
    lv_indev_set_type(indev, LV_INDEV_TYPE_POINTER);
    lv_indev_set_read_cb(indev, wm_indev_read);
    lv_indev_set_display(indev, disp);
    // This is how wm_indev_read finds its record, and how is_live recognises a virtual pointer.
    lv_indev_set_user_data(indev, st);
    lv_indev_add_event_cb(indev, wm_live_indev_deleted, LV_EVENT_DELETE, st);
    *out = st;
    return 0;
}

extern "C" void wm_input_detach(wm_input_state *st)
{
    if (!st)
        return;
    free_slot(st);
    if (st->indev) {
        lv_indev_t *indev = st->indev;
        // The delete event still uses st, so the mutex and the record may go only after this call.
        lv_indev_delete(indev); // its delete event clears st->indev
        st->indev = nullptr;
    }
    pthread_mutex_destroy(&st->mutex);
    lv_free(st);
}

extern "C" void wm_input_post(wm_input_state *st, int x, int y, int pressed)
{
    if (!st)
        return;
    Lock lock(&st->mutex);
    st->x = clamp(x, st->screen_w);
    st->y = clamp(y, st->screen_h);
    if (pressed) {
        // Only the first pressed sample latches; later ones are moves of the same press. Any
        // pressed sample also cancels a pending release.
        if (!st->pressed && !st->press_latched) {
            st->press_x = st->x;
            st->press_y = st->y;
            st->press_latched = 1;
        }
        st->release_pending = 0;
    } else {
        st->release_pending = 1;
    }
}

extern "C" lv_indev_t *wm_input_get_indev(wm_input_state *st)
{
    return st ? st->indev : nullptr;
}

extern "C" void wm_input_peek(wm_input_state *st, lv_indev_data_t *out)
{
    if (!out)
        return;
    memset(out, 0, sizeof *out);
    if (!st)
        return;
    Lock lock(&st->mutex);
    out->point.x = st->x;
    out->point.y = st->y;
    // Shows the state as of the last read: a press still latched is not visible here yet, though
    // its position already is.
    out->state = st->pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
}

extern "C" int wm_input_local_sniff_install(wm_input_press_cb cb, int user)
{
    if (!cb)
        return -1;
    // A repeated call replaces the callback for devices already wrapped and wraps just the new
    // ones.
    g_sniff_cb = cb;
    g_sniff_user = user;
    lv_point_t noted[WM_INPUT_MAX_SNIFF];
    int noted_count = 0;
    for (lv_indev_t *d = lv_indev_get_next(nullptr); d; d = lv_indev_get_next(d)) {
        if (lv_indev_get_type(d) != LV_INDEV_TYPE_POINTER)
            continue;
        const lv_indev_read_cb_t read = lv_indev_get_read_cb(d);
        // A wrapped virtual pointer would report posted presses as local ones. Wrapping a device
        // twice would save wm_sniff_read as its own prev and recurse without end.
        if (is_live(lv_indev_get_user_data(d)) || read == wm_indev_read || read == wm_sniff_read)
            continue;
        if (g_sniff_count >= WM_INPUT_MAX_SNIFF) {
            LV_LOG_WARN("wm_input: sniffer slots full (%d), one local indev left unwrapped", WM_INPUT_MAX_SNIFF);
            continue;
        }
        SniffSlot *slot = nullptr;
        for (SniffSlot &s : g_sniff)
            if (!s.indev && !slot)
                slot = &s;
        if (!slot)
            continue;
        slot->indev = d;
        slot->prev = read;
        // Starting from the current state keeps a press already held from being reported a second
        // time by the next read.
        slot->last = lv_indev_get_state(d);
        lv_indev_add_event_cb(d, wm_sniff_indev_deleted, LV_EVENT_DELETE, d);
        lv_indev_set_read_cb(d, wm_sniff_read);
        ++g_sniff_count;
        if (slot->last == LV_INDEV_STATE_PRESSED && noted_count < WM_INPUT_MAX_SNIFF)
            lv_indev_get_point(d, &noted[noted_count++]);
    }
    // Presses already held when their device was wrapped are reported after the walk, so cb never
    // runs in the middle of the device list.
    for (int i = 0; i < noted_count; i++)
        cb(user, noted[i].x, noted[i].y);
    // The total includes devices wrapped by earlier calls.
    return g_sniff_count;
}

extern "C" int wm_input_local_sniff_uninstall(void)
{
    g_sniff_cb = nullptr;
    g_sniff_user = 0;
    for (SniffSlot &s : g_sniff) {
        if (s.indev) {
            lv_indev_set_read_cb(s.indev, s.prev);
            // Matched by the same user data that install passed, so a device's other delete
            // handlers stay.
            lv_indev_remove_event_cb_with_user_data(s.indev, wm_sniff_indev_deleted, s.indev);
        }
        s = SniffSlot{};
    }
    g_sniff_count = 0;
    return 0;
}
