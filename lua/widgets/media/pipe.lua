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

setters.shape = util.setter(util.text, "set_pipe_shape")
setters.flowing = util.setter(util.bool, "set_flow")
setters.direction = util.setter(util.text, "set_direction")
setters.speed = util.setter(util.int_in(0, 2000), "set_speed")
setters.flow_color = util.setter(util.color, "set_flow_color")
setters.track_color = util.setter(util.color, "set_track_color")
setters.end_style = util.setter(util.text, "set_end_style")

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
