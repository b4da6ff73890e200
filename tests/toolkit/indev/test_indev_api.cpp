/* The device list and the calls the web mirror makes on other devices: enumerate, wrap a
 * device's read callback, DELETE events, deletion from inside the device's own callbacks. */
#include "input_fixture.h"

namespace
{
// Shared through file scope because a read callback is a plain function pointer and cannot capture
// test variables. The test that uses these sets both again before it installs the wrapper.
int g_reads;
lv_indev_read_cb_t g_prev_cb;

// Counts the read and then passes the same arguments on, so the device reports what it would
// without the wrapper. The saved pointer is called without a null check, so it must be stored
// before this function is installed.
void wrapped_read(lv_indev_t *indev, lv_indev_data_t *data)
{
    g_reads++;
    g_prev_cb(indev, data);
}

// Reports a press and then deletes the device being read, so the caller gets data for a device
// that no longer exists when this returns.
void self_deleting_read(lv_indev_t *indev, lv_indev_data_t *data)
{
    data->state = LV_INDEV_STATE_PRESSED;
    lv_indev_delete(indev);
}

// A scripted queue of four samples that reaches burst_read as the device's user data. left counts
// the samples still to deliver and also gives the index of the next one.
struct Burst {
    int left;
    lv_point_t points[4];
    lv_indev_state_t states[4];
};

void burst_read(lv_indev_t *indev, lv_indev_data_t *data)
{
    Burst *b = (Burst *)lv_indev_get_user_data(indev);
    if (b->left == 0)
        return;
    // The old value of left is used before the decrement: left 4 gives index 0 and leaves 3, and
    // left 1 gives index 3 and leaves 0. At 0 continue_reading becomes false, which ends the loop.
    int i = 4 - b->left--;
    data->point = b->points[i];
    data->state = b->states[i];
    data->continue_reading = b->left > 0;
}
} // namespace

TEST_F(InputTest, DevicesAreListedAndKeepTheirSettings)
{
    lv_indev_t *ptr = lv_test_indev_get_pointer();
    lv_indev_t *kp = lv_test_indev_get_keypad();
    // Passing nullptr starts the walk at the first device, and the last device answers nullptr.
    EXPECT_EQ(lv_indev_get_next(nullptr), ptr);
    EXPECT_EQ(lv_indev_get_next(ptr), kp);
    EXPECT_EQ(lv_indev_get_next(kp), nullptr);
    EXPECT_EQ(lv_indev_get_type(ptr), LV_INDEV_TYPE_POINTER);
    EXPECT_EQ(lv_indev_get_type(kp), LV_INDEV_TYPE_KEYPAD);
    EXPECT_EQ((int)LV_INDEV_TYPE_POINTER, 1);
    EXPECT_EQ((int)LV_INDEV_TYPE_KEYPAD, 2);
    EXPECT_EQ(lv_indev_get_display(ptr), disp);
    ASSERT_NE(lv_indev_get_read_timer(ptr), nullptr);
    EXPECT_EQ(lv_timer_get_period(lv_indev_get_read_timer(ptr)), (uint32_t)LV_INDEV_DEF_READ_PERIOD);

    int tag = 0;
    lv_indev_t *extra = lv_indev_create();
    lv_indev_set_user_data(extra, &tag);
    EXPECT_EQ(lv_indev_get_user_data(extra), &tag);
    EXPECT_EQ(lv_indev_get_next(kp), extra);
    lv_indev_delete(extra);
    EXPECT_EQ(lv_indev_get_next(kp), nullptr);

    /* Stale or foreign pointers give neutral answers. */
    int not_a_device = 0;
    lv_indev_t *bogus = (lv_indev_t *)&not_a_device;
    // Starts at 7 so that a zero afterwards proves the call wrote to the point and did not just
    // return.
    lv_point_t v = {7, 7};
    lv_indev_get_vect(bogus, &v);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(lv_indev_get_gesture_dir(bogus), LV_DIR_NONE);
    lv_indev_get_vect(nullptr, &v);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(lv_indev_get_next(bogus), nullptr);
    // This address belongs to a local int, so the call has to ignore it without freeing anything.
    lv_indev_delete(bogus);
}

