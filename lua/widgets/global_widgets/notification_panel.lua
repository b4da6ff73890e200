-- Notification panel: the drop-down page pulled from the top edge of the screen. It is a
-- screen type of its own: the designer edits it on its own canvas, the runtime puts it on the
-- top layer above every page.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "notification_panel",
    name = "Notification Panel",
    description = "A panel that slides down from the top edge over every page",
    category = "Global Widgets",
    type = "notification_panel",
    version = "1.0",
    schema_version = "1",
    icon = "bell",
    is_screen_type_widget = true,
    screen_type_name = "notification_panel",
    has_independent_canvas = true,
    is_container = true,
    allowed_children = { "*" },
    skip_lvgl_preview = true,
    default_size = { w = 800, h = 300 },
    min_size = { w = 1, h = 48 },
    properties = {
        { name = "width", type = "number", label = "Width", group = "Layout", default = 800, min = 1, max = 4096 },
        { name = "height", type = "number", label = "Height", group = "Layout", default = 300, min = 48, max = 4096 },
        { name = "x", type = "number", label = "X", group = "Layout", default = 0, min = 0, max = 4096 },
        { name = "y", type = "number", label = "Y", group = "Layout", default = 0, min = 0, max = 4096 },
        { name = "bg_color", type = "color", label = "Background", group = "Style", default = "#1e2630" },
        { name = "bg_opa", type = "number", label = "Background opacity", group = "Style", default = 235, min = 0,
          max = 255 },
        { name = "border_color", type = "color", label = "Border colour", group = "Style", default = "#3a4656" },
        { name = "border_width", type = "number", label = "Border width", group = "Style", default = 1, min = 0,
          max = 20 },
        { name = "radius", type = "number", label = "Corner radius", group = "Style", default = 12, min = 0, max = 200 },
        { name = "show_handle", type = "boolean", label = "Show handle", group = "Handle", default = true },
        { name = "handle_color", type = "color", label = "Handle colour", group = "Handle", default = "#8a96a6" },
        { name = "handle_width", type = "number", label = "Handle width", group = "Handle", default = 60, min = 4,
          max = 800, advanced = true },
        { name = "handle_height", type = "number", label = "Handle height", group = "Handle", default = 6, min = 2,
          max = 40, advanced = true },
        { name = "anim_duration", type = "number", label = "Slide time", group = "Behaviour", default = 300, min = 0,
          max = 5000, unit = "ms", advanced = true },
        { name = "visible", type = "boolean", label = "Open at start", group = "Behaviour", default = false },
        { name = "gesture_enabled", type = "boolean", label = "Open by swiping down", group = "Behaviour",
          default = true },
        { name = "gesture_threshold", type = "number", label = "Swipe distance", group = "Behaviour", default = 40,
          min = 5, max = 400, unit = "px", advanced = true },
    },
    events = {
        { name = "opened", label = "Opened", lv_event_code = "EVENT_READY" },
        { name = "closed", label = "Closed", lv_event_code = "EVENT_CANCEL" },
    },
    actions = {
        { name = "open", label = "Open", kind = "call_method", method = "open" },
        { name = "close", label = "Close", kind = "call_method", method = "close" },
        { name = "toggle", label = "Open or close", kind = "call_method", method = "toggle" },
    },
    api = { has_set_property = true },
}

local setters = util.box_setters()

-- Read when the panel slides or a swipe ends.
local function read_when_used() end
setters.anim_duration = read_when_used
setters.gesture_enabled = read_when_used
setters.gesture_threshold = read_when_used

local function apply_handle(inst)
    local h = inst.handle
    h:set_size(math.max(4, util.int(inst.state.handle_width, inst:default("handle_width"))), math.max(2, util.int(inst.state.handle_height, inst:default("handle_height"))))
    h:set_style_bg_color(util.color(inst.state.handle_color, inst:default("handle_color")), 0)
    h:set_style_radius(lvgl.RADIUS_CIRCLE, 0)
    h:align(lvgl.ALIGN_BOTTOM_MID, 0, -6)
    if util.bool(inst.state.show_handle, inst:default("show_handle")) then
        h:remove_flag(lvgl.OBJ_FLAG_HIDDEN)
    else
        h:add_flag(lvgl.OBJ_FLAG_HIDDEN)
    end
