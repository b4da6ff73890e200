/**
 * @file lv_indev.cpp
 * Input devices and the processing of their samples into input events.
 *
 * Any event handler may delete the pressed object, another object, the device itself or the
 * display. Every send is followed by a check: a deleted device or a forgotten press (reset_seq
 * moved) ends the processing of that sample at once.
 */
#include "lv_indev_private.h"
#include "../core/lv_obj_private.h"
#include "../core/lv_obj_scroll.h"
#include "../display/lv_display.h"
#include "../tick/lv_tick.h"
#include "../stdlib/lv_mem.h"
#include "../misc/lv_log.h"

namespace
{

// Devices in creation order, linked through next; lv_indev_create appends at the tail and
// lv_indev_delete unlinks. Being on this list is what makes a device handle valid for the public
// functions.
lv_indev_t *g_head = nullptr;
lv_indev_t *g_active = nullptr; /* the device being processed */
// One focus shared by all keypads, not one per device. obj_deleted clears it, so it does not
// outlive its object.
lv_obj_t *g_focused = nullptr;  /* where keypads send their keys */
// Set by the first lv_indev_create so that obj_deleted is registered once, however many devices
// follow.
bool g_observer_added = false;

/* Enough for any driver's buffered burst; guards against a read callback that never stops. */
constexpr int kMaxContinueReads = 64;

// Compares addresses and does not read through the argument, so null or the handle of a freed
// device just gives false. A device still counts as live while its DELETE handlers run, because it
// is unlinked after them.
bool is_live(const lv_indev_t *indev)
{
    for (lv_indev_t *i = g_head; i; i = i->next)
        if (i == indev)
            return true;
    return false;
}

// Drops the press silently: no event is sent. throw_obj, last_obj, the click streak and
// wait_until_release stay as they are, so callers that need those cleared do it themselves.
void forget_press(lv_indev_t *indev)
{
    indev->pointer.act_obj = nullptr;
    indev->pointer.scroll_obj = nullptr;
    indev->long_pr_sent = 0;
    indev->pr_timestamp = 0;
    indev->longpr_rep_timestamp = 0;
    indev->pointer.scroll_sum = {0, 0};
    indev->pointer.gesture_sum = {0, 0};
    indev->pointer.drag_started = 0;
    // Code that sends an event saves this counter first and compares it afterwards; a different
    // value tells it that the press it was working on is gone.
    indev->reset_seq++;
}

/* Objects about to be freed: drop every reference. A pressed object that goes makes its
 * device wait for the release, so the rest of that press cannot land on whatever lies beneath. */
void obj_deleted(lv_obj_t *obj)
{
    for (lv_indev_t *i = g_head; i; i = i->next) {
        if (i->pointer.act_obj == obj || i->pointer.scroll_obj == obj) {
            /* The pressed child went but the content it dragged stays: let that scroll end. */
            lv_obj_t *scrolled = i->pointer.scroll_obj != obj ? i->pointer.scroll_obj : nullptr;
            // This clears scroll_obj too, which is why the surviving scrolled object was saved
            // just above and is handed to throw_obj below.
            forget_press(i);
            if (scrolled)
                i->pointer.throw_obj = scrolled;
            if (i->state == LV_INDEV_STATE_PRESSED)
                i->wait_until_release = 1;
        }
        // Content in motion needs no press, so this is checked apart from the pressed object. The
        // speed goes with it, or the next throw would start from a stale vector.
        if (i->pointer.throw_obj == obj) {
            i->pointer.throw_obj = nullptr;
            i->pointer.scroll_throw_vect = {0, 0};
        }
        if (i->pointer.last_obj == obj)
            i->pointer.last_obj = nullptr;
        // The streak is matched by address, so a new object placed at the same address could
        // otherwise continue the old count.
        if (i->pointer.streak_obj == obj) {
            i->pointer.streak_obj = nullptr;
            i->pointer.streak_count = 0;
        }
    }
    if (g_focused == obj)
        g_focused = nullptr;
}

// The user data is the device that registered the callback. The display is compared as well, so a
// device that has moved to another display is left alone. With disp null, lv_indev_read falls back
// to the default display.
void display_deleted_cb(lv_event_t *e)
{
    lv_indev_t *indev = (lv_indev_t *)lv_event_get_user_data(e);
    if (is_live(indev) && indev->disp == lv_event_get_display(e)) {
        indev->disp = nullptr;
        forget_press(indev);
    }
}

// Keeps one delete callback per device, on the display it is attached to at present. A null
// display only detaches.
void attach_display(lv_indev_t *indev, lv_display_t *disp)
{
    if (indev->disp)
        lv_display_remove_event_cb_with_user_data(indev->disp, display_deleted_cb, indev);
    indev->disp = disp;
    if (disp)
        lv_display_add_event_cb(disp, display_deleted_cb, LV_EVENT_DELETE, indev);
}

/* Send an input event; false when processing of this sample must stop. Disabled objects get no
 * input events (they still take the hit, so the press does not fall through to what is behind). */
bool send(lv_indev_t *indev, lv_obj_t *obj, lv_event_code_t code, void *param)
{
    // A missing or disabled target returns true, meaning "carry on": nothing was sent, so nothing
    // can have changed.
    if (!obj)
        return true;
    if (lv_obj_has_state(obj, LV_STATE_DISABLED))
        return true;
    // The device can still be read after the handler deleted it, because lv_indev_delete postpones
    // the free while a read of that device is running.
    uint32_t seq = indev->reset_seq;
    lv_obj_send_event(obj, code, param);
    return !indev->deleted && indev->reset_seq == seq;
}

// Passes the device itself as the event parameter; lv_event_get_indev reads it back from there.
bool send_ptr(lv_indev_t *indev, lv_obj_t *obj, lv_event_code_t code)
{
    return send(indev, obj, code, indev);
}

/* ---- hit test ---- */

struct search_ctx {
    // Value of the global delete counter when the walk began; any difference later means that
    // object pointers held by the walk may be dangling.
    uint32_t del_count;
    bool aborted;
};

// Depth first, children before their parent and the last child first, so the top-most and deepest
// clickable object wins. A hidden object removes its whole subtree from the search, while one that
// is merely not clickable lets the hit go on to what lies behind it or to its parent.
lv_obj_t *search(lv_obj_t *obj, const lv_point_t *p, search_ctx *ctx)
{
    if (!obj || lv_obj_has_flag(obj, LV_OBJ_FLAG_HIDDEN))
        return nullptr;
    lv_area_t coords;
    lv_obj_get_coords(obj, &coords);
    // Children sticking out of their parent cannot be hit there unless the parent has
    // OVERFLOW_VISIBLE. The object itself is still tested below, even when the point is outside
    // its box.
    if (lv_area_is_point_on(&coords, p, 0) || lv_obj_has_flag(obj, LV_OBJ_FLAG_OVERFLOW_VISIBLE)) {
        for (int32_t i = (int32_t)lv_obj_get_child_count(obj) - 1; i >= 0; i--) {
            lv_obj_t *found = search(lv_obj_get_child(obj, i), p, ctx);
            // After an abort the child indexes of this level are no longer reliable, so the loop
            // must not take another step.
            if (found || ctx->aborted)
                return found;
        }
    }
    if (!lv_obj_has_flag(obj, LV_OBJ_FLAG_CLICKABLE))
        return nullptr;
    bool hit = lv_obj_hit_test(obj, p); /* may send LV_EVENT_HIT_TEST */
    if (lv_obj_get_delete_count() != ctx->del_count) {
        /* A hit-test handler deleted something: the tree walk cannot go on. */
        ctx->aborted = true;
        return nullptr;
    }
    return hit ? obj : nullptr;
}

// The abort flag is carried from layer to layer: once it is set, further calls return null without
// touching their tree.
lv_obj_t *search_root(lv_obj_t *root, const lv_point_t *p, bool *aborted)
{
    if (!root || *aborted)
        return nullptr;
    search_ctx ctx = {lv_obj_get_delete_count(), false};
    lv_obj_t *found = search(root, p, &ctx);
    *aborted = ctx.aborted;
    return found;
}

/* The top-most object under p: system layer, top layer, active screen, bottom layer. */
lv_obj_t *pointer_search(lv_indev_t *indev, lv_display_t *disp, const lv_point_t *p)
{
    // Updating the layout can run event handlers, so the device and the press are checked again
    // before the layers are searched.
    uint32_t seq = indev->reset_seq;
    lv_obj_t *scr = lv_display_get_screen_active(disp);
    if (scr)
        lv_obj_update_layout(scr);
    lv_obj_t *top = lv_display_get_layer_top(disp);
    if (top)
        lv_obj_update_layout(top);
    if (indev->deleted || seq != indev->reset_seq)
        return nullptr;
    bool aborted = false;
    lv_obj_t *found = search_root(lv_display_get_layer_sys(disp), p, &aborted);
    if (!found)
        found = search_root(top, p, &aborted);
    // The active screen is asked for again instead of reusing scr, so a screen loaded during the
    // layout update is the one searched.
    if (!found)
        found = search_root(lv_display_get_screen_active(disp), p, &aborted);
    if (!found)
        found = search_root(lv_display_get_layer_bottom(disp), p, &aborted);
    return aborted ? nullptr : found;
}

/* ---- focus ---- */

bool set_focus(lv_indev_t *indev, lv_obj_t *obj)
{
    // Focusing the focused object again does nothing, so no second FOCUSED event goes out.
    if (g_focused == obj)
        return true;
    lv_obj_t *old = g_focused;
    // Stored before DEFOCUSED is sent: the handler already sees the new focus, and if it deletes
    // the new object, obj_deleted can clear this pointer.
    g_focused = obj;
    // The device is null when focus is set outside input processing; the stop checks below are
    // then skipped and the result is true.
    uint32_t seq = indev ? indev->reset_seq : 0;
    if (old) {
        lv_obj_remove_state(old, LV_STATE_FOCUSED | LV_STATE_FOCUS_KEY | LV_STATE_EDITED);
        lv_obj_send_event(old, LV_EVENT_DEFOCUSED, indev);
        if (indev && (indev->deleted || indev->reset_seq != seq))
            return false;
    }
    // The DEFOCUSED handler may have moved the focus elsewhere or deleted obj. In both cases
    // g_focused no longer equals obj, and obj must not be touched.
    if (obj && g_focused == obj) {
        lv_obj_add_state(obj, LV_STATE_FOCUSED);
        lv_obj_send_event(obj, LV_EVENT_FOCUSED, indev);
        if (indev && (indev->deleted || indev->reset_seq != seq))
            return false;
        if (g_focused == obj && lv_obj_has_flag(obj, LV_OBJ_FLAG_SCROLL_ON_FOCUS)) {
            lv_obj_scroll_to_view_recursive(obj, LV_ANIM_ON);
            if (indev && (indev->deleted || indev->reset_seq != seq))
                return false;
        }
    }
    return true;
}

// An object that cannot take focus leaves the old focus in place and returns true, so the press
// goes on normally. False means that a focus handler ended the press.
bool click_focus(lv_indev_t *indev, lv_obj_t *obj)
{
    if (!lv_obj_has_flag(obj, LV_OBJ_FLAG_CLICK_FOCUSABLE) || lv_obj_has_state(obj, LV_STATE_DISABLED))
        return true;
    return set_focus(indev, obj);
}

/* ---- pointer ---- */

/* Once the drag passes scroll_limit the scroll code picks the scrollable object and sets
 * pointer.scroll_obj. While scroll_obj is set the press is not searched again (no PRESS_LOST),
 * and no long press, gesture or click is sent. */
bool scroll_handler(lv_indev_t *indev)
{
    // The sum runs over the whole press, so slow drags count too: with a limit of 10, three moves
    // of 4 give 12 and start the drag. drag_started then stays set even if the pointer comes back.
    indev->pointer.scroll_sum.x += indev->pointer.vect.x;
    indev->pointer.scroll_sum.y += indev->pointer.vect.y;
    if (!indev->pointer.drag_started && (LV_ABS(indev->pointer.scroll_sum.x) > indev->scroll_limit ||
                                         LV_ABS(indev->pointer.scroll_sum.y) > indev->scroll_limit))
        indev->pointer.drag_started = 1;
    return lv_indev_scroll_drag(indev);
}

bool gesture_handler(lv_indev_t *indev)
{
    // At most one gesture per press; gesture_sent is cleared when the next object is pressed.
    if (indev->pointer.scroll_obj || indev->pointer.gesture_sent)
        return true;
    lv_obj_t *gobj = indev->pointer.act_obj;
    // Climbs to the first ancestor without GESTURE_BUBBLE. If every ancestor has the flag, the
    // walk runs off the root and no gesture is reported.
    while (gobj && lv_obj_has_flag(gobj, LV_OBJ_FLAG_GESTURE_BUBBLE))
        gobj = lv_obj_get_parent(gobj);
    if (!gobj)
        return true;
    lv_point_t v = indev->pointer.vect;
    /* Slow movement is not a swipe: start counting again. */
    if (LV_ABS(v.x) < indev->gesture_min_velocity && LV_ABS(v.y) < indev->gesture_min_velocity)
        indev->pointer.gesture_sum = {0, 0};
    // The current movement counts even after a restart. With a limit of 50 and a minimum velocity
    // of 3, steps of 20, 20, 20 reach 60 and fire on the third, while 20, 20, 1, 20 has only 21 at
    // the end.
    indev->pointer.gesture_sum.x += v.x;
    indev->pointer.gesture_sum.y += v.y;
    lv_point_t s = indev->pointer.gesture_sum;
    if (LV_ABS(s.x) <= indev->gesture_limit && LV_ABS(s.y) <= indev->gesture_limit)
        return true;
    indev->pointer.gesture_sent = 1;
    // The larger axis decides and a tie goes to the vertical one: a sum of (-60, 60) is reported
    // as LV_DIR_BOTTOM.
    if (LV_ABS(s.x) > LV_ABS(s.y))
        indev->pointer.gesture_dir = s.x > 0 ? LV_DIR_RIGHT : LV_DIR_LEFT;
    else
        indev->pointer.gesture_dir = s.y > 0 ? LV_DIR_BOTTOM : LV_DIR_TOP;
    return send_ptr(indev, gobj, LV_EVENT_GESTURE);
}

// Runs for each pressed sample: stop a throw, find the object, announce a change of object, then
// PRESSING, scrolling, gesture and long press. Every step can end the sample, so later steps may
// rely on the press still being valid.
void pointer_press(lv_indev_t *indev, lv_display_t *disp)
{
    auto &ptr = indev->pointer;
    if (indev->wait_until_release)
        return;

    if (!ptr.act_obj && ptr.throw_obj) {
        /* Touching thrown content stops it where it is. */
        uint32_t seq = indev->reset_seq;
        lv_indev_scroll_throw_stop(indev);
        if (indev->deleted || seq != indev->reset_seq)
            return;
    }
    lv_obj_t *obj = ptr.act_obj;
    // An object with PRESS_LOCK, or one whose press has become a scroll, keeps the press when the
    // pointer leaves it. For others the search is repeated on each sample, and sliding off ends in
    // PRESS_LOST.
    if (!obj || (!ptr.scroll_obj && !lv_obj_has_flag(obj, LV_OBJ_FLAG_PRESS_LOCK))) {
        uint32_t seq = indev->reset_seq;
        obj = pointer_search(indev, disp, &ptr.act_point);
        if (indev->deleted || seq != indev->reset_seq)
            return;
    }

    if (obj != ptr.act_obj) {
        // Makes the movement computed below zero for this sample, so the newly pressed object does
        // not receive the jump from the previous position.
        ptr.last_point = ptr.act_point;
        if (ptr.act_obj) {
            lv_obj_t *lost = ptr.act_obj;
            // Cleared before the event: if the handler deletes this object, obj_deleted no longer
            // takes it for the pressed one, and the object found under the pointer can still get
            // its press.
            ptr.act_obj = nullptr;
            uint32_t dels = lv_obj_get_delete_count();
            if (!send_ptr(indev, lost, LV_EVENT_PRESS_LOST))
                return;
            /* The handler may have deleted what was found; the next read searches again. */
            if (dels != lv_obj_get_delete_count() && obj && !lv_obj_is_valid(obj))
                return;
        }
        ptr.act_obj = obj;
        ptr.last_obj = obj;
        if (obj) {
            uint32_t now = lv_tick_get();
            indev->pr_timestamp = now;
            indev->long_pr_sent = 0;
            ptr.scroll_sum = {0, 0};
            ptr.gesture_sum = {0, 0};
            ptr.gesture_sent = 0;
            ptr.drag_started = 0;
            ptr.vect = {0, 0};
            ptr.press_point = ptr.act_point;
            lv_point_t d = {ptr.act_point.x - ptr.streak_point.x, ptr.act_point.y - ptr.streak_point.y};
            // A press continues the streak on the same object, soon enough after the last release
            // and within scroll_limit on both axes. The count cycles 1, 2, 3, 1, so a fourth quick
            // click is a single click again.
            if (ptr.streak_obj == obj && ptr.streak_count > 0 &&
                lv_tick_diff(now, ptr.streak_release_time) < LV_INDEV_DEF_CLICK_STREAK_TIME &&
                LV_ABS(d.x) <= indev->scroll_limit && LV_ABS(d.y) <= indev->scroll_limit)
                ptr.streak_count = (uint8_t)(ptr.streak_count % 3 + 1);
            else
                ptr.streak_count = 1;
            ptr.streak_obj = obj;
            ptr.streak_point = ptr.act_point;

            if (!send_ptr(indev, obj, LV_EVENT_PRESSED))
                return;
            if (indev->wait_until_release)
                return;
            if (!click_focus(indev, obj))
                return;
        }
    }

    // Movement since the previous sample; pointer_proc stores last_point after each sample. The
    // scroll and gesture code below both read this value, so it must be set before them.
    ptr.vect.x = ptr.act_point.x - ptr.last_point.x;
    ptr.vect.y = ptr.act_point.y - ptr.last_point.y;
    obj = ptr.act_obj;
    if (!obj)
        return;
    if (!send_ptr(indev, obj, LV_EVENT_PRESSING) || indev->wait_until_release)
        return;
    if (!scroll_handler(indev))
        return;
    if (!gesture_handler(indev))
        return;
    // Checked after scroll_handler, which may have just turned this press into a scroll; from then
    // on no long press is sent.
    if (ptr.scroll_obj)
        return;
    if (!indev->long_pr_sent) {
        // With a long press time of 400 and a repeat time of 100, LONG_PRESSED goes out on the
        // first sample later than 400 after the press, and each repeat on the first sample more
        // than 100 after the one before.
        if (lv_tick_elaps(indev->pr_timestamp) > indev->long_press_time) {
            indev->long_pr_sent = 1;
            indev->longpr_rep_timestamp = lv_tick_get();
            send_ptr(indev, obj, LV_EVENT_LONG_PRESSED);
        }
    } else if (lv_tick_elaps(indev->longpr_rep_timestamp) > indev->long_press_repeat_time) {
        indev->longpr_rep_timestamp = lv_tick_get();
        send_ptr(indev, obj, LV_EVENT_LONG_PRESSED_REPEAT);
    }
}

// Runs for each released sample, not just the first. The first one, with an object still pressed,
// sends RELEASED and the clicks; later ones find act_obj null and only drive the throw through
// lv_indev_scroll_release.
void pointer_release(lv_indev_t *indev)
{
    auto &ptr = indev->pointer;
    if (indev->wait_until_release) {
        // Saved first because forget_press clears act_obj. It is null when the press was dropped
        // by a deletion, and then no event is sent.
        lv_obj_t *held = ptr.act_obj;
        forget_press(indev);
        ptr.last_obj = nullptr;
        indev->wait_until_release = 0;
        /* The object still shows as pressed; let it know the press is over. */
        if (held)
            send_ptr(indev, held, LV_EVENT_PRESS_LOST);
        return;
    }
    lv_obj_t *obj = ptr.act_obj;
    if (obj) {
        // Taken before any event, since the fields are reset here and handlers can change them. A
        // press that turned into a scroll gets RELEASED but no click of any kind.
        bool clicks = ptr.scroll_obj == nullptr;
        bool long_pressed = indev->long_pr_sent;
        uint8_t streak = ptr.streak_count;
        indev->pr_timestamp = 0;
        indev->longpr_rep_timestamp = 0;
        indev->long_pr_sent = 0;
        ptr.streak_release_time = lv_tick_get();
        if (long_pressed)
            ptr.streak_count = 0; /* a long press ends the click streak */
        uint32_t seq = indev->reset_seq;
        if (!send_ptr(indev, obj, LV_EVENT_RELEASED))
            return;
        if (clicks) {
            if (!long_pressed) {
                if (!send_ptr(indev, obj, LV_EVENT_SHORT_CLICKED))
                    return;
                static const lv_event_code_t streak_codes[] = {LV_EVENT_SINGLE_CLICKED, LV_EVENT_DOUBLE_CLICKED,
                                                               LV_EVENT_TRIPLE_CLICKED};
                // The streak picks the event: a second quick click has streak 2, index 1, and
                // sends DOUBLE_CLICKED. It comes in addition to SHORT_CLICKED and CLICKED.
                if (streak >= 1 && streak <= 3 && !send_ptr(indev, obj, streak_codes[streak - 1]))
                    return;
            }
            // Also sent after a long press, unlike the short and streak clicks.
            if (!send_ptr(indev, obj, LV_EVENT_CLICKED))
                return;
        }
        if (seq != indev->reset_seq)
            return;
        ptr.act_obj = nullptr; /* kept until here so that deleting it stops the sequence */
    }
    ptr.scroll_sum = {0, 0};
    ptr.drag_started = 0;
    lv_indev_scroll_release(indev); /* ends the drag, moves its throw on */
}

void pointer_proc(lv_indev_t *indev, lv_indev_data_t *data, lv_display_t *disp)
{
    int32_t w = lv_display_get_horizontal_resolution(disp);
    int32_t h = lv_display_get_vertical_resolution(disp);
    lv_point_t p = data->point;
    // Points outside the display are moved to its edge: on a width of 320, x = 400 becomes 319 and
    // x = -5 becomes 0. A resolution of 0 gives 0.
    p.x = LV_CLAMP(0, p.x, w > 0 ? w - 1 : 0);
    p.y = LV_CLAMP(0, p.y, h > 0 ? h - 1 : 0);
    indev->pointer.act_point = p;
    if (indev->state == LV_INDEV_STATE_PRESSED)
        pointer_press(indev, disp);
    else
        pointer_release(indev);
    // Done even when a handler cut the sample short, so the next movement is measured from this
    // point.
    if (!indev->deleted)
        indev->pointer.last_point = indev->pointer.act_point;
}

/* ---- keypad ---- */

bool send_key(lv_indev_t *indev, lv_obj_t *obj, uint32_t key)
{
    // The handler gets the address of this local copy, so the key can be read only while the event
    // is being sent; see lv_event_get_key.
    return send(indev, obj, LV_EVENT_KEY, &key);
}

// Only ENTER acts like a pointer press with RELEASED and clicks; for other keys just the
// long-press state is reset.
void keypad_release(lv_indev_t *indev, uint32_t key)
{
    bool long_pressed = indev->long_pr_sent;
    indev->pr_timestamp = 0;
    indev->long_pr_sent = 0;
    lv_obj_t *obj = g_focused;
    if (!obj || key != LV_KEY_ENTER)
        return;
    if (!send_ptr(indev, obj, LV_EVENT_RELEASED))
        return;
    // Keypads do not set act_obj, so deleting the focused object does not move reset_seq and
    // send_ptr cannot notice it. That is why the object is checked separately before each further
    // event.
    if (!long_pressed && (!lv_obj_is_valid(obj) || !send_ptr(indev, obj, LV_EVENT_SHORT_CLICKED)))
        return;
    if (lv_obj_is_valid(obj))
        send_ptr(indev, obj, LV_EVENT_CLICKED);
}

void keypad_proc(lv_indev_t *indev, lv_indev_data_t *data)
{
    uint32_t key = data->key;
    uint32_t prev_key = indev->keypad.last_key;
    lv_indev_state_t prev = indev->prev_state;
    indev->keypad.last_key = key;

    // Example: key A is held and the next sample reports B as pressed. A is released first, then
    // prev is set to RELEASED so that B is handled below as a new press.
    if (data->state == LV_INDEV_STATE_PRESSED && prev == LV_INDEV_STATE_PRESSED && key != prev_key) {
        /* Another key went down without a release in between: end the old one first. */
        uint32_t seq = indev->reset_seq;
        keypad_release(indev, prev_key);
        if (indev->deleted || seq != indev->reset_seq)
            return;
        prev = LV_INDEV_STATE_RELEASED;
    }

    // Read only after the release above, whose handlers may have moved the focus.
    lv_obj_t *obj = g_focused;
    if (data->state == LV_INDEV_STATE_PRESSED && prev == LV_INDEV_STATE_RELEASED) {
        // The timer starts even with nothing focused, so an object that gets the focus while the
        // key is held sees the time since the real key press.
        indev->pr_timestamp = lv_tick_get();
        indev->long_pr_sent = 0;
        if (!obj)
            return;
        if (!send_key(indev, obj, key))
            return;
        if (key == LV_KEY_ENTER && lv_obj_is_valid(obj))
            send_ptr(indev, obj, LV_EVENT_PRESSED);
        else if (key == LV_KEY_ESC && lv_obj_is_valid(obj))
            send_ptr(indev, obj, LV_EVENT_CANCEL);
    } else if (data->state == LV_INDEV_STATE_PRESSED) {
        if (!obj)
            return;
        if (key == LV_KEY_ENTER && !send_ptr(indev, obj, LV_EVENT_PRESSING))
            return;
        if (!lv_obj_is_valid(obj))
            return;
        // The delay runs for every key, but only ENTER reports it. With times of 400 and 100, a
        // held arrow sends KEY at once, nothing at 400, and its first repeat soon after 500.
        if (!indev->long_pr_sent) {
            if (lv_tick_elaps(indev->pr_timestamp) > indev->long_press_time) {
                indev->long_pr_sent = 1;
                indev->longpr_rep_timestamp = lv_tick_get();
                if (key == LV_KEY_ENTER)
                    send_ptr(indev, obj, LV_EVENT_LONG_PRESSED);
            }
        } else if (lv_tick_elaps(indev->longpr_rep_timestamp) > indev->long_press_repeat_time) {
            indev->longpr_rep_timestamp = lv_tick_get();
            if (key == LV_KEY_ENTER)
                send_ptr(indev, obj, LV_EVENT_LONG_PRESSED_REPEAT);
            else
                send_key(indev, obj, key); /* held keys repeat */
        }
    } else if (prev == LV_INDEV_STATE_PRESSED) {
        /* The read callback may clear the key on release: the released key is the pressed one. */
        indev->keypad.last_key = prev_key;
        keypad_release(indev, prev_key);
    }
}

// Callers must have unlinked the device and seen reading at 0; otherwise lv_indev_read would go on
// using freed memory.
void free_indev(lv_indev_t *indev)
{
    indev->event_list.is_traversing = 0;
    lv_event_remove_all(&indev->event_list);
    lv_free(indev);
}

// Walks the handler list twice, the second time only if the first pass returned OK and the device
// survived. The event is a local on the stack, so it must be popped before returning; being pushed
// is what lets lv_event_mark_deleted reach it.
lv_result_t send_indev_event(lv_indev_t *indev, lv_event_code_t code, void *param)
{
    lv_event_t e = {};
    e.current_target = indev;
    e.original_target = indev;
    e.code = code;
    e.param = param;
    lv_event_push(&e);
    lv_result_t res = lv_event_send(&indev->event_list, &e, true);
    if (res == LV_RESULT_OK && !e.deleted)
        res = lv_event_send(&indev->event_list, &e, false);
    lv_event_pop(&e);
    return e.deleted ? LV_RESULT_INVALID : res;
}

} // namespace

