// Every widget method with integers at and beyond the 32-bit range: the bindings must hand the
// toolkit only values it can compute with, so the sanitizer build finds no undefined behaviour
// and nothing allocates without bound.

#include "widget_fixture.h"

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

} // namespace