end
setters.show_handle = apply_handle
setters.handle_color = apply_handle
setters.handle_width = apply_handle
setters.handle_height = apply_handle

-- Open state: shown at its y; closed: hidden above the screen.
function setters.visible(inst, v, d)
    if __peltra_designer_preview then
        return
    end
    if util.bool(v, d) then
        inst.obj:remove_flag(lvgl.OBJ_FLAG_HIDDEN)
        inst.obj:set_y(util.int(inst.state.y, inst:default("y")))
        inst.is_open = true
    else
        inst.obj:add_flag(lvgl.OBJ_FLAG_HIDDEN)
        inst.obj:set_y(-math.max(1, util.int(inst.state.height, inst:default("height"))))
        inst.is_open = false
    end
end

local function slide(inst, from, to, done)
    local duration = math.max(0, util.int(inst.state.anim_duration, inst:default("anim_duration")))
    if duration == 0 then
        inst.obj:set_y(to)
        done()
        return
    end
    local anim = type(lvgl.anim_create) == "function" and lvgl.anim_create() or nil
    if anim == nil then
        inst.obj:set_y(to)
        done()
        return
    end
    local obj = inst.obj
    anim:set_exec_cb(function(_, value)
        obj:set_y(value)
    end)
    anim:set_completed_cb(function()
        done()
        anim:delete()
    end)
    anim:set_values(from, to)
    anim:set_time(duration)
    anim:set_path_cb(lvgl.ANIM_PATH_EASE_OUT)
    anim:start()
end

-- The panel's own events: the runtime sets on_event to run the actions bound to them.
local function notify(inst, name)
    if inst.on_event then
        inst.on_event(name)
    end
end

function M.new(parent, state)
    local obj = lvgl.obj_create(parent)
    if obj == nil then
        return nil
    end
    obj:remove_flag(lvgl.OBJ_FLAG_SCROLLABLE)
    local handle = lvgl.obj_create(obj)
    handle:remove_flag(lvgl.OBJ_FLAG_SCROLLABLE)
    local inst = util.instance(M.__widget_meta, obj, state, setters, { handle = handle, is_open = false })

    function inst:open()
        if self.is_open then
            return
        end
        self.is_open = true
        self.obj:remove_flag(lvgl.OBJ_FLAG_HIDDEN)
        self.obj:move_foreground()
        slide(self, self.obj:get_y(), util.int(self.state.y, self:default("y")), function()
            notify(self, "opened")
        end)
    end

    function inst:close()
        if not self.is_open then
            return
        end
        self.is_open = false
        local hidden_y = -math.max(1, util.int(self.state.height, self:default("height")))
        slide(self, self.obj:get_y(), hidden_y, function()
            self.obj:add_flag(lvgl.OBJ_FLAG_HIDDEN)
            notify(self, "closed")
        end)
    end

    function inst:toggle()
        if self.is_open then
            self:close()
        else
            self:open()
        end
    end

    -- The runtime calls this with the press start and end of a drag on a page.
    function inst:swipe(start_y, end_y)
        if not util.bool(self.state.gesture_enabled, self:default("gesture_enabled")) then
            return
        end
        local threshold = math.max(5, util.int(self.state.gesture_threshold, self:default("gesture_threshold")))
        if not self.is_open and start_y <= threshold and end_y - start_y >= threshold then
            self:open()
        elseif self.is_open and start_y - end_y >= threshold then
            self:close()
        end
    end

    handle:add_flag(lvgl.OBJ_FLAG_CLICKABLE)
    handle:add_event_cb(function()
        inst:close()
    end, lvgl.EVENT_CLICKED)
    return inst
end

return M
