-- Container: a panel that holds other widgets.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_container_basic",
    name = "Container",
    description = "A panel that groups child widgets",
    category = "Page Containers",
    type = "container",
    version = "1.0",
    schema_version = "1",
    icon = "square-full",
    is_container = true,
    allowed_children = { "*" },
    default_size = { w = 300, h = 200 },
    min_size = { w = 10, h = 10 },
    properties = {
        { name = "bg_color", type = "color", label = "Background", group = "Style", default = "#263238" },
        { name = "bg_opa", type = "number", label = "Background opacity", group = "Style", default = 255, min = 0,
          max = 255 },
        { name = "border_color", type = "color", label = "Border colour", group = "Style", default = "#455a64" },
        { name = "border_width", type = "number", label = "Border width", group = "Style", default = 1, min = 0, max = 50 },
        { name = "radius", type = "number", label = "Corner radius", group = "Style", default = 8, min = 0, max = 500 },
        { name = "padding", type = "number", label = "Padding", group = "Layout", default = 0, min = 0, max = 200 },
        { name = "scrollable", type = "boolean", label = "Scrollable", group = "Behaviour", default = false },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
    },
    actions = {
        { name = "set_visible", label = "Show or hide", property = "visible", value_type = "boolean" },
    },
    api = { has_set_property = true },
}

local setters = util.box_setters()
setters.padding = util.setter(util.int, "set_style_pad_all", 0)

function setters.scrollable(inst, v, d)
    if util.bool(v, d) then
        inst.obj:add_flag(lvgl.OBJ_FLAG_SCROLLABLE)
    else
        inst.obj:remove_flag(lvgl.OBJ_FLAG_SCROLLABLE)
        inst.obj:set_scrollbar_mode(lvgl.SCROLLBAR_MODE_OFF)
    end
end

function M.new(parent, state)
    local obj = lvgl.obj_create(parent)
    if obj == nil then
        return nil
    end
    return util.instance(M.__widget_meta, obj, state, setters)
end

return M
