-- The runtime framework: turns the project table of a generated "project.lua" into pages and
-- widgets, keeps the data variables and their bindings, runs the event actions, and starts the
-- data client and the web mirror. Entry: run(project), called once.
local util = require("common.widget_util")
local json = require("common.json")
local variable_actions = require("common.variable_actions")
local web_mirror = require("common.web_mirror")

local R = {}

R.widgets = {}      -- instance id -> widget instance
local by_name = {}  -- instance name -> widget instance
local modules = {}  -- widget type id -> widget module
local variables = {}       -- variable name as written (often with "$") -> record
local variable_order = {}
local subscribers = {}     -- variable name -> list of functions(value)
local project = nil
local project_font = nil   -- the project's default font, when its file could be used
local plugin = nil
local panel = nil

local function warn(text)
    print("[runtime] " .. text)
end

local here = (debug.getinfo(1, "S").source or ""):match("^@(.*)[/\\][^/\\]*$") or "."

---------------------------------------------------------------- widget modules

-- The widget modules are listed in "manifest.lua" beside "project.lua" (module paths below
-- "widgets", such as "basic/lv_button_basic").
local function load_widget_modules()
    local ok, manifest = pcall(require, "manifest")
    if not ok or type(manifest) ~= "table" then
        warn("manifest.lua not found: no widget types available (" .. tostring(manifest) .. ")")
        return
    end
    for _, path in ipairs(manifest) do
        local name = tostring(path):gsub("[/\\]", ".")
        local loaded, mod = pcall(require, name)
        if not loaded then
            warn("widget module " .. name .. " failed to load: " .. tostring(mod))
        elseif type(mod) == "table" and type(mod.new) == "function" and type(mod.__widget_meta) == "table" then
            modules[mod.__widget_meta.id] = mod
        end
    end
end

---------------------------------------------------------------- variables and bindings

-- A reference is a variable's name ("$speed", or "speed" for a variable named so), optionally
-- followed by "." and a field; variables are also found by id.
local function find_variable(ref)
    if type(ref) ~= "string" or ref == "" then
        return nil
    end
    local var = variables[ref]
    if var then
        return var
    end
    local bare = ref:sub(1, 1) == "$" and ref:sub(2) or ref
    var = variables[bare] or variables["$" .. bare]
    if var then
        return var
    end
    for _, v in ipairs(variable_order) do
        if v.id == bare or v.id == ref then
            return v
        end
    end
    return nil
end

local function split_ref(ref)
    local var = find_variable(ref)
    if var then
        return var, nil
    end
    local base, field = tostring(ref):match("^(.-)%.([%w_]+)$")
    if base then
        var = find_variable(base)
        if var then
            return var, field
        end
    end
    return nil
end

local function variable_value(ref)
    local var, field = split_ref(ref)
    if var == nil then
        return nil
    end
    if field == nil then
        return var.value
    end
    if type(var.value) == "table" and var.value[field] ~= nil then
        return var.value[field]
    end
    return var[field]
end

local function coerce(var, value)
    if var.type == "number" then
        local n = tonumber(value)
        if n == nil then
            return nil
        end
        return n
    elseif var.type == "boolean" then
        return util.bool(value, false)
    elseif var.type == "string" then
        return util.text(value, "")
    end
    return value
end

function R.variable(ref)
    return find_variable(ref)
end

function R.variable_list()
    return variable_order
end

function R.get_variable(ref)
    return variable_value(ref)
end

local run_bindings

-- Tells the properties bound to the variable its value.
local function notify_bound(var)
    for _, fn in ipairs(subscribers[var.name] or {}) do
        local ok, err = pcall(fn, var.value)
        if not ok then
            warn("binding of " .. var.name .. " failed: " .. tostring(err))
        end
    end
end

