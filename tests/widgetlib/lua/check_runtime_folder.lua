-- Runs the widget modules and the runtime framework of a Lua runtime folder against a
-- stand-in of the lvgl module that knows only the module's real names and checks the kinds
-- of their arguments. Usage: lua5.4 check_runtime_folder.lua <runtime folder>
-- Exits with an error on the first fault.
local root = assert(arg[1], "usage: check_runtime_folder.lua <runtime folder>")
package.path = root .. "/?.lua;" .. root .. "/widgets/?.lua;" .. root .. "/common/?.lua;" .. package.path

local function fail(fmt, ...)
    error(string.format(fmt, ...), 0)
end

local function is_int(v)
    return math.type(v) == "integer" or (type(v) == "number" and v == math.floor(v) and v == v)
end

---------------------------------------------------------------- the stand-in module

local calls = {}      -- log of "method" names, for the checks below
local timers = {}
local anims = {}
local mouse_y = 0
local active_screen = nil

-- Argument kinds of the methods, in order after the handle: i integer, s string, b any truth
-- value, f function, t table, o widget, n number, ? anything, and a trailing "*" for optional
-- further ints (selectors, animate flags).
local methods = {
    add_event_cb = "fi", add_flag = "i", remove_flag = "i", add_state = "i", remove_state = "i", has_state = "i",
    align = "i*", center = "", get_y = "", get_value = "", get_selected = "", get_text = "", get_tab_act = "",
    move_foreground = "", refresh = "", set_pos = "ii", set_size = "ii", set_x = "i", set_y = "i",
    set_width = "i", set_height = "i", set_text = "s", set_checkbox_text = "s", set_placeholder_text = "s",
    set_accepted_chars = "s", set_one_line = "b", set_password_mode = "b", set_max_length = "i",
    set_long_mode = "i", set_range = "?", set_value = "i*", set_mode = "i", set_orientation = "i",
    set_options = "s*", set_selected = "i*", set_visible_row_count = "i", set_bg_angles = "ii",
    set_arc_rotation = "i", set_arc_width = "i", set_rotation = "i", set_scale = "i", set_src = "s",
    set_inner_align = "i", gif_set_src = "s", gif_set_loop_count = "i", gif_pause = "", gif_resume = "",
    gif_restart = "", led_on = "", led_off = "", set_color = "i", set_brightness = "i", set_row_cnt = "i",
    set_col_cnt = "i", set_col_width = "ii", set_cell_value = "iis", add_tab = "s", set_act = "i*",
    rename_tab = "is", set_tab_bar_position = "i", set_tab_bar_size = "i", set_type = "i", set_point_count = "i",
    set_update_mode = "i", set_div_line_count = "ii", add_series = "i*", set_series_color = "?i",
    set_series_values = "?t", set_next_value = "?i", set_total_tick_count = "i", set_major_tick_every = "i",
    set_label_show = "b", set_angle_range = "i", set_scale_rotation = "i", set_line_needle_value = "oii",
    set_points = "t", set_scrollbar_mode = "i", set_flow = "b", set_speed = "i", set_flow_color = "i",
    set_track_color = "i", set_end_style = "?", set_direction = "?", set_pipe_size = "ii", set_pipe_shape = "?",
    set_key_gap = "i", set_key_radius = "i", set_panel_color = "i", set_key_color = "i", set_pressed_color = "i",
    set_text_color = "i", set_key_font_size = "i", set_confirm_color = "i", set_textarea = "o",
    set_style_bg_color = "i*", set_style_bg_opa = "i*", set_style_border_color = "i*",
    set_style_border_width = "i*", set_style_radius = "i*", set_style_text_color = "i*",
    set_style_text_font = "i*", set_style_text_align = "i*", set_style_line_color = "i*",
    set_style_line_width = "i*", set_style_line_rounded = "b*", set_style_arc_color = "i*", set_style_opa = "i*",
    set_style_pad_all = "i*",
}

local Obj = {}

