-- Bar: a horizontal or vertical level indicator.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_bar_basic",
    name = "Bar",
    description = "Shows a value as a filled bar",
    category = "Data and Information Display",
    type = "bar",
    version = "1.0",
    schema_version = "1",
    icon = "bars-progress",
    default_size = { w = 200, h = 20 },
    min_size = { w = 4, h = 4 },
    properties = {
        { name = "value", type = "number", label = "Value", group = "Data", default = 50, min = -100000, max = 100000,
          bindable = true },
        { name = "min_value", type = "number", label = "Minimum", group = "Data", default = 0, min = -100000,
          max = 100000 },
        { name = "max_value", type = "number", label = "Maximum", group = "Data", default = 100, min = -100000,
          max = 100000 },
        { name = "orientation", type = "enum", label = "Orientation", group = "Layout", default = "auto",
          options = { { value = "auto", label = "Automatic" }, { value = "horizontal", label = "Horizontal" },
                      { value = "vertical", label = "Vertical" } } },
        { name = "bg_color", type = "color", label = "Track colour", group = "Style", default = "#2d3a4a" },
        { name = "indicator_color", type = "color", label = "Fill colour", group = "Style", default = "#2196f3" },
        { name = "radius", type = "number", label = "Corner radius", group = "Style", default = 4, min = 0, max = 200 },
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

local orientations = { auto = "BAR_ORIENTATION_AUTO", horizontal = "BAR_ORIENTATION_HORIZONTAL",
                       vertical = "BAR_ORIENTATION_VERTICAL" }

local function apply_range(inst)
    local lo = util.int(inst.state.min_value, inst:default("min_value"))
    local hi = util.int(inst.state.max_value, inst:default("max_value"))
    if hi <= lo then
        hi = lo + 1
    end
    inst.obj:set_range(lo, hi)
    inst.obj:set_value(util.int(inst.state.value, lo), lvgl.ANIM_OFF)
end

local setters = {}
setters.value = apply_range
setters.min_value = apply_range
setters.max_value = apply_range

function setters.orientation(inst, v)
    inst.obj:set_orientation(lvgl[orientations[v] or "BAR_ORIENTATION_AUTO"])
end

setters.bg_color = util.setter(util.color, "set_style_bg_color", "PART_MAIN")
setters.indicator_color = util.setter(util.color, "set_style_bg_color", "PART_INDICATOR")

function setters.radius(inst, v, d)
    inst.obj:set_style_radius(util.int(v, d), lvgl.PART_MAIN)
    inst.obj:set_style_radius(util.int(v, d), lvgl.PART_INDICATOR)
end

function M.new(parent, state)
    local obj = lvgl.bar_create(parent)
    if obj == nil then
        return nil
    end
    return util.instance(M.__widget_meta, obj, state, setters)
end

return M