-- Sets a variable, tells its bound properties, runs its events and, for a gateway variable
-- changed on the panel, writes the point. Returns true, or false and why.
function R.set_variable(ref, value, origin)
    local var = find_variable(ref)
    if var == nil then
        return false, "unknown variable " .. tostring(ref)
    end
    local v = coerce(var, value)
    if v == nil then
        return false, "value " .. tostring(value) .. " does not fit the " .. tostring(var.type) .. " variable " .. var.name
    end
    if var.value == v then
        return true
    end
    var.value = v
    notify_bound(var)
    if type(var.events) == "table" then
        for _, binding in pairs(var.events) do
            run_bindings(binding, { value = v, variable = var })
        end
    end
    if var.source == "gateway" and not (origin and origin.from_gateway) and plugin and plugin.write then
        local ok, err = plugin.write(var, v)
        if ok == false then
            warn("write of " .. var.name .. " failed: " .. tostring(err))
        end
    end
    return true
end

-- Sets one field of a variable (a meta field of a gateway point, or a member of a table value)
-- and tells its bound properties. Returns true, or false and why.
function R.set_field(ref, field, value)
    local var = find_variable(ref)
    if var == nil then
        return false, "unknown variable " .. tostring(ref)
    end
    if type(var.value) == "table" then
        var.value[field] = value
    else
        var[field] = value
    end
    notify_bound(var)
    return true
end

