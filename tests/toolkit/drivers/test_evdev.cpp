/* evdev devices read from FIFOs of input_event records given as the device path. */
#include "lvgl.h"
#include "src/drivers/evdev/lv_evdev.h"
#include "src/test/lv_test_display.h"

#include <gtest/gtest.h>
#include <linux/input.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// A FIFO takes the place of the device node: the driver reads one end and the test writes
// input_event records into the other through wfd.
class EvdevTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name into this array, so it can't be a string literal.
        char tmpl[] = "/tmp/evdev_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/event0";
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        lv_init();
        disp = lv_test_display_create(320, 240, LV_COLOR_FORMAT_RGB565);
    }
    void TearDown() override
    {
        if (wfd >= 0)
            close(wfd);
        lv_indev_core_deinit(); /* the devices go before lv_deinit frees the timers they read from */
        lv_deinit();
        // The FIFO goes first because rmdir removes only an empty directory.
        unlink(path.c_str());
        rmdir(dir.c_str());
    }

    // The driver has to open the FIFO first: a non-blocking open for writing fails with ENXIO
    // while there is no reader. Call it once per test, since wfd holds a single descriptor.
    lv_indev_t *open_device(lv_indev_type_t type)
    {
        lv_indev_t *indev = lv_evdev_create(type, path.c_str());
        if (indev)
            wfd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        return indev;
    }

    void emit(uint16_t type, uint16_t code, int32_t value)
    {
        input_event ev = {};
        ev.type = type;
        ev.code = code;
        ev.value = value;
        // A failed assertion here leaves only emit, and the calling test goes on with its next
        // statement.
        ASSERT_EQ(write(wfd, &ev, sizeof(ev)), (ssize_t)sizeof(ev));
    }
    // Ends a group of records. Position and button changes sent before it belong to one report.
    void syn() { emit(EV_SYN, SYN_REPORT, 0); }

    lv_obj_t *widget_at(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        lv_obj_t *o = lv_obj_create(lv_screen_active());
        lv_obj_set_pos(o, x, y);
        lv_obj_set_size(o, w, h);
        lv_obj_add_event_cb(o, count_cb, LV_EVENT_ALL, this);
        // Computes the coordinates now, so that a touch can hit the widget before the first
        // refresh.
        lv_obj_update_layout(o);
        return o;
    }
    // Static because the toolkit takes a plain function pointer; the fixture arrives as the user
    // data.
    static void count_cb(lv_event_t *e)
    {
        auto *self = static_cast<EvdevTest *>(lv_event_get_user_data(e));
        switch (lv_event_get_code(e)) {
        case LV_EVENT_CLICKED:
            self->clicks++;
            break;
        case LV_EVENT_KEY:
            self->keys.push_back(lv_event_get_key(e));
            break;
        default:
            break;
        }
    }

    std::string dir, path;
    int wfd = -1;
    lv_display_t *disp = nullptr;
    int clicks = 0;
    std::vector<uint32_t> keys;
};

} // namespace

TEST_F(EvdevTest, MissingPathOrWrongTypeGivesNull)
{
    EXPECT_EQ(lv_evdev_create(LV_INDEV_TYPE_POINTER, (dir + "/none").c_str()), nullptr);
    EXPECT_EQ(lv_evdev_create(LV_INDEV_TYPE_POINTER, ""), nullptr);
    EXPECT_EQ(lv_evdev_create(LV_INDEV_TYPE_POINTER, nullptr), nullptr);
    // The path exists here, so only the device type can be the reason for the failure.
    EXPECT_EQ(lv_evdev_create(LV_INDEV_TYPE_ENCODER, path.c_str()), nullptr);
    // The list of devices is still empty, so a failed creation leaves nothing registered.
    EXPECT_EQ(lv_indev_get_next(nullptr), nullptr);
}

