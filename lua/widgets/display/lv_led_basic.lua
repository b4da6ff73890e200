-- LED: a round status lamp.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_led_basic",
    name = "LED",
    description = "A status lamp that is on or off",
    category = "Data and Information Display",
    type = "led",
    version = "1.0",
    schema_version = "1",
    icon = "lightbulb",
    default_size = { w = 32, h = 32 },
    min_size = { w = 4, h = 4 },
    properties = {
        { name = "on", type = "boolean", label = "On", group = "Data", default = true, bindable = true },
        { name = "color", type = "color", label = "Colour", group = "Style", default = "#00e676" },
        { name = "brightness", type = "number", label = "Brightness", group = "Style", default = 255, min = 0,
          max = 255 },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
    },
    actions = {
        { name = "set_on", label = "Switch on or off", property = "on", value_type = "boolean" },
        { name = "toggle", label = "Toggle", kind = "call_method", method = "toggle" },
    },
    api = { has_set_property = true },
}

local setters = {}

function setters.on(inst, v, d)
    if util.bool(v, d) then
        inst.obj:led_on()
    else
        inst.obj:led_off()
    end
end

setters.color = util.setter(util.color, "set_color")
setters.brightness = util.setter(util.int, "set_brightness")

function M.new(parent, state)
    local obj = lvgl.led_create(parent)
    if obj == nil then
        return nil
    end
    local inst = util.instance(M.__widget_meta, obj, state, setters)
    function inst:toggle()
        self:set_property("on", not util.bool(self.state.on, self:default("on")))
    end
    return inst
end

return M
