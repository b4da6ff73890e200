-- Drop-down list: choose one of several texts.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_dropdown_basic",
    name = "Drop-down List",
    description = "Choose one option from a list that opens on click",
    category = "Controls and Inputs",
    type = "dropdown",
    version = "1.0",
    schema_version = "1",
    icon = "caret-down",
    default_size = { w = 160, h = 40 },
    min_size = { w = 30, h = 20 },
    properties = {
        { name = "options", type = "string", label = "Options", group = "Data", default = "Option 1;Option 2;Option 3",
          description = "The options, separated by semicolons or line breaks", multiline = true, lines = 4 },
        { name = "selected", type = "number", label = "Selected index", group = "Data", default = 0, min = 0,
          max = 1000, bindable = true },
        { name = "font_size", type = "number", label = "Font size", group = "Text", default = 16, min = 8, max = 96 },
        { name = "enabled", type = "boolean", label = "Enabled", group = "Behaviour", default = true, bindable = true },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "value_changed", label = "Selection changed", lv_event_code = "EVENT_VALUE_CHANGED",
          params = { { name = "value", label = "Selected index", type = "number" } } },
    },
    actions = {
        { name = "set_selected", label = "Select", property = "selected", value_type = "number" },
        { name = "set_options", label = "Set options", property = "options", value_type = "string" },
    },
    api = { has_set_property = true, has_get_property = true },
}

local setters = {}

function setters.options(inst, v)
    inst.obj:set_options(table.concat(util.split(v), "\n"))
    inst.obj:set_selected(math.max(0, util.int(inst.state.selected, inst:default("selected"))))
end

setters.selected = util.setter(util.int_in(0), "set_selected")
setters.font_size = util.setter(util.int, "set_style_text_font", 0)

function M.new(parent, state)
    local obj = lvgl.dropdown_create(parent)
    if obj == nil then
        return nil
    end
    local inst = util.instance(M.__widget_meta, obj, state, setters)
    return util.track_value(inst, "selected", function(o)
        return o:get_selected()
    end)
end

return M
