-- Check box: a box with a text that can be ticked.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_checkbox_basic",
    name = "Check Box",
    description = "A tick box with a text",
    category = "Controls and Inputs",
    type = "checkbox",
    version = "1.0",
    schema_version = "1",
    icon = "square-check",
    default_size = { w = 160, h = 32 },
    min_size = { w = 16, h = 16 },
    properties = {
        { name = "text", type = "string", label = "Text", group = "Content", default = "Check box", bindable = true },
        { name = "checked", type = "boolean", label = "Ticked", group = "Data", default = false, bindable = true },
        { name = "font_size", type = "number", label = "Font size", group = "Text", default = 16, min = 8, max = 96 },
        { name = "color", type = "color", label = "Text colour", group = "Text", default = "#212121" },
        { name = "enabled", type = "boolean", label = "Enabled", group = "Behaviour", default = true, bindable = true },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "value_changed", label = "Ticked or cleared", lv_event_code = "EVENT_VALUE_CHANGED",
          params = { { name = "checked", label = "Ticked", type = "boolean" } } },
    },
    actions = {
        { name = "set_checked", label = "Tick or clear", property = "checked", value_type = "boolean" },
        { name = "set_text", label = "Set text", property = "text", value_type = "string" },
    },
    api = { has_set_property = true, has_get_property = true },
}

local setters = {}

function setters.text(inst, v)
    inst.obj:set_checkbox_text(util.text(v))
end

function setters.checked(inst, v, d)
    if util.bool(v, d) then
        inst.obj:add_state(lvgl.STATE_CHECKED)
    else
        inst.obj:remove_state(lvgl.STATE_CHECKED)
    end
end

setters.font_size = util.setter(util.int, "set_style_text_font", 0)
setters.color = util.setter(util.color, "set_style_text_color", 0)

function M.new(parent, state)
    local obj = lvgl.checkbox_create(parent)
    if obj == nil then
        return nil
    end
    local inst = util.instance(M.__widget_meta, obj, state, setters)
    return util.track_value(inst, "checked", function(o)
        return o:has_state(lvgl.STATE_CHECKED)
    end)
end

return M
