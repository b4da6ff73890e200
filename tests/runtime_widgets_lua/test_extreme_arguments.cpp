// Every widget method with integers at and beyond the 32-bit range: the bindings must hand the
// toolkit only values it can compute with, so the sanitizer build finds no undefined behaviour
// and nothing allocates without bound.

#include "widget_fixture.h"

#include "src/widgets/image/lv_image.h"
#include "src/widgets/line/lv_line.h"

namespace
{

using ExtremeArguments = WidgetLuaTest;

TEST_F(ExtremeArguments, EveryMethodTakesHugeIntegersWithoutHarm)
{
    ASSERT_EQ(run(R"LUA(
local creators = {
  'obj_create', 'label_create', 'button_create', 'image_create', 'line_create', 'led_create',
  'bar_create', 'slider_create', 'arc_create', 'switch_create', 'checkbox_create', 'list_create',
  'win_create', 'textarea_create', 'keyboard_create', 'menu_create', 'tabview_create',
  'dropdown_create', 'chart_create', 'scale_create', 'roller_create', 'table_create',
  'tileview_create', 'gif_create', 'pipe_create', 'keyboard_create_industrial_numeric',
}
local values = {
  0x7FFFFFFF, -0x80000000, 0x80000000, 0xFFFFFFFF, 1 << 40, -(1 << 40),
  math.maxinteger, math.mininteger, 2^53, -2^53, 1e300, -1e300,
}
local skip = { delete = true, del = true, clean = true, delete_async = true }
local names = {}
for name in pairs(getmetatable(lvgl.obj_create(lvgl.screen_active())).__index) do
  if not skip[name] then names[#names + 1] = name end
end
table.sort(names)
lvgl.screen_active():clean()

for _, creator in ipairs(creators) do
  for _, v in ipairs(values) do
    local w = lvgl[creator](lvgl.screen_active())
    assert(w, creator)
    for _, name in ipairs(names) do
      local m = w[name]
      pcall(m, w, v)
      pcall(m, w, v, v)
      pcall(m, w, 0, v)
      pcall(m, w, v, v, v, v)
      pcall(m, w, 1, 1, v, v)
    end
    lvgl.refr_now()
    lvgl.screen_active():clean()
  end
end
)LUA"),
              "");
}

// The methods of images and lines clamp like those of every widget.
TEST_F(ExtremeArguments, ImageAndLineCoordinatesAreClamped)
{
    lv_obj_t *img = widget("i = lvgl.image_create(lvgl.scr_act()) return i");
    lv_obj_t *line = widget("l = lvgl.line_create(lvgl.scr_act()) return l");
    ASSERT_NE(img, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(run("i:set_offset_x(0x7FFFFFFF) i:set_inner_align(lvgl.IMAGE_ALIGN_CENTER) i:set_inner_align(99) "
                  "l:set_points({0, 0, 1e300, -1e300, 0/0, 5})"),
              "");
    EXPECT_EQ(lv_image_get_offset_x(img), LVGL_LUA_COORD_LIMIT);
    EXPECT_EQ(lv_image_get_inner_align(img), LV_IMAGE_ALIGN_CENTER);
    const lv_point_precise_t *p = lv_line_get_points(line);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[1].x, (float)LVGL_LUA_COORD_LIMIT);
    EXPECT_EQ(p[1].y, -(float)LVGL_LUA_COORD_LIMIT);
    EXPECT_EQ(p[2].x, 0.0f);
    lv_refr_now(disp);
}

} // namespace
