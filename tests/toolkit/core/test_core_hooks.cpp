// Core wiring: the default theme's chain of widget looks, device teardown in lv_deinit, object
// validity bookkeeping and class instance sizes.
#include "toolkit_fixture.h"
#include "src/core/lv_obj_private.h"
#include "src/core/lv_obj_class.h"

#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace
{

using ThemeStyles = std::vector<std::pair<const lv_style_t *, uint32_t>>;

ThemeStyles theme_styles(const lv_obj_t *obj)
{
    ThemeStyles out;
    for (uint32_t i = 0; i < obj->style_cnt; i++)
        if (obj->styles[i].is_theme)
            out.emplace_back(obj->styles[i].style, (uint32_t)obj->styles[i].selector);
    return out;
}

bool has_duplicates(const ThemeStyles &s)
{
    std::set<std::pair<const lv_style_t *, uint32_t>> seen(s.begin(), s.end());
    return seen.size() != s.size();
}

struct Creator {
    const char *name;
    lv_obj_t *(*create)(lv_obj_t *parent);
};

lv_obj_t *win_header(lv_obj_t *parent)
{
    return lv_win_get_header(lv_win_create(parent));
}

} // namespace

using CoreHooks = ToolkitTest;

/* Applying the theme again (as after a theme change) must leave every class with the look it was
 * created with, and a widget that applies its own rows after the theme did must not stack them. */
TEST_F(CoreHooks, ThemeApplyKeepsEveryClassLook)
{
    const Creator creators[] = {
        {"obj", lv_obj_create},
        {"button", lv_button_create},
        {"slider", lv_slider_create},
        {"bar", lv_bar_create},
        {"arc", lv_arc_create},
        {"switch", lv_switch_create},
        {"checkbox", lv_checkbox_create},
        {"led", lv_led_create},
        {"list", lv_list_create},
        {"window", lv_win_create},
        {"window header", win_header},
        {"button matrix", lv_buttonmatrix_create},
        {"keyboard", lv_keyboard_create},
        {"text area", lv_textarea_create},
        {"chart", lv_chart_create},
        {"scale", lv_scale_create},
        {"drop-down", lv_dropdown_create},
        {"roller", lv_roller_create},
        {"table", lv_table_create},
        {"tab view", lv_tabview_create},
        {"tile view", lv_tileview_create},
        {"menu", lv_menu_create},
    };
    for (const Creator &c : creators) {
        SCOPED_TRACE(c.name);
        lv_obj_t *o = c.create(scr);
        ASSERT_NE(o, nullptr);
        ThemeStyles created = theme_styles(o);
        EXPECT_FALSE(created.empty());
        EXPECT_FALSE(has_duplicates(created));
        lv_color_t bg = lv_obj_get_style_bg_color(o, LV_PART_MAIN);
        int32_t radius = lv_obj_get_style_radius(o, LV_PART_MAIN);

        lv_theme_apply(o);
        ThemeStyles again = theme_styles(o);
        EXPECT_EQ(std::set<ThemeStyles::value_type>(created.begin(), created.end()),
                  std::set<ThemeStyles::value_type>(again.begin(), again.end()));
        EXPECT_FALSE(has_duplicates(again));
        EXPECT_EQ(lv_color_to_u32(bg), lv_color_to_u32(lv_obj_get_style_bg_color(o, LV_PART_MAIN)));
        EXPECT_EQ(radius, lv_obj_get_style_radius(o, LV_PART_MAIN));
        lv_obj_clean(scr);
    }
}

namespace
{
void idle_read(lv_indev_t *, lv_indev_data_t *data)
{
    data->state = LV_INDEV_STATE_RELEASED;
}
} // namespace

/* Devices do not outlive the toolkit: after a restart none of the old ones is listed (and none
 * is leaked with its read timer). */
TEST_F(CoreHooks, DeinitDeletesInputDevices)
{
    for (int i = 0; i < 2; i++) {
        lv_indev_t *indev = lv_indev_create();
        ASSERT_NE(indev, nullptr);
        lv_indev_set_type(indev, LV_INDEV_TYPE_POINTER);
        lv_indev_set_read_cb(indev, idle_read);
    }
    lv_timer_handler();
    lv_deinit();
    lv_init();
    EXPECT_EQ(lv_indev_get_next(nullptr), nullptr);
    disp = lv_test_display_create(200, 100, LV_COLOR_FORMAT_ARGB8888);
    ASSERT_NE(disp, nullptr);
    lv_timer_handler(); /* no stale device timer left to run */
}

/* Validity follows objects through creation, moves between displays, nested and event-driven
 * deletion and the deletion of a display. */
