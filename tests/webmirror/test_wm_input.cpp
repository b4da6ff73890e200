// The virtual pointer (latched presses, the release hold, slots) and the local-press sniffer on
// fake local pointers, on the test tick; a posted click reaching a real button.
#include "mirror_fixture.h"

#include "wm_input.h"

namespace
{

class Input : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        lv_init();
        lv_test_tick_set(1000);
        disp = lv_test_display_create(800, 480, LV_COLOR_FORMAT_RGB565);
        ASSERT_NE(disp, nullptr);
    }
    void TearDown() override
    {
        wm_input_local_sniff_uninstall();
        lv_deinit();
    }
    static lv_indev_data_t read(wm_input_state *st)
    {
        lv_indev_t *d = wm_input_get_indev(st);
        lv_indev_data_t data{};
        lv_indev_get_read_cb(d)(d, &data);
        return data;
    }
    lv_display_t *disp = nullptr;
};

TEST_F(Input, PostsAreClampedAndPressesLatchedWithAHold)
{
    wm_input_state *st = nullptr;
    ASSERT_EQ(wm_input_attach(&st, disp), 0);
    ASSERT_NE(wm_input_get_indev(st), nullptr);
    EXPECT_EQ(lv_indev_get_type(wm_input_get_indev(st)), LV_INDEV_TYPE_POINTER);

    wm_input_post(st, -5, 9999, 0);
    lv_indev_data_t peek;
    wm_input_peek(st, &peek);
    EXPECT_EQ(peek.point.x, 0);
    EXPECT_EQ(peek.point.y, 479);
    EXPECT_EQ(read(st).state, LV_INDEV_STATE_RELEASED);

    // Pressed and released between two reads, the second press ignored while the first waits.
    wm_input_post(st, 100, 50, 1);
    wm_input_post(st, 200, 60, 1);
    wm_input_post(st, 300, 300, 0);
    lv_indev_data_t d = read(st);
    EXPECT_EQ(d.state, LV_INDEV_STATE_PRESSED);
    EXPECT_EQ(d.point.x, 100);
    EXPECT_EQ(d.point.y, 50);
    const struct {
        uint32_t at;
        lv_indev_state_t state;
    } steps[] = {{1030, LV_INDEV_STATE_PRESSED}, {1065, LV_INDEV_STATE_PRESSED}, {1066, LV_INDEV_STATE_RELEASED}};
    for (const auto &s : steps) {
        lv_test_tick_set(s.at);
        EXPECT_EQ(read(st).state, s.state) << s.at;
    }
    // A move while pressed reports the new position.
    wm_input_post(st, 10, 10, 1);
    EXPECT_EQ(read(st).state, LV_INDEV_STATE_PRESSED);
    wm_input_post(st, 20, 30, 1);
    d = read(st);
    EXPECT_EQ(d.point.x, 20);
    EXPECT_EQ(d.point.y, 30);
    wm_input_detach(st);
}

TEST_F(Input, FourPointersAtMostAndAStaleDetachLeavesOthersAlone)
{
    wm_input_state *st[5] = {};
    for (int i = 0; i < 4; i++)
        ASSERT_EQ(wm_input_attach(&st[i], disp), 0) << i;
    EXPECT_EQ(wm_input_attach(&st[4], disp), -1);
    EXPECT_EQ(wm_input_attach(nullptr, disp), -1);
    EXPECT_EQ(wm_input_attach(&st[4], nullptr), -1);

    // The toolkit deletes the first device; a new pointer takes its slot; detaching the first
    // record afterwards frees neither that slot nor the new device.
    lv_indev_delete(wm_input_get_indev(st[0]));
    EXPECT_EQ(wm_input_get_indev(st[0]), nullptr);
    wm_input_state *late = nullptr;
    ASSERT_EQ(wm_input_attach(&late, disp), 0);
    wm_input_detach(st[0]);
    wm_input_state *extra = nullptr;
    EXPECT_EQ(wm_input_attach(&extra, disp), -1) << "the late pointer still holds its slot";
    EXPECT_NE(wm_input_get_indev(late), nullptr);
    int devices = 0;
    for (lv_indev_t *d = lv_indev_get_next(nullptr); d; d = lv_indev_get_next(d))
        ++devices;
    EXPECT_EQ(devices, 4);
    for (int i = 1; i < 4; i++)
        wm_input_detach(st[i]);
    wm_input_detach(late);
}

/* Fake local pointers: their state lives here, indexed by the device's user data. */
struct LocalPointer {
    bool pressed = false;
    int x = 0, y = 0;
};
LocalPointer g_local[10];
std::vector<std::pair<int, int>> g_presses;
std::vector<std::string> g_log;

