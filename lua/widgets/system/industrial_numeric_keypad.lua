-- Numeric keypad: the on-screen number pad for entering set points into a text input.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "industrial_numeric_keypad",
    name = "Numeric Keypad",
    description = "A number pad that types into a text input and confirms or cancels the entry",
    category = "System Operations",
    type = "keyboard",
    version = "1.0",
    schema_version = "1",
    icon = "calculator",
    default_size = { w = 320, h = 260 },
    min_size = { w = 120, h = 100 },
    properties = {
        { name = "target", type = "string", label = "Text input", group = "Data", default = "",
          description = "Name or instance id of the text input the keypad types into" },
        { name = "key_gap", type = "number", label = "Key gap", group = "Style", default = 7, min = 0, max = 50 },
        { name = "key_radius", type = "number", label = "Key radius", group = "Style", default = 6, min = 0, max = 50 },
        { name = "key_font_size", type = "number", label = "Key font size", group = "Style", default = 28, min = 8,
          max = 96 },
        { name = "panel_color", type = "color", label = "Panel colour", group = "Style", default = "#17212e" },
        { name = "key_color", type = "color", label = "Key colour", group = "Style", default = "#34465a" },
        { name = "pressed_color", type = "color", label = "Pressed colour", group = "Style", default = "#1687c9" },
        { name = "text_color", type = "color", label = "Text colour", group = "Style", default = "#f2f6fa" },
        { name = "confirm_color", type = "color", label = "Confirm key colour", group = "Style", default = "#147d62" },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "ready", label = "Confirmed", lv_event_code = "EVENT_READY" },
        { name = "cancel", label = "Cancelled", lv_event_code = "EVENT_CANCEL" },
    },
    actions = {
        { name = "set_target", label = "Type into", property = "target", value_type = "string" },
    },
    api = { has_set_property = true },
}

local setters = {}

function setters.target(inst, v)
    -- Linked once all widgets of the page exist (see link).
end

setters.key_gap = util.setter(util.int, "set_key_gap")
setters.key_radius = util.setter(util.int, "set_key_radius")
setters.key_font_size = util.setter(util.int, "set_key_font_size")
setters.panel_color = util.setter(util.color, "set_panel_color")
setters.key_color = util.setter(util.color, "set_key_color")
setters.pressed_color = util.setter(util.color, "set_pressed_color")
setters.text_color = util.setter(util.color, "set_text_color")
setters.confirm_color = util.setter(util.color, "set_confirm_color")

function M.new(parent, state)
    -- The creator raises when it cannot make the keypad; that error is the module's error.
    local obj = lvgl.keyboard_create_industrial_numeric(parent)
    local inst = util.instance(M.__widget_meta, obj, state, setters)
    -- find(name_or_id) returns the instance of another widget of the page, or nil.
    function inst:link(find)
        local target = util.text(self.state.target, self:default("target"))
        if target == "" then
            return
        end
        local other = find(target)
        if other and other.obj then
            self.obj:set_textarea(other.obj)
        else
            print("[widget] numeric keypad: no text input named '" .. target .. "'")
        end
    end
    return inst
end

return M
