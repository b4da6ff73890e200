/**
 * @file lv_evdev.cpp
 * evdev input. Records are applied at each SYN_REPORT, so a sample never mixes a new x with an
 * old y; samples that change the button or key state are queued and handed out one per read
 * (continue_reading), so a tap that starts and ends between two reads is still seen.
 */
#include "lv_evdev.h"
#include "../../indev/lv_indev_private.h"
#include "../../display/lv_display.h"
#include "../../misc/lv_log.h"

#include <linux/input.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <new>

namespace
{

// Turns the kernel's input records into pointer or key samples for one input device. Each read by
// the toolkit enters read_cb, which drains the descriptor and passes whole records to handle; that
// updates the state in Evdev, and commit snapshots it into the queue at the end of a report.
// read_cb then hands out one sample, with pointer positions scaled by to_display at that moment.
// The Evdev hangs on the input device as driver data and is freed by delete_cb when the device is
// deleted.
constexpr size_t kMaxQueued = 32;

// A pointer sample has key 0 and a keypad sample has x and y 0, so queue_sample can compare both
// kinds with the same code.
struct Sample {
    int32_t x, y; /* raw device units (absolute) or display px (relative) */
    bool pressed;
    uint32_t key;
};

// Everything one open device needs between reads. Records carry only what changed, so the fields
// must keep their values from one report to the next.
struct Evdev {
    int fd = -1;
    lv_indev_type_t type = LV_INDEV_TYPE_NONE;
    /* Axis ranges; min == max means unknown (raw values are display px). */
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    // Exchanges x and y in to_display before the ranges are applied; the stored samples stay in
    // device order.
    bool swap_axes = false;
    /* State being built from records until the next SYN_REPORT. */
    int32_t abs_x = 0, abs_y = 0; /* single-touch / slot 0 position */
    int32_t rel_x = 0, rel_y = 0; /* mouse position in display px */
    bool has_rel = false;
    // Multi-touch records apply to the slot selected last, which stays selected across reports.
    // Only contact 0 is followed.
    int slot = 0;
    bool mt_seen = false; /* the device reports slot 0's contact through tracking ids */
    bool slot0_down = false;
    bool touch_down = false;  /* BTN_TOUCH */
    bool button_down = false; /* mouse buttons */
    uint32_t key = 0;
    bool key_down = false;
    // Either shift key sets or clears this; no sample is queued for shift itself.
    bool shift = false;
    bool dropping = false; /* SYN_DROPPED: ignore records until the next SYN_REPORT */
    // The sample handed out last. It is repeated when nothing new has arrived and is what
    // queue_sample compares with while the queue is empty.
    Sample last{0, 0, false, 0};
    // The start of a record whose remaining bytes have not arrived yet; always shorter than one
    // record.
    uint8_t partial[sizeof(input_event)] = {};
    size_t partial_len = 0;
    std::deque<Sample> queue;
};

// Gives the toolkit's key or a character for a key code, and 0 for a code without a mapping, which
// handle then ignores. Navigation and keypad keys are matched first; of these only Tab depends on
// shift.
uint32_t map_key(uint16_t code, bool shift)
{
    switch (code) {
    case KEY_UP:
        return LV_KEY_UP;
    case KEY_DOWN:
        return LV_KEY_DOWN;
    case KEY_LEFT:
        return LV_KEY_LEFT;
    case KEY_RIGHT:
        return LV_KEY_RIGHT;
    case KEY_ESC:
        return LV_KEY_ESC;
    case KEY_DELETE:
        return LV_KEY_DEL;
    case KEY_BACKSPACE:
        return LV_KEY_BACKSPACE;
    case KEY_ENTER:
    case KEY_KPENTER:
    case KEY_OK:
    case KEY_SELECT:
        return LV_KEY_ENTER;
    case KEY_TAB:
        return shift ? LV_KEY_PREV : LV_KEY_NEXT;
    case KEY_NEXT:
        return LV_KEY_NEXT;
    case KEY_PREVIOUS:
        return LV_KEY_PREV;
    case KEY_HOME:
        return LV_KEY_HOME;
    case KEY_END:
        return LV_KEY_END;
    case KEY_SPACE:
        return ' ';
    case KEY_KPPLUS:
        return '+';
    case KEY_KPMINUS:
        return '-';
    case KEY_KPASTERISK:
        return '*';
    case KEY_KPSLASH:
        return '/';
    case KEY_KPDOT:
        return '.';
    case KEY_KP0:
        return '0';
    case KEY_KP1:
        return '1';
    case KEY_KP2:
        return '2';
    case KEY_KP3:
        return '3';
    case KEY_KP4:
        return '4';
    case KEY_KP5:
        return '5';
    case KEY_KP6:
        return '6';
    case KEY_KP7:
        return '7';
    case KEY_KP8:
        return '8';
    case KEY_KP9:
        return '9';
    default:
        break;
    }
    /* The main block, US layout: unshifted and shifted characters by key code. */
    static const struct {
        uint16_t code;
        char plain, shifted;
    } keys[] = {
        {KEY_1, '1', '!'},          {KEY_2, '2', '@'},         {KEY_3, '3', '#'},           {KEY_4, '4', '$'},
        {KEY_5, '5', '%'},          {KEY_6, '6', '^'},         {KEY_7, '7', '&'},           {KEY_8, '8', '*'},
        {KEY_9, '9', '('},          {KEY_0, '0', ')'},         {KEY_MINUS, '-', '_'},       {KEY_EQUAL, '=', '+'},
        {KEY_Q, 'q', 'Q'},          {KEY_W, 'w', 'W'},         {KEY_E, 'e', 'E'},           {KEY_R, 'r', 'R'},
        {KEY_T, 't', 'T'},          {KEY_Y, 'y', 'Y'},         {KEY_U, 'u', 'U'},           {KEY_I, 'i', 'I'},
        {KEY_O, 'o', 'O'},          {KEY_P, 'p', 'P'},         {KEY_LEFTBRACE, '[', '{'},   {KEY_RIGHTBRACE, ']', '}'},
        {KEY_A, 'a', 'A'},          {KEY_S, 's', 'S'},         {KEY_D, 'd', 'D'},           {KEY_F, 'f', 'F'},
        {KEY_G, 'g', 'G'},          {KEY_H, 'h', 'H'},         {KEY_J, 'j', 'J'},           {KEY_K, 'k', 'K'},
        {KEY_L, 'l', 'L'},          {KEY_SEMICOLON, ';', ':'}, {KEY_APOSTROPHE, '\'', '"'}, {KEY_GRAVE, '`', '~'},
        {KEY_BACKSLASH, '\\', '|'}, {KEY_Z, 'z', 'Z'},         {KEY_X, 'x', 'X'},           {KEY_C, 'c', 'C'},
        {KEY_V, 'v', 'V'},          {KEY_B, 'b', 'B'},         {KEY_N, 'n', 'N'},           {KEY_M, 'm', 'M'},
        {KEY_COMMA, ',', '<'},      {KEY_DOT, '.', '>'},       {KEY_SLASH, '/', '?'},
    };
    // A linear search is enough for a table this small, run once or twice for a key record. With
    // shift, KEY_1 gives '!'; without it, '1'.
    for (const auto &k : keys)
        if (k.code == code)
            return (uint32_t)(unsigned char)(shift ? k.shifted : k.plain);
    return 0;
}

// With the last sample released at (10,10), a move to (20,20) is queued and a move to (30,30)
// overwrites it. A press and a release there are then appended, so three reads deliver the move,
// the press and the release.
void queue_sample(Evdev *ev, const Sample &s)
{
    /* Moves with an unchanged button replace the queued move; state changes are all kept. */
    const Sample &prev = ev->queue.empty() ? ev->last : ev->queue.back();
    bool same_state = prev.pressed == s.pressed && prev.key == s.key;
    if (same_state && !ev->queue.empty()) {
        ev->queue.back() = s;
        return;
    }
    // Here the queue is empty and the state unchanged; a report that changes nothing, such as a
    // key's auto-repeat, adds no sample.
    if (same_state && prev.x == s.x && prev.y == s.y)
        return;
    if (ev->queue.size() >= kMaxQueued)
        ev->queue.pop_front(); /* a reader that stalls this long loses the oldest samples */
    ev->queue.push_back(s);
}

// Snapshots the state at the end of a report. Keypads and pointers fill different members of the
// sample.
void commit(Evdev *ev)
{
    Sample s;
    if (ev->type == LV_INDEV_TYPE_KEYPAD) {
        s = {0, 0, ev->key_down, ev->key};
    } else {
        // Once a device has sent tracking ids, slot 0 alone decides the touch. BTN_TOUCH covers
        // the whole panel and would stay set while a second finger is still down.
        bool touch = ev->mt_seen ? ev->slot0_down : ev->touch_down;
        s.pressed = touch || ev->button_down;
        s.key = 0;
        // The kind of movement seen last decides which position counts, so a device that sends
        // both relative and absolute axes follows the one in use.
        if (ev->has_rel) {
            s.x = ev->rel_x;
            s.y = ev->rel_y;
        } else {
            s.x = ev->abs_x;
            s.y = ev->abs_y;
        }
    }
    queue_sample(ev, s);
}

// Applies one record to the state. Nothing reaches the queue until SYN_REPORT, and records that
// arrive while dropping is set change nothing.
void handle(Evdev *ev, lv_indev_t *indev, const input_event &in)
{
    if (in.type == EV_SYN) {
        if (in.code == SYN_DROPPED) {
            ev->dropping = true;
        } else if (in.code == SYN_REPORT) {
            // The report that ends a dropped stretch is not committed, as its records were
            // skipped; normal handling starts with the record after it.
            if (!ev->dropping)
                commit(ev);
            ev->dropping = false;
        }
        return;
    }
    if (ev->dropping)
        return;
    if (in.type == EV_REL) {
        lv_display_t *disp = lv_indev_get_display(indev);
        if (!disp)
            disp = lv_display_get_default();
        // Without a display the limits collapse to one pixel, which holds the position at 0.
        int32_t w = disp ? lv_display_get_horizontal_resolution(disp) : 1;
        int32_t h = disp ? lv_display_get_vertical_resolution(disp) : 1;
        ev->has_rel = true;
        // The position is clamped as it accumulates, so motion past an edge is not stored up: at
        // 795 on an 800 pixel wide display, +10 gives 799, and the next -1 gives 798 at once.
        if (in.code == REL_X)
            ev->rel_x = LV_CLAMP(0, ev->rel_x + in.value, w - 1);
        else if (in.code == REL_Y)
            ev->rel_y = LV_CLAMP(0, ev->rel_y + in.value, h - 1);
    } else if (in.type == EV_ABS) {
        switch (in.code) {
        case ABS_X:
            // Once tracking ids have been seen, only the ABS_MT_* records set the position, so
            // that it and the pressed state describe the same contact.
            if (!ev->mt_seen)
                ev->abs_x = in.value;
            break;
        case ABS_Y:
            if (!ev->mt_seen)
                ev->abs_y = in.value;
            break;
        case ABS_MT_SLOT:
            ev->slot = in.value;
            break;
        case ABS_MT_TRACKING_ID:
            ev->mt_seen = true;
            // A tracking id of 0 or more starts a contact and -1 ends it. Other slots are ignored,
            // so a second finger neither presses nor releases.
            if (ev->slot == 0)
                ev->slot0_down = in.value >= 0;
            break;
        case ABS_MT_POSITION_X:
            if (ev->slot == 0)
                ev->abs_x = in.value;
            break;
        case ABS_MT_POSITION_Y:
            if (ev->slot == 0)
                ev->abs_y = in.value;
            break;
        default:
            break;
        }
        // Absolute input takes over from relative motion, so positions are scaled from device
        // units again.
        ev->has_rel = false;
    } else if (in.type == EV_KEY) {
        bool down = in.value != 0; /* 2 is the device's auto-repeat: the toolkit repeats by itself */
        if (ev->type == LV_INDEV_TYPE_KEYPAD) {
            if (in.code == KEY_LEFTSHIFT || in.code == KEY_RIGHTSHIFT) {
                ev->shift = down;
                return;
            }
            uint32_t k = map_key(in.code, ev->shift);
            // An unmapped key leaves the current key as it is, so it cannot release or replace one
            // that is held.
            if (!k)
                return;
            if (down) {
                ev->key = k;
                ev->key_down = true;
            } else if (k == ev->key || map_key(in.code, !ev->shift) == ev->key) {
                ev->key_down = false;
            }
        } else {
            switch (in.code) {
            case BTN_TOUCH:
                ev->touch_down = down;
                break;
            case BTN_LEFT:
            case BTN_RIGHT:
            case BTN_MIDDLE:
                // The three buttons share one flag and act as the same press.
                ev->button_down = down;
                break;
            default:
                break;
            }
        }
    }
}

// Converts a sample to display pixels. Relative positions are already pixels, clamped in handle,
// and pass through.
lv_point_t to_display(const Evdev *ev, lv_indev_t *indev, int32_t x, int32_t y)
{
    if (ev->has_rel)
        return {x, y};
    lv_display_t *disp = lv_indev_get_display(indev);
    if (!disp)
        disp = lv_display_get_default();
    int32_t w = disp ? lv_display_get_horizontal_resolution(disp) : 1;
    int32_t h = disp ? lv_display_get_vertical_resolution(disp) : 1;
    /* The calibration is given for the axes as the display sees them. */
    if (ev->swap_axes) {
        int32_t t = x;
        x = y;
        y = t;
    }
    // Maps min to 0 and max to w - 1, in 64 bits so that the product cannot overflow. With a range
    // of 0 to 4095 and a width of 800, 2048 gives 2048 * 799 / 4095 = 399. With min 4095 and max
    // 0, a raw 0 gives 799, which is how a flipped axis works. Equal limits would divide by zero,
    // so the raw value is kept.
    if (ev->max_x != ev->min_x)
        x = (int32_t)(((int64_t)x - ev->min_x) * (w - 1) / ((int64_t)ev->max_x - ev->min_x));
    if (ev->max_y != ev->min_y)
        y = (int32_t)(((int64_t)y - ev->min_y) * (h - 1) / ((int64_t)ev->max_y - ev->min_y));
    // Touches outside the range, possible with a narrower calibration, land on the nearest edge
    // pixel.
    return {LV_CLAMP(0, x, w - 1), LV_CLAMP(0, y, h - 1)};
}

// Drains the descriptor first and then hands out one sample. When nothing is queued the last
// sample is repeated, so a held press stays pressed between reports.
void read_cb(lv_indev_t *indev, lv_indev_data_t *data)
{
    Evdev *ev = (Evdev *)lv_indev_get_driver_data(indev);
    if (!ev)
        return;
    // The descriptor was closed after an error; the device remains but only reports released.
    if (ev->fd < 0) {
        data->state = LV_INDEV_STATE_RELEASED;
        return;
    }
    /* Records are whole on a real device; a pipe or FIFO may split one, so the rest waits. */
    uint8_t buf[64 * sizeof(input_event)];
    for (;;) {
        // The leftover bytes go in front of the new ones so that a split record is joined. If the
        // read then brings nothing, ev->partial still holds them.
        memcpy(buf, ev->partial, ev->partial_len);
        ssize_t n = ::read(ev->fd, buf + ev->partial_len, sizeof(buf) - ev->partial_len);
        // Interrupted by a signal before any data came: the read is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            /* Unplugged (ENODEV) or broken: stop reading and let go of any press, which would
             * otherwise stay held for ever. */
            LV_LOG_WARN("evdev: reading stopped: %s", strerror(errno));
            ::close(ev->fd);
            // Marks the descriptor as closed, so that later reads return early and delete_cb does
            // not close it a second time.
            ev->fd = -1;
            ev->queue.clear();
            ev->last.pressed = false;
            break;
        }
        if (n <= 0)
            break; /* nothing more now (a FIFO without writer reads as end of file) */
        size_t total = ev->partial_len + (size_t)n;
        size_t whole = total / sizeof(input_event);
        for (size_t i = 0; i < whole; i++) {
            input_event in;
            // Copied out because the byte buffer is not guaranteed to be aligned for input_event.
            memcpy(&in, buf + i * sizeof(input_event), sizeof(in));
            handle(ev, indev, in);
        }
        // With 24-byte records, 60 bytes hold two whole ones, and the remaining 12 are kept for
        // the next read.
        ev->partial_len = total - whole * sizeof(input_event);
        memcpy(ev->partial, buf + whole * sizeof(input_event), ev->partial_len);
        // A buffer that was not filled means the source is drained for now; a full one may have
        // more waiting, so the loop reads again.
        if (total < sizeof(buf))
            break;
    }
    if (!ev->queue.empty()) {
        ev->last = ev->queue.front();
        ev->queue.pop_front();
    }
    const Sample &s = ev->last;
    if (ev->type == LV_INDEV_TYPE_POINTER)
        data->point = to_display(ev, indev, s.x, s.y);
    else
        data->key = s.key;
    data->state = s.pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
    // Asks the toolkit to read again at once while samples are waiting, so a quick press and
    // release arrive as separate reads.
    data->continue_reading = !ev->queue.empty();
}

