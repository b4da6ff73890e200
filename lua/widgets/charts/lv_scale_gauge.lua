-- Gauge: a round scale with a needle.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_scale_gauge",
    name = "Gauge",
    description = "A round scale with ticks, labels and a needle",
    category = "Chart Widgets",
    type = "scale",
    version = "1.0",
    schema_version = "1",
    icon = "gauge",
    default_size = { w = 200, h = 200 },
    min_size = { w = 40, h = 40 },
    properties = {
        { name = "value", type = "number", label = "Value", group = "Data", default = 40, min = -100000, max = 100000,
          bindable = true },
        { name = "min_value", type = "number", label = "Minimum", group = "Data", default = 0, min = -100000,
          max = 100000 },
        { name = "max_value", type = "number", label = "Maximum", group = "Data", default = 100, min = -100000,
          max = 100000 },
        { name = "tick_count", type = "number", label = "Ticks", group = "Scale", default = 21, min = 2, max = 200 },
        { name = "major_every", type = "number", label = "Major tick every", group = "Scale", default = 5, min = 1,
          max = 100 },
        { name = "show_labels", type = "boolean", label = "Show labels", group = "Scale", default = true },
        { name = "angle_range", type = "number", label = "Angle range", group = "Scale", default = 270, min = 10,
          max = 360 },
        { name = "scale_rotation", type = "number", label = "Rotation", group = "Scale", default = 135, min = 0,
          max = 360 },
        { name = "needle_color", type = "color", label = "Needle colour", group = "Style", default = "#ff5252" },
        { name = "needle_width", type = "number", label = "Needle width", group = "Style", default = 4, min = 1,
          max = 40 },
        { name = "tick_color", type = "color", label = "Tick colour", group = "Style", default = "#c0c8d0" },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
    },
    actions = {
        { name = "set_value", label = "Set value", property = "value", value_type = "number" },
    },
    bindings = {
        { name = "value", target = "value", direction = "in" },
    },
    api = { has_set_property = true },
}

local function needle_length(inst)
    local w = util.int(inst.state.width, M.__widget_meta.default_size.w)
    local h = util.int(inst.state.height, M.__widget_meta.default_size.h)
    return math.max(4, math.min(w, h) // 2 - 10)
end

local function apply_value(inst)
    local lo = util.int(inst.state.min_value, inst:default("min_value"))
    local hi = util.int(inst.state.max_value, inst:default("max_value"))
    if hi <= lo then
        hi = lo + 1
    end
    inst.obj:set_range(lo, hi)
    local v = math.max(lo, math.min(hi, util.int(inst.state.value, lo)))
    inst.obj:set_line_needle_value(inst.needle, needle_length(inst), v)
end

local setters = { value = apply_value, min_value = apply_value, max_value = apply_value }

setters.tick_count = util.setter(util.int_in(2), "set_total_tick_count")
setters.major_every = util.setter(util.int_in(1), "set_major_tick_every")
setters.show_labels = util.setter(util.bool, "set_label_show")
setters.angle_range = util.setter(util.int, "set_angle_range")
setters.scale_rotation = util.setter(util.int, "set_scale_rotation")
setters.needle_color = util.setter(util.color, "set_style_line_color", 0, "needle")

function setters.needle_width(inst, v, d)
    inst.needle:set_style_line_width(util.int(v, d), 0)
    inst.needle:set_style_line_rounded(true, 0)
end

setters.tick_color = util.setter(util.color, "set_style_line_color", "PART_ITEMS")

function M.new(parent, state)
    local obj = lvgl.scale_create(parent)
    if obj == nil then
        return nil
    end
    obj:set_mode(lvgl.SCALE_MODE_ROUND_INNER)
    local needle = lvgl.line_create(obj)
    return util.instance(M.__widget_meta, obj, state, setters, { needle = needle })
end

return M
