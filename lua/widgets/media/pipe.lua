-- Pipe: a straight, L- or T-shaped pipe with a flowing medium, for process diagrams.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "pipe",
    name = "Pipe",
    description = "A pipe whose dashes show the flow of a medium",
    category = "Images and Animations",
    type = "pipe",
    version = "1.0",
    schema_version = "1",
    icon = "grip-lines",
    default_size = { w = 240, h = 24 },
    min_size = { w = 12, h = 6 },
    properties = {
        { name = "shape", type = "enum", label = "Shape", group = "Layout", default = "horizontal",
          options = { { value = "horizontal", label = "Horizontal" }, { value = "vertical", label = "Vertical" },
                      { value = "l", label = "L shape" }, { value = "t", label = "T shape" } } },
        { name = "flowing", type = "boolean", label = "Flowing", group = "Data", default = true, bindable = true },
        { name = "direction", type = "enum", label = "Direction", group = "Data", default = "forward",
          options = { { value = "forward", label = "Forward" }, { value = "reverse", label = "Reverse" } } },
        { name = "speed", type = "number", label = "Speed", group = "Data", default = 90, min = 0, max = 2000,
          unit = "px/s", bindable = true },
        { name = "flow_color", type = "color", label = "Medium colour", group = "Style", default = "#20d0ff" },
        { name = "track_color", type = "color", label = "Pipe colour", group = "Style", default = "#263746" },
        { name = "end_style", type = "enum", label = "Ends", group = "Style", default = "round",
          options = { { value = "round", label = "Round" }, { value = "square", label = "Square" } } },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
    },
    actions = {
        { name = "set_flowing", label = "Start or stop the flow", property = "flowing", value_type = "boolean" },
        { name = "set_direction", label = "Set direction", property = "direction", value_type = "string" },
    },
    api = { has_set_property = true },
}

local setters = {}

-- The pipe's own size setter lays out its arms; the generic one would only resize the box.
local function apply_size(inst)
    inst.obj:set_pipe_size(math.max(12, util.int(inst.state.width, M.__widget_meta.default_size.w)), math.max(6, util.int(inst.state.height, M.__widget_meta.default_size.h)))
end
setters.width = apply_size
setters.height = apply_size

function setters.shape(inst, v, d)
    inst.obj:set_pipe_shape(util.text(v, d))
end

function setters.flowing(inst, v, d)
    inst.obj:set_flow(util.bool(v, d))
end

function setters.direction(inst, v, d)
    inst.obj:set_direction(util.text(v, d))
end

function setters.speed(inst, v, d)
    inst.obj:set_speed(math.max(0, math.min(2000, util.int(v, d))))
end

function setters.flow_color(inst, v, d)
    inst.obj:set_flow_color(util.color(v, d))
end

function setters.track_color(inst, v, d)
    inst.obj:set_track_color(util.color(v, d))
end

function setters.end_style(inst, v, d)
    inst.obj:set_end_style(util.text(v, d))
end

function M.new(parent, state)
    local s = util.with_defaults(M.__widget_meta, state)
    local obj = lvgl.pipe_create(parent, math.max(12, util.int(s.width, M.__widget_meta.default_size.w)), math.max(6, util.int(s.height, M.__widget_meta.default_size.h)),
        util.text(s.shape, util.default_of(M.__widget_meta, "shape")))
    if obj == nil then
        return nil
    end
    return util.instance(M.__widget_meta, obj, state, setters)
end

return M