void local_read(lv_indev_t *indev, lv_indev_data_t *data)
{
    const LocalPointer &p = g_local[reinterpret_cast<intptr_t>(lv_indev_get_user_data(indev))];
    data->state = p.pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
    data->point.x = p.x;
    data->point.y = p.y;
}
lv_indev_t *local_pointer(intptr_t i)
{
    g_local[i] = LocalPointer{};
    lv_indev_t *d = lv_indev_create();
    lv_indev_set_type(d, LV_INDEV_TYPE_POINTER);
    lv_indev_set_read_cb(d, local_read);
    lv_indev_set_user_data(d, reinterpret_cast<void *>(i));
    return d;
}
int on_press(int user, int x, int y)
{
    EXPECT_EQ(user, 7);
    g_presses.emplace_back(x, y);
    return 0;
}
void log_cb(lv_log_level_t, const char *buf)
{
    g_log.emplace_back(buf);
}

TEST_F(Input, SnifferReportsEachNewLocalPressOnce)
{
    g_presses.clear();
    lv_indev_t *touch = local_pointer(0);
    lv_indev_t *keypad = lv_indev_create();
    lv_indev_set_type(keypad, LV_INDEV_TYPE_KEYPAD);
    wm_input_state *virt = nullptr;
    ASSERT_EQ(wm_input_attach(&virt, disp), 0);

    EXPECT_EQ(wm_input_local_sniff_install(nullptr, 0), -1);
    EXPECT_EQ(wm_input_local_sniff_install(on_press, 7), 1) << "neither the keypad nor the mirror's own pointer";
    EXPECT_EQ(wm_input_local_sniff_install(on_press, 7), 1) << "nothing wrapped twice";

    g_local[0] = {true, 40, 50};
    for (int i = 0; i < 3; i++)
        lv_indev_read(touch);
    ASSERT_EQ(g_presses.size(), 1u) << "a held press is one press";
    EXPECT_EQ(g_presses[0], std::make_pair(40, 50));
    g_local[0].pressed = false;
    lv_indev_read(touch);
    g_local[0] = {true, 60, 70};
    lv_indev_read(touch);
    EXPECT_EQ(g_presses.size(), 2u);

    // A device made after the install is watched only after another install, which also reports
    // devices pressed at that moment.
    lv_indev_t *late = local_pointer(1);
    g_local[1] = {true, 5, 6};
    lv_indev_read(late);
    EXPECT_EQ(g_presses.size(), 2u);
    EXPECT_EQ(wm_input_local_sniff_install(on_press, 7), 2);
    EXPECT_EQ(g_presses.size(), 3u);

    // A deleted device leaves its slot; uninstall puts the read callbacks back.
    lv_indev_delete(late);
    EXPECT_EQ(wm_input_local_sniff_install(on_press, 7), 1);
    EXPECT_EQ(wm_input_local_sniff_uninstall(), 0);
    EXPECT_EQ(lv_indev_get_read_cb(touch), local_read);
    wm_input_detach(virt);
}

TEST_F(Input, NineLocalPointersWrapEightAndWarnOnce)
{
    g_log.clear();
    lv_log_register_print_cb(log_cb);
    for (intptr_t i = 0; i < 9; i++)
        local_pointer(i);
    EXPECT_EQ(wm_input_local_sniff_install(on_press, 7), 8);
    lv_log_register_print_cb(nullptr);
    size_t warnings = 0;
    for (const std::string &l : g_log)
        warnings += l.find("wm_input: sniffer slots full (8), one local indev left unwrapped") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

class InputLua : public MirrorTest
{
};

int g_clicks = 0;

TEST_F(InputLua, APostedClickClicksARealButton)
{
    lv_obj_t *btn = lv_button_create(lv_screen_active());
    lv_obj_set_pos(btn, 100, 100);
    lv_obj_set_size(btn, 120, 60);
    g_clicks = 0;
    lv_obj_add_event_cb(
        btn, [](lv_event_t *) { ++g_clicks; }, LV_EVENT_CLICKED, nullptr);
    lv_test_run(50);
    EXPECT_EQ(run("lvgl.webmirror_post_input(150, 120)"), "") << "harmless while stopped";
    ASSERT_EQ(start(), 0);
    // Pressed and released before the toolkit reads the device: the click still lands.
    EXPECT_EQ(run("lvgl.webmirror_post_input(150, 120, 1); lvgl.webmirror_post_input(150, 120, 0)"), "");
    lv_test_run(300);
    EXPECT_EQ(g_clicks, 1);
    EXPECT_NE(run("lvgl.webmirror_post_input('x', 1)"), "");
}

} // namespace
