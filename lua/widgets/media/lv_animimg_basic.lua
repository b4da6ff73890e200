-- Animated image: a GIF animation.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_animimg_basic",
    name = "Animated Image",
    description = "Plays a GIF animation",
    category = "Images and Animations",
    type = "gif",
    version = "1.0",
    schema_version = "1",
    icon = "film",
    render_mode = "gif",
    default_size = { w = 120, h = 120 },
    min_size = { w = 4, h = 4 },
    properties = {
        { name = "src", type = "resource", label = "GIF file", group = "Content", default = "" },
        { name = "loop_count", type = "number", label = "Repeats", group = "Behaviour", default = 0, min = 0,
          max = 10000, description = "0 repeats for ever" },
        { name = "playing", type = "boolean", label = "Playing", group = "Behaviour", default = true, bindable = true },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
        { name = "ready", label = "Animation finished", lv_event_code = "EVENT_READY" },
    },
    actions = {
        { name = "restart", label = "Restart", kind = "call_method", method = "restart" },
        { name = "set_playing", label = "Play or pause", property = "playing", value_type = "boolean" },
    },
    api = { has_set_property = true },
}

local setters = {}

function setters.src(inst, v, d)
    local path = util.text(v, d)
    local usable = path ~= "" and not util.is_bound(path)
    if usable then
        inst.obj:gif_set_src(path)
    end
    util.mark_empty_in_preview(inst.obj, not usable)
end

setters.loop_count = util.setter(util.int_in(0), "gif_set_loop_count")

function setters.playing(inst, v, d)
    if util.bool(v, d) then
        inst.obj:gif_resume()
    else
        inst.obj:gif_pause()
    end
end

function M.new(parent, state)
    local obj = lvgl.gif_create(parent)
    if obj == nil then
        return nil
    end
    local inst = util.instance(M.__widget_meta, obj, state, setters)
    function inst:restart()
        self.obj:gif_restart()
    end
    return inst
end

return M
