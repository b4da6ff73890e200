-- Status bar: a bar along one edge of every page with a title, the signed-in user and the
-- clock. It is a screen type of its own: the designer edits its content on its own canvas.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "status_bar",
    name = "Status Bar",
    description = "A bar along one screen edge, shown over every ordinary page",
    category = "Global Widgets",
    type = "status_bar",
    version = "1.0",
    schema_version = "1",
    icon = "bars",
    is_global = true,
    is_screen_type_widget = true,
    screen_type_name = "status_bar",
    is_status_bar_widget = true,
    has_independent_canvas = true,
    is_container = true,
    allowed_children = { "*" },
    default_thickness = 40,
    default_size = { w = 800, h = 40 },
    min_size = { w = 1, h = 1 },
    properties = {
        { name = "position", type = "enum", label = "Edge", group = "Layout", default = "top",
          options = { { value = "top", label = "Top" }, { value = "bottom", label = "Bottom" },
                      { value = "left", label = "Left" }, { value = "right", label = "Right" } } },
        { name = "thickness", type = "number", label = "Thickness", group = "Layout", default = 40, min = 1, max = 400 },
        { name = "title", type = "string", label = "Title", group = "Content", default = "", bindable = true },
        { name = "show_time", type = "boolean", label = "Show clock", group = "Content", default = true },
        { name = "time_format", type = "string", label = "Clock format", group = "Content", default = "%H:%M:%S",
          description = "A date format as understood by os.date" },
        { name = "show_user", type = "boolean", label = "Show user", group = "Content", default = false },
        { name = "bg_color", type = "color", label = "Background", group = "Style", default = "#102030" },
        { name = "text_color", type = "color", label = "Text colour", group = "Style", default = "#e0e6ee" },
        { name = "font_size", type = "number", label = "Font size", group = "Style", default = 16, min = 8, max = 64 },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
    },
    actions = {
        { name = "set_title", label = "Set title", property = "title", value_type = "string" },
    },
    api = { has_set_property = true, has_destroy = true },
}

local function refresh_clock(inst)
    if util.bool(inst.state.show_time, inst:default("show_time")) then
        local ok, text = pcall(os.date, util.text(inst.state.time_format, inst:default("time_format")))
        inst.clock:set_text(ok and text or "--:--")
        inst.clock:remove_flag(lvgl.OBJ_FLAG_HIDDEN)
    else
        inst.clock:add_flag(lvgl.OBJ_FLAG_HIDDEN)
    end
end

local function refresh_user(inst)
    local user = PermissionGroup and PermissionGroup.currentUser or ""
    if util.bool(inst.state.show_user, inst:default("show_user")) and user ~= "" then
        inst.user:set_text(user)
        inst.user:remove_flag(lvgl.OBJ_FLAG_HIDDEN)
    else
        inst.user:add_flag(lvgl.OBJ_FLAG_HIDDEN)
    end
end

local setters = {}

setters.title = util.setter(util.text, "set_text", nil, "title")

setters.show_time = refresh_clock
setters.time_format = refresh_clock
setters.show_user = refresh_user

function setters.position(inst, v)
    -- The designer places the bar by its edge; x, y, width and height already follow it.
end

function setters.thickness(inst, v)
    -- Reflected in width or height, which the designer keeps equal to it.
end

setters.bg_color = util.setter(util.color, "set_style_bg_color", 0)

function setters.text_color(inst, v, d)
    local c = util.color(v, d)
    for _, label in ipairs({ inst.title, inst.clock, inst.user }) do
        label:set_style_text_color(c, 0)
    end
end

function setters.font_size(inst, v, d)
    for _, label in ipairs({ inst.title, inst.clock, inst.user }) do
        label:set_style_text_font(util.int(v, d), 0)
    end
end

function M.new(parent, state)
    local obj = lvgl.obj_create(parent)
    if obj == nil then
        return nil
    end
    obj:remove_flag(lvgl.OBJ_FLAG_SCROLLABLE)
    obj:set_style_radius(0, 0)
    obj:set_style_border_width(0, 0)
    local title = lvgl.label_create(obj)
    title:align(lvgl.ALIGN_LEFT_MID, 8, 0)
    local clock = lvgl.label_create(obj)
    clock:align(lvgl.ALIGN_RIGHT_MID, -8, 0)
    local user = lvgl.label_create(obj)
    user:align(lvgl.ALIGN_CENTER, 0, 0)
    local inst = util.instance(M.__widget_meta, obj, state, setters, { title = title, clock = clock, user = user })
    -- A preview is drawn once; only the device keeps the clock running.
    if not __peltra_designer_preview and type(lvgl.timer_create) ~= "function" then
        print("[status_bar] the lvgl module has no timers; the clock shows the start time")
    elseif not __peltra_designer_preview then
        inst.timer = lvgl.timer_create(function()
            refresh_clock(inst)
            refresh_user(inst)
        end, 1000)
    end
    function inst:destroy()
        if self.timer then
            self.timer:delete()
            self.timer = nil
        end
    end
    return inst
end

return M