extern "C" {

lv_indev_t *lv_indev_create(void)
{
    lv_indev_t *indev = (lv_indev_t *)lv_malloc_zeroed(sizeof(lv_indev_t));
    if (!indev)
        return nullptr;
    // Made before the device is linked, so a failure here only has to free the memory.
    indev->read_timer = lv_timer_create(lv_indev_read_timer_cb, LV_INDEV_DEF_READ_PERIOD, indev);
    if (!indev->read_timer) {
        lv_free(indev);
        return nullptr;
    }
    if (!g_observer_added) {
        lv_obj_add_delete_observer(obj_deleted);
        g_observer_added = true;
    }
    // With type NONE and no read callback, lv_indev_read returns at once; the device stays idle
    // until both have been set.
    indev->type = LV_INDEV_TYPE_NONE;
    indev->enabled = 1;
    indev->long_press_time = LV_INDEV_DEF_LONG_PRESS_TIME;
    indev->long_press_repeat_time = LV_INDEV_DEF_LONG_PRESS_REPEAT_TIME;
    indev->scroll_limit = LV_INDEV_DEF_SCROLL_LIMIT;
    indev->gesture_limit = LV_INDEV_DEF_GESTURE_LIMIT;
    indev->gesture_min_velocity = LV_INDEV_DEF_GESTURE_MIN_VELOCITY;
    attach_display(indev, lv_display_get_default());
    lv_indev_t **pp = &g_head;
    while (*pp)
        pp = &(*pp)->next;
    *pp = indev;
    return indev;
}

void lv_indev_delete(lv_indev_t *indev)
{
    if (!is_live(indev) || indev->deleted)
        return;
    indev->deleted = 1; /* a delete from inside the DELETE handlers does nothing more */
    // Sent while the device is still linked and attached, so handlers can use its getters.
    send_indev_event(indev, LV_EVENT_DELETE, nullptr);
    lv_indev_t **pp = &g_head;
    while (*pp && *pp != indev)
        pp = &(*pp)->next;
    if (*pp)
        *pp = indev->next;
    /* After an lv_deinit that left devices behind, the timer is gone and its memory may serve
     * another timer: delete only what is still this device's. */
    if (lv_timer_is_valid(indev->read_timer) && lv_timer_get_user_data(indev->read_timer) == indev)
        lv_timer_delete(indev->read_timer);
    indev->read_timer = nullptr;
    if (indev->disp)
        lv_display_remove_event_cb_with_user_data(indev->disp, display_deleted_cb, indev);
    indev->disp = nullptr;
    if (g_active == indev)
        g_active = nullptr;
    // Flags events of this device that are still being sent, so that send_indev_event returns
    // LV_RESULT_INVALID to its caller.
    lv_event_mark_deleted(indev);
    if (indev->reading == 0)
        free_indev(indev); /* else lv_indev_read frees it when it unwinds */
}

// Null starts the iteration and returns the first device. A handle no longer on the list ends it,
// so fetch the next device before deleting the current one.
lv_indev_t *lv_indev_get_next(lv_indev_t *indev)
{
    if (!indev)
        return g_head;
    return is_live(indev) ? indev->next : nullptr;
}

void lv_indev_read(lv_indev_t *indev)
{
    // The reading check stops recursion: a handler that reads its own device again returns here,
    // while reading a different device from a handler is allowed.
    if (!is_live(indev) || !indev->enabled || !indev->read_cb || indev->reading)
        return;
    if (indev->type != LV_INDEV_TYPE_POINTER && indev->type != LV_INDEV_TYPE_KEYPAD)
        return;
    indev->reading++;
    // Kept for nested reads, so that lv_indev_active names the outer device again once the inner
    // read has finished.
    lv_indev_t *prev_active = g_active;
    g_active = indev;
    for (int n = 0; n < kMaxContinueReads; n++) {
        // Looked up anew each round, because handlers of the previous sample may have deleted or
        // changed the display.
        lv_display_t *disp = indev->disp ? indev->disp : lv_display_get_default();
        lv_indev_data_t data = {};
        /* A callback that reports no point on release keeps the last one. */
        data.point = indev->pointer.act_point;
        data.key = indev->keypad.last_key;
        data.state = indev->state;
        indev->read_cb(indev, &data);
        if (indev->deleted)
            break;
        // keypad_proc needs the old state to tell a new press from a held key. Any reported value
        // other than PRESSED counts as released.
        indev->prev_state = indev->state;
        indev->state = data.state == LV_INDEV_STATE_PRESSED ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
        if (indev->type == LV_INDEV_TYPE_POINTER) {
            if (disp)
                pointer_proc(indev, &data, disp);
        } else if (indev->type == LV_INDEV_TYPE_KEYPAD) {
            keypad_proc(indev, &data);
        }
        if (indev->deleted || !data.continue_reading)
            break;
    }
    g_active = prev_active == indev ? nullptr : prev_active;
    // The outer device may have been deleted by a handler during this nested read.
    if (g_active && !is_live(g_active))
        g_active = nullptr;
    indev->reading--;
    if (indev->deleted && indev->reading == 0)
        free_indev(indev);
}

void lv_indev_read_timer_cb(lv_timer_t *timer)
{
    lv_indev_read((lv_indev_t *)lv_timer_get_user_data(timer));
}

lv_timer_t *lv_indev_get_read_timer(lv_indev_t *indev)
{
    return is_live(indev) ? indev->read_timer : nullptr;
}

void lv_indev_set_type(lv_indev_t *indev, lv_indev_type_t indev_type)
{
    if (!is_live(indev))
        return;
    indev->type = indev_type;
    // Press data gathered under the old type would be meaningless to the new one.
    forget_press(indev);
}

lv_indev_type_t lv_indev_get_type(const lv_indev_t *indev)
{
    return is_live(indev) ? indev->type : LV_INDEV_TYPE_NONE;
}

void lv_indev_set_read_cb(lv_indev_t *indev, lv_indev_read_cb_t read_cb)
{
    if (is_live(indev))
        indev->read_cb = read_cb;
}

lv_indev_read_cb_t lv_indev_get_read_cb(lv_indev_t *indev)
{
    return is_live(indev) ? indev->read_cb : nullptr;
}

void lv_indev_set_display(lv_indev_t *indev, lv_display_t *disp)
{
    if (!is_live(indev) || indev->disp == disp)
        return;
    // The position of the press belongs to the old display, so the press is dropped, without a
    // PRESS_LOST event.
    forget_press(indev);
    attach_display(indev, disp);
}

lv_display_t *lv_indev_get_display(const lv_indev_t *indev)
{
    return is_live(indev) ? indev->disp : nullptr;
}

void lv_indev_set_user_data(lv_indev_t *indev, void *user_data)
{
    if (is_live(indev))
        indev->user_data = user_data;
}

void *lv_indev_get_user_data(const lv_indev_t *indev)
{
    return is_live(indev) ? indev->user_data : nullptr;
}

void lv_indev_set_driver_data(lv_indev_t *indev, void *driver_data)
{
    if (is_live(indev))
        indev->driver_data = driver_data;
}

void *lv_indev_get_driver_data(const lv_indev_t *indev)
{
    return is_live(indev) ? indev->driver_data : nullptr;
}

void lv_indev_enable(lv_indev_t *indev, bool en)
{
    if (!indev) {
        // Null applies the setting to every device.
        for (lv_indev_t *i = g_head; i; i = i->next)
            lv_indev_enable(i, en);
        return;
    }
    if (!is_live(indev))
        return;
    indev->enabled = en ? 1 : 0;
    if (!en) {
        forget_press(indev);
        // Nothing is sent to the pressed object. A key still down when the device is enabled again
        // is then seen as a new press instead of a held one.
        indev->state = LV_INDEV_STATE_RELEASED;
    }
}

void lv_indev_set_long_press_time(lv_indev_t *indev, uint16_t long_press_time)
{
    // Compared on each sample, so a change also affects a press already under way.
    if (is_live(indev))
        indev->long_press_time = long_press_time;
}

void lv_indev_set_long_press_repeat_time(lv_indev_t *indev, uint16_t long_press_repeat_time)
{
    if (is_live(indev))
        indev->long_press_repeat_time = long_press_repeat_time;
}

// Used for two things: how far a press must move to become a drag, and how far apart two presses
// may be to count as one click streak.
void lv_indev_set_scroll_limit(lv_indev_t *indev, uint8_t scroll_limit)
{
    if (is_live(indev))
        indev->scroll_limit = scroll_limit;
}

// Not null only while lv_indev_read is working on a device, that is inside its read callback and
// the events it sends.
lv_indev_t *lv_indev_active(void)
{
    return g_active && !g_active->deleted ? g_active : nullptr;
}

lv_indev_state_t lv_indev_get_state(const lv_indev_t *indev)
{
    return is_live(indev) ? indev->state : LV_INDEV_STATE_RELEASED;
}

// Gives the last position after limiting it to the display; (0, 0) for keypads and unknown
// devices.
void lv_indev_get_point(const lv_indev_t *indev, lv_point_t *point)
{
    if (!point)
        return;
    if (is_live(indev) && indev->type == LV_INDEV_TYPE_POINTER)
        *point = indev->pointer.act_point;
    else
        *point = {0, 0};
}

uint32_t lv_indev_get_key(const lv_indev_t *indev)
{
    return is_live(indev) && indev->type == LV_INDEV_TYPE_KEYPAD ? indev->keypad.last_key : 0;
}

// Keeps the direction of the last gesture after the press has ended, so it is best read in a
// GESTURE handler.
lv_dir_t lv_indev_get_gesture_dir(const lv_indev_t *indev)
{
    return is_live(indev) ? indev->pointer.gesture_dir : LV_DIR_NONE;
}

void lv_indev_get_vect(const lv_indev_t *indev, lv_point_t *point)
{
    if (!point)
        return;
    if (is_live(indev) && indev->type == LV_INDEV_TYPE_POINTER)
        *point = indev->pointer.vect;
    else
        *point = {0, 0};
}

lv_obj_t *lv_indev_get_active_obj(void)
{
    lv_indev_t *a = lv_indev_active();
    return a ? a->pointer.act_obj : nullptr;
}

lv_obj_t *lv_indev_get_scroll_obj(const lv_indev_t *indev)
{
    return is_live(indev) ? indev->pointer.scroll_obj : nullptr;
}

void lv_indev_wait_release(lv_indev_t *indev)
{
    if (!is_live(indev))
        return;
    // act_obj is left set on purpose: pointer_release needs it to send PRESS_LOST when the pointer
    // finally goes up. The counter below ends the sample being processed.
    indev->wait_until_release = 1;
    indev->reset_seq++;
}

void lv_indev_reset(lv_indev_t *indev, lv_obj_t *obj)
{
    if (!indev) {
        for (lv_indev_t *i = g_head; i; i = i->next)
            lv_indev_reset(i, obj);
        return;
    }
    if (!is_live(indev))
        return;
    // With an object given, the reset applies only if this device has it as pressed, last or
    // scrolled object; null resets in any case.
    if (obj && indev->pointer.act_obj != obj && indev->pointer.last_obj != obj && indev->pointer.scroll_obj != obj)
        return;
    // Unlike lv_indev_wait_release this does not wait: if the pointer is still down, the next
    // sample searches again and sends a new PRESSED.
    forget_press(indev);
    indev->pointer.last_obj = nullptr;
}

// Searches only the tree below obj, with the same rules as a real press. Hit-test handlers may
// run, and null is also returned when one of them deletes an object.
lv_obj_t *lv_indev_search_obj(lv_obj_t *obj, const lv_point_t *point)
{
    if (!obj || !point)
        return nullptr;
    bool aborted = false;
    lv_obj_t *found = search_root(obj, point, &aborted);
    return aborted ? nullptr : found;
}

lv_obj_t *lv_indev_get_focused(void)
{
    return g_focused;
}

// Null removes the focus. Called from an input handler, the active device becomes the parameter of
// the focus events; elsewhere the parameter is null.
void lv_indev_set_focused(lv_obj_t *obj)
{
    if (obj && !lv_obj_is_valid(obj))
        return;
    set_focus(lv_indev_active(), obj);
}

lv_event_dsc_t *lv_indev_add_event_cb(lv_indev_t *indev, lv_event_cb_t event_cb, lv_event_code_t filter,
                                      void *user_data)
{
    return is_live(indev) ? lv_event_add(&indev->event_list, event_cb, filter, user_data) : nullptr;
}

uint32_t lv_indev_get_event_count(lv_indev_t *indev)
{
    return is_live(indev) ? lv_event_get_count(&indev->event_list) : 0;
}

lv_event_dsc_t *lv_indev_get_event_dsc(lv_indev_t *indev, uint32_t index)
{
    return is_live(indev) ? lv_event_get_dsc(&indev->event_list, index) : nullptr;
}

bool lv_indev_remove_event(lv_indev_t *indev, uint32_t index)
{
    return is_live(indev) ? lv_event_remove(&indev->event_list, index) : false;
}

uint32_t lv_indev_remove_event_cb_with_user_data(lv_indev_t *indev, lv_event_cb_t event_cb, void *user_data)
{
    return is_live(indev) ? lv_event_remove_cb_with_user_data(&indev->event_list, event_cb, user_data) : 0;
}

lv_result_t lv_indev_send_event(lv_indev_t *indev, lv_event_code_t code, void *param)
{
    return is_live(indev) ? send_indev_event(indev, code, param) : LV_RESULT_INVALID;
}

lv_indev_t *lv_event_get_indev(lv_event_t *e)
{
    switch (lv_event_get_code(e)) {
    case LV_EVENT_KEY:
        // The parameter of a KEY event is the address of the key, so the device has to come from
        // the one being processed.
        return lv_indev_active();
    case LV_EVENT_PRESSED:
    case LV_EVENT_PRESSING:
    case LV_EVENT_PRESS_LOST:
    case LV_EVENT_SHORT_CLICKED:
    case LV_EVENT_SINGLE_CLICKED:
    case LV_EVENT_DOUBLE_CLICKED:
    case LV_EVENT_TRIPLE_CLICKED:
    case LV_EVENT_LONG_PRESSED:
    case LV_EVENT_LONG_PRESSED_REPEAT:
    case LV_EVENT_CLICKED:
    case LV_EVENT_RELEASED:
    case LV_EVENT_GESTURE:
    case LV_EVENT_FOCUSED:
    case LV_EVENT_DEFOCUSED:
    case LV_EVENT_CANCEL: {
        void *p = lv_event_get_param(e);
        // is_live only compares addresses, so an event sent by hand with null or some other
        // pointer as its parameter gives null.
        return is_live((lv_indev_t *)p) ? (lv_indev_t *)p : nullptr;
    }
    default:
        return nullptr;
    }
}

uint32_t lv_event_get_key(lv_event_t *e)
{
    if (lv_event_get_code(e) != LV_EVENT_KEY)
        return 0;
    const uint32_t *k = (const uint32_t *)lv_event_get_param(e);
    return k ? *k : 0;
}

void lv_indev_core_deinit(void)
{
    while (g_head)
        lv_indev_delete(g_head);
    // Cleared after the loop, since DELETE handlers run during it and may still set the focus.
    g_focused = nullptr;
    g_active = nullptr;
}

} /* extern "C" */