local function new_obj(class, parent)
    local o = setmetatable({ class = class, parent = parent, children = {}, flags = 0, states = 0, cbs = {},
                             value = 0, text = "", y = 0, style = {} }, Obj)
    if parent then
        parent.children[#parent.children + 1] = o
    end
    return o
end

local function check_args(name, kinds, args)
    local i = 1
    for k in kinds:gmatch(".") do
        if k == "*" then
            for j = i, #args do
                if not is_int(args[j]) then
                    fail("%s: argument %d must be an integer, got %s", name, j, tostring(args[j]))
                end
            end
            return
        end
        local v = args[i]
        if k == "i" and not is_int(v) then
            fail("%s: argument %d must be an integer, got %s", name, i, tostring(v))
        elseif k == "s" and type(v) ~= "string" and type(v) ~= "number" then
            fail("%s: argument %d must be a string, got %s", name, i, tostring(v))
        elseif k == "f" and type(v) ~= "function" then
            fail("%s: argument %d must be a function", name, i)
        elseif k == "t" and type(v) ~= "table" then
            fail("%s: argument %d must be a table", name, i)
        elseif k == "o" and getmetatable(v) ~= Obj then
            fail("%s: argument %d must be a widget", name, i)
        end
        i = i + 1
    end
end

local behaviour = {}
function behaviour.add_event_cb(o, f, code)
    o.cbs[#o.cbs + 1] = { f = f, code = code }
end
function behaviour.add_flag(o, f) o.flags = o.flags | f end
function behaviour.remove_flag(o, f) o.flags = o.flags & ~f end
function behaviour.add_state(o, s) o.states = o.states | s end
function behaviour.remove_state(o, s) o.states = o.states & ~s end
function behaviour.has_state(o, s) return o.states & s ~= 0 end
function behaviour.set_text(o, t) o.text = tostring(t) end
function behaviour.get_text(o) return o.text end
function behaviour.set_value(o, v) o.value = v end
function behaviour.get_value(o) return o.value end
function behaviour.set_selected(o, v) o.value = v end
function behaviour.get_selected(o) return o.value end
function behaviour.set_y(o, v) o.y = v end
function behaviour.get_y(o) return o.y end
function behaviour.set_pos(o, x, y) o.x, o.y = x, y end
function behaviour.add_tab(o, name) return new_obj("tab:" .. name, o) end
function behaviour.add_series(o) return { series_of = o } end
function behaviour.set_textarea(o, ta) o.textarea = ta end
function behaviour.get_tab_act(o) return 0 end

Obj.__index = function(o, name)
    local kinds = methods[name]
    if kinds == nil then
        fail("the lvgl module has no method %s (called on a %s)", tostring(name), o.class)
    end
    return function(self, ...)
        if getmetatable(self) ~= Obj then
            fail("%s called without a widget handle (use ':')", name)
        end
        check_args(name, kinds, { ... })
        calls[#calls + 1] = name
        if name:sub(1, 10) == "set_style_" then
            self.style[name] = (...)
        end
        local b = behaviour[name]
        if b then
            return b(self, ...)
        end
    end
end

local constants = {
    OBJ_FLAG_HIDDEN = 1, OBJ_FLAG_CLICKABLE = 2, OBJ_FLAG_SCROLLABLE = 16, STATE_CHECKED = 1, STATE_DISABLED = 128,
    STATE_PRESSED = 32, EVENT_PRESSED = 1, EVENT_RELEASED = 11, EVENT_CLICKED = 10, EVENT_LONG_PRESSED = 8,
    EVENT_VALUE_CHANGED = 35, EVENT_READY = 38, EVENT_CANCEL = 39, EVENT_FOCUSED = 19, EVENT_DEFOCUSED = 20,
    SCREEN_LOAD_ANIM_MOVE_LEFT = 5, SCREEN_LOAD_ANIM_MOVE_RIGHT = 6, SCREEN_LOAD_ANIM_MOVE_TOP = 7,
    SCREEN_LOAD_ANIM_MOVE_BOTTOM = 8, OPA_TRANSP = 0, OPA_COVER = 255, ANIM_OFF = 0, ANIM_ON = 1,
    ANIM_PATH_EASE_OUT = {}, CHART_TYPE_LINE = 1, CHART_TYPE_BAR = 2, CHART_TYPE_SCATTER = 4,
    CHART_UPDATE_MODE_SHIFT = 0, CHART_UPDATE_MODE_CIRCULAR = 1, CHART_AXIS_PRIMARY_Y = 0,
    SCALE_MODE_ROUND_INNER = 8, PART_MAIN = 0, PART_INDICATOR = 0x20000, PART_KNOB = 0x30000, PART_ITEMS = 0x50000,
    SCROLLBAR_MODE_OFF = 0, RADIUS_CIRCLE = 32767, TEXT_ALIGN_LEFT = 1, TEXT_ALIGN_CENTER = 2, TEXT_ALIGN_RIGHT = 3,
    IMAGE_ALIGN_TOP_LEFT = 1, IMAGE_ALIGN_CENTER = 9, IMAGE_ALIGN_STRETCH = 11, IMAGE_ALIGN_TILE = 12,
    IMAGE_ALIGN_CONTAIN = 13, IMAGE_ALIGN_COVER = 14, DIR_LEFT = 1, DIR_RIGHT = 2, DIR_TOP = 4, DIR_BOTTOM = 8,
    LABEL_LONG_WRAP = 0, LABEL_LONG_DOTS = 1, LABEL_LONG_SCROLL = 2, LABEL_LONG_SCROLL_CIRCULAR = 3,
    LABEL_LONG_CLIP = 4, ROLLER_MODE_NORMAL = 0, ROLLER_MODE_INFINITE = 1, BAR_ORIENTATION_AUTO = 0,
    BAR_ORIENTATION_HORIZONTAL = 1, BAR_ORIENTATION_VERTICAL = 2, ALIGN_CENTER = 9, ALIGN_LEFT_MID = 7,
    ALIGN_RIGHT_MID = 8, ALIGN_BOTTOM_MID = 5,
}

local top_layer = new_obj("layer_top")
local L = setmetatable({}, {
    __index = function(_, name)
        if constants[name] ~= nil then
            return constants[name]
        end
        fail("the lvgl module has no field %s", tostring(name))
    end,
})
local function creator(class)
    return function(parent)
        if parent ~= nil and getmetatable(parent) ~= Obj then
            fail("%s_create: the parent must be a widget", class)
        end
        return new_obj(class, parent)
    end
end
for _, class in ipairs({ "obj", "label", "button", "tabview", "textarea", "checkbox", "dropdown", "slider", "chart",
                         "scale", "line", "image", "switch", "bar", "arc", "led", "roller", "table", "gif" }) do
    rawset(L, class .. "_create", creator(class))
end
rawset(L, "pipe_create", function(parent, w, h, shape)
    check_args("pipe_create", "ii", { w, h })
    return new_obj("pipe", parent)
end)
rawset(L, "keyboard_create_industrial_numeric", function(parent)
    if getmetatable(parent) ~= Obj then
        error("failed to create industrial keyboard")
    end
    return new_obj("keypad", parent)
end)
rawset(L, "layer_top", function() return top_layer end)
rawset(L, "screen_load", function(s) active_screen = s end)
rawset(L, "screen_load_anim", function(s, kind, time, delay, del)
    check_args("screen_load_anim", "iii", { kind, time, delay })
    active_screen = s
end)
rawset(L, "get_mouse_y", function() return mouse_y end)
-- Clear text only: the real check's hashes are tested against the library itself.
rawset(L, "password_check", function(stored, typed)
    if type(stored) ~= "string" or type(typed) ~= "string" then
        fail("password_check: both arguments must be strings")
    end
    return stored == typed
end)
local Timer = { __index = { delete = function(t) t.deleted = true end } }
rawset(L, "timer_create", function(f, period)
    check_args("timer_create", "fi", { f, period })
    local t = setmetatable({ f = f, period = period }, Timer)
    timers[#timers + 1] = t
    return t
end)
rawset(L, "timer_onest", function(f, period, once)
    check_args("timer_onest", "fi", { f, period })
    local t = setmetatable({ f = f, period = period, once = once }, Timer)
    timers[#timers + 1] = t
    return t
end)
local Anim = { __index = {} }
for _, name in ipairs({ "set_exec_cb", "set_completed_cb", "set_values", "set_time", "set_path_cb", "delete" }) do
    Anim.__index[name] = function(a, x, y)
        a[name] = { x, y }
    end
end
Anim.__index.start = function(a)
    anims[#anims + 1] = a
    return a
end
rawset(L, "anim_create", function() return setmetatable({}, Anim) end)
lvgl = L

local function fire(o, code)
    for _, cb in ipairs(o.cbs) do
        if cb.code == code or cb.code == 0 then
            cb.f(code)
        end
    end
end

local function run_timers()
    local list = timers
    timers = {}
    for _, t in ipairs(list) do
        if not t.deleted and t.once ~= nil then
            t.f(t)
        end
    end
end

---------------------------------------------------------------- every widget module

local function widget_files()
    local list = {}
    local p = io.popen('find "' .. root .. '/widgets" -name "*.lua" | sort')
    for line in p:lines() do
        list[#list + 1] = line
    end
    p:close()
    return list
end

local module_paths = {}
for _, path in ipairs(widget_files()) do
    __peltra_designer_preview = true
    local chunk = assert(loadfile(path))
    local M = chunk()
    if type(M) ~= "table" or type(M.new) ~= "function" or type(M.__widget_meta) ~= "table" then
        fail("%s: the module must return a table with new and __widget_meta", path)
    end
    local meta = M.__widget_meta
    local screen = new_obj("screen")
    local size = meta.default_size or { w = 100, h = 50 }
    local inst = M.new(screen, { x = 0, y = 0, width = size.w, height = size.h })
    if type(inst) ~= "table" or getmetatable(inst.obj) ~= Obj then
        fail("%s: new must return an instance holding its widget", path)
    end
    for _, p in ipairs(meta.properties) do
        if not inst:set_property(p.name, p.default) then
            fail("%s: property %s has no setter", path, p.name)
        end
        -- A property bound to a variable the preview cannot resolve must not break the widget.
        inst:set_property(p.name, "$unresolved")
        inst:set_property(p.name, p.default)
    end
    for _, a in ipairs(meta.actions or {}) do
        if a.kind == "call_method" and type(inst[a.method]) ~= "function" then
            fail("%s: action %s names no method of the instance", path, a.name)
        end
    end
    if type(inst.destroy) == "function" then
        inst:destroy()
    end
    module_paths[#module_paths + 1] = path:sub(#root + #"/widgets/" + 1):gsub("%.lua$", "")
end

---------------------------------------------------------------- the runtime on a small project

-- The runtime reports problems as "[runtime]" lines; this project must give none.
local printed = {}
local real_print = print
print = function(...)
    local line = table.concat({ ... }, " ")
    printed[#printed + 1] = line
    real_print(line)
end

__peltra_designer_preview = nil
timers = {}
package.preload["manifest"] = function() return module_paths end
local navigation = require("common.page_navigation")
PageNavigation = navigation

local function widget(id, type_id, props, extra)
    local w = { instanceId = id, widgetId = type_id, name = id, parentId = "", tabIndex = -1, x = 10, y = 10,
                width = 100, height = 40, zOrder = 0, visible = true, properties = props or {}, events = {} }
    for k, v in pairs(extra or {}) do
        w[k] = v
    end
    return w
end

local project = {
    name = "check", i18n = { separator = "||", locales = { "en", "zh_CN" } },
    dataClient = { enabled = false }, webmirror = { enabled = false },
    dataVariables = {
        { id = "message", name = "$message", type = "string", value = "wait", defaultValue = "wait", events = {} },
        { id = "count", name = "count", type = "number", value = 1, defaultValue = 0, min = 0, max = 3, events = {} },
        { id = "system.currentLanguage", name = "$currentLanguage", type = "string", value = "en", events = {} },
        { id = "pw", name = "$pw", type = "string", value = "secret", events = {} },
    },
    globalWidgets = { widget("bar", "status_bar", { title = "Hello||Hallo" }, { isGlobal = true }) },
    screens = {
        { id = "s1", name = "Main", order = 0, bgColor = "#202020", screenType = "normal", widgets = {
            widget("btn", "lv_button_basic", { label = "Go" }, { events = { clicked = { executionMode = "sequence",
                actions = {
                    { type = "set_variable", targetId = "$message", params = { value = "clicked" }, enabled = true },
                    { type = "call_module", targetName = "common.variable_actions", method = "increment",
                      params = { variable = "count", step = 5 }, enabled = true },
                    { type = "set_property", targetId = "lbl", params = { property = "color", value = "#ff0000" },
                      enabled = true, delayMs = 100 },
                    { type = "load_screen", targetId = "s2", params = {}, condition = "count >= 3", enabled = true },
                    { type = "set_variable", targetId = "$message", params = { value = "never" }, enabled = false },
                } } } }),
            widget("lbl", "lv_label_basic", { text = "$message" }),
            widget("tabs", "lv_tabview_basic", { tab_count = 2 }),
            widget("in_tab", "lv_label_basic", { text = "in tab" }, { parentId = "tabs", tabIndex = 1 }),
            widget("every_tab", "lv_label_basic", { text = "on all tabs" }, { parentId = "tabs", tabIndex = -1 }),
            widget("Input", "lv_textarea_basic", {}),
            widget("guarded", "lv_button_basic", { permission_group = "Admin Group" }, { events = { clicked = {
                actions = { { type = "set_variable", targetId = "$message", params = { value = "guarded" } } } } } }),
            widget("login", "lv_button_basic", {}, { events = { clicked = { actions = {
                { type = "call_module", targetName = "common.user_actions", method = "login",
                  params = { user = "admin", password = "$pw" } } } } } }),
            widget("pad", "industrial_numeric_keypad", { target = "Input" }),
        } },
        { id = "s2", name = "Second", order = 1, bgColor = "#000000", screenType = "normal", widgets = {} },
        { id = "np", name = "Panel", order = 2, screenType = "notification_panel", width = 800, height = 300,
          widgets = { widget("np_root", "notification_panel", {}), widget("np_lbl", "lv_label_basic", { text = "note" }) } },
    },
}

local runtime = require("runtime")
local ok, err = runtime.run(project)
if not ok then
    fail("run failed: %s", tostring(err))
end
local W = runtime.widgets
for _, id in ipairs({ "btn", "lbl", "tabs", "in_tab", "every_tab", "Input", "pad", "bar", "np_root", "np_lbl" }) do
    if W[id] == nil then
        fail("widget %s was not built", id)
    end
end
if navigation.current() ~= "s1" then
    fail("the first page is not shown")
end
if W.lbl.obj.text ~= "wait" then
    fail("bound label shows %q", W.lbl.obj.text)
end
if W.bar.title.text ~= "Hello" then
    fail("status bar title not translated: %q", W.bar.title.text)
end
if W.bar.obj.parent ~= top_layer or W.np_root.obj.parent ~= top_layer then
    fail("global widgets and the panel belong on the top layer")
end
if W.in_tab.obj.parent ~= W.tabs.tabs[2] then
    fail("a child of tab 1 is not on the second tab page")
end
if W.every_tab.obj.parent == W.tabs.tabs[1] or W.every_tab.obj.parent == W.tabs.tabs[2] then
    fail("a child of every tab sits on one page")
end
if W.pad.obj.textarea ~= W.Input.obj then
    fail("the keypad is not linked to its text input")
end

fire(W.btn.obj, lvgl.EVENT_CLICKED)
if runtime.get_variable("$message") ~= "clicked" or W.lbl.obj.text ~= "clicked" then
    fail("set_variable did not reach the bound label")
end
if runtime.get_variable("count") ~= 3 then
    fail("increment should stop at the maximum, got %s", tostring(runtime.get_variable("count")))
end
if W.lbl.obj.style.set_style_text_color ~= nil and W.lbl.obj.style.set_style_text_color == 0xff0000 then
    fail("a delayed action ran at once")
end
if navigation.current() ~= "s1" then
    fail("actions after a delayed one ran before the delay")
end
run_timers()
if W.lbl.obj.style.set_style_text_color ~= 0xff0000 then
    fail("the delayed set_property did not run")
end
if navigation.current() ~= "s2" then
    fail("load_screen with a true condition did not switch the page")
end
navigation.go_back()
if navigation.current() ~= "s1" then
    fail("go_back did not return")
end

-- A widget of a user group runs its actions only once a user of that group has signed in.
PermissionGroup.groups = { { name = "Admin Group", users = { { name = "admin", password = "secret" } } },
                           { name = "Other", users = {} } }
fire(W.guarded.obj, lvgl.EVENT_CLICKED)
if runtime.get_variable("$message") == "guarded" then
    fail("a guarded widget ran its actions without a signed-in user")
end
fire(W.login.obj, lvgl.EVENT_CLICKED)
if PermissionGroup.currentUser ~= "admin" then
    fail("sign-in with the password from a variable failed")
end
fire(W.guarded.obj, lvgl.EVENT_CLICKED)
if runtime.get_variable("$message") ~= "guarded" then
    fail("a guarded widget did not run its actions for its user group")
end

-- A swipe down from the top edge opens the panel.
local screen = active_screen
mouse_y = 2
fire(screen, lvgl.EVENT_PRESSED)
mouse_y = 120
fire(screen, lvgl.EVENT_RELEASED)
if not W.np_root.is_open or #anims == 0 then
    fail("the swipe did not open the notification panel")
end
local refusals = 0
for _, line in ipairs(printed) do
    if line:find("guarded: only the user group", 1, true) then
        refusals = refusals + 1
    end
end
if refusals ~= 1 then
    fail("the refused use of a guarded widget was reported %d times", refusals)
end
for _, line in ipairs(printed) do
    if line:find("[runtime]", 1, true) and not line:find("guarded: only the user group", 1, true) then
        fail("the runtime reported: %s", line)
    end
end
if W.np_lbl.obj.parent ~= W.np_root.obj then
    fail("the panel's content is not inside the panel")
end
print("runtime folder checked: " .. #module_paths .. " widget modules")