TEST_F(CoreHooks, ValidityFollowsTheObjectTree)
{
    lv_obj_t *a = lv_obj_create(scr);
    lv_obj_t *a1 = lv_obj_create(a);
    lv_obj_t *a11 = lv_label_create(a1);
    lv_obj_t *top = lv_obj_create(lv_layer_top());
    for (lv_obj_t *o : {scr, a, a1, a11, top, lv_layer_top(), lv_layer_sys()})
        EXPECT_TRUE(lv_obj_is_valid(o));
    EXPECT_FALSE(lv_obj_is_valid(nullptr));

    /* Inside the DELETE event the object is still there; once detached, no part of it is. */
    struct Seen {
        bool self_valid_in_delete = false;
        const lv_obj_t *child = nullptr;
    } seen;
    seen.child = a11;
    lv_obj_add_event_cb(
        a1,
        [](lv_event_t *e) {
            auto *s = (Seen *)lv_event_get_user_data(e);
            s->self_valid_in_delete = lv_obj_is_valid((lv_obj_t *)lv_event_get_target(e)) && lv_obj_is_valid(s->child);
        },
        LV_EVENT_DELETE, &seen);
    lv_obj_delete(a);
    EXPECT_TRUE(seen.self_valid_in_delete);
    for (const lv_obj_t *o : {a, a1, a11})
        EXPECT_FALSE(lv_obj_is_valid(o));
    EXPECT_TRUE(lv_obj_is_valid(top));

    /* A second display: objects moved there stay valid until that display goes. */
    lv_display_t *d2 = lv_test_display_create(50, 50, LV_COLOR_FORMAT_ARGB8888);
    ASSERT_NE(d2, nullptr);
    lv_obj_t *scr2 = lv_display_get_screen_active(d2);
    lv_obj_t *moved = lv_obj_create(scr);
    lv_obj_t *moved_child = lv_obj_create(moved);
    lv_obj_set_parent(moved, scr2);
    EXPECT_TRUE(lv_obj_is_valid(moved));
    EXPECT_TRUE(lv_obj_is_valid(moved_child));
    lv_display_delete(d2);
    for (const lv_obj_t *o : {scr2, moved, moved_child})
        EXPECT_FALSE(lv_obj_is_valid(o));
    lv_display_set_default(disp);
    EXPECT_TRUE(lv_obj_is_valid(scr));

    /* Many objects at once: every one is valid, none after a clean. */
    std::vector<lv_obj_t *> many;
    for (int i = 0; i < 300; i++)
        many.push_back(lv_obj_create(i % 3 == 0 ? scr : many.back()));
    for (lv_obj_t *o : many)
        EXPECT_TRUE(lv_obj_is_valid(o));
    lv_obj_clean(scr);
    size_t still = 0;
    for (lv_obj_t *o : many)
        still += lv_obj_is_valid(o);
    EXPECT_EQ(still, 0u);
}

namespace
{
/* A widget with a sizeable instance struct, and a subclass that adds no fields of its own. */
struct big_obj_t {
    lv_obj_t obj;
    unsigned char tail[4096];
    int marker;
};

void big_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    big_obj_t *b = (big_obj_t *)obj;
    std::memset(b->tail, 0x5A, sizeof(b->tail));
    b->marker = 12345;
}

const lv_obj_class_t big_class = {
    &lv_obj_class, big_constructor, nullptr, nullptr, "big", 0, 0, 0, 0, sizeof(big_obj_t), 0};
const lv_obj_class_t big_sub_class = {&big_class, nullptr, nullptr, nullptr, "big sub", 0, 0, 0, 0, 0, 0};
const lv_obj_class_t big_sub_sub_class = {&big_sub_class, nullptr, nullptr, nullptr, "big sub sub", 0, 0, 0, 0, 0, 0};
} // namespace

/* A subclass that leaves its instance size 0 gets room for its base class's fields. */
TEST_F(CoreHooks, ZeroInstanceSizeTakesTheBaseClassSize)
{
    for (const lv_obj_class_t *cls : {&big_sub_class, &big_sub_sub_class}) {
        SCOPED_TRACE(cls->name);
        std::vector<lv_obj_t *> objs;
        for (int i = 0; i < 4; i++) {
            lv_obj_t *o = lv_obj_class_create_obj(cls, scr);
            ASSERT_NE(o, nullptr);
            lv_obj_class_init_obj(o);
            objs.push_back(o);
        }
        for (lv_obj_t *o : objs) {
            big_obj_t *b = (big_obj_t *)o;
            EXPECT_EQ(b->marker, 12345);
            EXPECT_EQ(b->tail[0], 0x5A);
            EXPECT_EQ(b->tail[sizeof(b->tail) - 1], 0x5A);
            EXPECT_EQ(lv_obj_get_parent(o), scr);
        }
        lv_obj_clean(scr);
    }
}
