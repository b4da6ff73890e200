-- Slider: pick a value by dragging a knob.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_slider_basic",
    name = "Slider",
    description = "Sets a value by dragging",
    category = "Controls and Inputs",
    type = "slider",
    version = "1.0",
    schema_version = "1",
    icon = "sliders",
    default_size = { w = 200, h = 16 },
    min_size = { w = 8, h = 8 },
    properties = {
        { name = "value", type = "number", label = "Value", group = "Data", default = 30, min = -100000, max = 100000,
          bindable = true },
        { name = "min_value", type = "number", label = "Minimum", group = "Data", default = 0, min = -100000,
          max = 100000 },
        { name = "max_value", type = "number", label = "Maximum", group = "Data", default = 100, min = -100000,
          max = 100000 },
        { name = "bg_color", type = "color", label = "Track colour", group = "Style", default = "#2d3a4a" },
        { name = "indicator_color", type = "color", label = "Fill colour", group = "Style", default = "#2196f3" },
        { name = "knob_color", type = "color", label = "Knob colour", group = "Style", default = "#ffffff" },
        { name = "enabled", type = "boolean", label = "Enabled", group = "Behaviour", default = true, bindable = true },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "value_changed", label = "Value changed", lv_event_code = "EVENT_VALUE_CHANGED",
          params = { { name = "value", label = "Value", type = "number" } } },
        { name = "released", label = "Released", lv_event_code = "EVENT_RELEASED",
          params = { { name = "value", label = "Value", type = "number" } } },
    },
    actions = {
        { name = "set_value", label = "Set value", property = "value", value_type = "number" },
    },
    bindings = {
        { name = "value", target = "value", direction = "both" },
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

local setters = { value = apply_range, min_value = apply_range, max_value = apply_range }

setters.bg_color = util.setter(util.color, "set_style_bg_color", "PART_MAIN")
setters.indicator_color = util.setter(util.color, "set_style_bg_color", "PART_INDICATOR")
setters.knob_color = util.setter(util.color, "set_style_bg_color", "PART_KNOB")

function M.new(parent, state)
    local obj = lvgl.slider_create(parent)
    if obj == nil then
        return nil
    end
    local inst = util.instance(M.__widget_meta, obj, state, setters)
    return util.track_value(inst, "value", function(o)
        return o:get_value()
    end)
end

return M