-- Calls fn with the variable's value now and after every change; false when there is no such variable.
function R.bind(ref, fn)
    local var, field = split_ref(ref)
    if var == nil then
        return false
    end
    local list = subscribers[var.name] or {}
    subscribers[var.name] = list
    list[#list + 1] = function()
        fn(variable_value(ref))
    end
    fn(variable_value(ref))
    return true
end

---------------------------------------------------------------- texts

-- A text may hold one translation per locale, joined by the project's separator.
local function translate(text)
    if type(text) ~= "string" or project == nil then
        return text
    end
    local sep = project.i18n and project.i18n.separator or "||"
    if sep == "" or not text:find(sep, 1, true) then
        return text
    end
    local parts, start = {}, 1
    while true do
        local i, j = text:find(sep, start, true)
        if i == nil then
            parts[#parts + 1] = text:sub(start)
            break
        end
        parts[#parts + 1] = text:sub(start, i - 1)
        start = j + 1
    end
    local language = variable_value("$currentLanguage")
    for index, locale in ipairs(project.i18n and project.i18n.locales or {}) do
        if locale == language and parts[index] then
            return parts[index]
        end
    end
    return parts[1]
end

---------------------------------------------------------------- actions

-- "widgets.<key>" in a condition: the designer writes an instance id, or a name unique on its page.
local widgets_by_key = setmetatable({}, {
    __index = function(_, key)
        return R.widgets[key] or by_name[key]
    end,
})

-- Conditions see the event as loose names and, as the designer's examples write it, as "e".
local function expression_env(ctx)
    local e = { value = ctx.value, event = ctx.event, target = ctx.widget or ctx.variable }
    return setmetatable({ value = ctx.value, event = ctx.event, widget = ctx.widget, widgets = widgets_by_key,
                          runtime = R, lvgl = lvgl, e = e }, {
        __index = function(_, key)
            local var = find_variable(key)
            if var then
                return var.value
            end
            return _G[key]
        end,
    })
end

-- "$name" inside conditions and code stands for the variable's value.
local function with_variables(code)
    return (code:gsub("%$([%a_][%w_%.]*)", function(name)
        return string.format("__runtime.get_variable(%q)", "$" .. name)
    end))
end

local function run_code(code, ctx, as_expression)
    local env = expression_env(ctx)
    rawset(env, "__runtime", R)
    local source = with_variables(code)
    if as_expression then
        source = "return " .. source
    end
    local chunk, err = load(source, "=action", "t", env)
    if chunk == nil then
        return false, err
    end
    return pcall(chunk)
end

local function condition_holds(condition, ctx)
    if condition == nil or condition == "" or condition == "true" then
        return true
    end
    local ok, result = run_code(condition, ctx, true)
    if not ok then
        warn("condition '" .. condition .. "' failed: " .. tostring(result))
        return false
    end
    return result and true or false
end

local function action_value(action, ctx)
    local params = action.params or {}
    -- Taken from the triggering event (a slider's position, say) where it hands one over.
    if params.valueSource == "event" and ctx.value ~= nil then
        return ctx.value
    end
    local value = params.value
    if type(action.conditionalValues) == "table" and #action.conditionalValues > 0 then
        value = nil
        for _, branch in ipairs(action.conditionalValues) do
            if condition_holds(branch.condition, ctx) then
                value = branch.value
                break
            end
        end
    end
    if util.is_bound(value) then
        local bound = variable_value(value)
        if bound ~= nil then
            return bound
        end
    end
    if value == "value" and ctx.value ~= nil then
        return ctx.value
    end
    return value
end

-- The page a load_screen action shows: the one its value names (typed, from the event or from a
-- conditional branch; a page id or a page name), else its target.
local page_by_name = {}

local function page_of(action, ctx)
    local value = action_value(action, ctx)
    if value == nil or value == "" then
        return action.targetId
    end
    local key = tostring(value)
    if PageNavigation and PageNavigation.has and not PageNavigation.has(key) and page_by_name[key] then
        return page_by_name[key]
    end
    return key
end

-- The parameters of a module action that its metadata marks as naming a variable.
local function names_variables(mod, action_id)
    local names = {}
    for _, action in ipairs(type(mod.available_actions) == "table" and mod.available_actions or {}) do
        if type(action) == "table" and action.id == action_id then
            for _, p in ipairs(type(action.params) == "table" and action.params or {}) do
                if type(p) == "table" and p.names_variable == true and p.name then
                    names[p.name] = true
                end
            end
        end
    end
    return names
end

local function run_action(a, ctx)
    if not condition_holds(a.condition, ctx) then
        return
    end
    local params = a.params or {}
    local kind = a.type
    if kind == "load_screen" then
        if PageNavigation then
            PageNavigation.go_to(page_of(a, ctx), params.animation)
        else
            warn("page navigation is not loaded")
        end
    elseif kind == "set_property" then
        local inst = R.widgets[a.targetId]
        local value = action_value(a, ctx)
        if inst == nil then
            warn("set_property: no widget " .. tostring(a.targetId))
        else
            local ok, known = pcall(inst.set_property, inst, params.property, translate(value))
            if not ok then
                warn("set_property " .. tostring(a.targetName) .. "." .. tostring(params.property) .. " failed: "
                    .. tostring(known))
            elseif not known then
                warn("set_property: " .. tostring(a.targetName) .. " has no property " .. tostring(params.property))
            end
        end
        if a.logValue then
            print("[action] " .. tostring(a.targetName) .. "." .. tostring(params.property) .. " = " .. tostring(value))
        end
    elseif kind == "set_variable" or kind == "data_variable" then
        local value = action_value(a, ctx)
        local ref = a.targetId ~= "" and a.targetId or params.variable
        local ok, err
        local method = kind == "data_variable" and a.method or ""
        if type(params.field) == "string" and params.field ~= "" then
            ok, err = R.set_field(ref, params.field, value)
        elseif method ~= "" and method ~= "set" then
            variable_actions.attach(R)
            ok, err = variable_actions.apply(ref, method, value)
        else
            ok, err = R.set_variable(ref, value)
        end
        if not ok then
            warn(kind .. ": " .. tostring(err))
        end
        if a.logValue then
            print("[action] " .. tostring(a.targetId) .. " = " .. tostring(value))
        end
    elseif kind == "call_method" then
        local inst = R.widgets[a.targetId]
        local method = params.method or a.method
        if inst == nil then
            warn("call_method: no widget " .. tostring(a.targetId))
        elseif type(inst[method]) == "function" or (inst.obj and type(inst.obj[method]) == "function") then
            local ok, err
            if type(inst[method]) == "function" then
                ok, err = pcall(inst[method], inst, action_value(a, ctx))
            else
                ok, err = pcall(inst.obj[method], inst.obj)
            end
            if not ok then
                warn("call_method " .. tostring(a.targetName) .. "." .. tostring(method) .. " failed: " .. tostring(err))
            end
        else
            warn("call_method: " .. tostring(a.targetName) .. " has no method " .. tostring(method))
        end
    elseif kind == "call_module" then
        local name = tostring(a.targetName or "")
        -- A module already loaded under its "common." name (page navigation, say) is that one
        -- instance: a second copy would know none of its state.
        local ok, mod = true, package.loaded["common." .. name] or package.loaded[name]
        if mod == nil then
            ok, mod = pcall(require, "common." .. name)
        end
        if not ok then
            ok, mod = pcall(require, name)
        end
        if not ok or type(mod) ~= "table" then
            warn("call_module: module " .. name .. " not found")
        elseif type(mod[a.method]) ~= "function" then
            warn("call_module: " .. name .. " has no function " .. tostring(a.method))
        else
            if type(mod.attach) == "function" then
                mod.attach(R)
            end
            -- "$name" stands for the variable's value, except in a parameter that names a variable.
            local names = names_variables(mod, a.method)
            local args = {}
            for key, value in pairs(params) do
                if util.is_bound(value) and not names[key] then
                    args[key] = variable_value(value)
                else
                    args[key] = value
                end
            end
            local call_ok, err = pcall(mod[a.method], args)
            if not call_ok then
                warn("call_module " .. name .. "." .. tostring(a.method) .. " failed: " .. tostring(err))
            end
        end
    elseif kind == "custom_code" then
        local ok, err = run_code(a.code or "", ctx, false)
        if not ok then
            warn("custom code failed: " .. tostring(err))
        end
    else
        warn("unknown action type " .. tostring(kind))
    end
end

-- Runs the actions from index i on; a delay postpones the action and the ones after it.
local function run_actions(actions, ctx, i)
    for index = i, #actions do
        local a = actions[index]
        if type(a) == "table" and a.enabled ~= false then
            local delay = math.tointeger(a.delayMs) or 0
            if delay > 0 and type(lvgl.timer_onest) ~= "function" then
                warn("the lvgl module has no timers; running a delayed action now")
            elseif delay > 0 then
                local timer = lvgl.timer_onest(function()
                    run_action(a, ctx)
                    run_actions(actions, ctx, index + 1)
                    return false
                end, delay, true)
                if timer == nil then
                    warn("could not delay an action; running it now")
                else
                    return
                end
            end
            run_action(a, ctx)
        end
    end
end

function run_bindings(binding, ctx)
    if type(binding) ~= "table" or type(binding.actions) ~= "table" then
        return
    end
    run_actions(binding.actions, ctx, 1)
end

---------------------------------------------------------------- widgets

local function event_code(meta, name)
    for _, e in ipairs(meta.events or {}) do
        if e.name == name then
            return e.lv_event_code and lvgl[e.lv_event_code]
        end
    end
    return nil
end

-- A widget with a user group runs its actions only for users of that group.
local function permitted(inst)
    local group = inst.state and inst.state.permission_group
    if type(group) ~= "string" or group == "" then
        return true
    end
    if PermissionGroup and PermissionGroup.allows(group) then
        return true
    end
    print("[runtime] " .. tostring(inst.record and inst.record.name) .. ": only the user group '" .. group
        .. "' may use it")
    return false
end

local function attach_events(inst, record)
    if type(record.events) ~= "table" then
        return
    end
    local by_event = {}
    for name, binding in pairs(record.events) do
        by_event[name] = binding
        local code = event_code(inst.meta, name)
        if code then
            inst.obj:add_event_cb(function()
                if not permitted(inst) then
                    return
                end
                -- A switch turned off hands over false, which conditions must see as false.
                local value = nil
                if inst.event_value then
                    value = inst:event_value()
                end
                run_bindings(binding, { event = name, widget = inst, value = value })
            end, code)
        else
            warn(tostring(record.name) .. ": event " .. tostring(name) .. " is not known to " .. tostring(record.widgetId))
        end
    end
    -- Events that a widget raises itself (a panel that has opened, say), whether or not its
    -- meta also names a toolkit code for them.
    inst.on_event = function(name, value)
        if by_event[name] then
            run_bindings(by_event[name], { event = name, widget = inst, value = value })
        end
    end
end

local function create_widget(record, parent, offset)
    local mod = modules[record.widgetId]
    if mod == nil then
        warn("unknown widget type " .. tostring(record.widgetId) .. " of " .. tostring(record.name))
        return nil
    end
    local state = {}
    local bound = {}
    local texts = {}
    for key, value in pairs(record.properties or {}) do
        if util.is_bound(value) and split_ref(value) ~= nil then
            bound[key] = value
            state[key] = variable_value(value)
        else
            local sep = project.i18n and project.i18n.separator or "||"
            if type(value) == "string" and sep ~= "" and value:find(sep, 1, true) then
                texts[key] = value
            end
            state[key] = translate(value)
        end
    end
    state.x, state.y, state.width, state.height = record.x, record.y, record.width, record.height
    if offset then
        state.x = (tonumber(state.x) or 0) - offset.x
        state.y = (tonumber(state.y) or 0) - offset.y
    end
    -- The record's flag stands in for a "visible" property the widget does not carry.
    if record.visible == false and (record.properties or {}).visible == nil then
        state.visible = false
    end
    local ok, inst = pcall(mod.new, parent, state)
    if not ok then
        warn(tostring(record.name) .. " (" .. tostring(record.widgetId) .. ") failed: " .. tostring(inst))
        return nil
    end
    if type(inst) ~= "table" or inst.obj == nil then
        warn(tostring(record.name) .. " (" .. tostring(record.widgetId) .. ") was not created")
        return nil
    end
    inst.record = record
    inst.texts = texts
    inst.bound_refs = bound
    for key, ref in pairs(bound) do
        R.bind(ref, function(value)
            inst:set_property(key, translate(value))
        end)
    end
    attach_events(inst, record)
    R.widgets[record.instanceId] = inst
    if record.name and record.name ~= "" then
        by_name[record.name] = inst
    end
    return inst
end

-- A group is shown when its "visible" property (the record's flag where it has none) holds and
-- every group around it is shown.
local function group_shown(group, groups, depth)
    if group == nil or depth > 32 then
        return true
    end
    local own = (group.properties or {}).visible
    if own == nil then
        own = group.visible
    end
    if own == false then
        return false
    end
    return group_shown(groups[group.parentId or ""], groups, depth + 1)
end

-- Page position of a record: "local" coordinates are relative to the parent, others are page
-- coordinates already.
local function page_position(record, records, depth)
    local x, y = tonumber(record.x) or 0, tonumber(record.y) or 0
    if record.coordinateMode ~= "local" or (record.parentId or "") == "" or depth > 32 then
        return x, y
    end
    local parent = records[record.parentId]
    if parent == nil then
        return x, y
    end
    local px, py = page_position(parent, records, depth + 1)
    return px + x, py + y
end

-- Creates the widgets of one page under root; a child waits for its parent, whatever the
-- list order. Widgets with a higher z order lie above the others; equal ones keep list order.
-- Groups only carry visibility for their members.
local function build_widgets(list, root, known)
    local groups = {}
    local pending = {}
    local records = {}
    for index, record in ipairs(list or {}) do
        if record.instanceId then
            records[record.instanceId] = record
        end
        if record.widgetId == "__group__" or record.isGroup then
            groups[record.instanceId] = record
        else
            pending[#pending + 1] = { record = record, index = index }
        end
    end
    table.sort(pending, function(a, b)
        local za, zb = tonumber(a.record.zOrder) or 0, tonumber(b.record.zOrder) or 0
        if za ~= zb then
            return za < zb
        end
        return a.index < b.index
    end)
    for i, entry in ipairs(pending) do
        pending[i] = entry.record
    end
    local created = {}
    for id, inst in pairs(known or {}) do
        created[id] = inst
        if records[id] == nil and inst.record then
            records[id] = inst.record
        end
    end
    local progress = true
    while #pending > 0 and progress do
        progress = false
        local rest = {}
        for _, record in ipairs(pending) do
            local parent_id = record.parentId or ""
            local parent = nil
            local offset = nil
            if parent_id == "" then
                parent = root
            elseif created[parent_id] then
                parent = created[parent_id]:content(record.tabIndex)
                if record.coordinateMode ~= "local" and records[parent_id] then
                    local px, py = page_position(records[parent_id], records, 0)
                    offset = { x = px, y = py }
                end
            end
            if parent then
                local inst = create_widget(record, parent, offset)
                if inst then
                    created[record.instanceId] = inst
                    local group = record.groupId and groups[record.groupId]
                    if group and not group_shown(group, groups, 0) then
                        inst:set_property("visible", false)
                    end
                end
                progress = true
            else
                rest[#rest + 1] = record
            end
        end
        pending = rest
    end
    for _, record in ipairs(pending) do
        warn(tostring(record.name) .. ": parent " .. tostring(record.parentId) .. " does not exist; placed on the page")
        local inst = create_widget(record, root)
        if inst then
            created[record.instanceId] = inst
        end
    end
    return created
end

local function find_widget(key)
    return R.widgets[key] or by_name[key]
end

---------------------------------------------------------------- pages

local function watch_swipes(obj)
    local start_y = nil
    obj:add_event_cb(function()
        start_y = lvgl.get_mouse_y()
    end, lvgl.EVENT_PRESSED)
    obj:add_event_cb(function()
        if panel and start_y and panel.swipe then
            panel:swipe(start_y, lvgl.get_mouse_y())
        end
        start_y = nil
    end, lvgl.EVENT_RELEASED)
end

local gesture_names = { DIR_LEFT = "left", DIR_RIGHT = "right", DIR_TOP = "top", DIR_BOTTOM = "bottom" }

-- A swipe over a page shows the page its gesture binding names for that direction.
local function follow_gestures(screen, bindings)
    if type(bindings) ~= "table" or next(bindings) == nil then
        return
    end
    if type(lvgl.indev_get_gesture_dir) ~= "function" or lvgl.EVENT_GESTURE == nil then
        warn("the lvgl module has no gestures; gesture bindings are not followed")
        return
    end
    screen:add_event_cb(function()
        local dir = lvgl.indev_get_gesture_dir(lvgl.indev_active())
        for constant, name in pairs(gesture_names) do
            if lvgl[constant] == dir then
                local target = bindings[name]
                if type(target) == "string" and target ~= "" and PageNavigation then
                    PageNavigation.go_to(target, name)
                end
                return
            end
        end
    end, lvgl.EVENT_GESTURE)
end

local function build_pages()
    local screens = {}
    for _, s in ipairs(project.screens or {}) do
        screens[#screens + 1] = s
    end
    table.sort(screens, function(a, b)
        return (tonumber(a.order) or 0) < (tonumber(b.order) or 0)
    end)
    local top = lvgl.layer_top()
    if project_font then
        top:set_style_text_font(project_font, 0)
    end
    for _, s in ipairs(screens) do
        local kind = s.screenType or "normal"
        if kind == "notification_panel" or kind == "status_bar" then
            -- These pages are one widget of their own type on the top layer, over every page.
            local root = nil
            for _, w in ipairs(s.widgets or {}) do
                if w.widgetId == kind and (w.parentId or "") == "" then
                    root = w
                    break
                end
            end
            local record = root or { instanceId = "__" .. kind .. "_" .. tostring(s.id), widgetId = kind,
                                     name = s.name, properties = {} }
            record.width = record.width or s.width
            record.height = record.height or s.height
            record.x, record.y = record.x or 0, record.y or 0
            local inst = create_widget(record, top)
            if kind == "notification_panel" then
                panel = inst
            end
            -- A swipe up on the open panel closes it; one down from the status bar opens it.
            if inst then
                watch_swipes(inst.obj)
            end
            if inst then
                local children = {}
                for _, w in ipairs(s.widgets or {}) do
                    if w ~= root then
                        children[#children + 1] = w
                    end
                end
                build_widgets(children, inst:content(), { [record.instanceId] = inst })
            end
        elseif kind == "normal" or kind == "" then
            local screen = lvgl.obj_create()
            if screen == nil then
                warn("page " .. tostring(s.name) .. " could not be created")
            else
                -- A page without a colour of its own keeps the theme's screen colour, as the
                -- designer's canvas shows it.
                if util.color(s.bgColor, -1) ~= -1 then
                    screen:set_style_bg_color(util.color(s.bgColor), 0)
                end
                screen:set_style_bg_opa(lvgl.OPA_COVER, 0)
                if project_font then
                    screen:set_style_text_font(project_font, 0)
                end
                build_widgets(s.widgets, screen)
                watch_swipes(screen)
                follow_gestures(screen, s.gestureBindings)
                if PageNavigation then
                    PageNavigation.register(s.id, screen)
                end
                if type(s.name) == "string" and s.name ~= "" and page_by_name[s.name] == nil then
                    page_by_name[s.name] = s.id
                end
            end
        else
            warn("page " .. tostring(s.name) .. " has the screen type " .. tostring(kind) .. ", which is not shown")
        end
    end
    -- Global widgets (the status bar, say) lie on the top layer over every page.
    for _, inst in pairs(build_widgets(project.globalWidgets, top)) do
        if inst.record.widgetId == "status_bar" then
            watch_swipes(inst.obj)
        end
    end
    for _, inst in pairs(R.widgets) do
        if type(inst.link) == "function" then
            inst:link(find_widget)
        end
    end
end

-- A new language shows every multi-language text in it.
local function watch_language()
    local first = true
    R.bind("$currentLanguage", function()
        if first then
            first = false
            return
        end
        for _, inst in pairs(R.widgets) do
            for key, text in pairs(inst.texts or {}) do
                local ok, err = pcall(inst.set_property, inst, key, translate(text))
                if not ok then
                    warn(tostring(inst.record and inst.record.name) .. "." .. key .. ": " .. tostring(err))
                end
            end
            for key, ref in pairs(inst.bound_refs or {}) do
                pcall(inst.set_property, inst, key, translate(variable_value(ref)))
            end
        end
    end)
end

---------------------------------------------------------------- services

local function start_data_client()
    local client = project.dataClient or {}
    if not client.enabled then
        return
    end
    if type(lvgl.connect) ~= "function" then
        warn("data client not started: the lvgl module has no data client")
        return
    end
    local name = client.protocolPlugin ~= "" and client.protocolPlugin or "networkplugin.fenhmi_network"
    local ok, mod = pcall(require, name)
    if not ok or type(mod) ~= "table" or type(mod.start) ~= "function" then
        warn("protocol plug-in " .. tostring(name) .. " failed to load: " .. tostring(mod))
        return
    end
    plugin = mod
    local started, err = mod.start(client, R)
    if not started then
        warn("data client not started: " .. tostring(err))
    end
end

local function start_web_mirror()
    local mirror = project.webmirror or {}
    if not mirror.enabled then
        return
    end
    if type(lvgl.webmirror_start) ~= "function" then
        warn("web mirror not started: the lvgl module has no web mirror")
        return
    end
    local webroot, why = web_mirror.web_root_path(here, mirror.webroot == nil and "webroot" or mirror.webroot)
    if not webroot then
        warn("web mirror not started: " .. why)
        return
    end
    -- Without the password anybody on the network can open the page: they may watch only.
    local auth = mirror.auth and true or false
    local handlers = web_mirror.new_operator(lvgl, { control = auth, warn = function(text)
        warn("web mirror: " .. text)
    end })
    -- Handlers first, so that no session joins before the rules are in place.
    lvgl.webmirror_set_ui_handlers(handlers)
    local ok, err = lvgl.webmirror_start(math.tointeger(mirror.port) or 8090, {
        webroot = webroot, auth = auth, pass = mirror.password,
        max_clients = math.tointeger(mirror.maxClients) or 4, idle_timeout_ms = web_mirror.IDLE_MS })
    if not ok then
        warn("web mirror not started: " .. tostring(err))
        return
    end
    R.web_operator = handlers
    if not auth then
        warn("web mirror: sign-in is off, browsers may watch only")
    end
end

---------------------------------------------------------------- project font

-- project.font names a file relative to project.lua's folder. It becomes the font of every widget
-- that sets none (the pages and the top layer hand it down), widget fonts fall back to it, and
-- it falls back to the built-in font. A file that cannot be used is reported once; the built-in
-- font stays.
local function apply_project_font(folder)
    local font = project.font
    if type(font) ~= "table" or type(font.file) ~= "string" or font.file == "" then
        return
    end
    local size = math.tointeger(font.size) or 16
    if size <= 0 then
        size = 16
    end
    local absolute = font.file:match("^[/\\]") or font.file:match("^%a:")
    local path = absolute and font.file or (folder .. "/" .. font.file)
    local file, err = io.open(path, "rb")
    if not file then
        local reason = tostring(err):gsub("^.*: ", "")
        warn("project font " .. path .. " not used: " .. reason .. "; the built-in font is used")
        return
    end
    file:close()
    lvgl.set_font_root(folder)
    lvgl.set_default_font_file(font.file, size)
    local made = lvgl.font_get()
    if made == nil or made == lvgl.builtin_font_get(size) then
        warn("project font " .. path .. " not used: not a usable font file; the built-in font is used")
        return
    end
    lvgl.set_default_font(made)
    project_font = made
end

---------------------------------------------------------------- entry

-- Builds everything for the project table; returns true, or false and why.
function R.run(p)
    if type(p) ~= "table" then
        return false, "run expects the project table"
    end
    if lvgl == nil then
        return false, "the lvgl module is not available"
    end
    project = p
    -- Called from project.lua: its folder is where the project's own files lie.
    local caller = debug.getinfo(2, "S")
    local folder = caller and caller.source and caller.source:match("^@(.*)[/\\][^/\\]*$") or here
    apply_project_font(folder)
    for _, var in ipairs(p.dataVariables or {}) do
        if type(var) == "table" and type(var.name) == "string" and var.name ~= "" then
            variables[var.name] = var
            variable_order[#variable_order + 1] = var
        end
    end
    if PermissionGroup == nil then
        pcall(require, "PermissionGroup")
    end
    if PermissionGroup then
        PermissionGroup.load({ here .. "/user_permissions.json", "/root/user_permissions.json" })
    end
    load_widget_modules()
    -- Each step reports its own failure; the ones after it still run.
    for _, step in ipairs({ { "pages", build_pages }, { "language", watch_language },
                            { "data client", start_data_client }, { "web mirror", start_web_mirror } }) do
        local ok, err = pcall(step[2])
        if not ok then
            warn(step[1] .. " failed: " .. tostring(err))
        end
    end
    if PageNavigation and not PageNavigation.go_home() then
        warn("the project has no page to show")
    end
    return true
end

R.json = json
return R