// Runs on LV_EVENT_DELETE, so the descriptor and the Evdev are released however the input device
// is deleted.
void delete_cb(lv_event_t *e)
{
    lv_indev_t *indev = (lv_indev_t *)lv_event_get_current_target(e);
    Evdev *ev = (Evdev *)lv_indev_get_driver_data(indev);
    if (!ev)
        return;
    if (ev->fd >= 0)
        ::close(ev->fd);
    lv_indev_set_driver_data(indev, nullptr);
    delete ev;
}

// Checks the read callback before trusting the driver data's type, so the setters do nothing on an
// input device that was not created here.
Evdev *get(lv_indev_t *indev)
{
    return lv_indev_get_read_cb(indev) == read_cb ? (Evdev *)lv_indev_get_driver_data(indev) : nullptr;
}

// Leaves min and max alone if the axis is missing or its range is empty, so a later call can
// override an earlier one without wiping it.
void read_axis(int fd, unsigned code, int *min, int *max)
{
    input_absinfo info;
    if (ioctl(fd, EVIOCGABS(code), &info) == 0 && info.maximum > info.minimum) {
        *min = info.minimum;
        *max = info.maximum;
    }
}

} // namespace

extern "C" {

lv_indev_t *lv_evdev_create(lv_indev_type_t indev_type, const char *dev_path)
{
    if (indev_type != LV_INDEV_TYPE_POINTER && indev_type != LV_INDEV_TYPE_KEYPAD) {
        LV_LOG_ERROR("evdev: only pointer and keypad devices are supported");
        return nullptr;
    }
    if (!dev_path || !*dev_path) {
        LV_LOG_ERROR("evdev: no device path");
        return nullptr;
    }
    // Non-blocking, because read_cb runs within the toolkit's own loop and must return when no
    // input is waiting.
    int fd = ::open(dev_path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        LV_LOG_ERROR("evdev: cannot open %s: %s", dev_path, strerror(errno));
        return nullptr;
    }
    Evdev *ev = new (std::nothrow) Evdev();
    // One check covers both failures: indev is null too when the Evdev could not be allocated, and
    // deleting a null pointer does nothing.
    lv_indev_t *indev = ev ? lv_indev_create() : nullptr;
    if (!indev) {
        delete ev;
        ::close(fd);
        return nullptr;
    }
    ev->fd = fd;
    ev->type = indev_type;
    if (indev_type == LV_INDEV_TYPE_POINTER) {
        /* Multi-touch screens report their range on the MT axes, others on ABS_X/ABS_Y. */
        read_axis(fd, ABS_X, &ev->min_x, &ev->max_x);
        read_axis(fd, ABS_Y, &ev->min_y, &ev->max_y);
        // Read after ABS_X and ABS_Y so that the multi-touch range wins where the device has one.
        read_axis(fd, ABS_MT_POSITION_X, &ev->min_x, &ev->max_x);
        read_axis(fd, ABS_MT_POSITION_Y, &ev->min_y, &ev->max_y);
        input_absinfo slot;
        // The kernel sends ABS_MT_SLOT only when the slot changes, so the one selected now has to
        // be asked for or the first records could be credited to the wrong contact.
        if (ioctl(fd, EVIOCGABS(ABS_MT_SLOT), &slot) == 0)
            ev->slot = slot.value;
    }
    lv_indev_set_type(indev, indev_type);
    lv_indev_set_driver_data(indev, ev);
    lv_indev_set_read_cb(indev, read_cb);
    lv_indev_add_event_cb(indev, delete_cb, LV_EVENT_DELETE, nullptr);
    return indev;
}

// Replaces the range read from the device. Samples are stored raw, so those already queued are
// scaled with the new range too.
void lv_evdev_set_calibration(lv_indev_t *indev, int min_x, int min_y, int max_x, int max_y)
{
    Evdev *ev = get(indev);
    if (!ev)
        return;
    ev->min_x = min_x;
    ev->min_y = min_y;
    ev->max_x = max_x;
    ev->max_y = max_y;
}

void lv_evdev_set_swap_axes(lv_indev_t *indev, bool swap_axes)
{
    Evdev *ev = get(indev);
    if (ev)
        ev->swap_axes = swap_axes;
}

void lv_evdev_delete(lv_indev_t *indev)
{
    lv_indev_delete(indev);
}

} /* extern "C" */