TEST_F(EvdevTest, MultiTouchFirstSlotClicksTheWidgetThere)
{
    lv_obj_t *w = widget_at(80, 30, 40, 40); /* covers (100, 50) */
    lv_obj_t *other = widget_at(200, 150, 40, 40);
    LV_UNUSED(other);
    lv_indev_t *touch = open_device(LV_INDEV_TYPE_POINTER);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(lv_indev_get_type(touch), LV_INDEV_TYPE_POINTER);

    // Touches are reported by slot: a tracking id of 0 or more starts a contact in the current
    // slot and -1 ends it. The slot stays selected until another ABS_MT_SLOT record.
    emit(EV_ABS, ABS_MT_SLOT, 0);
    emit(EV_ABS, ABS_MT_TRACKING_ID, 5);
    emit(EV_ABS, ABS_MT_POSITION_X, 100);
    emit(EV_ABS, ABS_MT_POSITION_Y, 50);
    emit(EV_KEY, BTN_TOUCH, 1);
    syn();
    /* A second finger elsewhere changes nothing. */
    emit(EV_ABS, ABS_MT_SLOT, 1);
    emit(EV_ABS, ABS_MT_TRACKING_ID, 6);
    emit(EV_ABS, ABS_MT_POSITION_X, 220);
    emit(EV_ABS, ABS_MT_POSITION_Y, 170);
    syn();
    lv_test_run(60);
    lv_point_t p;
    lv_indev_get_point(touch, &p);
    // Still the first finger, although the latest position received was (220, 170), inside the
    // other widget.
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    EXPECT_EQ(lv_indev_get_state(touch), LV_INDEV_STATE_PRESSED);
    EXPECT_TRUE(lv_obj_has_state(w, LV_STATE_PRESSED));
    // Slot 1 is still selected, so without this record the -1 would lift the second finger.
    // BTN_TOUCH is not sent, as that finger stays down; the release has to follow from slot 0
    // alone.
    emit(EV_ABS, ABS_MT_SLOT, 0);
    emit(EV_ABS, ABS_MT_TRACKING_ID, -1);
    syn();
    lv_test_run(60);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lv_indev_get_state(touch), LV_INDEV_STATE_RELEASED);
}

TEST_F(EvdevTest, TapBetweenTwoReadsIsNotLost)
{
    widget_at(80, 30, 40, 40);
    lv_indev_t *touch = open_device(LV_INDEV_TYPE_POINTER);
    ASSERT_NE(touch, nullptr);
    // Lets the device read while nothing is queued, so that press and release both wait for the
    // next read. A driver that kept just the latest state would see no press at all.
    lv_test_run(40);
    emit(EV_ABS, ABS_X, 100);
    emit(EV_ABS, ABS_Y, 50);
    emit(EV_KEY, BTN_TOUCH, 1);
    syn();
    emit(EV_KEY, BTN_TOUCH, 0);
    syn();
    lv_test_run(40);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EvdevTest, RecordsSplitAcrossWritesAreJoined)
{
    widget_at(80, 30, 40, 40);
    lv_indev_t *touch = open_device(LV_INDEV_TYPE_POINTER);
    ASSERT_NE(touch, nullptr);
    std::vector<input_event> recs(6);
    const uint16_t types[] = {EV_ABS, EV_ABS, EV_KEY, EV_SYN, EV_KEY, EV_SYN};
    const uint16_t codes[] = {ABS_X, ABS_Y, BTN_TOUCH, SYN_REPORT, BTN_TOUCH, SYN_REPORT};
    const int32_t values[] = {100, 50, 1, 0, 0, 0};
    for (int i = 0; i < 6; i++) {
        recs[i] = {};
        recs[i].type = types[i];
        recs[i].code = codes[i];
        recs[i].value = values[i];
    }
    const uint8_t *bytes = (const uint8_t *)recs.data();
    // Two whole records and 5 bytes of the third, the button press. With records of 24 bytes that
    // is 53 of 144. If those 5 bytes were dropped, every later record would be read out of step.
    size_t total = recs.size() * sizeof(input_event), cut = sizeof(input_event) * 2 + 5;
    ASSERT_EQ(write(wfd, bytes, cut), (ssize_t)cut);
    lv_test_run(40);
    ASSERT_EQ(write(wfd, bytes + cut, total - cut), (ssize_t)(total - cut));
    lv_test_run(40);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EvdevTest, ReadErrorStopsTheDeviceQuietly)
{
    /* A directory opens but cannot be read: the same path as a device that was unplugged. */
    lv_indev_t *broken = lv_evdev_create(LV_INDEV_TYPE_POINTER, dir.c_str());
    ASSERT_NE(broken, nullptr);
    // Reading a directory fails with EISDIR. The time that follows shows that the device stays
    // released and nothing breaks.
    lv_test_run(100);
    EXPECT_EQ(lv_indev_get_state(broken), LV_INDEV_STATE_RELEASED);
    lv_evdev_delete(broken);
}

