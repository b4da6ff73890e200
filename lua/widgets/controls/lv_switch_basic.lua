-- Switch: an on/off toggle.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_switch_basic",
    name = "Switch",
    description = "A toggle switch",
    category = "Controls and Inputs",
    type = "switch",
    version = "1.0",
    schema_version = "1",
    icon = "toggle-on",
    default_size = { w = 60, h = 30 },
    min_size = { w = 20, h = 10 },
    properties = {
        { name = "checked", type = "boolean", label = "On", group = "Data", default = false, bindable = true },
        { name = "bg_color", type = "color", label = "Off colour", group = "Style", default = "#5a6472" },
        { name = "indicator_color", type = "color", label = "On colour", group = "Style", default = "#2196f3" },
        { name = "knob_color", type = "color", label = "Knob colour", group = "Style", default = "#ffffff" },
        { name = "enabled", type = "boolean", label = "Enabled", group = "Behaviour", default = true, bindable = true },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "value_changed", label = "Switched", lv_event_code = "EVENT_VALUE_CHANGED",
          params = { { name = "checked", label = "On", type = "boolean" } } },
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
    },
    actions = {
        { name = "set_checked", label = "Switch on or off", property = "checked", value_type = "boolean" },
    },
    api = { has_set_property = true, has_get_property = true },
}

local setters = {}

function setters.checked(inst, v, d)
    if util.bool(v, d) then
        inst.obj:add_state(lvgl.STATE_CHECKED)
    else
        inst.obj:remove_state(lvgl.STATE_CHECKED)
    end
end

setters.bg_color = util.setter(util.color, "set_style_bg_color", "PART_MAIN")

function setters.indicator_color(inst, v, d)
    inst.obj:set_style_bg_color(util.color(v, d), lvgl.PART_INDICATOR | lvgl.STATE_CHECKED)
end

setters.knob_color = util.setter(util.color, "set_style_bg_color", "PART_KNOB")

function M.new(parent, state)
    local obj = lvgl.switch_create(parent)
    if obj == nil then
        return nil
    end
    local inst = util.instance(M.__widget_meta, obj, state, setters)
    return util.track_value(inst, "checked", function(o)
        return o:has_state(lvgl.STATE_CHECKED)
    end)
end

return M
