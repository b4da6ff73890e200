-- Roller: a scrolling wheel of options.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_roller_basic",
    name = "Roller",
    description = "Choose an option by rolling a wheel",
    category = "Controls and Inputs",
    type = "roller",
    version = "1.0",
    schema_version = "1",
    icon = "list",
    default_size = { w = 120, h = 120 },
    min_size = { w = 30, h = 30 },
    properties = {
        { name = "options", type = "string", label = "Options", group = "Data", default = "1;2;3;4;5",
          description = "The options, separated by semicolons or line breaks", multiline = true, lines = 4 },
        { name = "selected", type = "number", label = "Selected index", group = "Data", default = 0, min = 0,
          max = 1000, bindable = true },
        { name = "mode", type = "enum", label = "Mode", group = "Behaviour", default = "normal",
          options = { { value = "normal", label = "Normal" }, { value = "infinite", label = "Endless" } } },
        { name = "visible_rows", type = "number", label = "Visible rows", group = "Layout", default = 3, min = 1,
          max = 20 },
        { name = "font_size", type = "number", label = "Font size", group = "Text", default = 16, min = 8, max = 96 },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "value_changed", label = "Selection changed", lv_event_code = "EVENT_VALUE_CHANGED",
          params = { { name = "value", label = "Selected index", type = "number" } } },
    },
    actions = {
        { name = "set_selected", label = "Select", property = "selected", value_type = "number" },
    },
    api = { has_set_property = true, has_get_property = true },
}

local function apply_options(inst)
    local mode = inst.state.mode == "infinite" and lvgl.ROLLER_MODE_INFINITE or lvgl.ROLLER_MODE_NORMAL
    inst.obj:set_options(table.concat(util.split(inst.state.options), "\n"), mode)
    inst.obj:set_selected(math.max(0, util.int(inst.state.selected, inst:default("selected"))), lvgl.ANIM_OFF)
end

local setters = { options = apply_options, mode = apply_options }

setters.selected = util.setter(util.int_in(0), "set_selected", "ANIM_OFF")
setters.visible_rows = util.setter(util.int_in(1), "set_visible_row_count")
setters.font_size = util.setter(util.int, "set_style_text_font", 0)

function M.new(parent, state)
    local obj = lvgl.roller_create(parent)
    if obj == nil then
        return nil
    end
    local inst = util.instance(M.__widget_meta, obj, state, setters)
    return util.track_value(inst, "selected", function(o)
        return o:get_selected()
    end)
end

return M
