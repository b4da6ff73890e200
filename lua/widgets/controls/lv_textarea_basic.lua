-- Text input: a field the operator types into.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_textarea_basic",
    name = "Text Input",
    description = "A text field; pairs with the numeric keypad",
    category = "Controls and Inputs",
    type = "textarea",
    version = "1.0",
    schema_version = "1",
    icon = "keyboard",
    default_size = { w = 200, h = 40 },
    min_size = { w = 20, h = 20 },
    properties = {
        { name = "text", type = "string", label = "Text", group = "Content", default = "", bindable = true },
        { name = "placeholder", type = "string", label = "Placeholder", group = "Content", default = "Enter text" },
        { name = "one_line", type = "boolean", label = "One line", group = "Behaviour", default = true },
        { name = "password", type = "boolean", label = "Password", group = "Behaviour", default = false },
        { name = "max_length", type = "number", label = "Maximum length", group = "Behaviour", default = 0, min = 0,
          max = 10000, description = "0 allows any length" },
        { name = "accepted_chars", type = "string", label = "Accepted characters", group = "Behaviour", default = "",
          description = "Only these characters can be typed; empty allows all" },
        { name = "font_size", type = "number", label = "Font size", group = "Text", default = 16, min = 8, max = 96 },
        { name = "enabled", type = "boolean", label = "Enabled", group = "Behaviour", default = true, bindable = true },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "value_changed", label = "Text changed", lv_event_code = "EVENT_VALUE_CHANGED",
          params = { { name = "text", label = "Text", type = "string" } } },
        { name = "ready", label = "Entry confirmed", lv_event_code = "EVENT_READY",
          params = { { name = "text", label = "Text", type = "string" } } },
        { name = "focused", label = "Focused", lv_event_code = "EVENT_FOCUSED" },
        { name = "defocused", label = "Focus lost", lv_event_code = "EVENT_DEFOCUSED" },
    },
    actions = {
        { name = "set_text", label = "Set text", property = "text", value_type = "string" },
    },
    api = { has_set_property = true, has_get_property = true },
}

local setters = {}

function setters.text(inst, v)
    inst.obj:set_text(util.text(v))
end

function setters.placeholder(inst, v)
    inst.obj:set_placeholder_text(util.text(v))
end

setters.one_line = util.setter(util.bool, "set_one_line")
setters.password = util.setter(util.bool, "set_password_mode")
setters.max_length = util.setter(util.int_in(0), "set_max_length")

function setters.accepted_chars(inst, v, d)
    local chars = util.text(v, d)
    if chars ~= "" then
        inst.obj:set_accepted_chars(chars)
    end
end

setters.font_size = util.setter(util.int, "set_style_text_font", 0)

function M.new(parent, state)
    local obj = lvgl.textarea_create(parent)
    if obj == nil then
        return nil
    end
    local inst = util.instance(M.__widget_meta, obj, state, setters)
    return util.track_value(inst, "text", function(o)
        return o:get_text()
    end)
end

return M
