-- Button: a push button with a centred text.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_button_basic",
    name = "Button",
    description = "A push button with a text label",
    category = "Buttons and Labels",
    type = "button",
    version = "1.0",
    schema_version = "1",
    icon = "square",
    default_size = { w = 120, h = 48 },
    min_size = { w = 16, h = 16 },
    properties = {
        { name = "label", type = "string", label = "Text", group = "Content", default = "Button", bindable = true },
        { name = "font_size", type = "number", label = "Font size", group = "Text", default = 16, min = 8, max = 96 },
        { name = "color", type = "color", label = "Text colour", group = "Text", default = "#ffffff" },
        { name = "bg_color", type = "color", label = "Background", group = "Style", default = "#007acc" },
        { name = "border_color", type = "color", label = "Border colour", group = "Style", default = "#005f9e" },
        { name = "border_width", type = "number", label = "Border width", group = "Style", default = 0, min = 0, max = 20 },
        { name = "radius", type = "number", label = "Corner radius", group = "Style", default = 6, min = 0, max = 200 },
        { name = "enabled", type = "boolean", label = "Enabled", group = "Behaviour", default = true, bindable = true },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
        { name = "permission_group", type = "string", label = "User group", group = "Behaviour", default = "",
          description = "Only users of this group may press the button; empty allows everyone" },
    },
    events = {
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
        { name = "pressed", label = "Pressed", lv_event_code = "EVENT_PRESSED" },
        { name = "released", label = "Released", lv_event_code = "EVENT_RELEASED" },
        { name = "long_pressed", label = "Long pressed", lv_event_code = "EVENT_LONG_PRESSED" },
    },
    actions = {
        { name = "set_text", label = "Set text", property = "label", value_type = "string" },
        { name = "set_enabled", label = "Enable or disable", property = "enabled", value_type = "boolean" },
    },
    api = { has_set_property = true, has_get_property = true },
}

local setters = {}

function setters.label(inst, v)
    inst.text:set_text(util.text(v))
end

setters.font_size = util.setter(util.int, "set_style_text_font", 0, "text")
setters.color = util.setter(util.color, "set_style_text_color", 0, "text")
setters.bg_color = util.setter(util.color, "set_style_bg_color", 0)
setters.border_color = util.setter(util.color, "set_style_border_color", 0)
setters.border_width = util.setter(util.int, "set_style_border_width", 0)
setters.radius = util.setter(util.int, "set_style_radius", 0)

function setters.permission_group(inst, v)
    -- The runtime checks it before it runs the actions of an event, so a later login counts at once.
end

function M.new(parent, state)
    local obj = lvgl.button_create(parent)
    if obj == nil then
        return nil
    end
    local text = lvgl.label_create(obj)
    text:center()
    return util.instance(M.__widget_meta, obj, state, setters, { text = text })
end

return M