TEST_F(InputTest, ReadCallbackCanBeWrappedAndRestored)
{
    lv_indev_t *ptr = lv_test_indev_get_pointer();
    make("btn", 0, 0, 100, 100);
    g_reads = 0;
    // The original callback is saved before the wrapper replaces it. In the other order
    // wrapped_read would save itself and recurse.
    g_prev_cb = lv_indev_get_read_cb(ptr);
    lv_indev_set_read_cb(ptr, wrapped_read);
    lv_test_mouse_click_at(50, 50);
    EXPECT_GT(g_reads, 0);
    EXPECT_EQ(count("btn", LV_EVENT_CLICKED), 1) << "the wrapped device still works";
    lv_indev_set_read_cb(ptr, g_prev_cb);
    int before = g_reads;
    lv_test_run(100);
    EXPECT_EQ(g_reads, before);
}

TEST_F(InputTest, ContinueReadingDeliversEveryBufferedSample)
{
    make("btn", 0, 0, 100, 100);
    lv_indev_t *burst = lv_indev_create();
    // The first press and release hit the button, the second pair at 200,200 lies outside its 100
    // x 100 area and lands on the screen. A single lv_indev_read has to deliver all four.
    Burst b = {4,
               {{50, 50}, {50, 50}, {200, 200}, {200, 200}},
               {LV_INDEV_STATE_PRESSED, LV_INDEV_STATE_RELEASED, LV_INDEV_STATE_PRESSED, LV_INDEV_STATE_RELEASED}};
    lv_indev_set_type(burst, LV_INDEV_TYPE_POINTER);
    lv_indev_set_user_data(burst, &b);
    lv_indev_set_read_cb(burst, burst_read);
    lv_indev_read(burst);
    EXPECT_EQ(count("btn", LV_EVENT_CLICKED), 1);
    EXPECT_EQ(count("scr", LV_EVENT_CLICKED), 1);
    // The device holds the address of the local b, so it must go before the test returns.
    lv_indev_delete(burst);
}

TEST_F(InputTest, DeleteEventRunsOnceAndDeletingInsideTheReadIsSafe)
{
    static int deletes;
    deletes = 0;
    lv_indev_t *dev = lv_indev_create();
    lv_indev_set_type(dev, LV_INDEV_TYPE_POINTER);
    lv_indev_add_event_cb(
        dev,
        [](lv_event_t *e) {
            deletes++;
            // A second deletion from inside the DELETE event. If it sent the event again, the
            // count would pass 1.
            lv_indev_delete((lv_indev_t *)lv_event_get_current_target(e)); /* again: ignored */
        },
        LV_EVENT_DELETE, nullptr);
    lv_indev_set_read_cb(dev, self_deleting_read);
    lv_test_run(100);
    EXPECT_EQ(deletes, 1);
    // dev is already deleted here, so its pointer is only compared and never passed to a call.
    for (lv_indev_t *i = lv_indev_get_next(nullptr); i; i = lv_indev_get_next(i))
        EXPECT_NE(i, dev);
}

TEST_F(InputTest, DeletingTheDisplayDetachesItsDevices)
{
    lv_indev_t *ptr = lv_test_indev_get_pointer();
    lv_obj_t *btn = make("btn", 0, 0, 100, 100);
    LV_UNUSED(btn);
    // The button is still held down when the display is deleted, so the device has a press in
    // progress at that moment.
    lv_test_mouse_move_to(50, 50);
    lv_test_mouse_press();
    lv_test_run(60);
    lv_display_delete(disp);
    disp = nullptr;
    EXPECT_EQ(lv_indev_get_display(ptr), nullptr);
    lv_test_run(60); /* no display at all: nothing happens */
    lv_test_mouse_release();
    lv_test_run(60);
}
