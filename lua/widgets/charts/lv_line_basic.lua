-- Line: a polyline through given points.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_line_basic",
    name = "Line",
    description = "A line through points given as x1,y1,x2,y2,...",
    category = "Chart Widgets",
    type = "line",
    version = "1.0",
    schema_version = "1",
    icon = "slash",
    default_size = { w = 200, h = 100 },
    min_size = { w = 2, h = 2 },
    properties = {
        { name = "points", type = "string", label = "Points", group = "Data", default = "0,100,100,0,200,100",
          description = "Pairs of coordinates inside the widget" },
        { name = "line_color", type = "color", label = "Colour", group = "Style", default = "#2196f3" },
        { name = "line_width", type = "number", label = "Width", group = "Style", default = 3, min = 1, max = 100 },
        { name = "rounded", type = "boolean", label = "Round ends", group = "Style", default = true },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
    },
    actions = {
        { name = "set_points", label = "Set points", property = "points", value_type = "string" },
    },
    api = { has_set_property = true },
}

local setters = {}

function setters.points(inst, v)
    local coords = {}
    for item in util.text(v, ""):gmatch("[^,;%s]+") do
        coords[#coords + 1] = tonumber(item) or 0
    end
    if #coords % 2 == 1 then
        coords[#coords] = nil
    end
    if #coords >= 4 then
        inst.obj:set_points(coords)
    end
end

setters.line_color = util.setter(util.color, "set_style_line_color", 0)
setters.line_width = util.setter(util.int, "set_style_line_width", 0)
setters.rounded = util.setter(util.bool, "set_style_line_rounded", 0)

function M.new(parent, state)
    local obj = lvgl.line_create(parent)
    if obj == nil then
        return nil
    end
    return util.instance(M.__widget_meta, obj, state, setters)
end

return M
