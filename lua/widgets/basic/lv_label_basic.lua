-- Label: one or more lines of text.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_label_basic",
    name = "Label",
    description = "Static or bound text",
    category = "Buttons and Labels",
    type = "label",
    version = "1.0",
    schema_version = "1",
    icon = "font",
    default_size = { w = 160, h = 40 },
    min_size = { w = 8, h = 8 },
    properties = {
        { name = "text", type = "string", label = "Text", group = "Content", default = "Label", bindable = true,
          multiline = true, lines = 3 },
        { name = "font_size", type = "number", label = "Font size", group = "Text", default = 16, min = 8, max = 96 },
        { name = "color", type = "color", label = "Text colour", group = "Text", default = "#212121" },
        { name = "text_align", type = "enum", label = "Alignment", group = "Text", default = "left",
          options = { { value = "left", label = "Left" }, { value = "center", label = "Centre" },
                      { value = "right", label = "Right" } } },
        { name = "long_mode", type = "enum", label = "Long text", group = "Text", default = "wrap",
          options = { { value = "wrap", label = "Wrap" }, { value = "dots", label = "Dots" },
                      { value = "scroll", label = "Scroll" }, { value = "scroll_circular", label = "Scroll round" },
                      { value = "clip", label = "Clip" } } },
        { name = "bg_color", type = "color", label = "Background", group = "Style", default = "#000000" },
        { name = "bg_opa", type = "number", label = "Background opacity", group = "Style", default = 0, min = 0, max = 255 },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
    },
    actions = {
        { name = "set_text", label = "Set text", property = "text", value_type = "string" },
        { name = "set_color", label = "Set colour", property = "color", value_type = "string" },
    },
    api = { has_set_property = true, has_get_property = true },
}

local aligns = { left = "TEXT_ALIGN_LEFT", center = "TEXT_ALIGN_CENTER", right = "TEXT_ALIGN_RIGHT" }
local long_modes = { wrap = "LABEL_LONG_WRAP", dots = "LABEL_LONG_DOTS", scroll = "LABEL_LONG_SCROLL",
                     scroll_circular = "LABEL_LONG_SCROLL_CIRCULAR", clip = "LABEL_LONG_CLIP" }

local setters = {}

function setters.text(inst, v)
    inst.obj:set_text(util.text(v))
end

setters.font_size = util.setter(util.int, "set_style_text_font", 0)
setters.color = util.setter(util.color, "set_style_text_color", 0)

function setters.text_align(inst, v)
    inst.obj:set_style_text_align(lvgl[aligns[v] or "TEXT_ALIGN_LEFT"], 0)
end

function setters.long_mode(inst, v)
    inst.obj:set_long_mode(lvgl[long_modes[v] or "LABEL_LONG_WRAP"])
end

setters.bg_color = util.setter(util.color, "set_style_bg_color", 0)
setters.bg_opa = util.setter(util.int_in(0, 255), "set_style_bg_opa", 0)

function M.new(parent, state)
    local obj = lvgl.label_create(parent)
    if obj == nil then
        return nil
    end
    obj:add_flag(lvgl.OBJ_FLAG_CLICKABLE)
    return util.instance(M.__widget_meta, obj, state, setters)
end

return M