TEST_F(EvdevTest, CalibrationScalesTheAxisRangeToTheDisplay)
{
    lv_indev_t *touch = open_device(LV_INDEV_TYPE_POINTER);
    ASSERT_NE(touch, nullptr);
    struct Case {
        int32_t raw_x, raw_y;
        bool swap;
        int32_t x, y;
    };
    // Results are cut to whole pixels: 2048 * 319 / 4095 = 159.5 gives 159 and 1024 * 239 / 4095 =
    // 59.8 gives 59. With swapped axes raw x 4095 becomes y 239 and raw y 0 becomes x 0.
    const Case cases[] = {
        {0, 0, false, 0, 0},          {4095, 4095, false, 319, 239},
        {2048, 1024, false, 159, 59}, {5000, -20, false, 319, 0}, /* out of range: clamped */
        {4095, 0, true, 0, 239},                                  /* swapped: raw x is the display's y */
    };
    lv_evdev_set_calibration(touch, 0, 0, 4095, 4095);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw_x << "," << c.raw_y);
        lv_evdev_set_swap_axes(touch, c.swap);
        emit(EV_ABS, ABS_X, c.raw_x);
        emit(EV_ABS, ABS_Y, c.raw_y);
        emit(EV_KEY, BTN_TOUCH, 1);
        syn();
        lv_test_run(40);
        lv_point_t p;
        lv_indev_get_point(touch, &p);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        // Released between cases so that each one starts with a new press.
        emit(EV_KEY, BTN_TOUCH, 0);
        syn();
        lv_test_run(40);
    }
}

TEST_F(EvdevTest, RelativeMouseMovesAndClicks)
{
    widget_at(50, 40, 30, 30);
    lv_indev_t *mouse = open_device(LV_INDEV_TYPE_POINTER);
    ASSERT_NE(mouse, nullptr);
    // The pointer starts at (0, 0) and both reports are read together, so they must add up: x 40 +
    // 20 = 60, y 30 + 20 = 50, which lies inside the widget.
    emit(EV_REL, REL_X, 40);
    emit(EV_REL, REL_Y, 30);
    syn();
    emit(EV_REL, REL_X, 20);
    emit(EV_REL, REL_Y, 20);
    syn();
    lv_test_run(40);
    lv_point_t p;
    lv_indev_get_point(mouse, &p);
    EXPECT_EQ(p.x, 60);
    EXPECT_EQ(p.y, 50);
    emit(EV_KEY, BTN_LEFT, 1);
    syn();
    lv_test_run(40);
    emit(EV_KEY, BTN_LEFT, 0);
    syn();
    lv_test_run(40);
    EXPECT_EQ(clicks, 1);
    /* Motion stops at the display's edges. */
    emit(EV_REL, REL_X, -1000);
    emit(EV_REL, REL_Y, 1000);
    syn();
    lv_test_run(40);
    lv_indev_get_point(mouse, &p);
    // 60 - 1000 stops at 0 and 50 + 1000 at 239, the last row of 240.
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 239);
}

TEST_F(EvdevTest, KeypadMapsKeysAndDeliversEveryPress)
{
    lv_obj_t *field = widget_at(10, 10, 100, 40);
    // Keys go to the focused widget, so without this none would be recorded.
    lv_indev_set_focused(field);
    lv_indev_t *kp = open_device(LV_INDEV_TYPE_KEYPAD);
    ASSERT_NE(kp, nullptr);
    auto tap = [&](uint16_t code) {
        emit(EV_KEY, code, 1);
        syn();
        emit(EV_KEY, code, 0);
        syn();
    };
    tap(KEY_A);
    // Shift stays down over the next two taps, which turns a into A and 1 into an exclamation
    // mark. It gives no key of its own.
    emit(EV_KEY, KEY_LEFTSHIFT, 1);
    syn();
    tap(KEY_A);
    tap(KEY_1);
    emit(EV_KEY, KEY_LEFTSHIFT, 0);
    syn();
    tap(KEY_KP7);
    tap(KEY_ENTER);
    tap(KEY_BACKSPACE);
    tap(KEY_UP);
    tap(KEY_ESC);
    tap(KEY_F13); /* no toolkit key: ignored */
    // All taps are queued by now, so a single run must deliver them one by one and in order. The
    // nine taps give eight keys, as F13 is dropped.
    lv_test_run(40);
    EXPECT_EQ(keys, (std::vector<uint32_t>{'a', 'A', '!', '7', LV_KEY_ENTER, LV_KEY_BACKSPACE, LV_KEY_UP, LV_KEY_ESC}));
    EXPECT_EQ(clicks, 1) << "ENTER clicks the focused widget";
}

TEST_F(EvdevTest, DeletingTheDeviceClosesItsNode)
{
    lv_indev_t *kp = open_device(LV_INDEV_TYPE_KEYPAD);
    ASSERT_NE(kp, nullptr);
    lv_evdev_delete(kp);
    EXPECT_EQ(lv_indev_get_next(nullptr), nullptr);
    /* With the only reader gone, writing to the FIFO fails. */
    input_event ev = {};
    // By default SIGPIPE would end the test process at the write below. Ignored, the write returns
    // -1 and sets errno to EPIPE.
    signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(write(wfd, &ev, sizeof(ev)), -1);
    EXPECT_EQ(errno, EPIPE);
}
