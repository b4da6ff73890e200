-- Arc: a round slider.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_arc_basic",
    name = "Arc",
    description = "A round slider or level indicator",
    category = "Controls and Inputs",
    type = "arc",
    version = "1.0",
    schema_version = "1",
    icon = "circle-notch",
    default_size = { w = 120, h = 120 },
    min_size = { w = 16, h = 16 },
    properties = {
        { name = "value", type = "number", label = "Value", group = "Data", default = 40, min = -100000, max = 100000,
          bindable = true },
        { name = "min_value", type = "number", label = "Minimum", group = "Data", default = 0, min = -100000,
          max = 100000 },
        { name = "max_value", type = "number", label = "Maximum", group = "Data", default = 100, min = -100000,
          max = 100000 },
        { name = "bg_start_angle", type = "number", label = "Start angle", group = "Layout", default = 135, min = 0,
          max = 360 },
        { name = "bg_end_angle", type = "number", label = "End angle", group = "Layout", default = 45, min = 0,
          max = 360 },
        { name = "arc_rotation", type = "number", label = "Rotation", group = "Layout", default = 0, min = 0, max = 360 },
        { name = "arc_width", type = "number", label = "Arc width", group = "Style", default = 12, min = 1, max = 100 },
        { name = "bg_color", type = "color", label = "Track colour", group = "Style", default = "#2d3a4a" },
        { name = "indicator_color", type = "color", label = "Fill colour", group = "Style", default = "#2196f3" },
        { name = "enabled", type = "boolean", label = "Enabled", group = "Behaviour", default = true, bindable = true },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "value_changed", label = "Value changed", lv_event_code = "EVENT_VALUE_CHANGED",
          params = { { name = "value", label = "Value", type = "number" } } },
    },
    actions = {
        { name = "set_value", label = "Set value", property = "value", value_type = "number" },
    },
    api = { has_set_property = true, has_get_property = true },
}

local function apply_range(inst)
    local lo = util.int(inst.state.min_value, inst:default("min_value"))
    local hi = util.int(inst.state.max_value, inst:default("max_value"))
    if hi <= lo then
        hi = lo + 1
    end
    inst.obj:set_range(lo, hi)
    inst.obj:set_value(util.int(inst.state.value, lo), lvgl.ANIM_OFF)
end

local function apply_angles(inst)
    inst.obj:set_bg_angles(util.int(inst.state.bg_start_angle, inst:default("bg_start_angle")), util.int(inst.state.bg_end_angle, inst:default("bg_end_angle")))
end

local setters = { value = apply_range, min_value = apply_range, max_value = apply_range,
                  bg_start_angle = apply_angles, bg_end_angle = apply_angles }

setters.arc_rotation = util.setter(util.int, "set_arc_rotation")
setters.arc_width = util.setter(util.int, "set_arc_width")
setters.bg_color = util.setter(util.color, "set_style_arc_color", "PART_MAIN")
setters.indicator_color = util.setter(util.color, "set_style_arc_color", "PART_INDICATOR")

function M.new(parent, state)
    local obj = lvgl.arc_create(parent)
    if obj == nil then
        return nil
    end
    local inst = util.instance(M.__widget_meta, obj, state, setters)
    return util.track_value(inst, "value", function(o)
        return o:get_value()
    end)
end

return M
