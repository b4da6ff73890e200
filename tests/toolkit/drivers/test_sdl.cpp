/* The SDL window on SDL's dummy video driver (set by the test's environment): window made with
 * its size and title, the display's pixels shown, mouse and keyboard as devices, quit. */
#include "lvgl.h"
#include "src/drivers/sdl/lv_sdl_private.h"
#include "src/test/lv_test_display.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>

namespace
{

class SdlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver already set in the environment. It has to come before
        // the window is created, as SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        lv_init();
        lv_test_tick_install();
        disp = lv_sdl_window_create(200, 120);
        ASSERT_NE(disp, nullptr);
    }
    void TearDown() override
    {
        // Devices go first, then the toolkit with its window, and SDL last, because the earlier
        // steps may still call it.
        lv_indev_core_deinit();
        lv_deinit();
        lv_sdl_quit();
    }

    static void push_mouse(uint32_t type, int x, int y)
    {
        SDL_Event e = {};
        e.type = type;
        // SDL_Event is a union, so motion and button data share memory and only the part that
        // belongs to the type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&e);
    }

    lv_display_t *disp = nullptr;
};

} // namespace

TEST_F(SdlTest, WindowShowsTheDisplayBuffer)
{
    EXPECT_EQ(lv_display_get_horizontal_resolution(disp), 200);
    EXPECT_EQ(lv_display_get_vertical_resolution(disp), 120);
    // The last two bytes are one accented letter in UTF-8, so the title has to reach SDL
    // unchanged.
    lv_sdl_window_set_title(disp, "Panel \xc3\xa9");
    SDL_Window *win = (SDL_Window *)lv_sdl_window_get_handle(disp);
    ASSERT_NE(win, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(win), "Panel \xc3\xa9");
    int w = 0, h = 0;
    SDL_GetWindowSize(win, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 120);

    lv_obj_t *scr = lv_display_get_screen_active(disp);
    lv_obj_remove_style_all(scr);
    lv_obj_set_style_bg_opa(scr, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(scr, lv_color_hex(0x0000FF), 0);
    lv_obj_t *box = lv_obj_create(scr);
    lv_obj_remove_style_all(box);
    lv_obj_set_style_bg_opa(box, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(box, lv_color_hex(0xFF0000), 0);
    // The box covers x 150 to 199 and y 80 to 119, so it ends exactly in the bottom right corner
    // that is read below.
    lv_obj_set_pos(box, 150, 80);
    lv_obj_set_size(box, 50, 40);
    lv_refr_now(disp);
    uint32_t rgb = 0;
    ASSERT_TRUE(lv_sdl_window_read_pixel(disp, 10, 10, &rgb));
    EXPECT_EQ(rgb, 0x0000FFu);
    ASSERT_TRUE(lv_sdl_window_read_pixel(disp, 199, 119, &rgb));
    EXPECT_EQ(rgb, 0xFF0000u);
    // Column 200 is one past the last, so the read is refused instead of returning a pixel.
    EXPECT_FALSE(lv_sdl_window_read_pixel(disp, 200, 0, &rgb));
}

TEST_F(SdlTest, MouseAndKeyboardAreDevices)
{
    lv_indev_t *mouse = lv_sdl_mouse_create();
    lv_indev_t *kb = lv_sdl_keyboard_create();
    ASSERT_NE(mouse, nullptr);
    ASSERT_NE(kb, nullptr);
    EXPECT_EQ(lv_sdl_mouse_create(), mouse) << "one mouse device";
    EXPECT_EQ(lv_indev_get_type(mouse), LV_INDEV_TYPE_POINTER);
    EXPECT_EQ(lv_indev_get_type(kb), LV_INDEV_TYPE_KEYPAD);

    // Static so that the lambdas can use them without capturing, which a plain callback pointer
    // requires. They outlive the test, hence the reset before use.
    static int clicks;
    static std::vector<uint32_t> keys;
    clicks = 0;
    keys.clear();
    lv_obj_t *btn = lv_obj_create(lv_display_get_screen_active(disp));
    lv_obj_set_pos(btn, 20, 20);
    lv_obj_set_size(btn, 60, 40);
    lv_obj_add_event_cb(
        btn, [](lv_event_t *) { clicks++; }, LV_EVENT_CLICKED, nullptr);
    lv_obj_add_event_cb(
        btn, [](lv_event_t *e) { keys.push_back(lv_event_get_key(e)); }, LV_EVENT_KEY, nullptr);

    /* Press and release between two reads: still a click. */
    push_mouse(SDL_MOUSEMOTION, 40, 30);
    push_mouse(SDL_MOUSEBUTTONDOWN, 40, 30);
    push_mouse(SDL_MOUSEBUTTONUP, 40, 30);
    lv_test_run(100);
    EXPECT_EQ(clicks, 1);
    lv_point_t p;
    lv_indev_get_point(mouse, &p);
    EXPECT_EQ(p.x, 40);
    // The click also moved the focus to the button, and the keys sent next depend on that.
    EXPECT_EQ(lv_indev_get_focused(), btn);

    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    // One text event can carry several characters. The bytes C3 A9 decode to 0xE9, so two keys are
    // expected from it.
    SDL_strlcpy(e.text.text, "a\xc3\xa9", sizeof(e.text.text));
    SDL_PushEvent(&e);
    // Cleared because the text bytes occupy the same memory as the key fields.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&e);
    // The key symbol is still set from the press. Backspace produces no text, so it has to arrive
    // through the key events.
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    lv_test_run(100);
    EXPECT_EQ(keys, (std::vector<uint32_t>{'a', 0xE9, LV_KEY_BACKSPACE}));
}

TEST_F(SdlTest, QuitIsReportedAndTheWindowGoesWithItsDisplay)
{
    EXPECT_FALSE(lv_sdl_quit_requested());
    lv_test_run(30);
    EXPECT_FALSE(lv_sdl_quit_requested());
    SDL_Event e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    lv_test_run(30);
    EXPECT_TRUE(lv_sdl_quit_requested());
    // The id is taken while the window exists. After the deletion the pointer is invalid, but an
    // id can still be looked up.
    uint32_t id = SDL_GetWindowID((SDL_Window *)lv_sdl_window_get_handle(disp));
    ASSERT_NE(id, 0u);
    lv_display_delete(disp);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    // Events must still be handled without trouble once the window is gone.
    lv_test_run(30);
}
